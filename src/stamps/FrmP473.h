#pragma once
// The car-registry withholdings editor: one receipt at a time of SellAuto,
// added, changed and annulled (a car row is never deleted here). The agent
// stays after a save or an annulment, for the next receipt.
#include <QDialog>

#include "core/ventanas/TablaCampos.h"
#include "platform/ui/Ventanas.h"
#include "stamps/RegistrosSellos.h"

class CabeceraAgente;
class CajaFecha;
class ListasVentana;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
struct ClaveAuto;

class FrmP473 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit FrmP473(QWidget* padre = nullptr);
    void AlActivarse() override;

    // The window's operations, public for its own events and its tests.
    void RecordToControl();
    void BlankCab();
    void BlankDet();
    bool ValidoClave();
    bool ValidoTodo();

private:
    void CalculoImpuestoTotal();
    void ElegirNaturaleza();
    void SeleccionarAuto();
    void Actualizar();
    void Anular();
    void Seleccionar();
    ClaveAuto Clave() const;

    TablaCampos<FilaAuto> campos_;
    CabeceraAgente* cabecera_ = nullptr;
    ListasVentana* listas_ = nullptr;
    QLineEdit* TxtRecibo_ = nullptr;
    CajaFecha* TxtFecha1_ = nullptr;
    CajaFecha* TxtFecha2_ = nullptr;
    QLineEdit* TxtDominio_ = nullptr;
    QLineEdit* TxtMarca_ = nullptr;
    QLineEdit* TxtModelo_ = nullptr;
    QLineEdit* TxtTipo_ = nullptr;
    QToolButton* CmdSelAuto_ = nullptr;
    QLineEdit* TxtAno_ = nullptr;
    QComboBox* DBCNat_ = nullptr;
    QLineEdit* TxtObserv_ = nullptr;
    QLineEdit* TxtImporte_ = nullptr;
    QLineEdit* TxtTasacion_ = nullptr;
    QLineEdit* TxtAlicuota_ = nullptr;
    QLineEdit* TxtImpuesto_ = nullptr;
    QLineEdit* TxtRecargo_ = nullptr;
    QLineEdit* TxtFojas_ = nullptr;
    QLabel* LblTotal_ = nullptr;
    QLabel* LblDesc_ = nullptr;
    QPushButton* cmdAct_ = nullptr;
    QPushButton* cmdEliminar_ = nullptr;
    QPushButton* CmdSel_ = nullptr;
};
