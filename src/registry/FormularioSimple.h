#pragma once
// The one-page registration forms 2268 and 2275: the taxpayer row, the
// buttons "&Actualizar", the print, "A&yuda" and the exit, the hidden picture
// box, help and Enter as Tab, fixed size, centred over the main window. After
// a save every input but the CUIT is locked and the print button stays
// enabled; it prints only while the inputs are locked. A form derives from
// it, builds its own controls into capa_, then calls Terminar().
//   frmP110d::frmP110d(QWidget* p) : FormularioSimple({"frmP110d", "Cese total de actividades", 39,
//                                                      "cmdCancelar", "&Imprimir"}, p) { ...; Terminar(); }
#include <QDialog>
#include <QString>

#include "platform/ui/Ventanas.h"
#include <optional>

#include "core/impresion/PreparacionImpresion.h"
#include "core/ventanas/TablaCampos.h"
#include "registry/DomiciliosFormulario.h"

class CajaMascara;
class ListasVentana;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

class FormularioSimple : public QDialog, public Activable {
    Q_OBJECT
public:
    struct Opciones {
        const char* nombre;
        QString titulo;
        int contextoAyuda;
        const char* nombreSalir;   // the exit button's name (captioned "&Salir")
        QString textoImprimir;     // the print button's caption
    };
    FormularioSimple(const Opciones& opciones, QWidget* padre);

    // Enables the save and the exit, disables the print.
    void Activa();
    // Disables the save, enables the print.
    void Desactiva();

protected:
    virtual void LimpiaFormulario(bool conCuit) = 0;
    virtual void Actualizar() = 0;
    virtual void Imprimir() = 0;
    // Whether the inputs are locked (a save went through).
    virtual bool Bloqueado() const = 0;
    // The CUIT box was left holding digits (not towards the exit button).
    virtual void SalirCuit() = 0;
    // The CUIT changed: what was looked up for the previous one no longer holds.
    virtual void CambioCuit() {}
    // Before the taxpayer pick-list is shown (the window has been cleared, the CUIT too).
    virtual void AntesListaContribuyente() {}
    // At the activation after the taxpayer pick-list closed.
    virtual void RespuestaContribuyente() {}

    // Ends the construction: the buttons' actions, help, size, the empty window.
    void Terminar();
    // Enables or disables every input but the CUIT.
    virtual void HabilitaControles(bool si) = 0;
    // After a save: locked and ready to print, or "Contribuyente no encontrado.".
    // After a save; with NoImprime, `noImprime` says which value its print would refuse.
    void TrasGrabar(ResultadoFormulario r, const std::optional<FalloPreparacion>& noImprime = std::nullopt);
    // The box whose value a payload field of the form's print carries; null: none.
    virtual QWidget* CajaDeCampo(const QString& campo) const = 0;
    // A message with the critical icon and the caption as title.
    void MostrarError(const QString& texto);
    // A field's refusal the same way, for the form's field table.
    CamposVentana::HacerRegla FaltaEnFormulario();
    // "Contribuyente no encontrado.", then the CUIT box flashes.
    void NoEncontrado();

    QVBoxLayout* capa_ = nullptr;
    CajaMascara* mskCuit_ = nullptr;
    QToolButton* cmdSeleccionar_ = nullptr;
    QLabel* lblContribuyente_ = nullptr;
    QPushButton* cmdActualizar_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
    QLabel* picPDF_ = nullptr;
    // Its field 0 is the taxpayer pick-list (the "..." and Ctrl+C); a form adds its own after it.
    ListasVentana* listas_ = nullptr;

private:
    Opciones opciones_;
};
