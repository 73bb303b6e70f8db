#pragma once
// "Cierre de Períodos": deletes a general agent's withholdings, perceptions
// and payments on account of one month, the kinds the user checks, each kind
// committed on its own (CierreAgente.h), and shows how many rows went.
#include <QDialog>

#include "core/ventanas/TablaCampos.h"
#include "platform/ui/Ventanas.h"

// The kinds of movement the user checks to close, each deleted on its own.
struct TiposCierre {
    bool retenciones = false;
    bool percepciones = false;
    bool pagos = false;
};

class CabeceraPeriodo;
class ListasVentana;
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
    TiposCierre Elegidos() const;

    TablaCampos<TiposCierre> campos_;
    CabeceraPeriodo* cabecera_ = nullptr;
    ListasVentana* listas_ = nullptr;
    QGroupBox* fraCierre_ = nullptr;
    QPushButton* cmdAceptar_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
};
