/*
 * Runs the "Cese total de actividades" screen (form 2275): a cessation date plus the taxpayer's
 * real domicile block with street and locality lists. A taxpayer is read either when the CUIT box
 * is left or, on activation, from the contributor list's answer; both paths look up the real
 * domicile rows, fill the block and the stored date, and fix nCuit_. "Actualizar" validates the
 * date and domicile, saves only for the CUIT that was looked up, and hands the result to
 * TrasGrabar. "Imprimir" prints for nCuit_ only when the taxpayer has activities that can be
 * printed. lContribuyenteLeido_ decides whether an activation reads a contributor answer, so every
 * other list sets it before it opens.
 */
#include "registry/frmP110d.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/impresion/ImpresionFormulario.h"
#include "core/inicio/Puntero.h"
#include "core/listas/Receptores.h"
#include "core/listas/frmPCalles.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/listas/frmPLocalidades.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Validacion.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"
#include "registry/BloqueDomicilio.h"
#include "registry/CeseActividades.h"
#include "registry/Contribuyentes.h"
#include "registry/GrillaDomicilio.h"
#include "registry/ImpresionCese.h"

namespace {
constexpr int ContextoAyuda = 39;
}

frmP110d::frmP110d(QWidget* padre)
    : FormularioSimple({"frmP110d", QStringLiteral("Cese total de actividades"), ContextoAyuda, "cmdCancelar",
                        QStringLiteral("&Imprimir")},
                       padre),
      campos_(FaltaEnFormulario()) {
    PunteroOcupado espera;
    auto* fecha = new QWidget(this);
    QGridLayout* g = campos_.Grilla(fecha);
    g->setContentsMargins(0, 0, 0, 0);
    fudfCese_ = campos_.Fecha(fecha, Campo("fudfCese", QStringLiteral("Fecha de Cese:"), 0, 0)
                                         .Requerido(QStringLiteral("Fecha Inválida.")),
                              Miembro(&DatosCese::cese));
    g->setColumnStretch(2, 1);
    SeleccionarAlEntrar(fudfCese_);
    // Never shown nor stored: kept for the form's names.
    chkLDelZRT2000_ = new QCheckBox(QStringLiteral("Incorporado al ZRT 2000"), this);
    chkLDelZRT2000_->setObjectName(QStringLiteral("chkLDelZRT2000"));
    chkLDelZRT2000_->hide();
    capa_->addWidget(fecha);
    bloque_ = new BloqueDomicilio(this, {.marco = QStringLiteral("Domicilio Real"),
                                         .nombreMarco = "fraDomicilio",
                                         .domicilioReal = true,
                                         .codCalle = "msknCodCalleR",
                                         .botonCalle = "cmdSeleccionarCalle",
                                         .ayudaCalle = QStringLiteral("Seleccionar Calle (Ctrl+A)"),
                                         .nomCalle = "txtcNomCalleR",
                                         .numero = "msknNroDomR",
                                         .piso = "txtcPisoDomR",
                                         .depto = "txtcDeptoDomR",
                                         .pisoEnMascara = false,
                                         .barrio = "txtcBarrioDomR",
                                         .estPostal = "txtcEstPostalR",
                                         .telefono = "txtcTelR",
                                         .codLoc = "msknCodLocR",
                                         .botonLoc = "cmdSeleccionarLocalidad",
                                         .ayudaLocalidad = QStringLiteral("Seleccionar Localidad (Ctrl+L)"),
                                         .nombreLoc = "lblcNomLocR",
                                         .codPostal = "lblnCodPostR",
                                         .provincia = "lblcNomProvR",
                                         .rotuloEstPostal = QStringLiteral("Est. Postal:"),
                                         .rotuloTelefono = QStringLiteral("Te:"),
                                         .rotuloCodPostal = QStringLiteral("C.P.:")});
    capa_->addWidget(bloque_->marco());

    const auto recibirLocalidad = [this] {
        // Fills the locality code, name, postal code and province together, then returns the focus
        // to the code box.
        RecibirLocalidad(bloque_->codLoc, bloque_->nombreLoc, bloque_->codPostal, bloque_->provincia);
        bloque_->codLoc->setFocus();
    };
    listas_->Agregar({.lista = QStringLiteral("frmPLocalidades"),
                      .boton = bloque_->botonLocalidad,
                      .atajo = Qt::Key_L,
                      .antes = [this] { lContribuyenteLeido_ = true; },
                      .mostrar = MostrarLista<frmPLocalidades>(),
                      .alResponder = recibirLocalidad,
                      .disponible = [this] { return bloque_->codLoc->isEnabled(); }});
    // Ctrl+R opens the same list while the street code box is enabled.
    listas_->Agregar({.lista = QStringLiteral("frmPLocalidades"),
                      .atajo = Qt::Key_R,
                      .mostrar = MostrarLista<frmPLocalidades>(),
                      .alResponder = recibirLocalidad,
                      .disponible = [this] { return bloque_->codCalle->isEnabled(); }});
    listas_->Agregar({.lista = QStringLiteral("frmPCalles"),
                      .boton = bloque_->botonCalle,
                      .atajo = Qt::Key_A,
                      .antes = [this] { lContribuyenteLeido_ = true; },
                      .mostrar = MostrarLista<frmPCalles>(),
                      .alResponder =
                          [this] {
                              RecibirCalle(bloque_->codCalle, bloque_->nomCalle);
                              bloque_->nomCalle->setFocus();
                              bloque_->codCalle->setFocus();
                          },
                      .disponible = [this] { return bloque_->codCalle->isEnabled(); }});
    // The numbers are positions in listas_, so adding or moving an Agregar call shifts them.
    bloque_->abrirLocalidad = [this] { listas_->Abrir(1); };
    bloque_->abrirCalle = [this] { listas_->Abrir(3); };
    bloque_->sinBusqueda = cmdSalir_;

    Terminar();
}

// The street code box's state stands for the whole form: it is disabled only by
// HabilitaControles(false).
bool frmP110d::Bloqueado() const { return !bloque_->codCalle->isEnabled(); }

// A changed CUIT drops the domicile found for the previous one until the next look-up.
void frmP110d::CambioCuit() { lExisteDomicilioReal_ = false; }

// Opening the contributor list lets the next activation read its answer.
void frmP110d::AntesListaContribuyente() { lContribuyenteLeido_ = false; }

void frmP110d::LimpiaFormulario(bool conCuit) {
    lblContribuyente_->clear();
    campos_.Limpiar();
    bloque_->Limpiar();
    if (conCuit)
        AsignarTextoMascara(mskCuit_, QString());
    // Clearing always unlocks the inputs again.
    HabilitaControles(true);
}

void frmP110d::HabilitaControles(bool si) {
    fudfCese_->setEnabled(si);
    bloque_->Habilitar(si);
}

bool frmP110d::BuscaInicioActiv(const QString& cuit) {
    try {
        // On a database error the message is shown and the rows are emptied, so the look-up counts
        // as not found.
        real_ = LeerDomicilioReal(BD(), cuit);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Ninguno, TituloAplicacion());
        real_ = Registros();
    }
    lExisteDomicilioReal_ = !real_.vacio();
    return lExisteDomicilioReal_;
}

void frmP110d::IniciaFormulario() {
    if (!real_.vacio()) {
        bloque_->Cargar(real_, QStringLiteral("R"));
        // The date is read from the first row only; a null fCese leaves the cleared date.
        const QVariant cese = real_.valor(0, "fCese");
        if (!cese.isNull()) {
            DatosCese d;
            // Keeps the first ten characters, the yyyy-MM-dd part of a timestamp text, and parses
            // them as an ISO date.
            d.cese = QDate::fromString(cese.toString().left(10), Qt::ISODate);
            campos_.Mostrar(d);
        }
    }
    fudfCese_->setFocus();
}

void frmP110d::SalirCuit() {
    const QString cuit = mskCuit_->digitos();
    // Recorded even when the CUIT is then rejected, so a later Actualizar with the same invalid
    // text still fails the ValidarCuit check.
    nCuit_ = cuit;
    if (!ValidarCuit(cuit)) {
        RechazarControl(mskCuit_, QStringLiteral("C.U.I.T. inválido."), windowTitle());
        return;
    }
    // The rows are always looked up, but the screen is filled only while the name label is still
    // empty, so leaving the box again for the same taxpayer keeps what was typed.
    if (BuscaInicioActiv(cuit) && lblContribuyente_->text().isEmpty()) {
        IniciaFormulario();
        Activa();
    }
    lblContribuyente_->setText(RazonSocialRegistrada(BD(), cuit));
}

void frmP110d::AlActivarse() {
    // Runs only after the contributor list was opened; every other activation just forwards to the
    // lists.
    if (!lContribuyenteLeido_) {
        // Places the list's answer in the CUIT box and the name label. The form is filled only
        // when a name came back, the CUIT is valid and domicile rows exist.
        RecibirContribuyente(mskCuit_, lblContribuyente_);
        const QString cuit = mskCuit_->digitos();
        if (!lblContribuyente_->text().isEmpty() && ValidarCuit(cuit) && BuscaInicioActiv(cuit)) {
            IniciaFormulario();
            Activa();
            nCuit_ = cuit;
            lblContribuyente_->setText(RazonSocialRegistrada(BD(), cuit));
        }
        lContribuyenteLeido_ = true;
        mskCuit_->setFocus();
    }
    listas_->AlActivarse();
}

bool frmP110d::ValidaDatos() {
    // The domicile's checks follow the date.
    const auto codigo = [this] { return LeerCodigo(bloque_->codLoc->digitos()); };
    return campos_.Verificar({
        {"fudfCese", AvisoRegistro([this] { return bloque_->nomCalle->text().trimmed().isEmpty(); },
                                   QStringLiteral("Ingrese un  nombre de calle"), bloque_->nomCalle)},
        {"fudfCese", AvisoRegistro([codigo] { return !codigo(); }, QStringLiteral("Ingrese un código de localidad. "),
                                   bloque_->codLoc)},
        {"fudfCese", AvisoRegistro([codigo] { return codigo() == 0; },
                                   QStringLiteral("El código de localidad no puede ser 0"), bloque_->codLoc)},
    });
}

void frmP110d::Actualizar() {
    if (!ValidaDatos())
        return;
    const QString cuit = mskCuit_->digitos();
    ResultadoFormulario r = ResultadoFormulario::NoEncontrado;
    std::optional<FalloPreparacion> noImprime;
    // A CUIT typed after the last look-up and not yet confirmed by leaving the box does not match
    // nCuit_, so nothing is saved and TrasGrabar gets NoEncontrado.
    if (ValidarCuit(cuit) && cuit == nCuit_) {
        PunteroOcupado espera;
        // Saves the domicile as typed; the cessation date is then filled in by Leer.
        DatosCese d{cuit, bloque_->Tipeado(), {}};
        campos_.Leer(d);
        r = GrabarCese(BD(), d,
                       PreguntarReintento({windowTitle(), QStringLiteral(" (Actualizar)"), {}}), &noImprime);
    }
    TrasGrabar(r, noImprime);
}

void frmP110d::Imprimir() {
    PunteroOcupado espera;
    try {
        // Decided from the rows: a taxpayer without an activity of the catalogue has no form.
        if (!HayActividadesImprimibles(BD(), nCuit_)) {
            MsgBox(MensajeSinActividades, Botones::Aceptar, Icono::Ninguno, TituloAplicacion());
            return;
        }
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e) + QStringLiteral("«Imprimir» «mnuForm2275»"), Botones::Aceptar, Icono::Critico,
               windowTitle());
        return;
    }
    // Prints for the taxpayer looked up, with the date currently on screen even if it has not been
    // saved.
    ImprimirFormulario(BD(), DescripcionImpresion2275(nCuit_, fudfCese_->fecha(), windowTitle()), this);
}

QWidget* frmP110d::CajaDeCampo(const QString& campo) const {
    // The form carries the real domicile at the cessation.
    return bloque_->CajaDeCampo(campo, QStringLiteral("R"));
}
