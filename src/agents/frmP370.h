#pragma once
// "Detalle de Pagos a Cuenta": prints or previews the payments on account of
// one agent's period (crpp370.rpt in the rpt folder); only agents whose
// payments on account are switched on are offered.
#include <QDialog>

#include "platform/ui/Ventanas.h"

class CajaFechaMascara;
class CajaMascara;
class ModeloRegistros;
class QLineEdit;
class QPushButton;
class QTableView;

class frmP370 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit frmP370(QWidget* padre = nullptr);
    void AlActivarse() override;

    void ElegirAgente();
    // 0 window, 1 printer.
    void ImprimirDetalle(int destino);

protected:

private:

    QTableView* dbgContribuyentes_ = nullptr;
    ModeloRegistros* agentes_ = nullptr;
    CajaMascara* msknCuit_ = nullptr;
    QLineEdit* txtcRazSoc_ = nullptr;
    QLineEdit* txtnPeriPCta_ = nullptr;
    CajaFechaMascara* mskFechaVencimiento_ = nullptr;
    QPushButton* cmdSeleccionar_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
    bool cerrando_ = false;
};
