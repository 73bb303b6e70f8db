#include "core/principal/MDIfrmPpal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>

#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/inicio/Mantenimiento.h"
#include "core/principal/ConfiguracionRegional.h"
#include "core/principal/FabricaVentanas.h"
#include "core/principal/Imagenes.h"
#include "core/principal/frmSplash.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/DialogosArchivo.h"
#include "platform/ui/Portapapeles.h"
#include "platform/ui/Reloj.h"
#include "platform/ui/Shell.h"

static void CargarImagenesPrincipal() { Q_INIT_RESOURCE(principal); }

namespace {

MDIfrmPpal*& instancia() {
    static MDIfrmPpal* v = nullptr;
    return v;
}

const char* const kVentana = "zrtVentana";   // property: the window an item opens

// The client area paints the tiled picture and the two emblems itself.
class AreaConFondo : public QMdiArea {
public:
    explicit AreaConFondo(QWidget* padre) : QMdiArea(padre) {
        fondo_ = ImagenPrincipal(QStringLiteral("fondo"));
        superior_ = ImagenPrincipal(QStringLiteral("emblema_superior"));
        inferior_ = ImagenPrincipal(QStringLiteral("emblema_inferior"));
        viewport()->setMouseTracking(true);
    }
    QSize Superior() const { return superior_.size(); }
    QSize Inferior() const { return inferior_.size(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(viewport());
        // W and H are the frame's size, as the emblem offsets were chosen for it.
        const int W = window()->width();
        const int H = window()->height();
        if (!fondo_.isNull()) {
            const int tw = fondo_.width(), th = fondo_.height();
            for (int fila = 0; fila <= H / th; ++fila)
                for (int col = 0; col <= W / tw; ++col)
                    p.drawPixmap(col * tw, fila * th, fondo_);
        }
        p.drawPixmap(10, 10, superior_);
        p.drawPixmap(W - inferior_.width() - 15, H - inferior_.height() - 70, inferior_);
    }
    void resizeEvent(QResizeEvent* e) override {
        QMdiArea::resizeEvent(e);
        viewport()->update();   // the emblems follow the bottom-right corner
    }

private:
    QPixmap fondo_, superior_, inferior_;
};

}  // namespace

MDIfrmPpal* VentanaPrincipal() { return instancia(); }

void Mensaje(const QString& texto) {
    if (MDIfrmPpal* v = instancia())
        v->Mensaje(texto);
}

// A window whose load throws would otherwise end the program from inside a menu
// handler; its error is shown instead and the status text cleared.
static QWidget* CargarVentana(const QString& nombre, QWidget* padre) {
    QString error;
    try {
        return CrearVentana(nombre, padre);
    } catch (const ExcepcionBD& e) {
        error = TextoErrorBD(e);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    Mensaje(QString());
    MsgBox(error, Botones::Aceptar, Icono::Critico, TituloAplicacion());
    return nullptr;
}

const QStringList& MDIfrmPpal::VentanasIrA() {
    static const QStringList v{"frmP410", "frmP430", "frmP320", "frmP330", "frmP340", "frmP350",
                               "frmP360", "frmP510", "frmP520", "frmP440", "frmP370", "frmP530"};
    return v;
}

bool MDIfrmPpal::TieneModificador(const QStringList& argumentos, const QString& modificador) {
    for (const QString& a : argumentos)
        if (a.compare(modificador, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString MDIfrmPpal::TextoIconoBandeja() {
    return (TituloAplicacion() + QStringLiteral(" (") + VersionPrograma() + QStringLiteral(")")).left(63);
}

MDIfrmPpal::MDIfrmPpal() : MDIfrmPpal(QCoreApplication::arguments().mid(1)) {}

MDIfrmPpal::MDIfrmPpal(const QStringList& argumentos, QWidget* padre) : QMainWindow(padre) {
    Construir(argumentos);
    Cargar();
}

MDIfrmPpal::MDIfrmPpal(const QStringList& argumentos, SinCargar) : QMainWindow(nullptr) { Construir(argumentos); }

void MDIfrmPpal::Construir(const QStringList& argumentos) {
    CargarImagenesPrincipal();
    setObjectName(QStringLiteral("MDIfrmPpal"));
    setWindowTitle(QStringLiteral("ZRT-Velta - IMPUESTO ZEROZE"));
    setWindowIcon(QIcon(ImagenPrincipal(QStringLiteral("icono"))));

    area_ = new AreaConFondo(this);
    area_->setObjectName(QStringLiteral("picFondo"));
    area_->viewport()->installEventFilter(this);
    setCentralWidget(area_);

    CrearMenues();
    CrearBarraEstado();

    menuSalirDerecho_ = TieneModificador(argumentos, QStringLiteral("/x"));
    if (TieneModificador(argumentos, QStringLiteral("/n"))) {
        resize(640, 480);
        CentrarFormulario(nullptr, this);
    } else {
        setWindowState(Qt::WindowMaximized);
    }
    MostrarTodosLosMenues();
}

bool MDIfrmPpal::Cargar() {
    instancia() = this;
    CrearIconoBandeja();
    if (!VerificarConfiguracionRegional(nullptr)) {
        // "&Cancelar": start-up ends the program without showing this window.
        cargaCancelada_ = true;
        cerrandoPorPrograma_ = true;
        return false;
    }
    Portapapeles::LimpiarSiPropio(VentanasIrA());
    return true;
}

MDIfrmPpal::~MDIfrmPpal() {
    if (instancia() == this)
        instancia() = nullptr;
}

// ---------------------------------------------------------------- menus

void MDIfrmPpal::CrearMenues() {
    QMenuBar* barra = menuBar();
    auto menu = [this](QWidget* padre, const char* nombre, const QString& texto) {
        QMenu* m = new QMenu(texto, padre);
        m->setObjectName(QString::fromLatin1(nombre));
        m->menuAction()->setObjectName(QString::fromLatin1(nombre));
        if (auto* b = qobject_cast<QMenuBar*>(padre)) {
            b->addMenu(m);
            // Windows registered after the load are picked up when the menu opens.
            connect(m, &QMenu::aboutToShow, this, &MDIfrmPpal::ActualizarVentanasDisponibles);
        } else {
            static_cast<QMenu*>(padre)->addMenu(m);
        }
        return m;
    };
    // Every item runs as a handler of this window (Atender): a window it shows
    // modally keeps this one alive until it has returned.
    auto item = [this](QMenu* m, const char* nombre, const QString& texto, auto accion) {
        QAction* a = m->addAction(texto);
        a->setObjectName(QString::fromLatin1(nombre));
        connect(a, &QAction::triggered, this, [this, accion] { Atender(accion); });
        return a;
    };
    // An item that opens a window: its loading text, and whether the text stays until it closes.
    auto ventana = [this, item](QMenu* m, const char* nombre, const QString& texto, const QString& form,
                                const QString& carga, const QString& tag = {}, bool hastaCerrar = false) {
        QAction* a = item(m, nombre, texto,
                          [this, form, carga, tag, hastaCerrar] { AbrirVentana(form, carga, tag, hastaCerrar); });
        a->setProperty(kVentana, form);
        return a;
    };

    QMenu* mnuSistema = menu(barra, "mnuSistema", QStringLiteral("&Sistema"));
    QMenu* contRes = menu(mnuSistema, "mnuSistemaContRes", QStringLiteral("&Contribuyentes y/o Responsables"));
    // "&Actualización" keeps its text until its window closes.
    ventana(contRes, "mnuContRes", QStringLiteral("&Actualización"), "frmp110",
            QStringLiteral("Cargando actualización de contribuyentes..."), {}, true);
    ventana(contRes, "mnuForm2263", QStringLiteral("Formulario de &Inicio de Actividades"), "frmp110a",
            QStringLiteral("Cargando Inicio de Actividades..."));
    ventana(contRes, "mnuForm2267", QStringLiteral("Formulario de &Baja/Alta de Actividades y/o Impuestos"),
            "frmP110b", QStringLiteral("Cargando Alta/Baja de Actividades..."));
    ventana(contRes, "mnuForm2268", QStringLiteral("Formulario de &Cambios de Razón Social"), "frmP110C",
            QStringLiteral("Cargando Cambios de razón social..."));
    ventana(contRes, "mnuForm2275", QStringLiteral("Formulario de Cese &Total de Actividades"), "frmP110d",
            QStringLiteral("Cargando cese total de actividades..."));
    mnuSistema->addSeparator();
    ventana(mnuSistema, "mnuActualizarDatosFijos", QStringLiteral("&Actualizar Datos Fijos"), "Frmp120",
            QStringLiteral("Cargando actualización de datos fijos..."));
    ventana(mnuSistema, "mnuCalendarioFiscal", QStringLiteral("Calendario &Fiscal"), "frmP140",
            QStringLiteral("Cargando Calendario Fiscal..."));
    mnuSistema->addSeparator();
    QMenu* util = menu(mnuSistema, "mnuUtilidades", QStringLiteral("&Utilidades"));
    ventana(util, "mnuUtilImportarRetSellos", QStringLiteral("Importar Retenciones Zeroze"), "frmP151", {});
    util->addSeparator();
    QMenu* utilBD = menu(util, "mnuUtilidadesBD", QStringLiteral("Utilidades de la &Base de Datos"));
    auto escribir = [this](const QString& t) { Mensaje(t); };
    item(utilBD, "mnuCompactarBD", QStringLiteral("&Compactar..."), [escribir] { mnuCompactarBD_Click(escribir); });
    item(utilBD, "mnuRepararBD", QStringLiteral("&Reparar..."), [escribir] { mnuRepararBD_Click(escribir); });
    mnuSistema->addSeparator();
    item(mnuSistema, "mnuSalir", QStringLiteral("&Salir"), [this] { SalirAplicacion(); });

    QMenu* ddjj = menu(barra, "mnuDeclaracionesJuradas", QStringLiteral("&Declaraciones Juradas"));
    ventana(ddjj, "mnuDDJJContribuyenteDirecto", QStringLiteral("DDJJ &Contribuyente Directo"), "frmp210a",
            QStringLiteral("Cargando DDJJ de Contribuyente directo..."));
    ventana(ddjj, "mnuDDJJRetencion", QStringLiteral("DDJJ Agente de &Retención de Zeroze"), "FrmP390",
            QStringLiteral("Cargando DDJJ retenciones..."));

    QMenu* datos = menu(barra, "mnuDatos", QStringLiteral("Da&tos"));
    ventana(datos, "mnuDatClientesProveedores", QStringLiteral("&Clientes/Proveedores"), "frmp301",
            QStringLiteral("Cargando Datos..."), QStringLiteral("CP"));
    ventana(datos, "mnuDatRetenciones", QStringLiteral("&Retenciones"), "frmp410",
            QStringLiteral("Cargando Retenciones..."));
    ventana(datos, "mnuDatPercepciones", QStringLiteral("P&ercepciones"), "frmP430",
            QStringLiteral("Cargando Percepciones..."));
    ventana(datos, "mnuDatPagosACuenta", QStringLiteral("Pa&gos a Cuenta"), "frmP440",
            QStringLiteral("Cargando Pagos a cuenta..."));
    ventana(datos, "mnuDatCierrePeriodos", QStringLiteral("Cierre de &Períodos"), "frmP450",
            QStringLiteral("Cargando Cierre de Períodos..."));
    ventana(datos, "mnuDatVolanteDePago", QStringLiteral("&Volante de Pago"), "frmp460", {});

    QMenu* datRet = menu(barra, "mnuDatRet", QStringLiteral("Datos de &Retenciones"));
    ventana(datRet, "DatRet1", QStringLiteral("Zeroze que versan sobre &Inmuebles"), "FrmP470", {});
    ventana(datRet, "mnuDatRet2", QStringLiteral("Zeroze que &No versan sobre Inmuebles"), "FrmP471", {});
    ventana(datRet, "mnuDatRet3", QStringLiteral("Zeroze Agentes de Retención &Varios"), "FrmP472", {});
    ventana(datRet, "mnuDatRet4", QStringLiteral("Zeroze Registro &Automotor"), "FrmP473", {});
    datRet->addSeparator();
    ventana(datRet, "mnuDatRet5", QStringLiteral("Cierre de &Períodos"), "frmP351", {});
    datRet->addSeparator();
    ventana(datRet, "mnuVolanteDePago", QStringLiteral("&Volante de Pago"), "frmp460", {});

    QMenu* imp = menu(barra, "mnuImpresiones", QStringLiteral("&Impresiones"));
    ventana(imp, "mnuImpDDJJContribuyenteDirecto", QStringLiteral("&DDJJ Contribuyente Directo "), "frmp310",
            QStringLiteral("Cargando DDJJ de Contribuyente directo..."));
    ventana(imp, "mnuImp2", QStringLiteral("DDJJ agente de &Retención de Zeroze"), "FrmP390", {});
    imp->addSeparator();
    ventana(imp, "mnuImprimirDetalleSellos", QStringLiteral("Detalle Agente de Retención &Sello"), "frmP391", {});
    imp->addSeparator();
    ventana(imp, "mnuImpVolantePago", QStringLiteral("&Volante de Pago"), "frmP380", {});

    QMenu* gen = menu(barra, "mnuGeneracionDeDatos", QStringLiteral("&Generación de Datos"));
    ventana(gen, "mnuGenRetenciones", QStringLiteral("Detalle de &Retenciones de Zeroze"), "FrmP540",
            QStringLiteral("Cargando Generación de retenciones..."));

    QMenu* ayudaMenu = menu(barra, "mnuAyuda", QStringLiteral("&A&yuda"));
    item(ayudaMenu, "mnuContenido", QStringLiteral("&Temas de Ayuda"), [this] { TemasDeAyuda(); });
    ayudaMenu->addSeparator();
    item(ayudaMenu, "mnuWeb", QStringLiteral("ZRT-Velta en la Web..."), [this] { AbrirWeb(DireccionWeb()); });
    ayudaMenu->addSeparator();
    item(ayudaMenu, "mnuAcercaDe", QStringLiteral("&Acerca de..."), [this] { MostrarAcercaDe(this); });

    mnuPopUp_ = menu(barra, "mnuPopUp", QStringLiteral("PopUp"));
    item(mnuPopUp_, "mnuPopupSalir", QStringLiteral("Salir"), [this] { SalirAplicacion(); });
}

QAction* MDIfrmPpal::Accion(const QString& nombre) const { return findChild<QAction*>(nombre); }

void MDIfrmPpal::MostrarTodosLosMenues() {
    for (QAction* a : findChildren<QAction*>()) {
        if (a->objectName().isEmpty())
            continue;   // separators and Qt's own actions
        a->setVisible(true);
        a->setEnabled(true);
    }
    ActualizarVentanasDisponibles();
}

void MDIfrmPpal::ActualizarVentanasDisponibles() {
    for (QAction* a : findChildren<QAction*>()) {
        const QString form = a->property(kVentana).toString();
        if (!form.isEmpty())
            a->setEnabled(VentanaRegistrada(form));
    }
}

void MDIfrmPpal::ConfigurarMenues(bool B, bool R, bool P, bool S) {
    const bool cualquiera = B || R || P || S;
    auto poner = [this](const char* nombre, bool visible) {
        if (QAction* a = Accion(QString::fromLatin1(nombre)))   // a missing item is passed over
            a->setVisible(visible);
    };
    auto visible = [this](const char* nombre) {
        QAction* a = Accion(QString::fromLatin1(nombre));
        return a && a->isVisible();
    };
    // 1
    poner("mnuContRes", cualquiera);
    poner("mnuActualizarDatosFijos", cualquiera);
    poner("mnuCalendarioFiscal", cualquiera);
    poner("mnuUtilidades", cualquiera);
    // 2
    poner("mnuDeclaracionesJuradas", B || R || S);
    if (visible("mnuDeclaracionesJuradas")) {
        poner("mnuDDJJContribuyenteDirecto", B);
        poner("mnuDDJJRetencion", R);
    }
    // 3: its children keep the state MostrarTodosLosMenues gave them
    poner("mnuDatos", false);
    // 4
    poner("mnuImpresiones", cualquiera);
    if (visible("mnuImpresiones")) {
        poner("mnuImpDDJJContribuyenteDirecto", B);
        poner("mnuVolanteDePago", B);
    }
    // 5
    poner("mnuGeneracionDeDatos", R);
    if (visible("mnuGeneracionDeDatos"))
        poner("mnuGenRetenciones", R);
    // 6
    poner("mnuPopUp", false);
}

void MDIfrmPpal::LeerParametros(bool& lBoleta2044, bool& lRetYPer, bool& lPagCta, bool& lSellos) {
    long numero = 0;
    QString descripcion;
    try {
        const Registros r = BD().Consultar(QStringLiteral(
            "SELECT [0719Pref].lBoleta2044, [0719Pref].lRetYPer, [0719Pref].lPagCta, [0719Pref].lSellos "
            "FROM [0719Pref];"));
        if (r.vacio())
            throw ExcepcionBD(ErrBD::SinRegistroActual, DescripcionErrorBD(ErrBD::SinRegistroActual));
        bool* destinos[] = {&lBoleta2044, &lRetYPer, &lPagCta, &lSellos};
        for (int i = 0; i < 4; ++i) {
            const QVariant v = r.valor(0, i);
            if (!v.isValid() || v.isNull()) {
                numero = 94;
                descripcion = QStringLiteral("Uso no válido de Null");
                break;
            }
            *destinos[i] = v.toLongLong() != 0;   // the engine's True is -1
        }
    } catch (const ExcepcionBD& e) {
        numero = e.numero();
        descripcion = e.descripcion();
    } catch (const std::exception& e) {
        numero = ErrBD::ErrorGeneral;
        descripcion = QString::fromUtf8(e.what());
    }
    if (numero != 0)
        MsgBox(QStringLiteral("Número de error: %1\r%2\r«LeerParámetros»").arg(numero).arg(descripcion),
               Botones::Aceptar, Icono::Ninguno, TituloAplicacion());
}

// ---------------------------------------------------------------- windows

bool MDIfrmPpal::AbrirVentana(const QString& nombre, const QString& textoCarga, const QString& tag,
                              bool textoHastaCerrar) {
    bool abierta = false;
    Atender([&] { abierta = AbrirVentanaAhora(nombre, textoCarga, tag, textoHastaCerrar); });
    return abierta;
}

bool MDIfrmPpal::AbrirVentanaAhora(const QString& nombre, const QString& textoCarga, const QString& tag,
                                   bool textoHastaCerrar) {
    if (!VentanaRegistrada(nombre))
        return false;
    // One task window at a time: its modality keeps the mouse and keys off the
    // menus, but an accessibility tool can still press an item.
    if (ventanaAbierta_)
        return false;
    const bool conTexto = !textoCarga.isEmpty();
    if (conTexto)
        Mensaje(textoCarga);
    QPointer<QWidget> w = CargarVentana(nombre, this);
    if (!w) {
        if (conTexto && !TextoMensaje().isEmpty())
            Mensaje(QString());
        return false;
    }
    if (conTexto && !textoHastaCerrar)
        Mensaje(QString());
    if (!tag.isEmpty())
        w->setProperty("Tag", tag);
    if (!w->isWindow())
        w->setWindowFlag(Qt::Window);
    ventanaAbierta_ = true;
    menuBar()->setEnabled(false);
    MostrarModal(w, this);
    delete w.data();
    menuBar()->setEnabled(true);
    ventanaAbierta_ = false;
    if (conTexto && textoHastaCerrar)
        Mensaje(QString());
    return true;
}

void MDIfrmPpal::DetallePercepciones() { AbrirVentana("frmP360", QStringLiteral("Cargando detalle de percepciones...")); }
void MDIfrmPpal::GeneracionPagosACuenta() {
    AbrirVentana("frmP530", QStringLiteral("Cargando generación de pagos a cuenta..."));
}
void MDIfrmPpal::GeneracionPercepciones() {
    AbrirVentana("frmP520", QStringLiteral("Cargando generación de percepciones..."));
}
void MDIfrmPpal::BoletaDePago() { AbrirVentana("frmp460", QStringLiteral("Cargando Boleta de pago...")); }
void MDIfrmPpal::DDJJPercepciones() { AbrirVentana("frmp330", QStringLiteral("Cargando DDJJ de percepciones...")); }
void MDIfrmPpal::DDJJPercepcionesResumen() {
    AbrirVentana("frmp330", QStringLiteral("Cargando DDJJ de percepciones..."));
}
void MDIfrmPpal::DDJJAgentesPercepcion() {
    AbrirVentana("frmp330", QStringLiteral("Cargando DDJJ agentes de percepción..."));
}
void MDIfrmPpal::DetalleRetenciones() { AbrirVentana("frmP350", QStringLiteral("Cargando detalle de retenciones...")); }
void MDIfrmPpal::DDJJAgenteRetencion() {
    AbrirVentana("frmP320", QStringLiteral("Cargando DDJJ Agente de retención..."));
}
void MDIfrmPpal::PagoIndividual() { AbrirVentana("frmP340", QStringLiteral("Cargando pago individual...")); }
void MDIfrmPpal::DetallePagosACuenta() {
    AbrirVentana("frmP370", QStringLiteral("Cargando detalle de pagos a cuenta..."));
}

void MDIfrmPpal::ImportarRetencionesPercepciones() {
    Atender([this] { Importar(); });
}

void MDIfrmPpal::Importar() {
    if (!CargarArchivosRegistrado())
        return;   // the general-regime import is not part of this installation
    OpcionesArchivo o;
    o.titulo = QStringLiteral("Importación de Retenciones y Percepciones");
    o.carpetaInicial = CarpetaPrograma();
    o.filtro = QStringLiteral(
        "Retenciones (Ret*.txt)|Ret*.txt|Percepciones (Per*.txt)|Per*.txt|Retenciones Y Percepciones|"
        "Per*.txt;Ret*.txt");
    o.varios = true;
    o.archivoAyuda = CarpetaPrograma() + QStringLiteral("zrt-velta.hlp");
    o.contextoAyuda = 42;
    // A failure is reported instead of being dropped, so the user knows nothing was imported.
    try {
        const QStringList elegidos = dialogosArchivo().Abrir(o);
        if (!elegidos.isEmpty())
            CargarArchivos(elegidos);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, o.titulo);
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), Botones::Aceptar, Icono::Critico, o.titulo);
    }
}

void MDIfrmPpal::TemasDeAyuda() {
    EstablecerArchivoAyuda(ArchivoAyuda());
    ayuda().Abrir(ArchivoAyudaAplicacion(), 52);
}

void MDIfrmPpal::AbrirWeb(const QString& direccion) { shell().AbrirDireccion(direccion); }

// ---------------------------------------------------------------- status bar, tray

void MDIfrmPpal::CrearBarraEstado() {
    QStatusBar* sb = statusBar();
    sb->setObjectName(QStringLiteral("sbrPpal"));
    sb->setSizeGripEnabled(false);
    panelMsg_ = new QLabel(sb);
    panelMsg_->setObjectName(QStringLiteral("Msg"));
    panelFecha_ = new QLabel(sb);
    panelFecha_->setObjectName(QStringLiteral("Fecha"));
    panelHora_ = new QLabel(sb);
    panelHora_->setObjectName(QStringLiteral("Hora"));
    // The message panel takes whatever the date and time leave.
    sb->addPermanentWidget(panelMsg_, 1);
    sb->addPermanentWidget(panelFecha_);
    sb->addPermanentWidget(panelHora_);
    reloj_ = new QTimer(this);
    auto actualizar = [this] {
        panelFecha_->setText(reloj().Hoy().toString(QStringLiteral("dd/MM/yyyy")));
        panelHora_->setText(reloj().Ahora().toString(QStringLiteral("HH:mm")));
    };
    connect(reloj_, &QTimer::timeout, this, actualizar);
    actualizar();
    reloj_->start(1000);
}

void MDIfrmPpal::Mensaje(const QString& texto) {
    historial_.append(texto);
    panelMsg_->setText(texto);
    panelMsg_->repaint();
}

QString MDIfrmPpal::TextoMensaje() const { return panelMsg_->text(); }

void MDIfrmPpal::CrearIconoBandeja() {
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;   // no notification area (headless): nothing to add or remove
    icono_ = new QSystemTrayIcon(windowIcon(), this);
    icono_->setObjectName(QStringLiteral("picIcono"));
    icono_->setToolTip(TextoIconoBandeja());
    connect(icono_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r != QSystemTrayIcon::Trigger)
            return;
        // Every loaded window in turn, which brings the program forward.
        for (QWidget* w : VentanasCargadas())
            if (w && w->isVisible())
                w->activateWindow();
        activateWindow();
        raise();
    });
    icono_->show();
}

// ---------------------------------------------------------------- events

void MDIfrmPpal::AlActivarse() {
    if (activando_)
        return;
    Atender([this] { Activarse(); });
}

void MDIfrmPpal::Activarse() {
    activando_ = true;
    CerrarSplash();
    TipoSelloFiltro() = 0;
    const QString texto = Portapapeles::Texto();
    const bool irA = VentanasIrA().contains(texto);   // exact, letter case included
    // Cleared before the taxpayer window opens, so its closing does not open it
    // again; the user's own clipboard content is left alone.
    Portapapeles::LimpiarSiPropio(VentanasIrA());
    if (irA)
        AbrirVentana(QStringLiteral("frmp110"), QString());
    activando_ = false;
}

// The user's own activations (another program, the tray icon) arrive here; the
// return from a modal window also posts the reaction through the modal helper.
// Running it twice is harmless: the second run finds the request already cleared.
bool MDIfrmPpal::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && !activando_)
        QMetaObject::invokeMethod(this, [this] { AlActivarse(); }, Qt::QueuedConnection);
    return QMainWindow::event(e);
}

// ---------------------------------------------------------------- closing

namespace {
// Ends a handler of the window, also when it leaves by an exception.
struct FinDeManejador {
    std::function<void()> fin;
    ~FinDeManejador() { fin(); }
};
}  // namespace

void MDIfrmPpal::Atender(const std::function<void()>& hacer) {
    ++manejadores_;
    const FinDeManejador fin{[this] {
        // The last handler has returned, every modal loop it ran with it: the
        // window closed meanwhile is deleted now, as a close would have done.
        if (--manejadores_ == 0 && borrarAlVolver_) {
            borrarAlVolver_ = false;
            deleteLater();
        }
    }};
    hacer();
}

bool MDIfrmPpal::CerrarVentanasDelante() {
    // From the one in front down to the task window: each loop then ends as
    // control comes back to it, in turn.
    while (QWidget* m = QApplication::activeModalWidget()) {
        if (m == this)
            break;
        if (!m->close() || QApplication::activeModalWidget() == m)
            return false;
    }
    return true;
}

void MDIfrmPpal::SalirAplicacion() {
    // Every road out comes here: "&Salir", the pop-up "Salir" and any close
    // asked of the window (the user's, the window system's, the session's end).
    // A window shown modally in front closes first; one that stays keeps the
    // program open, nothing lost.
    if (!CerrarVentanasDelante())
        return;
    Mensaje(QStringLiteral("Cerrando..."));
    if (icono_) {
        icono_->hide();
        delete icono_;
        icono_ = nullptr;
    }
    cerrandoPorPrograma_ = true;
    close();
}

void MDIfrmPpal::closeEvent(QCloseEvent* e) {
    if (!cerrandoPorPrograma_) {
        // Asked by the user or the system: the same road as "&Salir".
        SalirAplicacion();
        if (!cerrandoPorPrograma_) {
            e->ignore();
            return;
        }
    }
    // A handler of this window still runs (the close came from inside a modal
    // window's loop): deleted on close, the window would be gone when that loop
    // returns to it. It is deleted once the handler has returned.
    if (manejadores_ > 0 && testAttribute(Qt::WA_DeleteOnClose)) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        borrarAlVolver_ = true;
    }
    e->accept();
}

bool MDIfrmPpal::EnZonaEnlace(const QPoint& p) const {
    const int W = width(), H = height();
    return p.x() >= W - 185 && p.y() >= H - 85 && p.y() <= H - 77;
}

bool MDIfrmPpal::eventFilter(QObject* o, QEvent* e) {
    if (o == area_->viewport()) {
        if (e->type() == QEvent::MouseMove) {
            const bool enZona = EnZonaEnlace(static_cast<QMouseEvent*>(e)->position().toPoint());
            if (enZona != cursorEnlace_) {
                cursorEnlace_ = enZona;
                if (enZona)
                    area_->viewport()->setCursor(QCursor(windowIcon().pixmap(32, 32)));
                else
                    area_->viewport()->unsetCursor();
            }
        } else if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton && cursorEnlace_) {
                AbrirWeb(DireccionWebEmblema());
                return true;
            }
            if (m->button() == Qt::RightButton && menuSalirDerecho_) {
                mnuPopUp_->popup(m->globalPosition().toPoint());
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(o, e);
}
