#pragma once
// The various-stamps editor: one stamp at a time of SellVros, added, changed
// and deleted. Stamps of one agent, date and identification are told apart by
// the sequence the window proposes. After a save the agent stays and the
// focus is on the identification, for the next stamp.
#include <QDialog>

#include "core/ventanas/TablaCampos.h"
#include "platform/ui/Ventanas.h"
#include "stamps/RegistrosSellos.h"

class CabeceraAgente;
class CajaFecha;
class ListasVentana;
class OpcionesCalculo;
class QComboBox;
class QLineEdit;
class QPushButton;

class FrmP472 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit FrmP472(QWidget* padre = nullptr);
    void AlActivarse() override;

    // The window's operations, public for its own events and its tests.
    void RecordToControl();
    void BlankCab();
    void BlankDet();
    bool ValidoClave();
    bool ValidoTodo();

private:
    void ProponerSecuencia();
    void SalirAlicuota();
    void CalcularImpuesto();
    void ElegirNaturaleza();
    void Actualizar();
    void Eliminar();
    void Seleccionar();
    int TipoDocumento() const;
    ClaveVarios Clave() const;

    TablaCampos<FilaVarios> campos_;
    CabeceraAgente* cabecera_ = nullptr;
    ListasVentana* listas_ = nullptr;
    OpcionesCalculo* opciones_ = nullptr;
    CajaFecha* TxtFecha_ = nullptr;
    QLineEdit* TxtIdent_ = nullptr;
    QLineEdit* TxtSecuencia_ = nullptr;
    QComboBox* DBCNaturaleza_ = nullptr;
    QLineEdit* TxtEncuadre_ = nullptr;
    QComboBox* CmbTDoc_ = nullptr;
    QLineEdit* TxtnDoc_ = nullptr;
    QLineEdit* TxtApyNom_ = nullptr;
    QLineEdit* TxtMonto_ = nullptr;
    QLineEdit* TxtImpuesto_ = nullptr;
    QPushButton* cmdAct_ = nullptr;
    QPushButton* cmdEliminar_ = nullptr;
    QPushButton* CmdSel_ = nullptr;
};
