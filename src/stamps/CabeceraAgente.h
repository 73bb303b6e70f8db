#pragma once
// The agent header of the stamp editors: the CUIT box, its "..." (the taxpayer
// pick-list on an ordinary click, no Ctrl+C) and the name label, with the
// agent look-up run on leaving the CUIT box. The accepted agent kinds are the
// window's (VentanaSello).
//   cabecera_ = new CabeceraAgente(VentanaSello::Escrituras, marco, this);
//   cabecera_->alVaciarse = [this] { BlankCab(true); BlankDet(); };
//   cabecera_->siguiente = mskAno_;
//   cabecera_->Colocar(grilla, 5);
//   listas_->Agregar(cabecera_->Lista());
#include <QObject>
#include <functional>

#include "core/ventanas/ListasVentana.h"
#include "stamps/CodigosSellos.h"

class CajaMascara;
class QGridLayout;
class QLabel;
class QToolButton;

class CabeceraAgente : public QObject {
    Q_OBJECT
public:
    CabeceraAgente(VentanaSello ventana, QWidget* marco, QWidget* dueno);

    CajaMascara* msknCuit = nullptr;
    QToolButton* cmdSeleccionar = nullptr;
    QLabel* lblcRazSoc = nullptr;
    QWidget* siguiente = nullptr;           // the box that gets the focus once an agent is in
    std::function<void()> alVaciarse;       // the CUIT box was left empty: the window clears itself
    // The return window's variant (the editors keep the defaults):
    QString mensajeNoAdmitido = QStringLiteral("No corresponde al agente realizar este tipo de retenciones.");
    std::function<void()> antesDeBuscar;    // runs first when the CUIT box is left
    std::function<void(int)> alLeerTipo;    // the agent kind just read (0 without an agent row)
    bool focoSinFila = true;                // false: a CUIT without a taxpayer row leaves the focus where it is
    bool revisarTipoAlRecibir = false;      // the pick-list's answer is tested for the kind too

    // Lays the header out on the grid's first row: caption, CUIT, "..." and the
    // name over `anchoNombre` columns.
    void Colocar(QGridLayout* grilla, int anchoNombre);
    // The pick-list field for the window's ListasVentana.
    CampoLista Lista();
    // The look-up of the agent in the box (the CUIT box's leave step).
    void CargaContribuyente();
    // The CUIT's digits as a number (0 when none).
    qint64 Cuit() const;
    void Vaciar();

private:
    // Reads the kind, tells alLeerTipo, and refuses (message, box emptied) a kind the window does not take.
    bool Admitir();
    VentanaSello ventana_;
};
