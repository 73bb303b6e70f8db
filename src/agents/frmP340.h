#pragma once
// "Comprobante Individual de Retención": one agent's withholdings that are not
// annulled, in two steps (the agent, then its list); "Imprimir" and "Vista
// previa" record for the selected withholding that its certificate was issued,
// with payment ("B") or without ("C"), and print nothing.
#include <QDialog>

#include "platform/ui/Ventanas.h"

class CajaMascara;
class ListasVentana;
class ModeloRegistros;
class Pestanas;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

class frmP340 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit frmP340(QWidget* padre = nullptr);
    void AlActivarse() override;

private:
    bool AdmitirPestana(int indice);
    void PestanaElegida(int indice);
    void SalirCuit();
    void CargarRetencionesAgente();
    void MarcarComprobante();

    QGroupBox* fraAgente_ = nullptr;
    CajaMascara* msknCuit_ = nullptr;
    QToolButton* cmdSeleccionar_ = nullptr;
    QLabel* lblcRazSoc_ = nullptr;
    Pestanas* TabStrip_ = nullptr;
    QTableView* dbgRetencion_ = nullptr;
    ModeloRegistros* dtaRetenciones_ = nullptr;
    QPushButton* cmdAnterior_ = nullptr;
    QPushButton* cmdSiguiente_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
    ListasVentana* listas_ = nullptr;
};
