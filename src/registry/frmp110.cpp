/*
 * A taxpayer maintenance dialog. Leaving the CUIT box looks the taxpayer up, fills the header's
 * name, the legal domicile's fields and the activity selector, and enables Agregar for an unknown
 * CUIT or Modificar and Eliminar for a registered one. The lookup keeps its CUIT in cuitBuscado_,
 * whether it was registered in registrado_, and the row it read in leido_. A later Modificar hands
 * leido_ to GrabarContribuyente, so a CUIT must be looked up before it can be changed. The
 * limpiando_ flag stops the CUIT box's text handler from clearing fields while the dialog fills or
 * clears them itself.
 */
#include "registry/frmp110.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/inicio/Puntero.h"
#include "core/listas/Receptores.h"
#include "core/listas/frmPCalles.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/listas/frmPLocalidades.h"
#include "core/principal/FabricaVentanas.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Mensaje.h"
#include "core/ventanas/Pestanas.h"
#include "core/ayudantes/TamanoVentana.h"
#include "core/ventanas/Validacion.h"
#include "platform/db/BaseDatos.h"
#include "registry/GrillaDomicilio.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/CaracteresControl.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"

namespace {

const QString Titulo = QStringLiteral("Contribuyentes");
constexpr int ContextoAyuda = 2;
constexpr int PaginaDomicilio = 0;
constexpr int PaginaActividades = 1;

}  // namespace

// The header table is built with AvisoRegistro and the domicile table with FaltaRegistro, so the
// two tables report a missing field in different ways.
frmp110::frmp110(QWidget* padre) : QDialog(padre), cabecera_(AvisoRegistro), campos_(FaltaRegistro) {
    setObjectName("frmp110");
    setWindowTitle(Titulo);
    TipoSelloFiltro() = 0;
    // Held to the end of the constructor, so the busy pointer covers the building of every page.
    PunteroOcupado espera;
    auto* capa = new QVBoxLayout(this);

    // The CUIT is the row's key, looked up as it is left: it is not a field of the table.
    auto* cabecera = new QWidget(this);
    QGridLayout* arriba = cabecera_.Grilla(cabecera);
    arriba->setContentsMargins(0, 0, 0, 0);
    // The mask lays the CUIT out as 2, 8 and 1 digits. The lookup reads it back with digitos(),
    // without the dashes.
    MECuit_ = Mascara("MECuit", QStringLiteral("##-########-#"), cabecera);
    MECuit_->setFixedWidth(110);
    cmdSeleccionar_ = BotonLista("cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"), cabecera);
    arriba->addWidget(Rotulo(QStringLiteral("C.U.I.T."), MECuit_), 0, 0);
    arriba->addWidget(MECuit_, 0, 1);
    arriba->addWidget(cmdSeleccionar_, 0, 2);
    TxtRazon_ = cabecera_.Texto(cabecera, Campo("TxtRazon", QStringLiteral("Razón Social"), 0, 3)
                                              .Requerido(QStringLiteral("Ingrese Nombre o Razón Social")),
                                DeColumna("0719Con.cRazSoc"), Miembro(&DatosContribuyente::razonSocial));
    arriba->setColumnStretch(4, 1);
    capa->addWidget(cabecera);

    // Two pages, domicile first and activities second, matching the PaginaDomicilio and
    // PaginaActividades indexes used throughout.
    pestanas_ = new Pestanas(this, "tbs110", {QStringLiteral("Domicilio Legal/Fiscal"), QStringLiteral("Actividades")},
                             "fra110");
    capa->addWidget(pestanas_->barra());
    capa->addWidget(pestanas_->pilaPaginas(), 1);
    ConstruirDomicilio(pestanas_->pagina(PaginaDomicilio));
    auto* capaAct = new QVBoxLayout(pestanas_->pagina(PaginaActividades));
    capaAct->setContentsMargins(0, 0, 0, 0);
    selector_ = new SelectorActividades(SelectorActividades::Variante::Mantenimiento,
                                        pestanas_->pagina(PaginaActividades));
    capaAct->addWidget(selector_);

    auto* nav = new QHBoxLayout;
    nav->addStretch(1);
    QPushButton* anterior = Boton("cmdAnterior", QStringLiteral("< A&nterior"), this);
    QPushButton* siguiente = Boton("cmdSiguiente", QStringLiteral("Si&guiente >"), this);
    nav->addWidget(anterior);
    nav->addWidget(siguiente);
    capa->addLayout(nav);
    pestanas_->EnlazarBotones(anterior, siguiente);

    CmdAgregar_ = Boton("CmdAgregar", QStringLiteral("&Agregar"), this);
    CmdEliminar_ = Boton("CmdEliminar", QStringLiteral("&Eliminar"), this);
    CmdModificar_ = Boton("CmdModificar", QStringLiteral("&Modificar"), this);
    CmdAyuda_ = Boton("CmdAyuda", QStringLiteral("&Ayuda"), this);
    CmdSalir_ = Boton("CmdSalir", QStringLiteral("&Salir"), this);
    capa->addLayout(FilaBotones({CmdAgregar_, CmdEliminar_, CmdModificar_, CmdAyuda_, CmdSalir_}, false));

    sbr110_ = new QStatusBar(this);
    sbr110_->setObjectName("sbr110");
    sbr110_->setSizeGripEnabled(false);
    prgActividades_ = new QProgressBar(sbr110_);
    prgActividades_->setObjectName("prgActividades");
    sbr110_->addWidget(prgActividades_, 1);
    capa->addWidget(sbr110_);
    // The selector reports its loading progress through this status bar and progress bar, which
    // start hidden.
    selector_->EnlazarEstado(sbr110_, prgActividades_);

    // The boxes' own steps.
    AlEntrar(MECuit_, [this] { DeshabilitarBotones(); });
    AlSalir(MECuit_, [this] { BuscarCuit(); });
    // Leaving towards "Salir" looks nothing up.
    AlSalir(MECodCalle_, [this] { if (QApplication::focusWidget() != CmdSalir_) SalirCalle(); });
    AlSalir(MELoca_, [this] { if (QApplication::focusWidget() != CmdSalir_) SalirLocalidad(); });
    // Any edit of the CUIT forgets the last lookup, so the next leave reads again. If a name is
    // already shown, the domicile and activities go with it, but the typed CUIT and the name stay.
    // This is skipped while the dialog sets the box itself.
    connect(MECuit_, &QLineEdit::textChanged, this, [this] {
        if (limpiando_) return;
        cuitBuscado_.clear();
        if (!TxtRazon_->text().isEmpty()) LimpiarCampos(false);
    });

    // The pick-lists, their "..." buttons and the window's Ctrl+C, Ctrl+A and Ctrl+L.
    listas_ = new ListasVentana(this);
    // Before this list opens, the CUIT and name are blanked and the list is set to type 0. After
    // an answer the pick is looked up exactly as a typed CUIT would be.
    listas_->Agregar({.lista = QStringLiteral("frmPContribuyentes"),
                      .boton = cmdSeleccionar_,
                      .atajo = Qt::Key_C,
                      .antes =
                          [this] {
                              AsignarTextoMascara(MECuit_, QString());
                              TxtRazon_->clear();
                              frmPContribuyentes::setTipoContribuyente(0);
                          },
                      .mostrar = MostrarLista<frmPContribuyentes>(),
                      .recibir = [this] { RecibirContribuyente(MECuit_, TxtRazon_); },
                      .alResponder = [this] { BuscarCuit(); }});
    listas_->Agregar({.lista = QStringLiteral("frmPCalles"),
                      .boton = cmdSeleccionarCalle_,
                      .atajo = Qt::Key_A,
                      .mostrar = MostrarLista<frmPCalles>(),
                      .recibir = [this] { RecibirCalle(MECodCalle_, lblCalle_); }});
    listas_->Agregar({.lista = QStringLiteral("frmPLocalidades"),
                      .boton = cmdSeleccionarLocalidad_,
                      .atajo = Qt::Key_L,
                      .mostrar = MostrarLista<frmPLocalidades>(),
                      .recibir = [this] { RecibirLocalidad(MELoca_, LblLoca_, lblPostal_, LblProvincia_); }});

    AlPulsar(CmdAgregar_, [this] { Agregar(); });
    AlPulsar(CmdModificar_, [this] { Modificar(); });
    AlPulsar(CmdEliminar_, [this] { Eliminar(); });
    connect(CmdSalir_, &QPushButton::clicked, this, [this] { close(); });
    InstalarAyuda(this, ContextoAyuda, CmdAyuda_);
    InstalarEnterSiguiente(this);

    // At least its designed 615 x 390, as high as its pages ask (the activity
    // grid's ten rows under the tree), within what the smallest supported screen leaves.
    resize(QSize(615, 390).expandedTo(sizeHint()).boundedTo(TamanoMaximoVentana()));
    CentrarFormulario(parentWidget(), this);
    // Until a CUIT has been found, the domicile boxes and the three action buttons stay disabled.
    DeshabilitarDomicilio();
    DeshabilitarBotones();
    Mensaje(QString());
    prgActividades_->hide();
}

// Builds the legal domicile page into campos_. Each box is bound to a DatosContribuyente member,
// and the codes use five-digit masks.
void frmp110::ConstruirDomicilio(QWidget* dom) {
    using F = DatosContribuyente;
    namespace celda = celda_domicilio;
    TablaCampos<F>& t = campos_;
    const QString cinco = QStringLiteral("99999");
    MECodCalle_ = t.Mascara(dom, celda::CodCalle("MECodCalle", QStringLiteral("Calle")), cinco,
                            Miembro(&F::codCalle, CodigoRegistro));
    cmdSeleccionarCalle_ = BotonLista("cmdSeleccionarCalle", QStringLiteral("Seleccionar Calle (Ctrl+A)"), dom);
    // The street name is the code's second field: the caption "Calle" names the code box.
    // A row without a street name shows a blank in its box.
    const Formato<QString> nombreOBlanco{[](const QString& v) { return v.isEmpty() ? QStringLiteral(" ") : v; },
                                         [](const QString& t) { return t; }};
    lblCalle_ = t.Texto(dom, celda::NomCalle("lblCalle").NombreAccesible(QStringLiteral("Nombre de Calle"))
                                 .Requerido(QStringLiteral("Ingrese nombre de Calle")).Pestana(PaginaDomicilio),
                        DeColumna("0719Con.cNomCalle"), Miembro(&F::nomCalle, nombreOBlanco));
    MENro_ = t.Mascara(dom, celda::Numero("MENro", QStringLiteral("Número")), cinco,
                       Miembro(&F::nroDom, CodigoRegistro));
    MEPiso_ = t.Mascara(dom, celda::Piso("MEPiso", QStringLiteral("Piso")), DeColumna("0719Con.cPisoDom"),
                        Miembro(&F::piso));
    MEDpto_ = t.Mascara(dom, celda::Dpto("MEDpto", QStringLiteral("Dpto.")), DeColumna("0719Con.cDeptoDom"),
                        Miembro(&F::depto));
    TxtBarrio_ = t.Texto(dom, celda::Barrio("TxtBarrio", QStringLiteral("Barrio")), DeColumna("0719Con.cBarrioDom"),
                         Miembro(&F::barrio));
    txtcEstPostalR_ = t.Texto(dom, celda::EstPostal("txtcEstPostalR", QStringLiteral("Código Postal")),
                              DeColumna("0719Con.cEstPostal"), Miembro(&F::estPostal));
    txtcTelR_ = t.Texto(dom, celda::Telefono("txtcTelR", QStringLiteral("Teléfono")), DeColumna("0719Con.cTel"),
                        Miembro(&F::tel));
    // A check fails when its function returns true: an empty code, an unreadable one or "00000"
    // all read as 0 and are refused with this message.
    MELoca_ = t.Mascara(dom, celda::CodLoc("MELoca", QStringLiteral("Localidad")).Pestana(PaginaDomicilio)
                                 .Comprueba({[](QWidget* c) { return LeerCodigo(TextoDe(c)).value_or(0) == 0; },
                                             QStringLiteral("Ingrese Código de Localidad")}),
                        cinco, Miembro(&F::codLoc, CodigoRegistro));
    cmdSeleccionarLocalidad_ =
        BotonLista("cmdSeleccionarLocalidad", QStringLiteral("Seleccionar Localidad (Ctrl+L)"), dom);
    LblLoca_ = t.Valor(dom, celda::NombreLoc("LblLoca"), 0, BuscadoDelCodigo<F>());
    lblPostal_ = t.Valor(dom, celda::CodPostal("lblPostal", QStringLiteral("C.P.")), 0, BuscadoDelCodigo<F>());
    LblProvincia_ = t.Valor(dom, celda::Provincia("LblProvincia", QStringLiteral("Provincia")), 0, BuscadoDelCodigo<F>());

    // The grid is taken after every cell has been added, so the street and locality buttons can be
    // placed beside their boxes.
    QGridLayout* g = t.Grilla(dom);
    ColocarBotonesDomicilio(g, cmdSeleccionarCalle_, cmdSeleccionarLocalidad_);
    g->setRowStretch(6, 1);
    // Chains the tab order through the nine domicile boxes in this sequence. That makes eight
    // links, each from one box to the next.
    QWidget* orden[] = {MECodCalle_, lblCalle_, MENro_, MEPiso_, MEDpto_, TxtBarrio_, txtcEstPostalR_, txtcTelR_, MELoca_};
    for (size_t i = 1; i < std::size(orden); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);
}

// The category tree is loaded on the first activation only. The repaint lets the window appear
// before that load starts.
void frmp110::AlActivarse() {
    if (!arbolCargado_) {
        repaint();
        selector_->CargarArbolCategorias(BD());
        arbolCargado_ = true;
    }
    listas_->AlActivarse();
    setWindowTitle(Titulo);
}

// The buscando_ guard stops a second lookup from starting while one is in progress, for example
// when a message box moves the focus and fires the box's leave again.
void frmp110::BuscarCuit() {
    if (buscando_) return;
    const QString cuit = MECuit_->digitos();
    if (cuit.isEmpty()) return;
    // Same CUIT as the last completed lookup: no read is made, so anything the user typed into the
    // domicile stays.
    if (cuit == cuitBuscado_) {
        // Same CUIT as the last look-up: only the buttons that entering the box disabled come back.
        CmdAgregar_->setEnabled(!registrado_);
        CmdModificar_->setEnabled(registrado_);
        CmdEliminar_->setEnabled(registrado_);
        return;
    }
    buscando_ = true;
    // Resets buscando_ on every return path below, error returns included.
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{buscando_};
    // The CUIT is refused without recording it in cuitBuscado_, so the next leave checks it again.
    if (!ValidarCuit(cuit)) {
        RechazarControl(MECuit_, QStringLiteral("C.U.I.T. inválido."), QStringLiteral("Error"));
        return;
    }
    std::optional<DatosContribuyente> d;
    // Cleared before the read, so a failed read leaves no row for Modificar to compare against. A
    // read error also returns without setting cuitBuscado_.
    leido_.reset();
    try {
        d = BuscarContribuyente(BD(), cuit);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, Titulo);
        return;
    }
    leido_ = d;
    HabilitarDomicilio();
    // Unknown CUIT: only Agregar is enabled. The domicile and activities are cleared, but the CUIT
    // and name are kept.
    if (!d) {
        CmdAgregar_->setEnabled(true);
        LimpiarCampos(false);
    } else {
        MostrarContribuyente(*d);
        CmdModificar_->setEnabled(true);
        CmdEliminar_->setEnabled(true);
    }
    // Recorded only after a read that succeeded, and the cached path above relies on these two
    // values.
    cuitBuscado_ = cuit;
    registrado_ = d.has_value();
    ParAgen_Forma(cuit);
    // Rows are cleared before loading, so a failed load leaves an empty grid and a message rather
    // than the previous taxpayer's activities.
    selector_->LimpiarFilas();
    try {
        selector_->CargarActividades(BD(), cuit);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, Titulo);
    }
}

void frmp110::ParAgen_Forma(const QString& cuit) {
    // The save keeps the periods as stored, so nothing is kept from this read:
    // it only tells the user when the agent row cannot be read.
    try {
        LeerPeriodosAgente(BD(), cuit);
    } catch (const ExcepcionBD& e) {
        MsgBox(QStringLiteral("Error %1,\r%2\rParAgen_Forma").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar,
               Icono::Ninguno, TituloAplicacion());
    }
}

// Fills the header and the domicile from the row, then the locality's three labels from its code.
void frmp110::MostrarContribuyente(const DatosContribuyente& d) {
    limpiando_ = true;
    cabecera_.Mostrar(d);
    // A locality missing from the table leaves its three labels empty.
    campos_.Mostrar(d);
    MostrarLocalidad(QString::number(d.codLoc));
    limpiando_ = false;
}

// Returns Ausente for an unreadable code or one with no row, and Fallida when the read throws. In
// both cases the labels are left untouched. Only Hallada writes the name, postal code and
// province.
frmp110::Busqueda frmp110::MostrarLocalidad(const QString& codigo) {
    const auto n = LeerCodigo(codigo);
    if (!n) return Busqueda::Ausente;
    std::optional<Localidad> l;
    try {
        l = BuscarLocalidad(BD(), *n);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, Titulo);
        return Busqueda::Fallida;
    }
    if (!l) return Busqueda::Ausente;
    LblLoca_->setText(l->nombre);
    lblPostal_->setText(l->codPostal);
    LblProvincia_->setText(l->provincia);
    return Busqueda::Hallada;
}

// A code that cannot be read is never looked up, so it is treated as not found and becomes 0. A
// read error returns and leaves the code as typed.
void frmp110::SalirCalle() {
    const auto n = LeerCodigo(MECodCalle_->text());
    std::optional<QString> nombre;
    if (n) {
        try {
            nombre = BuscarCalle(BD(), *n);
        } catch (const ExcepcionBD& e) {
            // The code stays as typed: it was not found missing, it could not be read.
            MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, Titulo);
            return;
        }
    }
    if (nombre) {
        lblCalle_->setText(*nombre);
    } else {
        // A street not in the list: code 0, the name typed by hand stays.
        AsignarTextoMascara(MECodCalle_, QStringLiteral("0"));
    }
}

void frmp110::SalirLocalidad() {
    // A code not in the table becomes 0 and the labels keep what they showed;
    // after a read error the code stays as typed.
    if (MostrarLocalidad(MELoca_->text()) == Busqueda::Ausente) AsignarTextoMascara(MELoca_, QStringLiteral("0"));
}

void frmp110::LimpiarCampos(bool todo) {
    limpiando_ = true;
    if (todo) {
        AsignarTextoMascara(MECuit_, QString());
        cabecera_.Limpiar();
    }
    cuitBuscado_.clear();
    campos_.Limpiar();
    selector_->LimpiarFilas();
    pestanas_->Seleccionar(PaginaDomicilio);
    limpiando_ = false;
}

// Only these four boxes are switched. The other domicile boxes are not touched by either method.
void frmp110::HabilitarDomicilio() {
    for (QWidget* w : std::initializer_list<QWidget*>{MECodCalle_, MEPiso_, MEDpto_, MELoca_}) w->setEnabled(true);
}

void frmp110::DeshabilitarDomicilio() {
    for (QWidget* w : std::initializer_list<QWidget*>{MECodCalle_, MEPiso_, MEDpto_, MELoca_}) w->setEnabled(false);
}

void frmp110::DeshabilitarBotones() {
    CmdAgregar_->setEnabled(false);
    CmdEliminar_->setEnabled(false);
    CmdModificar_->setEnabled(false);
}

bool frmp110::HayActividades() const { return selector_->HayActividades(); }

// The header is checked first. Then the domicile is checked, with the activities rule placed by
// the name MELoca among its checks. A failing rule selects its page through the callback.
bool frmp110::ValidarTodo() {
    const auto pagina = [this](int p) { pestanas_->Seleccionar(p); };
    if (!cabecera_.Verificar({}, pagina))
        return false;
    // The rule fails when the selector has no activities. It focuses the first row's code box and,
    // through pestana, switches to the activities page.
    Regla actividades = FaltaRegistro([this] { return !HayActividades(); }, QStringLiteral("Ingrese Actividades."),
                                      selector_->msknCodRubro(0));
    actividades.pestana = PaginaActividades;
    return campos_.Verificar({{"MELoca", actividades}}, pagina);
}

DatosContribuyente frmp110::DatosPantalla() const {
    DatosContribuyente d;
    // The CUIT is not a table field, so it is read from its box and the table fields are added to
    // it.
    d.cuit = MECuit_->digitos();
    cabecera_.Leer(d);
    campos_.Leer(d);
    return d;
}

// The failure callback for the saves and the delete. Its answer to ResponderFalloBD decides
// whether the write is tried again.
Reintento frmp110::AnteFallo(const ExcepcionBD& e) {
    // The normal pointer before any message box.
    PunteroNormal();
    const Reintento r = ResponderFalloBD(e, {Titulo, {}, QStringLiteral("Error")});
    return r;
}

// Validation runs before the busy pointer appears. The pointer is scoped to the write only, so the
// question that follows shows the normal pointer. std::nullopt tells GrabarContribuyente there is
// no earlier row.
void frmp110::Agregar() {
    if (!ValidarTodo()) return;
    bool grabado = false;
    {
        PunteroOcupado espera;
        grabado = GrabarContribuyente(BD(), DatosPantalla(), std::nullopt, selector_->ActividadesUsadas(),
                                      [this](const ExcepcionBD& e) { return AnteFallo(e); }, nullptr,
                                      selector_->ActividadesNoMostradas()) ==
                  ResultadoGrabacion::Grabado;
    }
    // A taxpayer that was not written stays on screen, so the user can try again.
    if (!grabado) return;
    LimpiarCampos(false);
    DeshabilitarBotones();
    CmdSalir_->setFocus();
    if (MsgBox(QStringLiteral("¿Desea confeccionar el formulario de Inicio de Actividades?"), Botones::SiNo,
               Icono::Pregunta, QStringLiteral("Confirmación")) != vbYes)
        return;
    // The parent is taken before close(). The next form is then created from the event loop once
    // this dialog has closed, and deleted when its modal run ends.
    QWidget* padre = parentWidget();
    close();
    if (!VentanaRegistrada(QStringLiteral("frmp110a"))) return;
    // With the parent as the timer's context object, Qt drops the call if the parent is destroyed
    // first. Without a parent, the application object is used.
    QTimer::singleShot(0, padre ? static_cast<QObject*>(padre) : qApp, [padre] {
        QWidget* f = CrearVentana(QStringLiteral("frmp110a"), padre);
        if (!f) return;
        MostrarModal(f, padre);
        delete f;
    });
}

// Validation and the write share the busy scope. leido_ lets the save detect a row changed or
// deleted by another user. After a good save, leido_ becomes the row as written, so a second
// Modificar compares against it.
void frmp110::Modificar() {
    ResultadoGrabacion r;
    {
        PunteroOcupado espera;
        if (!ValidarTodo()) return;
        DatosContribuyente comoQuedo;
        r = GrabarContribuyente(BD(), DatosPantalla(), leido_, selector_->ActividadesUsadas(),
                                [this](const ExcepcionBD& e) { return AnteFallo(e); }, &comoQuedo,
                                selector_->ActividadesNoMostradas());
        if (r == ResultadoGrabacion::Grabado) leido_ = comoQuedo;
    }
    if (r == ResultadoGrabacion::CambiadoPorOtro) {
        // The other user's row is shown, so the edit can be made again on it.
        cuitBuscado_.clear();
        BuscarCuit();
        return;
    }
    if (r == ResultadoGrabacion::EliminadoPorOtro) {
        // The edit stays on screen; adding the taxpayer again is the user's decision.
        MsgBox(QStringLiteral("Otro usuario eliminó este contribuyente: los cambios no se grabaron."),
               Botones::Aceptar, Icono::Exclamacion, Titulo);
        leido_.reset();
        cuitBuscado_.clear();
        DeshabilitarBotones();
        CmdAgregar_->setEnabled(true);
        return;
    }
    // After Grabado, and after any other result not handled above, the focus goes to Salir.
    CmdSalir_->setFocus();
}

// Asks for confirmation with the displayed name. The status bar names the taxpayer during the
// delete, and its message is removed whether or not the delete succeeds.
void frmp110::Eliminar() {
    const QString nombre = TxtRazon_->text();
    if (MsgBox(QStringLiteral("El contribuyente (") + nombre + ") será eliminado.\r\r¿Está seguro que desea eliminarlo?",
               Botones::SiNo, Icono::Pregunta, QStringLiteral("Confirmación")) != vbYes)
        return;
    bool eliminado = false;
    {
        PunteroOcupado espera;
        sbr110_->showMessage(QStringLiteral("Eliminando registros de (") + nombre + ")");
        eliminado =
            EliminarContribuyente(BD(), MECuit_->digitos(), [this](const ExcepcionBD& e) { return AnteFallo(e); });
        sbr110_->clearMessage();
    }
    // Nothing was deleted: the taxpayer stays on screen.
    if (!eliminado) return;
    // After a delete the whole form, CUIT included, is cleared and no row remains to compare
    // against.
    leido_.reset();
    LimpiarCampos(true);
    DeshabilitarBotones();
    CmdSalir_->setFocus();
}
