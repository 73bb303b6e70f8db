#pragma once
// The frame the registration forms 2263 and 2267 share: the taxpayer box with
// its pick-list, the real-domicile block with its street and locality
// look-ups and pick-lists, the tabbed pages, the buttons, help and keys, the
// save-then-print gate and the binding of InicioActiv's columns by control
// name. A form derives from it, builds its own controls on the pages, calls
// Terminar() at the end of its constructor and fills in the hooks.
//   class frmp110a : public FormularioRegistro {
//       frmp110a(QWidget* p) : FormularioRegistro({"frmp110a", "Iniciación de Actividades",
//                                                 {"Domicilio", ...}, 37, {609, 482}}, p) { ...; Terminar(); }
//       void CargarDatos() override; bool ValidarFormulario() override; ...
//   };
#include <QDialog>
#include <QSize>
#include <QStringList>
#include <functional>

#include "platform/ui/Ventanas.h"

class CajaMascara;
class ListasVentana;
class Pestanas;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
class Registros;

class FormularioRegistro : public QDialog, public Activable {
    Q_OBJECT
public:
    struct Opciones {
        const char* nombre;
        QString titulo;
        QStringList pestanas;   // the first is the page of the real-domicile block
        int contextoAyuda;
        QSize tamano;
    };
    FormularioRegistro(const Opciones& opciones, QWidget* padre);

    void AlActivarse() override;
    // The CUIT box's digits.
    QString Cuit() const;

    // The street look-up: cNomCalle of the code, "" for a code that is
    // missing, not a number or above 32767 (the engine's 16-bit key).
    static QString NombreCalle(const QString& codigo);
    // Name, postal number and province of a locality code; three "" likewise.
    static QStringList DatosLocalidad(const QString& codigo);

protected:
    // The form's own load of the chosen taxpayer (the frame has cleared the window).
    virtual void CargarDatos() = 0;
    virtual bool ValidarFormulario() = 0;
    // The save steps, all of them; true when every one was committed.
    virtual bool GrabarFormulario() = 0;
    virtual void ImprimirFormulario() = 0;
    // What the form itself clears besides the frame's boxes.
    virtual void LimpiarPropio() {}
    // First activation: the activity tree.
    virtual void PrimeraActivacion() {}
    // Where the focus goes once a taxpayer was taken from the pick-list.
    virtual QWidget* FocoTrasContribuyente();
    // A locality answer: into the real domicile's box; a form with a second
    // locality box sends it to the box whose list was opened last.
    virtual void RecibirLocalidadElegida();
    // Before the real domicile's locality list is shown.
    virtual void AntesListaLocalidad() {}

    // Ends the construction: the gate's watch over every input, Enter as Tab,
    // help, the empty window.
    void Terminar();
    // Empties the name label, the frame's boxes and the form's own (LimpiarPropio);
    // the CUIT box only when asked.
    void LimpiaFormulario(bool conCuit);
    // Every control whose name, less its three-letter kind prefix, is a column
    // of the row (compared ignoring case) shows that column's value; `propio`
    // may take a control itself (returns true). Null values and controls that
    // name no column are passed over.
    void CargarPorNombre(const Registros& fila, const std::function<bool(QWidget*, const QVariant&)>& propio = {});
    // The real-domicile locality's labels looked up again from its code.
    void MostrarLocalidadReal();
    // The gate: "Im&primir" enabled only by a save that succeeded.
    void HabilitarImpresion(bool si);
    void MostrarError(const QString& texto);   // error icon, the caption as title

    Pestanas* pestanas_ = nullptr;
    ListasVentana* listas_ = nullptr;
    CajaMascara* mskCuit_ = nullptr;
    QToolButton* cmdSeleccionar_ = nullptr;
    QLabel* lblContribuyente_ = nullptr;
    CajaMascara* msknCodCalleR_ = nullptr;
    QToolButton* cmdSeleccionarCalle_ = nullptr;
    QLineEdit* txtcNomCalleR_ = nullptr;
    CajaMascara* msknNroDomR_ = nullptr;
    QLineEdit* txtcPisoDomR_ = nullptr;
    QLineEdit* txtcDeptoDomR_ = nullptr;
    QLineEdit* txtcBarrioDomR_ = nullptr;
    QLineEdit* txtcEstPostalR_ = nullptr;
    QLineEdit* txtcTelR_ = nullptr;
    CajaMascara* msknCodLocR_ = nullptr;
    QToolButton* cmdSeleccionarLocalidad_ = nullptr;
    QLabel* lblcNomLocR_ = nullptr;
    QLabel* lblnCodPostR_ = nullptr;
    QLabel* lblcNomProvR_ = nullptr;
    QPushButton* cmdAnterior_ = nullptr;
    QPushButton* cmdSiguiente_ = nullptr;
    QPushButton* cmdActualizar_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
    QLabel* picPDF_ = nullptr;
    QStatusBar* sbr110_ = nullptr;
    // Set while the program itself fills the window: no reaction clears it again.
    bool cargando_ = false;

private:
    void ConstruirDomicilio(QWidget* pagina);
    void SalirCuit();
    void SalirCalle();
    void SalirLocalidad();
    void Actualizar();

    Opciones opciones_;
    bool activado_ = false;
};
