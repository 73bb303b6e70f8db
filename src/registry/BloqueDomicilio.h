#pragma once
// The domicile block of forms 2268 and 2275: street code with its "..." and
// name, number, floor, flat, neighbourhood, postal code, telephone, locality
// code with its "..." and three labels, under the names each form gives. A
// code the table lacks opens its pick-list at once (through abrirCalle /
// abrirLocalidad, which the window points at its pick-list fields); changing
// a code empties what it had looked up.
//   bloque_ = new BloqueDomicilio(this, {.marco = "Domicilio Real", .codCalle = "msknCodCalleR", ...});
//   bloque_->abrirCalle = [this] { listas_->Abrir(CampoCalle); };
//   bloque_->Cargar(LeerDomicilioReal(BD(), cuit), "R");
//   DomicilioTipeado d = bloque_->Tipeado();
#include <QObject>
#include <QString>
#include <functional>

#include "core/ventanas/TablaCampos.h"
#include "registry/DomiciliosFormulario.h"

class CajaMascara;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
class Registros;

struct NombresBloque {
    QString marco;          // the frame's caption
    const char* nombreMarco;
    bool domicilioReal = false;   // the real domicile (InicioActiv), else the legal one (0719Con)
    int indice = -1;        // the element of a control array ("Index"); -1: none
    const char* codCalle;
    const char* botonCalle;
    QString ayudaCalle;     // the "..." tooltip
    const char* nomCalle;
    const char* numero;
    const char* piso;
    const char* depto;
    bool pisoEnMascara;     // floor and flat as masked boxes without a mask, else text boxes
    const char* barrio;
    const char* estPostal;
    const char* telefono;
    const char* codLoc;
    const char* botonLoc;
    QString ayudaLocalidad;
    const char* nombreLoc;
    const char* codPostal;
    const char* provincia;
    QString rotuloEstPostal;
    QString rotuloTelefono;
    QString rotuloCodPostal;
};

class BloqueDomicilio : public QObject {
    Q_OBJECT
public:
    BloqueDomicilio(QWidget* ventana, const NombresBloque& nombres);

    QGroupBox* marco() const { return marco_; }
    // Shows the row's columns (sufijo "" for 0719Con, "R" for InicioActiv, as
    // LeerDomicilioLegal / LeerDomicilioReal give them); a null column leaves its box as it is.
    void Cargar(const Registros& fila, const QString& sufijo);
    void Limpiar();
    void Habilitar(bool si);
    DomicilioTipeado Tipeado() const;
    // The box of a domicile column of the payloads ("nCodCalle", "cNomCalle",
    // ... "nCodLoc", `sufijo` after it: "R" for the real domicile's); null for any other.
    QWidget* CajaDeCampo(const QString& campo, const QString& sufijo) const;

    // Runs after a code box changed (typed, loaded or cleared).
    std::function<void()> alCambiarCodigo;
    // Opens the street / locality pick-list for this block.
    std::function<void()> abrirCalle;
    std::function<void()> abrirLocalidad;
    // Runs after the locality code's look-up, whatever it found.
    std::function<void()> trasLocalidad;
    // Leaving towards this control (the exit button) looks nothing up.
    QWidget* sinBusqueda = nullptr;

    CajaMascara* codCalle = nullptr;
    QToolButton* botonCalle = nullptr;
    QLineEdit* nomCalle = nullptr;
    CajaMascara* numero = nullptr;
    QLineEdit* piso = nullptr;
    QLineEdit* depto = nullptr;
    QLineEdit* barrio = nullptr;
    QLineEdit* estPostal = nullptr;
    QLineEdit* telefono = nullptr;
    CajaMascara* codLoc = nullptr;
    QToolButton* botonLocalidad = nullptr;
    QLabel* nombreLoc = nullptr;
    QLabel* codPostal = nullptr;
    QLabel* provincia = nullptr;

private:
    void SalirCalle();
    void SalirLocalidad();
    QList<QLineEdit*> Cajas() const;

    // The block's fields, in the order of ColumnasBloque.
    TablaCampos<DomicilioTipeado> campos_;
    QGroupBox* marco_ = nullptr;
};
