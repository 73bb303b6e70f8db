#include "registry/frmp110.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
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
#include "core/listas/Receptores.h"
#include "core/listas/frmPCalles.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/listas/frmPLocalidades.h"
#include "core/principal/FabricaVentanas.h"
#include "core/principal/MDIfrmPpal.h"
#include "core/principal/frmSplash.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"

namespace {

const QString Titulo = QStringLiteral("Contribuyentes");
constexpr int ContextoAyuda = 2;

QToolButton* BotonLista(const char* nombre, const QString& ayuda, QWidget* padre) {
    auto* b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setText(QStringLiteral("..."));
    b->setToolTip(ayuda);
    // The keyboard never stops on the "..." buttons.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLineEdit* Texto(const char* nombre, int largo, QWidget* padre) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(nombre);
    t->setMaxLength(largo);
    return t;
}

CajaMascara* Mascara(const char* nombre, const QString& mascara, int largo, QWidget* padre) {
    auto* m = new CajaMascara(mascara, padre);
    m->setObjectName(nombre);
    if (mascara.isEmpty()) m->setMaxLength(largo);
    return m;
}

QLabel* Etiqueta(const char* nombre, QWidget* padre) {
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(60);
    return l;
}

// A press on a "..." button takes the focus, as the button would, and hands it
// to the control after it: the box before the button is left first (its lookup
// runs) and is not entered again when the pick-list closes.
void PasarFoco(QWidget* boton) {
    for (QWidget* w = boton->nextInFocusChain(); w && w != boton; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(boton->window())) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace

frmp110::frmp110(QWidget* padre) : QDialog(padre) {
    setObjectName("frmp110");
    setWindowTitle(Titulo);
    TipoSelloFiltro() = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);

    auto* capa = new QVBoxLayout(this);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("C.U.I.T."), this));
    MECuit_ = Mascara("MECuit", QStringLiteral("##-########-#"), 0, this);
    MECuit_->setFixedWidth(110);
    arriba->addWidget(MECuit_);
    cmdSeleccionar_ = BotonLista("cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"), this);
    arriba->addWidget(cmdSeleccionar_);
    arriba->addWidget(new QLabel(QStringLiteral("Razón Social"), this));
    TxtRazon_ = Texto("TxtRazon", 30, this);
    arriba->addWidget(TxtRazon_, 1);
    capa->addLayout(arriba);

    tbs110_ = new QTabBar(this);
    tbs110_->setObjectName("tbs110");
    tbs110_->addTab(QStringLiteral("Domicilio Legal/Fiscal"));
    tbs110_->addTab(QStringLiteral("Actividades"));
    tbs110_->setFocusPolicy(Qt::NoFocus);
    capa->addWidget(tbs110_);
    paginas_ = new QStackedWidget(this);
    capa->addWidget(paginas_, 1);
    for (int i = 0; i < 2; ++i) {
        fra110_[i] = new QFrame(paginas_);
        fra110_[i]->setObjectName("fra110");
        fra110_[i]->setProperty("Index", i);
        fra110_[i]->setEnabled(false);
        paginas_->addWidget(fra110_[i]);
    }

    // Page "Domicilio Legal/Fiscal".
    QWidget* dom = fra110_[0];
    auto* g = new QGridLayout(dom);
    MECodCalle_ = Mascara("MECodCalle", QStringLiteral("99999"), 0, dom);
    cmdSeleccionarCalle_ = BotonLista("cmdSeleccionarCalle", QStringLiteral("Seleccionar Calle (Ctrl+A)"), dom);
    lblCalle_ = Texto("lblCalle", 22, dom);
    MENro_ = Mascara("MENro", QStringLiteral("99999"), 0, dom);
    MEPiso_ = Mascara("MEPiso", QString(), 2, dom);
    MEDpto_ = Mascara("MEDpto", QString(), 3, dom);
    TxtBarrio_ = Texto("TxtBarrio", 15, dom);
    txtcEstPostalR_ = Texto("txtcEstPostalR", 6, dom);
    txtcTelR_ = Texto("txtcTelR", 15, dom);
    MELoca_ = Mascara("MELoca", QStringLiteral("99999"), 0, dom);
    cmdSeleccionarLocalidad_ =
        BotonLista("cmdSeleccionarLocalidad", QStringLiteral("Seleccionar Localidad (Ctrl+L)"), dom);
    LblLoca_ = Etiqueta("LblLoca", dom);
    lblPostal_ = Etiqueta("lblPostal", dom);
    LblProvincia_ = Etiqueta("LblProvincia", dom);
    int f = 0;
    g->addWidget(new QLabel(QStringLiteral("Calle"), dom), f, 0);
    g->addWidget(MECodCalle_, f, 1);
    g->addWidget(cmdSeleccionarCalle_, f, 2);
    g->addWidget(lblCalle_, f, 3, 1, 3);
    ++f;
    g->addWidget(new QLabel(QStringLiteral("Número"), dom), f, 0);
    g->addWidget(MENro_, f, 1);
    g->addWidget(new QLabel(QStringLiteral("Piso"), dom), f, 3);
    g->addWidget(MEPiso_, f, 4);
    ++f;
    g->addWidget(new QLabel(QStringLiteral("Dpto."), dom), f, 3);
    g->addWidget(MEDpto_, f, 4);
    g->addWidget(new QLabel(QStringLiteral("Barrio"), dom), f, 0);
    g->addWidget(TxtBarrio_, f, 1, 1, 2);
    ++f;
    g->addWidget(new QLabel(QStringLiteral("Código Postal"), dom), f, 0);
    g->addWidget(txtcEstPostalR_, f, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Teléfono"), dom), f, 3);
    g->addWidget(txtcTelR_, f, 4, 1, 2);
    ++f;
    g->addWidget(new QLabel(QStringLiteral("Localidad"), dom), f, 0);
    g->addWidget(MELoca_, f, 1);
    g->addWidget(cmdSeleccionarLocalidad_, f, 2);
    g->addWidget(LblLoca_, f, 3, 1, 3);
    ++f;
    g->addWidget(new QLabel(QStringLiteral("C.P."), dom), f, 0);
    g->addWidget(lblPostal_, f, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Provincia"), dom), f, 3);
    g->addWidget(LblProvincia_, f, 4, 1, 2);
    g->setColumnStretch(5, 1);
    g->setRowStretch(f + 1, 1);
    QWidget::setTabOrder(MECodCalle_, lblCalle_);
    QWidget::setTabOrder(lblCalle_, MENro_);
    QWidget::setTabOrder(MENro_, MEPiso_);
    QWidget::setTabOrder(MEPiso_, MEDpto_);
    QWidget::setTabOrder(MEDpto_, TxtBarrio_);
    QWidget::setTabOrder(TxtBarrio_, txtcEstPostalR_);
    QWidget::setTabOrder(txtcEstPostalR_, txtcTelR_);
    QWidget::setTabOrder(txtcTelR_, MELoca_);

    // Page "Actividades".
    auto* capaAct = new QVBoxLayout(fra110_[1]);
    capaAct->setContentsMargins(0, 0, 0, 0);
    selector_ = new SelectorActividades(SelectorActividades::Variante::Mantenimiento, fra110_[1]);
    capaAct->addWidget(selector_);

    auto* nav = new QHBoxLayout;
    cmdAnterior_ = new QPushButton(QStringLiteral("< A&nterior"), this);
    cmdAnterior_->setObjectName("cmdAnterior");
    cmdSiguiente_ = new QPushButton(QStringLiteral("Si&guiente >"), this);
    cmdSiguiente_->setObjectName("cmdSiguiente");
    nav->addStretch(1);
    nav->addWidget(cmdAnterior_);
    nav->addWidget(cmdSiguiente_);
    capa->addLayout(nav);

    auto* botones = new QHBoxLayout;
    auto boton = [&](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        b->setAutoDefault(false);
        botones->addWidget(b);
        return b;
    };
    CmdAgregar_ = boton("CmdAgregar", QStringLiteral("&Agregar"));
    CmdEliminar_ = boton("CmdEliminar", QStringLiteral("&Eliminar"));
    CmdModificar_ = boton("CmdModificar", QStringLiteral("&Modificar"));
    CmdAyuda_ = boton("CmdAyuda", QStringLiteral("&Ayuda"));
    CmdSalir_ = boton("CmdSalir", QStringLiteral("&Salir"));
    capa->addLayout(botones);

    sbr110_ = new QStatusBar(this);
    sbr110_->setObjectName("sbr110");
    sbr110_->setSizeGripEnabled(false);
    prgActividades_ = new QProgressBar(sbr110_);
    prgActividades_->setObjectName("prgActividades");
    sbr110_->addWidget(prgActividades_, 1);
    capa->addWidget(sbr110_);
    selector_->EnlazarEstado(sbr110_, prgActividades_);

    connect(tbs110_, &QTabBar::currentChanged, this, [this](int i) { SeleccionarPestana(i); });
    connect(cmdSiguiente_, &QPushButton::clicked, this, [this] { tbs110_->setCurrentIndex(tbs110_->currentIndex() + 1); });
    connect(cmdAnterior_, &QPushButton::clicked, this, [this] { tbs110_->setCurrentIndex(tbs110_->currentIndex() - 1); });
    connect(cmdSeleccionar_, &QToolButton::pressed, this, [this] {
        PasarFoco(cmdSeleccionar_);
        SeleccionarContribuyente();
    });
    connect(cmdSeleccionarCalle_, &QToolButton::pressed, this, [this] {
        PasarFoco(cmdSeleccionarCalle_);
        SeleccionarCalle();
    });
    connect(cmdSeleccionarLocalidad_, &QToolButton::pressed, this, [this] {
        PasarFoco(cmdSeleccionarLocalidad_);
        SeleccionarLocalidad();
    });
    connect(CmdAgregar_, &QPushButton::clicked, this, [this] { Agregar(); });
    connect(CmdModificar_, &QPushButton::clicked, this, [this] { Modificar(); });
    connect(CmdEliminar_, &QPushButton::clicked, this, [this] { Eliminar(); });
    connect(CmdAyuda_, &QPushButton::clicked, this, [this] { Ayuda(); });
    connect(CmdSalir_, &QPushButton::clicked, this, [this] { close(); });
    connect(MECuit_, &QLineEdit::textChanged, this, [this] {
        if (!limpiando_ && !TxtRazon_->text().isEmpty()) LimpiarCampos(false);
    });
    connect(TxtRazon_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString mayus = t.toUpper();
        if (mayus == t) return;
        const int pos = TxtRazon_->cursorPosition();
        TxtRazon_->setText(mayus);
        TxtRazon_->setCursorPosition(pos);
    });

    MECuit_->installEventFilter(this);
    MECodCalle_->installEventFilter(this);
    MELoca_->installEventFilter(this);
    // Key preview: Ctrl+C, Ctrl+A and Ctrl+L open the pick-lists wherever the focus is.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    InstalarEnterSiguiente(this);

    SeleccionarPestana(0);
    resize(615, 420);
    CentrarFormulario(parentWidget(), this);
    DeshabilitarDomicilio();
    DeshabilitarBotones();
    Mensaje(QString());
    prgActividades_->hide();
    QApplication::restoreOverrideCursor();
}

void frmp110::AlActivarse() {
    if (!arbolCargado_) {
        repaint();
        selector_->CargarArbolCategorias(BD());
        arbolCargado_ = true;
    }
    RecibirContribuyente(MECuit_, TxtRazon_);
    // The list opened from here is answered, or was closed without an answer
    // (the box is empty then and the lookup does nothing): either way it is done.
    if (listaPendiente_) {
        listaPendiente_ = false;
        BuscarCuit();
    }
    RecibirCalle(MECodCalle_, lblCalle_);
    RecibirLocalidad(MELoca_, LblLoca_, lblPostal_, LblProvincia_);
    setWindowTitle(Titulo);
}

void frmp110::SeleccionarPestana(int indice) {
    if (tbs110_->currentIndex() != indice) {
        tbs110_->setCurrentIndex(indice);   // comes back here through currentChanged
        return;
    }
    for (int i = 0; i < 2; ++i) fra110_[i]->setEnabled(i == indice);
    paginas_->setCurrentIndex(indice);
    cmdAnterior_->setEnabled(indice > 0);
    cmdSiguiente_->setEnabled(indice < tbs110_->count() - 1);
}

bool frmp110::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::ShortcutOverride || tipo == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->modifiers() == Qt::ControlModifier &&
            (k->key() == Qt::Key_C || k->key() == Qt::Key_A || k->key() == Qt::Key_L)) {
            if (tipo == QEvent::ShortcutOverride) {
                k->accept();   // keeps the box's own copy / select-all from taking it
                return true;
            }
            if (k->key() == Qt::Key_C) SeleccionarContribuyente();
            else if (k->key() == Qt::Key_A) SeleccionarCalle();
            else SeleccionarLocalidad();
            return true;
        }
    }
    if (objeto == MECuit_) {
        if (tipo == QEvent::FocusIn) DeshabilitarBotones();
        if (tipo == QEvent::FocusOut) BuscarCuit();
    } else if (objeto == MECodCalle_ && tipo == QEvent::FocusOut) {
        if (QApplication::focusWidget() != CmdSalir_) SalirCalle();
    } else if (objeto == MELoca_ && tipo == QEvent::FocusOut) {
        if (QApplication::focusWidget() != CmdSalir_) SalirLocalidad();
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmp110::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        Ayuda();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmp110::Ayuda() { ayuda().Abrir(ArchivoAyuda(), ContextoAyuda); }

void frmp110::BuscarCuit() {
    if (buscando_) return;
    const QString cuit = MECuit_->digitos();
    if (cuit.isEmpty()) return;
    buscando_ = true;
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{buscando_};
    if (!ValidarCuit(cuit)) {
        MsgBox(QStringLiteral("C.U.I.T. inválido."), Botones::Aceptar, Icono::Critico, QStringLiteral("Error"));
        ResaltarControl(MECuit_);
        return;
    }
    std::optional<DatosContribuyente> d;
    leido_.reset();
    try {
        d = BuscarContribuyente(BD(), cuit);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, Titulo);
        return;
    }
    leido_ = d;
    HabilitarDomicilio();
    if (!d) {
        CmdAgregar_->setEnabled(true);
        LimpiarCampos(false);
    } else {
        MostrarContribuyente(*d);
        CmdModificar_->setEnabled(true);
        CmdEliminar_->setEnabled(true);
    }
    ParAgen_Forma(cuit);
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

void frmp110::MostrarContribuyente(const DatosContribuyente& d) {
    limpiando_ = true;
    TxtRazon_->setText(d.razonSocial);
    AsignarTextoMascara(MENro_, QString::number(d.nroDom));
    AsignarTextoMascara(MEPiso_, d.piso);
    AsignarTextoMascara(MEDpto_, d.depto);
    AsignarTextoMascara(MECodCalle_, QString::number(d.codCalle));
    TxtBarrio_->setText(d.barrio);
    AsignarTextoMascara(MELoca_, QString::number(d.codLoc));
    lblCalle_->setText(d.nomCalle.isEmpty() ? QStringLiteral(" ") : d.nomCalle);
    txtcEstPostalR_->setText(d.estPostal);
    txtcTelR_->setText(d.tel);
    LblLoca_->clear();
    lblPostal_->clear();
    LblProvincia_->clear();
    BuscarLocalidadCodigo(QString::number(d.codLoc));
    limpiando_ = false;
}

void frmp110::BuscarLocalidadCodigo(const QString& codigo) {
    const auto n = LeerCodigo(codigo);
    if (!n) return;
    std::optional<Localidad> l;
    try {
        l = BuscarLocalidad(BD(), *n);
    } catch (const ExcepcionBD&) {
        return;
    }
    if (!l) return;
    LblLoca_->setText(l->nombre);
    lblPostal_->setText(l->codPostal);
    LblProvincia_->setText(l->provincia);
}

void frmp110::SalirCalle() {
    const auto n = LeerCodigo(MECodCalle_->text());
    std::optional<QString> nombre;
    if (n) {
        try {
            nombre = BuscarCalle(BD(), *n);
        } catch (const ExcepcionBD&) {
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
    const auto n = LeerCodigo(MELoca_->text());
    std::optional<Localidad> l;
    if (n) {
        try {
            l = BuscarLocalidad(BD(), *n);
        } catch (const ExcepcionBD&) {
        }
    }
    if (l) {
        LblLoca_->setText(l->nombre);
        LblProvincia_->setText(l->provincia);
        lblPostal_->setText(l->codPostal);
    } else {
        AsignarTextoMascara(MELoca_, QStringLiteral("0"));
    }
}

void frmp110::LimpiarCampos(bool todo) {
    limpiando_ = true;
    if (todo) {
        AsignarTextoMascara(MECuit_, QString());
        TxtRazon_->clear();
    }
    for (CajaMascara* m : {MECodCalle_, MELoca_, MENro_, MEPiso_, MEDpto_}) AsignarTextoMascara(m, QString());
    lblCalle_->clear();
    LblLoca_->clear();
    lblPostal_->clear();
    LblProvincia_->clear();
    TxtBarrio_->clear();
    txtcEstPostalR_->clear();
    txtcTelR_->clear();
    selector_->LimpiarFilas();
    SeleccionarPestana(0);
    limpiando_ = false;
}

void frmp110::SeleccionarContribuyente() {
    if (FormularioCargado(QStringLiteral("frmPContribuyentes"))) return;
    AsignarTextoMascara(MECuit_, QString());
    TxtRazon_->clear();
    frmPContribuyentes::setTipoContribuyente(0);
    frmPContribuyentes lista(this);
    MostrarModal(&lista, this);
    listaPendiente_ = true;
}

void frmp110::SeleccionarCalle() {
    if (FormularioCargado(QStringLiteral("frmPCalles"))) return;
    frmPCalles lista(this);
    MostrarModal(&lista, this);
}

void frmp110::SeleccionarLocalidad() {
    if (FormularioCargado(QStringLiteral("frmPLocalidades"))) return;
    frmPLocalidades lista(this);
    MostrarModal(&lista, this);
}

void frmp110::HabilitarDomicilio() {
    for (QWidget* w : {static_cast<QWidget*>(MECodCalle_), static_cast<QWidget*>(MEPiso_),
                       static_cast<QWidget*>(MEDpto_), static_cast<QWidget*>(MELoca_)})
        w->setEnabled(true);
}

void frmp110::DeshabilitarDomicilio() {
    for (QWidget* w : {static_cast<QWidget*>(MECodCalle_), static_cast<QWidget*>(MEPiso_),
                       static_cast<QWidget*>(MEDpto_), static_cast<QWidget*>(MELoca_)})
        w->setEnabled(false);
}

void frmp110::DeshabilitarBotones() {
    CmdAgregar_->setEnabled(false);
    CmdEliminar_->setEnabled(false);
    CmdModificar_->setEnabled(false);
}

bool frmp110::HayActividades() const { return selector_->HayActividades(); }

bool frmp110::ValidarTodo() {
    if (TxtRazon_->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Ingrese Nombre o Razón Social"), Botones::Aceptar, Icono::Ninguno, TituloAplicacion());
        ResaltarControl(TxtRazon_);
        return false;
    }
    if (lblCalle_->text().trimmed().isEmpty()) {
        SeleccionarPestana(0);
        MsgBox(QStringLiteral("Ingrese nombre de Calle"), Botones::Aceptar, Icono::Critico, QStringLiteral("Error"));
        ResaltarControl(lblCalle_);
        return false;
    }
    if (LeerCodigo(MELoca_->text()).value_or(0) == 0) {
        SeleccionarPestana(0);
        MsgBox(QStringLiteral("Ingrese Código de Localidad"), Botones::Aceptar, Icono::Critico,
               QStringLiteral("Error"));
        ResaltarControl(MELoca_);
        return false;
    }
    if (!HayActividades()) {
        SeleccionarPestana(1);
        MsgBox(QStringLiteral("Ingrese Actividades."), Botones::Aceptar, Icono::Critico, QStringLiteral("Error"));
        ResaltarControl(selector_->msknCodRubro(0));
        return false;
    }
    return true;
}

DatosContribuyente frmp110::DatosPantalla() const {
    DatosContribuyente d;
    d.cuit = MECuit_->digitos();
    d.razonSocial = TxtRazon_->text();
    d.codCalle = LeerCodigo(MECodCalle_->text()).value_or(0);
    d.nomCalle = lblCalle_->text();
    d.nroDom = LeerCodigo(MENro_->text()).value_or(0);
    d.piso = MEPiso_->text();
    d.depto = MEDpto_->text();
    d.barrio = TxtBarrio_->text();
    d.estPostal = txtcEstPostalR_->text();
    d.tel = txtcTelR_->text();
    d.codLoc = LeerCodigo(MELoca_->text()).value_or(0);
    return d;
}

Reintento frmp110::AnteFallo(const ExcepcionBD& e) {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const Reintento r = ResponderFalloBD(e, {Titulo, {}, QStringLiteral("Error")});
    QApplication::restoreOverrideCursor();
    return r;
}

void frmp110::Agregar() {
    if (!ValidarTodo()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool grabado = GrabarContribuyente(BD(), DatosPantalla(), std::nullopt, selector_->ActividadesUsadas(),
                                             [this](const ExcepcionBD& e) { return AnteFallo(e); }) ==
                         ResultadoGrabacion::Grabado;
    QApplication::restoreOverrideCursor();
    // A taxpayer that was not written stays on screen, so the user can try again.
    if (!grabado) return;
    LimpiarCampos(false);
    DeshabilitarBotones();
    CmdSalir_->setFocus();
    if (MsgBox(QStringLiteral("¿Desea confeccionar el formulario de Inicio de Actividades?"), Botones::SiNo,
               Icono::Pregunta, QStringLiteral("Confirmación")) != vbYes)
        return;
    QWidget* padre = parentWidget();
    close();
    if (!VentanaRegistrada(QStringLiteral("frmp110a"))) return;
    QTimer::singleShot(0, padre ? static_cast<QObject*>(padre) : qApp, [padre] {
        QWidget* f = CrearVentana(QStringLiteral("frmp110a"), padre);
        if (!f) return;
        MostrarModal(f, padre);
        delete f;
    });
}

void frmp110::Modificar() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!ValidarTodo()) {
        QApplication::restoreOverrideCursor();
        return;
    }
    DatosContribuyente comoQuedo;
    const ResultadoGrabacion r =
        GrabarContribuyente(BD(), DatosPantalla(), leido_, selector_->ActividadesUsadas(),
                            [this](const ExcepcionBD& e) { return AnteFallo(e); }, &comoQuedo);
    if (r == ResultadoGrabacion::Grabado) leido_ = comoQuedo;
    QApplication::restoreOverrideCursor();
    if (r == ResultadoGrabacion::CambiadoPorOtro) {
        // The other user's row is shown, so the edit can be made again on it.
        BuscarCuit();
        return;
    }
    if (r == ResultadoGrabacion::EliminadoPorOtro) {
        // The edit stays on screen; adding the taxpayer again is the user's decision.
        MsgBox(QStringLiteral("Otro usuario eliminó este contribuyente: los cambios no se grabaron."),
               Botones::Aceptar, Icono::Exclamacion, Titulo);
        leido_.reset();
        DeshabilitarBotones();
        CmdAgregar_->setEnabled(true);
        return;
    }
    CmdSalir_->setFocus();
}

void frmp110::Eliminar() {
    const QString nombre = TxtRazon_->text();
    if (MsgBox(QStringLiteral("El contribuyente (") + nombre + ") será eliminado.\r\r¿Está seguro que desea eliminarlo?",
               Botones::SiNo, Icono::Pregunta, QStringLiteral("Confirmación")) != vbYes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sbr110_->showMessage(QStringLiteral("Eliminando registros de (") + nombre + ")");
    const bool eliminado =
        EliminarContribuyente(BD(), MECuit_->digitos(), [this](const ExcepcionBD& e) { return AnteFallo(e); });
    sbr110_->clearMessage();
    QApplication::restoreOverrideCursor();
    // Nothing was deleted: the taxpayer stays on screen.
    if (!eliminado) return;
    leido_.reset();
    LimpiarCampos(true);
    DeshabilitarBotones();
    CmdSalir_->setFocus();
}
