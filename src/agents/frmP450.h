#pragma once
// "Cierre de Períodos": deletes a general agent's withholdings, perceptions
// and payments on account of one month, the kinds the user checks, each kind
// committed on its own (CierreAgente.h), and shows how many rows went.
#include <QDialog>

#include "platform/ui/Ventanas.h"

class CabeceraPeriodo;
class ListasVentana;
class QCheckBox;
class QGroupBox;
class QPushButton;

class frmP450 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit frmP450(QWidget* padre = nullptr);
    void AlActivarse() override;

    bool ValidarDatos();

private:
    void Aceptar();
    void CerrarPeriodo();

    CabeceraPeriodo* cabecera_ = nullptr;
    ListasVentana* listas_ = nullptr;
    QGroupBox* fraCierre_ = nullptr;
    QCheckBox* chkRetenciones_ = nullptr;
    QCheckBox* chkPercepciones_ = nullptr;
    QCheckBox* chkPagos_ = nullptr;
    QPushButton* cmdAceptar_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
};
