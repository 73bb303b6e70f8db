/*
 * A window for changing a taxpayer's name and its legal and real domiciles, built from a name
 * field over two BloqueDomicilio blocks that share control names and differ by index. Entering a
 * CUIT, by leaving the box or through the taxpayer list, runs BuscaContribuyente, which reads both
 * domiciles into legal_ and real_. IniciaFormulario then shows them and drops those rows.
 * Actualizar saves only for the CUIT recorded in nCuit_ with a legal domicile found, and keeps the
 * saved change type in strTipoCambio_ for Imprimir. lDomicilioModificado_ is set by code edits in
 * either block and reset whenever a new CUIT is taken.
 */
#include "registry/frmP110C.h"

#include <QApplication>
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
#include "platform/ui/CajaMascara.h"
#include "platform/ui/CaracteresControl.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"
#include "registry/BloqueDomicilio.h"
#include "registry/CambioDomicilio.h"
#include "registry/Contribuyentes.h"
#include "registry/GrillaDomicilio.h"
#include "registry/ImpresionCambio.h"

namespace {
constexpr int ContextoAyuda = 38;
// Legal and Real index bloque_ and also offset the list positions computed in the constructor, so
// the legal block's lists always come first.
constexpr int Legal = 0, Real = 1;


// Builds the control names and texts for block i. Only the frame title, the real flag, the index
// and the shortcut hints differ between the two blocks; the hints match the shortcuts registered
// below (Ctrl+L and Ctrl+A for legal, Ctrl+R and Ctrl+S for real).
NombresBloque Nombres(int i) {
    return {.marco = i == Legal ? QStringLiteral("Nuevo Domicilio Legal / Fiscal")
                                : QStringLiteral("Nuevo  Domicilio Real"),
            .nombreMarco = "fraDomicilio",
            .domicilioReal = i == Real,
            .indice = i,
            .codCalle = "mskCodCalle",
            .botonCalle = "cmdSeleccionarCalle",
            .ayudaCalle = i == Legal ? QStringLiteral("Seleccionar Calle (Ctrl+A)")
                                     : QStringLiteral("Seleccionar Calle (Ctrl+S)"),
            .nomCalle = "txtCalle",
            .numero = "mskNroCalle",
            .piso = "mskPiso",
            .depto = "mskDepto",
            .pisoEnMascara = true,
            .barrio = "txtBarrio",
            .estPostal = "txtEstafeta",
            .telefono = "txtTelefono",
            .codLoc = "mskCodLoc",
            .botonLoc = "cmdSeleccionarLocalidad",
            .ayudaLocalidad = i == Legal ? QStringLiteral("Seleccionar Localidad (Ctrl+L)")
                                         : QStringLiteral("Seleccionar Localidad (Ctrl+R)"),
            .nombreLoc = "lbLocalidad",
            .codPostal = "lblPostal",
            .provincia = "lblProvincia",
            .rotuloEstPostal = QStringLiteral("Est. Postal:"),
            .rotuloTelefono = QStringLiteral("Te"),
            .rotuloCodPostal = QStringLiteral("C.P. :")};
}
}  // namespace

frmP110C::frmP110C(QWidget* padre)
    : FormularioSimple({"frmP110C", QStringLiteral("Cambio Razón Social y/o Domicilio"), ContextoAyuda, "cmdSalir",
                        QStringLiteral("&Imprimir ")},
                       padre),
      campos_(FaltaEnFormulario()) {
    PunteroOcupado espera;
    TipoSelloFiltro() = 0;
    auto* nombre = new QWidget(this);
    QGridLayout* g = campos_.Grilla(nombre);
    g->setContentsMargins(0, 0, 0, 0);
    // Bound to column 0719Con.cRazSoc and to DatosCambio::nuevoNombre, so campos_.Mostrar fills it
    // and campos_.Leer reads it back into the save data.
    txtNombre_ = campos_.Texto(nombre, Campo("txtNombre", QStringLiteral("Nuevo Nombre o Razón Social:"), 0, 0)
                                           .Requerido(QStringLiteral("Ingrese Razón Social o Nombre.")),
                               DeColumna("0719Con.cRazSoc"), Miembro(&DatosCambio::nuevoNombre));
    // Column 1 stretches so the text box, not its label, takes the spare width.
    g->setColumnStretch(1, 1);
    SeleccionarAlEntrar(txtNombre_);
    capa_->addWidget(nombre);
    for (int i : {Legal, Real}) {
        bloque_[i] = new BloqueDomicilio(this, Nombres(i));
        capa_->addWidget(bloque_[i]->marco());
    }

    // After the taxpayer list (field 0): the localities, then the streets, the order their answers are read in.
    const int primeraLocalidad = 1, primeraCalle = 3;
    // Registration order sets each list's position: legal localities at 1, real at 2, then legal
    // streets at 3 and real at 4. For example, the real block's street button opens primeraCalle +
    // Real = 3 + 1 = 4.
    for (int i : {Legal, Real}) {
        BloqueDomicilio* b = bloque_[i];
        listas_->Agregar({.lista = QStringLiteral("frmPLocalidades"),
                          .boton = b->botonLocalidad,
                          .atajo = i == Legal ? Qt::Key_L : Qt::Key_R,
                          .mostrar = MostrarLista<frmPLocalidades>(),
                          .alResponder =
                              [b] {
                                  // Copies the chosen locality into the block's code, name, postal
                                  // code and province, then returns focus to the code box.
                                  RecibirLocalidad(b->codLoc, b->nombreLoc, b->codPostal, b->provincia);
                                  b->codLoc->setFocus();
                              },
                          .disponible = [b] { return b->codLoc->isEnabled(); }});
    }
    for (int i : {Legal, Real}) {
        BloqueDomicilio* b = bloque_[i];
        listas_->Agregar({.lista = QStringLiteral("frmPCalles"),
                          .boton = b->botonCalle,
                          .atajo = i == Legal ? Qt::Key_A : Qt::Key_S,
                          .mostrar = MostrarLista<frmPCalles>(),
                          .alResponder =
                              [b] {
                                  RecibirCalle(b->codCalle, b->nomCalle);
                                  b->codCalle->setFocus();
                              },
                          .disponible = [b] { return b->codCalle->isEnabled(); }});
        // i is captured by value, so each block's lambdas keep their own index after the loop
        // moves on.
        b->abrirCalle = [this, i, primeraCalle] { listas_->Abrir(primeraCalle + i); };
        b->abrirLocalidad = [this, i, primeraLocalidad] { listas_->Abrir(primeraLocalidad + i); };
        // Any code change in either block marks the domiciles as modified; CambioCuit and
        // RespuestaContribuyente clear the flag again.
        b->alCambiarCodigo = [this] { lDomicilioModificado_ = true; };
        b->sinBusqueda = cmdSalir_;
    }
    // After the real locality, the last field in the form, focus moves to the update button, but
    // only when that button is enabled.
    bloque_[Real]->trasLocalidad = [this] {
        if (cmdActualizar_->isEnabled())
            cmdActualizar_->setFocus();
    };

    Terminar();
}

// The real block's street code box stands for the enabled state of the whole form.
bool frmP110C::Bloqueado() const { return !bloque_[Real]->codCalle->isEnabled(); }

void frmP110C::LimpiaFormulario(bool conCuit) {
    lblContribuyente_->clear();
    // Restores the real block's button tooltips to their shortcut hints.
    bloque_[Real]->botonCalle->setToolTip(QStringLiteral("Seleccionar Calle (Ctrl+S)"));
    bloque_[Real]->botonLocalidad->setToolTip(QStringLiteral("Seleccionar Localidad (Ctrl+R)"));
    campos_.Limpiar();
    for (BloqueDomicilio* b : bloque_)
        b->Limpiar();
    // The CUIT box is emptied only on request; the form ends re-enabled either way.
    if (conCuit)
        AsignarTextoMascara(mskCuit_, QString());
    HabilitaControles(true);
}

void frmP110C::HabilitaControles(bool si) {
    txtNombre_->setEnabled(si);
    for (BloqueDomicilio* b : bloque_)
        b->Habilitar(si);
}

// A database error is shown and both domiciles are treated as empty, which makes the result false.
// Only the legal domicile decides whether the taxpayer is found; a missing real domicile still
// lets the form load.
bool frmP110C::BuscaContribuyente(const QString& cuit) {
    try {
        legal_ = LeerDomicilioLegal(BD(), cuit);
        real_ = LeerDomicilioReal(BD(), cuit);
    } catch (const ExcepcionBD& e) {
        MostrarError(TextoErrorBD(e));
        legal_ = real_ = Registros();
    }
    lExisteDomicilioReal_ = !real_.vacio();
    lExisteDomicilioLegal_ = !legal_.vacio();
    return lExisteDomicilioLegal_;
}

void frmP110C::IniciaFormulario() {
    // The name box starts with the current name, the legal row's cRazSoc.
    if (!legal_.vacio()) {
        DatosCambio d;
        d.nuevoNombre = TextoDeValor(legal_.valor(0, "cRazSoc"));
        campos_.Mostrar(d);
        bloque_[Legal]->Cargar(legal_, QString());
    }
    // The "R" is the same marker that CajaDeCampo passes to the real block.
    bloque_[Real]->Cargar(real_, QStringLiteral("R"));
    // The rows are released once shown, so the next load starts from empty buffers.
    legal_ = real_ = Registros();
}

void frmP110C::CambioCuit() {
    lDomicilioModificado_ = false;
    // The rows looked up belong to the CUIT that was in the box.
    lExisteDomicilioLegal_ = lExisteDomicilioReal_ = false;
}

// Only the answer to this window's own list loads a taxpayer.
void frmP110C::RespuestaContribuyente() {
    // Loads the form only when the list answered with a taxpayer (label not empty), the CUIT is
    // valid and a legal domicile exists. The label then takes the registered name. Focus returns
    // to the CUIT box in every case.
    lDomicilioModificado_ = false;
    RecibirContribuyente(mskCuit_, lblContribuyente_);
    const QString cuit = mskCuit_->digitos();
    if (!lblContribuyente_->text().isEmpty() && ValidarCuit(cuit) && BuscaContribuyente(cuit)) {
        IniciaFormulario();
        Activa();
        nCuit_ = cuit;
        lblContribuyente_->setText(RazonSocialRegistrada(BD(), cuit));
    }
    mskCuit_->setFocus();
}

void frmP110C::SalirCuit() {
    const QString cuit = mskCuit_->digitos();
    // nCuit_ is recorded even for an invalid CUIT.
    nCuit_ = cuit;
    if (!ValidarCuit(cuit)) {
        RechazarControl(mskCuit_, QStringLiteral("C.U.I.T. inválido."), windowTitle());
        return;
    }
    if (!BuscaContribuyente(cuit))
        return NoEncontrado();
    // A label that already holds a name leaves the form as it is, without loading it again.
    if (!lblContribuyente_->text().isEmpty())
        return;
    IniciaFormulario();
    Activa();
    // A client or provider ('I') loads its domiciles under an empty label.
    lblContribuyente_->setText(RazonSocialRegistrada(BD(), cuit));
}

void frmP110C::AlActivarse() {
    // Focus goes to the CUIT box only on the first activation; the lists are told about every
    // activation.
    if (!activado_) {
        activado_ = true;
        mskCuit_->setFocus();
    }
    listas_->AlActivarse();
}

bool frmP110C::ValidaDatos() {
    // Each domicile's checks after the name, the legal one first.
    const CamposVentana::HacerRegla falta = FaltaEnFormulario();
    QList<std::pair<const char*, Regla>> reglas;
    for (BloqueDomicilio* b : bloque_) {
        // Three checks run per block: an empty street name is only a notice (AvisoRegistro), while
        // a missing or zero locality code blocks the save.
        reglas.append({"txtNombre", AvisoRegistro([b] { return b->nomCalle->text().trimmed().isEmpty(); },
                                                  QStringLiteral("Ingrese un nombre de calle"), b->nomCalle)});
        reglas.append({"txtNombre", falta([b] { return b->codLoc->digitos().isEmpty(); },
                                          QStringLiteral("Ingrese un código de localidad. "), b->codLoc)});
        // An unreadable code becomes -1, so only a real 0 matches here; an empty code is caught by
        // the rule above.
        reglas.append({"txtNombre", falta([b] { return LeerCodigo(b->codLoc->digitos()).value_or(-1) == 0; },
                                          QStringLiteral("El código de localidad no puede ser 0"), b->codLoc)});
    }
    return campos_.Verificar(reglas);
}

void frmP110C::Actualizar() {
    if (!ValidaDatos())
        return;
    // Only for the taxpayer loaded from the CUIT now in the box; the save reads its row again.
    const QString cuit = mskCuit_->digitos();
    // A CUIT typed after the load differs from nCuit_, and CambioCuit has also cleared the legal
    // flag, so the save is refused with NoEncontrado.
    if (!ValidarCuit(cuit) || cuit != nCuit_ || !lExisteDomicilioLegal_)
        return NoEncontrado();
    // The name is left empty here and filled by campos_.Leer from txtNombre_.
    DatosCambio d{cuit, {}, bloque_[Legal]->Tipeado(), bloque_[Real]->Tipeado()};
    campos_.Leer(d);
    QString tipo;
    ResultadoFormulario r;
    std::optional<FalloPreparacion> noImprime;
    {
        PunteroOcupado espera;
        r = GrabarCambio(BD(), d, PreguntarReintento({windowTitle(), QStringLiteral(" (Grabar0719Det)"), {}}), &tipo,
                         &noImprime);
    }
    // The change type is kept only after a successful save, so Imprimir uses the type of the last
    // save that went through.
    if (r == ResultadoFormulario::Grabado)
        strTipoCambio_ = tipo;
    TrasGrabar(r, noImprime);
}

void frmP110C::Imprimir() {
    // When the recorded change type is "000", the user must confirm before anything is printed.
    if (strTipoCambio_ == QLatin1String("000") &&
        MsgBox(QStringLiteral("No hubo Cambios.¿Continua? "), Botones::SiNo, Icono::Ninguno, TituloAplicacion()) != vbYes)
        return;
    PunteroOcupado espera;
    // Prints for nCuit_, the CUIT that was loaded, not whatever the box holds now.
    ImprimirFormulario(BD(),
                       DescripcionImpresion2268(nCuit_, strTipoCambio_, txtNombre_->text(), lblContribuyente_->text(),
                                                windowTitle()),
                       this);
}

// Maps a payload field name to its control: cRazSocNue is the name box, then the legal block is
// asked, and the real block, with its "R" marker, is asked last.
QWidget* frmP110C::CajaDeCampo(const QString& campo) const {
    if (campo == QLatin1String("cRazSocNue"))
        return txtNombre_;
    if (QWidget* legal = bloque_[Legal]->CajaDeCampo(campo, QString()))
        return legal;
    return bloque_[Real]->CajaDeCampo(campo, QStringLiteral("R"));
}
