#pragma once
// "Cierre de Períodos": closes a stamp agent's period once its return is
// stored. The records of the kind being closed are deleted and the period's
// returns of that kind marked closed, in one transaction (CierrePeriodos.h).
#include <QDialog>

#include "platform/ui/Ventanas.h"

class CabeceraPeriodo;
class ListasVentana;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class frmP351 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit frmP351(QWidget* padre = nullptr);
    void AlActivarse() override;

    bool ValidoDatos();

private:
    void ObtenerRazonSocial();
    void LeerTipoAgente();
    void Aceptar();

    CabeceraPeriodo* cabecera_ = nullptr;
    ListasVentana* listas_ = nullptr;
    QGroupBox* fraCierre_ = nullptr;
    QCheckBox* chkRetenciones_ = nullptr;
    QGroupBox* Frm4_ = nullptr;
    QRadioButton* OptEsc_ = nullptr;
    QRadioButton* OptAut_ = nullptr;
    QPushButton* cmdAceptar_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
    int tipoAgente_ = 0;
};
