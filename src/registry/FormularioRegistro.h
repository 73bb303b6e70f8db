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
#include <QList>
#include <QSize>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "core/impresion/ImpresionFormulario.h"
#include "core/ventanas/TablaCampos.h"
#include "platform/ui/Ventanas.h"
#include "registry/InicioActividades.h"

class CajaMascara;
class ListasVentana;
class Pestanas;
class QGroupBox;
class QLabel;
class QRadioButton;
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
    ~FormularioRegistro() override;

    void AlActivarse() override;
    // The stored stamp-agent kind shown in the four options of FrmSello
    // (none for 0 or without an agent row).
    void VeoValorSello();
    // The stored kind in words ("" for 0 or without an agent row).
    QString VeoDescSello() const;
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
    // Where the focus goes once the pending taxpayer was loaded at an
    // activation (nullptr: it stays where the closed list left it).
    virtual QWidget* FocoTrasContribuyente();
    // Where the focus goes at the activation after the list of that "..."
    // button closed, before any answer is read (nullptr: nowhere). The frame
    // knows its street and locality buttons; a form adds the taxpayer's and its own.
    virtual QWidget* FocoTrasLista(QToolButton* boton);
    // A form whose activation ends when the CUIT box is empty: the answers of
    // the other lists then stay on the clipboard for a later activation.
    virtual bool ActivacionTerminaSinCuit() const { return false; }
    // The form's own answer, read last at every activation.
    virtual void RecibirPropio() {}
    // A locality answer: into the real domicile's box; a form with a second
    // locality box sends it to the box whose list was opened last.
    virtual void RecibirLocalidadElegida();
    // Before the real domicile's locality list is shown.
    virtual void AntesListaLocalidad() {}

    // The "..." button whose list opens now, for the focus at the next activation.
    void RecordarBoton(QToolButton* boton) { ultimoBoton_ = boton; }
    // cRazSoc of the registered taxpayer; "" for an empty CUIT or no such row. Throws ExcepcionBD.
    static QString RazonSocial(const QString& cuit);

    // The frame "Tipo agente Zeroze" (FrmSello) with its options OptSello1..4, in `padre`.
    QGroupBox* ConstruirMarcoSello(QWidget* padre);
    // The chosen option's kind 1..4; nullopt when none is chosen.
    std::optional<int> TipoSelloElegido() const;

    // The real-domicile block as typed (numbers 0 when a box holds none).
    DomicilioReal DomicilioPantalla() const;
    // The Retry/Cancel or "Error Nº" answer of a save step, titled caption + " (paso)".
    AnteFalloBD AvisoPaso(const char* paso) const;
    // One save step: its name (for AvisoPaso) and what it writes.
    struct PasoGrabacion {
        const char* nombre;
        std::function<void()> escribir;
    };
    // The form's save as one unit on its print's proof: the taxpayer read
    // again inside it (one another user deleted since the load is refused as
    // the other forms refuse it, "Contribuyente no encontrado.", nothing
    // written), the steps in order (a failure answered under its step's name;
    // Retry runs the whole save again), then the payload and symbol of
    // `impresion`, built on the rows as they would stand; a value the print
    // would refuse stores nothing and its box is named. True once committed.
    bool GrabarComoImprime(const QList<PasoGrabacion>& pasos,
                           const std::function<FormularioImpreso(BaseDatos&)>& impresion);
    // A print with "Generando impresión..." in sbr110 and the hourglass; a
    // database error outside the print path is shown with `sufijoError`.
    void ImprimirConEstado(const std::function<FormularioImpreso()>& describir, const QString& sufijoError);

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

    // The real domicile's fields (the load goes by control name: CargarPorNombre).
    TablaCampos<DomicilioReal> domicilio_;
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
    QGroupBox* FrmSello_ = nullptr;
    QList<QRadioButton*> OptSello_;
    // Set while the program itself fills the window: no reaction clears it again.
    bool cargando_ = false;

private:
    void ConstruirDomicilio(QWidget* pagina);
    void SalirCuit();
    void SalirCalle();
    void SalirLocalidad();
    void Actualizar();

    void Activarse();

    Opciones opciones_;
    bool activado_ = false;
    QToolButton* ultimoBoton_ = nullptr;
    // The taxpayer list was shown and closed: its answer is loaded at the next activation.
    bool pendienteContribuyente_ = false;
};
