#pragma once
// The payment-on-account listing without widgets: the saved query Q370 of one
// agent's period (rows placed by invoice date) and its print description,
// without PDF417, through the form-print path; the typed due date reaches Q370
// as a constant column.
//   if (CantidadDetallePagosACuenta(bd, cuit, periodo) == 0) ... "No hay registros."
//   ImprimirFormulario(BD(), DescripcionDetallePagosACuenta(cuit, periodo, vencimiento, destino, titulo), this);
#include <QString>

#include "core/impresion/ImpresionFormulario.h"

class BaseDatos;

inline const QString ConsultaDetallePagosACuenta = QStringLiteral("Q370");
inline const QString PlantillaDetallePagosACuenta = QStringLiteral("rpt/crpp370.rpt");

// The agent's rows whose invoice date lies in the period (month x 10000 + year),
// with its taxpayer row of kind 'D', its agent row and its locality.
int CantidadDetallePagosACuenta(BaseDatos& bd, qlonglong cuit, int periodoMMAAAA);
QString SqlQ370(const FormularioImpreso& f, qlonglong cuit, int periodoMMAAAA);
FormularioImpreso DescripcionDetallePagosACuenta(qlonglong cuit, int periodoMMAAAA, const QString& fechaVencimiento,
                                                 DestinoInforme destino, const QString& titulo);
