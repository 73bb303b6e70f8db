/*
 * Base dialog of the registration forms. It builds the taxpayer row, the tabs and the
 * real-domicile page, and wires the pick-lists and buttons. The form's own load, check, save and
 * print are left to members defined elsewhere (CargarDatos, ValidarFormulario, GrabarFormulario,
 * ImprimirFormulario). The flag cargando_ marks programmatic fills, so that text-change handlers
 * neither clear the form nor close the print gate during them. Terminar connects the inputs that
 * exist when it runs and fixes tab order and size. Im&primir is enabled only by a successful
 * Actualizar and disabled again by any later edit, clear or print.
 */
#include "registry/FormularioRegistro.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/inicio/Puntero.h"
#include "core/listas/Receptores.h"
#include "core/listas/frmPCalles.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/listas/frmPLocalidades.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Mensaje.h"
#include "core/ventanas/Pestanas.h"
#include "core/ayudantes/TamanoVentana.h"
#include "registry/FilaContribuyente.h"
#include "registry/GrillaDomicilio.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"
#include "platform/ui/OrdenLectura.h"
#include "registry/AvisoNoImprime.h"
#include "registry/DomiciliosFormulario.h"
#include "registry/Contribuyentes.h"
#include "registry/InicioActividades.h"

namespace {
// The engine sought these tables with a 16-bit key: a larger code finds nothing.
constexpr qlonglong ClaveMaxima = 32767;

// Returns a code usable as a lookup key, 1 to 32767. For example, "40000" or "0" give nullopt, and
// the callers then show empty fields without running a query.
std::optional<qlonglong> CodigoBuscable(const QString& codigo) {
    const auto n = LeerCodigo(codigo);
    if (!n || *n <= 0 || *n > ClaveMaxima)
        return std::nullopt;
    return n;
}
}  // namespace

FormularioRegistro::FormularioRegistro(const Opciones& o, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), domicilio_(FaltaRegistro),
      opciones_(o) {
    setObjectName(QString::fromLatin1(o.nombre));
    setWindowTitle(o.titulo);
    TipoSelloFiltro() = 0;
    auto* capa = new QVBoxLayout(this);

    const FilaContribuyente fila = ConstruirFilaContribuyente(this, capa);
    mskCuit_ = fila.mskCuit;
    cmdSeleccionar_ = fila.cmdSeleccionar;
    lblContribuyente_ = fila.lblContribuyente;
    // The form's header goes here (index 1 of the layout), then the pages.
    pestanas_ = new Pestanas(this, "TabStrip", o.pestanas, "fraDatos");
    capa->addWidget(pestanas_->barra());
    capa->addWidget(pestanas_->pilaPaginas(), 1);
    // The domicile page is tab page 0. Its boxes must exist before the AlSalir and textChanged
    // connections below use them.
    ConstruirDomicilio(pestanas_->pagina(0));

    cmdAnterior_ = Boton("cmdAnterior", QStringLiteral("< A&nterior"), this);
    cmdSiguiente_ = Boton("cmdSiguiente", QStringLiteral("Si&guiente >"), this);
    cmdActualizar_ = Boton("cmdActualizar", QStringLiteral("Actuali&zar"), this);
    cmdImprimir_ = Boton("cmdImprimir", QStringLiteral("Im&primir"), this);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("&Ayuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);
    capa->addLayout(
        FilaBotones({cmdAnterior_, cmdSiguiente_, cmdActualizar_, cmdImprimir_, cmdAyuda_, cmdSalir_}, false));
    pestanas_->EnlazarBotones(cmdAnterior_, cmdSiguiente_);

    picPDF_ = new QLabel(this);
    picPDF_->setObjectName(QStringLiteral("picPDF"));
    picPDF_->hide();
    sbr110_ = new QStatusBar(this);
    sbr110_->setObjectName(QStringLiteral("sbr110"));
    sbr110_->setSizeGripEnabled(false);
    capa->addWidget(sbr110_);

    // Leaving the CUIT box checks it, except when focus moves to Salir, so closing the window
    // never raises a CUIT error first.
    AlSalir(mskCuit_, [this] { if (QApplication::focusWidget() != cmdSalir_) SalirCuit(); });
    connect(mskCuit_, &QLineEdit::textChanged, this, [this] {
        // Any edit of the CUIT discards what was shown for the previous taxpayer.
        if (!cargando_ && !lblContribuyente_->text().isEmpty())
            LimpiaFormulario(false);
    });
    AlSalir(msknCodCalleR_, [this] { if (QApplication::focusWidget() != cmdSalir_) SalirCalle(); });
    AlSalir(msknCodLocR_, [this] { if (QApplication::focusWidget() != cmdSalir_) SalirLocalidad(); });
    // A changed locality code makes its name, postcode and province stale, so they are cleared
    // until the box is left again. This also fires during a load.
    connect(msknCodLocR_, &QLineEdit::textChanged, this, [this] {
        for (QLabel* l : {lblcNomLocR_, lblnCodPostR_, lblcNomProvR_})
            l->clear();
    });

    // The lists only open: their answers are read by the activation, in its
    // order (Activarse), with the focus placed first by the button remembered here.
    listas_ = new ListasVentana(this);
    // `antes` clears the whole form, CUIT included, before the list opens. The CUIT that was
    // picked is taken up by the next activation.
    listas_->Agregar({.lista = QStringLiteral("frmPContribuyentes"),
                      .boton = cmdSeleccionar_,
                      .atajo = Qt::Key_C,
                      .antes =
                          [this] {
                              RecordarBoton(cmdSeleccionar_);
                              LimpiaFormulario(true);
                              frmPContribuyentes::setTipoContribuyente(0);
                          },
                      .mostrar =
                          [this](QWidget* ventana) {
                              MostrarLista<frmPContribuyentes>()(ventana);
                              // Set once the list has closed: its activation comes after this.
                              pendienteContribuyente_ = true;
                          }});
    listas_->Agregar({.lista = QStringLiteral("frmPCalles"),
                      .boton = cmdSeleccionarCalle_,
                      .atajo = Qt::Key_A,
                      .antes = [this] { RecordarBoton(cmdSeleccionarCalle_); },
                      .mostrar = MostrarLista<frmPCalles>()});
    listas_->Agregar({.lista = QStringLiteral("frmPLocalidades"),
                      .boton = cmdSeleccionarLocalidad_,
                      .atajo = Qt::Key_L,
                      .antes =
                          [this] {
                              RecordarBoton(cmdSeleccionarLocalidad_);
                              AntesListaLocalidad();
                          },
                      .mostrar = MostrarLista<frmPLocalidades>()});

    AlPulsar(cmdActualizar_, [this] { Actualizar(); });
    AlPulsar(cmdImprimir_, [this] {
        // Every print follows a save of what is on screen: the next needs another save.
        cmdImprimir_->setEnabled(false);
        ImprimirFormulario();
    });
    connect(cmdSalir_, &QPushButton::clicked, this, [this] { close(); });
}

// Each box is registered in domicilio_ together with the DomicilioReal member it fills. That is
// how DomicilioPantalla reads all of them and LimpiaFormulario empties them at once.
void FormularioRegistro::ConstruirDomicilio(QWidget* pagina) {
    auto* capa = new QVBoxLayout(pagina);
    auto* marco = new QGroupBox(QStringLiteral("Domicilio Real"), pagina);
    marco->setObjectName(QStringLiteral("fraDomicilio"));
    capa->addWidget(marco);
    capa->addStretch(1);
    using F = DomicilioReal;
    namespace celda = celda_domicilio;
    TablaCampos<F>& t = domicilio_;
    const QString cinco = QStringLiteral("#####");
    msknCodCalleR_ = t.Mascara(marco, celda::CodCalle("msknCodCalleR", QStringLiteral("Calle")), cinco,
                               DigitosDe(&F::codCalleR));
    cmdSeleccionarCalle_ = BotonLista("cmdSeleccionarCalle", QStringLiteral("Seleccionar Calle (Ctrl+A)"), marco);
    // Its check is a notice, the locality's an error: the forms have always asked them so.
    txtcNomCalleR_ = t.Texto(marco, celda::NomCalle("txtcNomCalleR").NombreAccesible(QStringLiteral("Nombre de la calle"))
                                        .Pestana(0)
                                        .Requerido(QStringLiteral("Falta nombre de la calle."))
                                        .FormaRequerido(FormaAviso),
                             DeColumna("InicioActiv.cNomCalleR"), Miembro(&F::nomCalleR));
    msknNroDomR_ = t.Mascara(marco, celda::Numero("msknNroDomR", QStringLiteral("Nº")), QStringLiteral("####"),
                             DigitosDe(&F::nroDomR));
    txtcPisoDomR_ = t.Texto(marco, celda::Piso("txtcPisoDomR", QStringLiteral("Piso")), DeColumna("InicioActiv.cPisoDomR"),
                            Miembro(&F::pisoR));
    txtcDeptoDomR_ = t.Texto(marco, celda::Dpto("txtcDeptoDomR", QStringLiteral("Dpto")),
                             DeColumna("InicioActiv.cDeptoDomR"), Miembro(&F::deptoR));
    txtcBarrioDomR_ = t.Texto(marco, celda::Barrio("txtcBarrioDomR", QStringLiteral("Barrio")),
                              DeColumna("InicioActiv.cBarrioDomR"), Miembro(&F::barrioR));
    txtcEstPostalR_ = t.Texto(marco, celda::EstPostal("txtcEstPostalR", QStringLiteral("Est. Postal")),
                              DeColumna("InicioActiv.cEstPostalR"), Miembro(&F::estPostalR));
    txtcTelR_ = t.Texto(marco, celda::Telefono("txtcTelR", QStringLiteral("Te")), DeColumna("InicioActiv.cTelR"),
                        Miembro(&F::telR));
    // The locality box's check is triggered by an empty code.
    msknCodLocR_ = t.Mascara(marco, celda::CodLoc("msknCodLocR", QStringLiteral("Localidad:")).Pestana(0)
                                        .Comprueba({[](QWidget* c) { return DigitosDeCaja(c).isEmpty(); },
                                                    QStringLiteral("Falta Código de la Localidad.")}),
                             cinco, DigitosDe(&F::codLocR));
    cmdSeleccionarLocalidad_ =
        BotonLista("cmdSeleccionarLocalidad", QStringLiteral("Seleccionar Localidad (Ctrl+L)"), marco);
    // Looked up from the locality code.
    lblcNomLocR_ = t.Valor(marco, celda::NombreLoc("lblcNomLocR"), 0);
    lblnCodPostR_ = t.Valor(marco, celda::CodPostal("lblnCodPostR", QStringLiteral("C.P.:")), 0);
    lblcNomProvR_ = t.Valor(marco, celda::Provincia("lblcNomProvR", QStringLiteral("Provincia:")), 0);
    ColocarBotonesDomicilio(t.Grilla(marco), cmdSeleccionarCalle_, cmdSeleccionarLocalidad_);
    for (QLineEdit* c : {static_cast<QLineEdit*>(msknCodCalleR_), txtcNomCalleR_, static_cast<QLineEdit*>(msknNroDomR_),
                         txtcPisoDomR_, txtcDeptoDomR_, txtcBarrioDomR_, txtcEstPostalR_, txtcTelR_,
                         static_cast<QLineEdit*>(msknCodLocR_)})
        SeleccionarAlEntrar(c);
}

// A window destroyed while shown is hidden by QDialog's own destructor, and the
// focus leaving a box then runs its leave step: its changes must not reach
// this part of the window, already gone by then.
FormularioRegistro::~FormularioRegistro() {
    // Only connections whose receiver is this window are cut; connections between the child
    // widgets stay in place.
    for (QObject* o : findChildren<QObject*>())
        disconnect(o, nullptr, this, nullptr);
}

void FormularioRegistro::Terminar() {
    // The gate: any change to an input after a save disables "Im&primir" again,
    // so the paper, its symbol and the stored rows always agree.
    const auto cerrar = [this] {
        if (!cargando_)
            cmdImprimir_->setEnabled(false);
    };
    // Connects only the inputs that exist at this call, so a widget added afterwards is outside
    // the print gate.
    for (QLineEdit* c : findChildren<QLineEdit*>())
        connect(c, &QLineEdit::textChanged, this, cerrar);
    for (QComboBox* c : findChildren<QComboBox*>())
        connect(c, &QComboBox::currentIndexChanged, this, cerrar);
    for (QAbstractButton* c : findChildren<QAbstractButton*>())
        if (c->isCheckable())
            connect(c, &QAbstractButton::toggled, this, cerrar);
    for (QListWidget* c : findChildren<QListWidget*>())
        connect(c, &QListWidget::itemChanged, this, cerrar);

    InstalarAyuda(this, opciones_.contextoAyuda, cmdAyuda_);
    // The header and the pages are built after the buttons (a form adds them
    // to the frame): Tab and Enter follow the window as it reads instead.
    OrdenarTabPorLectura(this);
    InstalarEnterSiguiente(this);
    // As large as its pages ask, within what the smallest supported screen
    // leaves: a page that asks for more scrolls.
    pestanas_->PaginasDesplazables();
    // Starts from the form's configured size, grows it to the layout's hint, caps it at
    // TamanoMaximoVentana, and then fixes it. For example, 600x400 with a 640x420 hint below the
    // cap ends at 640x420.
    resize(opciones_.tamano);
    setFixedSize(size().expandedTo(sizeHint()).boundedTo(TamanoMaximoVentana()));
    CentrarFormulario(parentWidget(), this);
    pestanas_->Seleccionar(0);
    cmdImprimir_->setEnabled(false);
}

void FormularioRegistro::AlActivarse() {
    try {
        Activarse();
    } catch (const ExcepcionBD& e) {
        // A failed step ends this activation; the next one starts afresh.
        MsgBox(TextoErrorBD(e) + QStringLiteral(" «Activate»"), Botones::Aceptar, Icono::Critico, windowTitle());
    }
}

// Runs on each activation of the window, which is also how the pick-lists' answers arrive after
// they close. Only the first activation runs PrimeraActivacion.
void FormularioRegistro::Activarse() {
    if (!activado_) {
        activado_ = true;
        repaint();
        PrimeraActivacion();
    }
    // std::exchange clears the remembered button, so focus is placed only once for each opening of
    // a list.
    if (QToolButton* boton = std::exchange(ultimoBoton_, nullptr))
        if (QWidget* w = FocoTrasLista(boton))
            w->setFocus();
    RecibirContribuyente(mskCuit_, lblContribuyente_);
    if (ActivacionTerminaSinCuit() && Cuit().isEmpty()) {
        // The taxpayer list was closed without a choice: nothing is pending
        // any more, or a later activation would load over what the user typed.
        pendienteContribuyente_ = false;
        return;
    }
    // std::exchange clears the flag before CargarDatos, so a load that throws is not repeated on
    // the next activation.
    if (std::exchange(pendienteContribuyente_, false)) {
        CargarDatos();
        lblContribuyente_->setText(RazonSocial(Cuit()));
        if (QWidget* w = FocoTrasContribuyente())
            w->setFocus();
    }
    // The locality answer is read first, then the street, then the form's own answers.
    RecibirLocalidadElegida();
    RecibirCalle(msknCodCalleR_, txtcNomCalleR_);
    RecibirPropio();
}

// An empty CUIT gives "" without running a query. Unlike RazonSocialRegistrada, a database failure
// propagates out of this method.
QString FormularioRegistro::RazonSocial(const QString& cuit) {
    if (cuit.isEmpty())
        return {};
    const auto d = BuscarContribuyente(BD(), cuit);
    return d ? d->razonSocial : QString();
}

// Sets focus after a list closes: the street list goes to the street name, the locality list goes
// to Siguiente, and any other button leaves focus as it is.
QWidget* FormularioRegistro::FocoTrasLista(QToolButton* boton) {
    if (boton == cmdSeleccionarCalle_)
        return txtcNomCalleR_;
    if (boton == cmdSeleccionarLocalidad_)
        return cmdSiguiente_;
    return nullptr;
}

QString FormularioRegistro::Cuit() const { return mskCuit_->digitos(); }

QWidget* FormularioRegistro::FocoTrasContribuyente() { return mskCuit_; }

void FormularioRegistro::RecibirLocalidadElegida() {
    RecibirLocalidad(msknCodLocR_, lblcNomLocR_, lblnCodPostR_, lblcNomProvR_);
}

void FormularioRegistro::MostrarError(const QString& texto) {
    MsgBox(texto, Botones::Aceptar, Icono::Critico, windowTitle());
}

void FormularioRegistro::HabilitarImpresion(bool si) { cmdImprimir_->setEnabled(si); }

// The checks run in order. An empty CUIT does nothing, an invalid one is rejected, and one that is
// not a registered 'D' taxpayer is rejected. A taxpayer already on screen is kept; otherwise the
// form is loaded.
void FormularioRegistro::SalirCuit() {
    const QString cuit = Cuit();
    if (cuit.isEmpty())
        return;
    if (!ValidarCuit(cuit)) {
        RechazarControl(mskCuit_, QStringLiteral("C.U.I.T. inválido."), windowTitle());
        return;
    }
    std::optional<DatosContribuyente> d;
    try {
        d = BuscarContribuyente(BD(), cuit);
    } catch (const ExcepcionBD& e) {
        MostrarError(TextoErrorBD(e));
        return;
    }
    if (!d) {
        RechazarControl(mskCuit_, QStringLiteral("Contribuyente no encontrado."), windowTitle());
        return;
    }
    // The taxpayer on screen is not loaded again.
    if (!lblContribuyente_->text().isEmpty())
        return;
    CargarDatos();
    lblContribuyente_->setText(d->razonSocial);
}

// An unusable code and a failed read both give "", and SalirCalle then empties the name.
QString FormularioRegistro::NombreCalle(const QString& codigo) {
    const auto n = CodigoBuscable(codigo);
    if (!n)
        return {};
    try {
        return BuscarCalle(BD(), *n).value_or(QString());
    } catch (const ExcepcionBD&) {
        return {};
    }
}

// Always returns three entries (name, postcode, province), empty when nothing is found, so
// MostrarLocalidadReal can index 0 to 2 without checks.
QStringList FormularioRegistro::DatosLocalidad(const QString& codigo) {
    const auto n = CodigoBuscable(codigo);
    std::optional<Localidad> l;
    if (n) {
        try {
            l = BuscarLocalidad(BD(), *n);
        } catch (const ExcepcionBD&) {
        }
    }
    if (!l)
        return {QString(), QString(), QString()};
    return {l->nombre, l->codPostal, l->provincia};
}

void FormularioRegistro::SalirCalle() {
    const auto n = LeerCodigo(msknCodCalleR_->digitos());
    // Code 0 or empty: the typed name stays; a code the table lacks empties it.
    if (!n || *n == 0)
        return;
    txtcNomCalleR_->setText(NombreCalle(msknCodCalleR_->digitos()));
}

// An unknown code leaves the labels empty. The code box is then emptied too, so the locality check
// reports it as missing.
void FormularioRegistro::SalirLocalidad() {
    MostrarLocalidadReal();
    if (lblcNomLocR_->text().isEmpty())
        AsignarTextoMascara(msknCodLocR_, QString());
}

void FormularioRegistro::MostrarLocalidadReal() {
    const QStringList l = DatosLocalidad(msknCodLocR_->digitos());
    lblcNomLocR_->setText(l.at(0));
    lblnCodPostR_->setText(l.at(1));
    lblcNomProvR_->setText(l.at(2));
}

// cargando_ is saved and restored rather than set false, so a clear inside a load keeps the outer
// load's flag. Print stays off afterwards because the screen no longer matches any save.
void FormularioRegistro::LimpiaFormulario(bool conCuit) {
    const bool antes = cargando_;
    cargando_ = true;
    lblContribuyente_->clear();
    if (conCuit)
        AsignarTextoMascara(mskCuit_, QString());
    domicilio_.Limpiar();
    LimpiarPropio();
    cargando_ = antes;
    cmdImprimir_->setEnabled(false);
}

// Fills widgets from row 0 by name: the object name minus its three-character prefix is the
// column, so "txtcNomCalleR" maps to cNomCalleR. A widget is left as it is when its name is too
// short, its column is missing or its value is null. `propio` can claim a widget before the type
// checks run.
void FormularioRegistro::CargarPorNombre(const Registros& fila, const std::function<bool(QWidget*, const QVariant&)>& propio) {
    if (fila.vacio())
        return;
    const bool antes = cargando_;
    cargando_ = true;
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString nombre = w->objectName();
        if (nombre.size() <= 3)
            continue;
        const int columna = fila.indice(nombre.mid(3));
        if (columna < 0)
            continue;
        const QVariant v = fila.valor(0, columna);
        if (v.isNull())
            continue;
        if (propio && propio(w, v))
            continue;
        // Only the first 10 characters are parsed, so a stored date that carries a time part still
        // reads as a date.
        if (auto* f = qobject_cast<CajaFecha*>(w))
            f->setFecha(QDate::fromString(v.toString().left(10), Qt::ISODate));
        else if (auto* m = qobject_cast<CajaMascara*>(w))
            AsignarTextoMascara(m, TextoDeValor(v));
        else if (auto* t = qobject_cast<QLineEdit*>(w))
            t->setText(TextoDeValor(v));
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->setCurrentIndex(qMax(0, v.toInt() - 1));
        else if (auto* k = qobject_cast<QCheckBox*>(w))
            k->setChecked(v.toInt() != 0);
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(TextoDeValor(v));
    }
    // Setting msknCodLocR_ during the fill clears the three locality labels, so they are looked up
    // again from the code at the end.
    if (!msknCodLocR_->digitos().isEmpty())
        MostrarLocalidadReal();
    cargando_ = antes;
}

// Only a save that returned true enables Im&primir. A failed validation leaves the button as it
// was.
void FormularioRegistro::Actualizar() {
    if (!ValidarFormulario())
        return;
    const bool grabado = GrabarFormulario();
    HabilitarImpresion(grabado);
}

QGroupBox* FormularioRegistro::ConstruirMarcoSello(QWidget* padre) {
    FrmSello_ = new QGroupBox(QStringLiteral("Tipo agente Zeroze"), padre);
    FrmSello_->setObjectName(QStringLiteral("FrmSello"));
    auto* capa = new QVBoxLayout(FrmSello_);
    const QStringList sellos{QStringLiteral("Escribano"), QStringLiteral("Registro Automotor"),
                             QStringLiteral("Comercios Varios"), QStringLiteral("Escribano y Reg.Automotor")};
    for (int i = 0; i < sellos.size(); ++i) {
        auto* o = new QRadioButton(sellos.at(i), FrmSello_);
        // The options are numbered OptSello1 to OptSello4 in list order, the same 1-based order
        // TipoSelloElegido and VeoValorSello use.
        o->setObjectName(QStringLiteral("OptSello%1").arg(i + 1));
        capa->addWidget(o);
        OptSello_ << o;
    }
    return FrmSello_;
}

void FormularioRegistro::VeoValorSello() {
    std::optional<int> tipo;
    try {
        tipo = LeerTipoSello(BD(), Cuit());
    } catch (const ExcepcionBD&) {
    }
    // Radio buttons in an exclusive group cannot all be unchecked directly, so exclusivity is
    // lifted while each one is cleared. A failed read or an out-of-range type leaves every option
    // unchecked.
    for (QRadioButton* o : OptSello_) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    if (tipo && *tipo >= 1 && *tipo <= OptSello_.size())
        OptSello_.at(*tipo - 1)->setChecked(true);
}

QString FormularioRegistro::VeoDescSello() const {
    try {
        // A taxpayer with no stored type is described as type 0. A failed read gives "".
        return DescripcionTipoSello(LeerTipoSello(BD(), Cuit()).value_or(0));
    } catch (const ExcepcionBD&) {
        return {};
    }
}

std::optional<int> FormularioRegistro::TipoSelloElegido() const {
    for (int i = 0; i < OptSello_.size(); ++i)
        if (OptSello_.at(i)->isChecked())
            return i + 1;
    return std::nullopt;
}

DomicilioReal FormularioRegistro::DomicilioPantalla() const {
    DomicilioReal d;
    domicilio_.Leer(d);
    return d;
}

AnteFalloBD FormularioRegistro::AvisoPaso(const char* paso) const {
    return PreguntarReintento({windowTitle(), QStringLiteral(" (%1)").arg(QLatin1String(paso)), {}});
}

// Runs all the steps and the form's print proof in one unit. The 0719Con check comes first inside
// the unit so that a Retry checks it again. `paso` follows the running step, so a failure names
// that step in the retry prompt.
bool FormularioRegistro::GrabarComoImprime(const QList<PasoGrabacion>& pasos,
                                           const std::function<FormularioImpreso(BaseDatos&)>& impresion) {
    const QString cuit = Cuit();
    bool encontrado = false;
    // A failure that comes before any step is named after the first step, or after nothing when
    // the list is empty.
    const char* paso = pasos.isEmpty() ? "" : pasos.first().nombre;
    std::optional<FalloPreparacion> fallo;
    bool grabado;
    {
        PunteroOcupado espera;
        grabado = GrabarSiImprime(
            BD(),
            [&] {
                encontrado = TieneFila(BD(), QStringLiteral("0719Con"), cuit);
                if (!encontrado)
                    return;
                // Each step's own unit is a savepoint of this one: its failure reaches this unit.
                for (const PasoGrabacion& p : pasos) {
                    paso = p.nombre;
                    p.escribir();
                }
            },
            [&](BaseDatos& bd) {
                return encontrado ? QList<FormularioImpreso>{impresion(bd)} : QList<FormularioImpreso>{};
            },
            [&](const ExcepcionBD& e) {
                // The pointer is reset before the retry prompt is shown.
                PunteroNormal();
                return AvisoPaso(paso)(e);
            },
            fallo);
    }
    // Outcome order: a refused print first, then a missing taxpayer, and otherwise whatever the
    // unit returned.
    if (fallo) {
        AvisarQueNoImprime(this, *fallo, CajaDeCampo(this, *fallo));
        return false;
    }
    if (grabado && !encontrado) {
        RechazarControl(mskCuit_, QStringLiteral("Contribuyente no encontrado."), windowTitle());
        return false;
    }
    return grabado;
}

void FormularioRegistro::ImprimirConEstado(const std::function<FormularioImpreso()>& describir,
                                           const QString& sufijoError) {
    sbr110_->showMessage(QStringLiteral("Generando impresión..."));
    {
        PunteroOcupado espera;
        // A database failure is reported with sufijoError and swallowed, so the status line is
        // still cleared afterwards. Any other exception passes out before the status line is
        // cleared.
        try {
            ::ImprimirFormulario(BD(), describir(), this);
        } catch (const ExcepcionBD& e) {
            MsgBox(TextoErrorBD(e) + sufijoError, Botones::Aceptar, Icono::Critico, windowTitle());
        }
    }
    sbr110_->clearMessage();
}
