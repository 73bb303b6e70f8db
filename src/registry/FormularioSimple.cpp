/*
 * Builds a one-page dialog frame: the taxpayer row, the Actualizar, Imprimir, Ayuda and Salir
 * buttons and a hidden picPDF label, with the taxpayer list tied to its "..." button and the C
 * key. The constructor makes the shared parts; a derived form then adds its own boxes to capa_ and
 * calls Terminar(), which appends the button row, orders Tab, connects the buttons, help and
 * Enter, fixes the size and opens the window empty. Activa and Desactiva switch between editing
 * and the saved state, and TrasGrabar picks the outcome of a save.
 */
#include "registry/FormularioSimple.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ayudantes/Controles.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"
#include "platform/ui/OrdenLectura.h"
#include "registry/AvisoNoImprime.h"
#include "registry/FilaContribuyente.h"

FormularioSimple::FormularioSimple(const Opciones& o, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), opciones_(o) {
    setObjectName(QString::fromLatin1(o.nombre));
    setWindowTitle(o.titulo);
    capa_ = new QVBoxLayout(this);
    const FilaContribuyente fila = ConstruirFilaContribuyente(this, capa_);
    mskCuit_ = fila.mskCuit;
    cmdSeleccionar_ = fila.cmdSeleccionar;
    lblContribuyente_ = fila.lblContribuyente;
    cmdActualizar_ = Boton("cmdActualizar", QStringLiteral("&Actualizar"), this);
    cmdImprimir_ = Boton("cmdImprimir", o.textoImprimir, this);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("A&yuda"), this);
    cmdSalir_ = Boton(o.nombreSalir, QStringLiteral("&Salir"), this);
    picPDF_ = new QLabel(this);
    picPDF_->setObjectName(QStringLiteral("picPDF"));
    picPDF_->hide();

    AlSalir(mskCuit_, [this] {
        // The lookup runs only when the box holds digits and the focus did not go to Salir, so
        // closing the window with an empty CUIT never triggers a lookup.
        if (QApplication::focusWidget() != cmdSalir_ && !mskCuit_->digitos().isEmpty())
            SalirCuit();
    });
    connect(mskCuit_, &QLineEdit::textChanged, this, [this] {
        CambioCuit();
        // Any edit of the CUIT discards what was shown for the previous taxpayer.
        if (!lblContribuyente_->text().isEmpty())
            LimpiaFormulario(false);
    });
    listas_ = new ListasVentana(this);
    listas_->Agregar({.lista = QStringLiteral("frmPContribuyentes"),
                      .boton = cmdSeleccionar_,
                      .atajo = Qt::Key_C,
                      .antes =
                          [this] {
                              // Before the list opens, the whole window is cleared, CUIT included.
                              // The list's taxpayer kind is reset to 0 each time.
                              LimpiaFormulario(true);
                              frmPContribuyentes::setTipoContribuyente(0);
                              AntesListaContribuyente();
                          },
                      .mostrar = MostrarLista<frmPContribuyentes>(),
                      .alResponder = [this] { RespuestaContribuyente(); }});
}

void FormularioSimple::Terminar() {
    capa_->addLayout(FilaBotones({cmdActualizar_, cmdImprimir_, cmdAyuda_, cmdSalir_}));
    // The buttons were made before the form's own boxes: Tab and Enter follow
    // the window as it reads, the boxes first and from the last box to the save.
    OrdenarTabPorLectura(this);
    AlPulsar(cmdActualizar_, [this] { Actualizar(); });
    AlPulsar(cmdImprimir_, [this] {
        // Only a saved form prints.
        if (Bloqueado())
            Imprimir();
    });
    connect(cmdSalir_, &QPushButton::clicked, this, [this] { close(); });
    InstalarAyuda(this, opciones_.contextoAyuda, cmdAyuda_);
    InstalarEnterSiguiente(this);
    // The size is fixed to the hint only after the button row and the form's boxes are in place,
    // so the window cannot be resized.
    setFixedSize(sizeHint());
    // Activa comes before the first clear, so the window opens with Actualizar on and Imprimir
    // off. The print gate stays closed until a save succeeds.
    Activa();
    CentrarFormulario(parentWidget(), this);
    LimpiaFormulario(false);
}

void FormularioSimple::Activa() {
    cmdActualizar_->setEnabled(true);
    cmdSalir_->setEnabled(true);
    cmdImprimir_->setEnabled(false);
}

void FormularioSimple::Desactiva() {
    cmdActualizar_->setEnabled(false);
    // This is the saved state: Actualizar is disabled, Imprimir is enabled and Salir's caption is
    // set back to "&Salir".
    cmdSalir_->setText(QStringLiteral("&Salir"));
    cmdImprimir_->setEnabled(true);
}

void FormularioSimple::MostrarError(const QString& texto) {
    MsgBox(texto, Botones::Aceptar, Icono::Critico, windowTitle());
}

CamposVentana::HacerRegla FormularioSimple::FaltaEnFormulario() {
    // Every rule made by the returned maker belongs to no page (SinPestana). It shows its message
    // with the critical icon under the window title and points at the given control.
    return [this](std::function<bool()> falla, const QString& mensaje, QWidget* control) {
        return Regla{std::move(falla), SinPestana, mensaje, Icono::Critico, windowTitle(), control};
    };
}

void FormularioSimple::NoEncontrado() {
    RechazarControl(mskCuit_, QStringLiteral("Contribuyente no encontrado."), windowTitle());
}

void FormularioSimple::TrasGrabar(ResultadoFormulario r, const std::optional<FalloPreparacion>& noImprime) {
    switch (r) {
    case ResultadoFormulario::NoImprime:
        // The box to name is found from the refused field's text up to its first space. For
        // example, "nNro dato" looks up the box for "nNro".
        if (noImprime)
            AvisarQueNoImprime(this, *noImprime, CajaDeCampo(noImprime->campo.section(u' ', 0, 0)));
        break;
    case ResultadoFormulario::Grabado:
        // A committed save locks the window: Actualizar off, Imprimir on and the controls
        // disabled.
        Desactiva();
        HabilitaControles(false);
        break;
    case ResultadoFormulario::NoEncontrado:
        NoEncontrado();
        break;
    // An abandoned save leaves the window exactly as it was.
    case ResultadoFormulario::Abandonado:
        break;
    }
}
