#pragma once
// What the payment-on-account listing and diskette file share: the grid of the
// agents whose payments on account are switched on (nPeriPCta <> 0), and the
// "Ir a..." dialog that sends the user to taxpayer maintenance when there is none.
//   agentes_ = ModeloAgentesPagoACuenta(this);
//   if (!CargarAgentesPagoACuenta(BD(), *agentes_, this, "frmP370")) reject();
#include <QString>

class BaseDatos;
class ModeloRegistros;
class QObject;
class QWidget;

// Columns "C.U.I.T." (shown "##-########-#"), "Razón Social" and "nPeriPCta";
// the rows keep nCodEstPC too.
ModeloRegistros* ModeloAgentesPagoACuenta(QObject* padre);

// Fills the model. With no agent: the help file
// becomes "zrt-velta.hlp", frmIrA is shown with help context 31, the message
// "Debe Utilizar la opción 'Habilitación de Pagos a Cuenta' del menú 'Sistema'"
// and the tag, and the answer is false (the caller closes). A database error
// is shown and answered false as well.
bool CargarAgentesPagoACuenta(BaseDatos& bd, ModeloRegistros& modelo, QWidget* ventana, const QString& tag);
