// The main window's loading texts, activation hand-over, switches, closing,
// the import dialog and the painted background.
#include <QAccessible>
#include <QCloseEvent>
#include <QPointer>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QProcess>
#include <QResource>
#include <QStandardPaths>
#include <QTimer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "CarpetaPrueba.h"
#include "core/Globales.h"
#include "core/principal/FabricaVentanas.h"
#include "core/principal/Imagenes.h"
#include "core/principal/MDIfrmPpal.h"
#include "core/principal/frmIrA.h"
#include "core/principal/frmSplash.h"
#include "platform/ui/Ini.h"
#include "platform/ui/CajaMensaje.h"
#include "platform/ui/Ventanas.h"
#include <QPushButton>
#include "platform/db/ErroresBD.h"
#include "platform/ui/DialogosArchivo.h"
#include "DialogosPrueba.h"
#include "platform/ui/Portapapeles.h"
#include "platform/ui/Regional.h"
#include "platform/ui/Ayuda.h"
#include "RelojPrueba.h"
#include "platform/ui/Shell.h"
#include <QMenu>

namespace {

class PruebaPrincipal : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        instalarFuenteRegional(std::make_unique<FuenteRegionalFija>(SimbolosRegionales{",", ".", ",", "."}));
        Portapapeles::Limpiar();
    }
    void TearDown() override {
        for (const char* n : {"frmp110", "frmP140", "frmP530"})
            QuitarFabricaVentana(n);
        RegistrarCargarArchivos({});
        CarpetaPrueba::TearDown();
    }
};

// A window that records the status text when it is loaded and when it is shown, then closes.
struct Observada {
    QString alCargar, alMostrar;
    int cargas = 0;
    QString tag;
    FabricaVentana fabrica() {
        return [this](QWidget* padre) {
            ++cargas;
            alCargar = VentanaPrincipal()->TextoMensaje();
            auto* d = new QDialog(padre);
            QTimer::singleShot(0, d, [this, d] {
                alMostrar = VentanaPrincipal()->TextoMensaje();
                tag = d->property("Tag").toString();
                d->accept();
            });
            return d;
        };
    }
};

TEST_F(PruebaPrincipal, LosItemsEscribenYBorranSuTextoDeCarga) {
    struct Caso {
        const char* item;
        const char* ventana;
        QString alCargar, alMostrar;
        QStringList historial;
    };
    const QString cal = "Cargando Calendario Fiscal...";
    const QString act = "Cargando actualización de contribuyentes...";
    const Caso casos[] = {
        {"mnuCalendarioFiscal", "frmP140", cal, "", {cal, ""}},
        // "&Actualización" keeps its text while the window is open.
        {"mnuContRes", "frmp110", act, act, {act, ""}},
        // The stamp windows write none.
        {"DatRet1", "FrmP470", "", "", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        Observada o;
        RegistrarVentana(c.ventana, o.fabrica());
        MDIfrmPpal w(QStringList{});
        w.Accion(c.item)->trigger();
        EXPECT_EQ(o.cargas, 1);
        EXPECT_EQ(o.alCargar, c.alCargar);
        EXPECT_EQ(o.alMostrar, c.alMostrar);
        EXPECT_EQ(w.HistorialMensajes(), c.historial);
        QuitarFabricaVentana(c.ventana);
    }
}

// Every item that opens a window: the window it opens and its loading text
// (written before the load, cleared before the show; "&Actualización" keeps it
// until its window has closed; the stamp windows and the prints write none).
TEST_F(PruebaPrincipal, CadaItemAbreSuVentanaConSuTextoDeCarga) {
    struct Caso {
        const char* item;
        const char* ventana;
        QString texto;
        bool hastaCerrar;
    };
    const Caso casos[] = {
        {"mnuContRes", "frmp110", "Cargando actualización de contribuyentes...", true},
        {"mnuForm2263", "frmp110a", "Cargando Inicio de Actividades...", false},
        {"mnuForm2267", "frmP110b", "Cargando Alta/Baja de Actividades...", false},
        {"mnuForm2268", "frmP110C", "Cargando Cambios de razón social...", false},
        {"mnuForm2275", "frmP110d", "Cargando cese total de actividades...", false},
        {"mnuActualizarDatosFijos", "Frmp120", "Cargando actualización de datos fijos...", false},
        {"mnuCalendarioFiscal", "frmP140", "Cargando Calendario Fiscal...", false},
        {"mnuUtilImportarRetSellos", "frmP151", "", false},
        {"mnuDDJJContribuyenteDirecto", "frmp210a", "Cargando DDJJ de Contribuyente directo...", false},
        {"mnuDDJJRetencion", "FrmP390", "Cargando DDJJ retenciones...", false},
        {"mnuDatClientesProveedores", "frmp301", "Cargando Datos...", false},
        {"mnuDatRetenciones", "frmp410", "Cargando Retenciones...", false},
        {"mnuDatPercepciones", "frmP430", "Cargando Percepciones...", false},
        {"mnuDatPagosACuenta", "frmP440", "Cargando Pagos a cuenta...", false},
        {"mnuDatCierrePeriodos", "frmP450", "Cargando Cierre de Períodos...", false},
        {"mnuDatVolanteDePago", "frmp460", "", false},
        {"DatRet1", "FrmP470", "", false},
        {"mnuDatRet2", "FrmP471", "", false},
        {"mnuDatRet3", "FrmP472", "", false},
        {"mnuDatRet4", "FrmP473", "", false},
        {"mnuDatRet5", "frmP351", "", false},
        {"mnuVolanteDePago", "frmp460", "", false},
        {"mnuImpDDJJContribuyenteDirecto", "frmp310", "Cargando DDJJ de Contribuyente directo...", false},
        {"mnuImp2", "FrmP390", "", false},
        {"mnuImprimirDetalleSellos", "frmP391", "", false},
        {"mnuImpVolantePago", "frmP380", "", false},
        {"mnuGenRetenciones", "FrmP540", "Cargando Generación de retenciones...", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        QuitarFabricaVentana(c.ventana);
        MDIfrmPpal w(QStringList{});
        // Not registered: disabled, and triggering it opens nothing and writes nothing.
        ASSERT_NE(w.Accion(c.item), nullptr);
        EXPECT_FALSE(w.Accion(c.item)->isEnabled());
        Observada o;
        RegistrarVentana(c.ventana, o.fabrica());
        w.ActualizarVentanasDisponibles();
        ASSERT_TRUE(w.Accion(c.item)->isEnabled());
        w.Accion(c.item)->trigger();
        QuitarFabricaVentana(c.ventana);
        EXPECT_EQ(o.cargas, 1);
        EXPECT_EQ(o.alCargar, c.texto);
        EXPECT_EQ(o.alMostrar, c.hastaCerrar ? c.texto : QString());
        EXPECT_EQ(w.HistorialMensajes(), (c.texto.isEmpty() ? QStringList{} : QStringList{c.texto, ""}));
        EXPECT_EQ(w.TextoMensaje(), "");
    }
}

TEST_F(PruebaPrincipal, CadaOperacionSinMenuAbreSuVentanaConSuTexto) {
    struct Caso {
        const char* ventana;
        void (MDIfrmPpal::*operacion)();
        QString texto;
    };
    const Caso casos[] = {
        {"frmP360", &MDIfrmPpal::DetallePercepciones, "Cargando detalle de percepciones..."},
        {"frmP530", &MDIfrmPpal::GeneracionPagosACuenta, "Cargando generación de pagos a cuenta..."},
        {"frmP520", &MDIfrmPpal::GeneracionPercepciones, "Cargando generación de percepciones..."},
        {"frmp460", &MDIfrmPpal::BoletaDePago, "Cargando Boleta de pago..."},
        {"frmp330", &MDIfrmPpal::DDJJPercepciones, "Cargando DDJJ de percepciones..."},
        {"frmp330", &MDIfrmPpal::DDJJPercepcionesResumen, "Cargando DDJJ de percepciones..."},
        {"frmp330", &MDIfrmPpal::DDJJAgentesPercepcion, "Cargando DDJJ agentes de percepción..."},
        {"frmP350", &MDIfrmPpal::DetalleRetenciones, "Cargando detalle de retenciones..."},
        {"frmP320", &MDIfrmPpal::DDJJAgenteRetencion, "Cargando DDJJ Agente de retención..."},
        {"frmP340", &MDIfrmPpal::PagoIndividual, "Cargando pago individual..."},
        {"frmP370", &MDIfrmPpal::DetallePagosACuenta, "Cargando detalle de pagos a cuenta..."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        MDIfrmPpal w(QStringList{});
        QuitarFabricaVentana(c.ventana);
        (w.*c.operacion)();   // not registered yet: nothing opens, nothing is written
        EXPECT_TRUE(w.HistorialMensajes().isEmpty());
        Observada o;
        RegistrarVentana(c.ventana, o.fabrica());
        (w.*c.operacion)();
        QuitarFabricaVentana(c.ventana);
        EXPECT_EQ(o.cargas, 1);
        EXPECT_EQ(o.alCargar, c.texto);
        EXPECT_EQ(o.alMostrar, "");
        EXPECT_EQ(w.HistorialMensajes(), (QStringList{c.texto, ""}));
    }
}

// The whole road of "Ir a...": a general-regime window shows the dialog, the
// user presses "Ir a...", the window closes, and the main window, activated
// again by the modal helper, opens taxpayer maintenance once.
TEST_F(PruebaPrincipal, IrADesdeUnaVentanaAbreElMantenimientoAlVolver) {
    int aperturas = 0;
    RegistrarVentana("frmp110", [&](QWidget* padre) {
        ++aperturas;
        auto* d = new QDialog(padre);
        QTimer::singleShot(0, d, &QDialog::accept);
        return d;
    });
    RegistrarVentana("frmP370", [](QWidget* padre) {
        auto* d = new QDialog(padre);
        QTimer::singleShot(0, d, [d] {
            frmIrA ir("Debe Utilizar la opción 'Habilitación de Pagos a Cuenta' del menú 'Sistema'", "frmP370", d);
            QTimer::singleShot(0, &ir, [&ir] { ir.findChild<QPushButton*>("cmdIrA")->click(); });
            MostrarModal(&ir, d);
            d->accept();
        });
        return d;
    });
    MDIfrmPpal w(QStringList{});
    w.show();
    w.DetallePagosACuenta();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QuitarFabricaVentana("frmP370");
    EXPECT_EQ(aperturas, 1);
    EXPECT_EQ(Portapapeles::Texto(), "");
}

// The web addresses and the notice line are installation settings of WIN.INI.
TEST_F(PruebaPrincipal, DireccionesYLeyendaDeLaInstalacion) {
    const QString web = DireccionWeb(), emblema = DireccionWebEmblema(), leyenda = LeyendaInstalacion();
    EXPECT_TRUE(web.startsWith("https://"));
    EXPECT_FALSE(leyenda.isEmpty());
    ASSERT_TRUE(EscribirIni("ZRT-ZEROZE", "DireccionWeb", "https://rentas.ejemplo.gob.ar/zrt"));
    ASSERT_TRUE(EscribirIni("zrt-zeroze", "direccionwebemblema", "https://rentas.ejemplo.gob.ar/emblema"));
    ASSERT_TRUE(EscribirIni("ZRT-ZEROZE", "Leyenda", "Agencia de Recaudación, 2004"));
    EXPECT_EQ(DireccionWeb(), "https://rentas.ejemplo.gob.ar/zrt");
    EXPECT_EQ(DireccionWebEmblema(), "https://rentas.ejemplo.gob.ar/emblema");
    EXPECT_EQ(LeyendaInstalacion(), "Agencia de Recaudación, 2004");
    auto& sh = ShellPrueba::instalar();
    MDIfrmPpal w(QStringList{});
    w.Accion("mnuWeb")->trigger();
    EXPECT_EQ(sh.direcciones, QStringList{"https://rentas.ejemplo.gob.ar/zrt"});
    // An emptied key falls back to the built-in address.
    ASSERT_TRUE(EscribirIni("ZRT-ZEROZE", "DireccionWeb", ""));
    EXPECT_EQ(DireccionWeb(), web);
}

TEST_F(PruebaPrincipal, UnaVentanaQueFallaAlCargarseInformaSinTerminarElPrograma) {
    RegistrarVentana("frmP140", [](QWidget*) -> QWidget* { throw ExcepcionBD(3078, "No existe la tabla"); });
    auto& d = DialogosPrueba::instalar();
    d.responder(vbOK);
    MDIfrmPpal w(QStringList{});
    w.Accion("mnuCalendarioFiscal")->trigger();
    ASSERT_EQ(d.cajas.size(), 1);
    EXPECT_EQ(d.cajas[0].texto, "Error Nº: 3078\rNo existe la tabla");
    EXPECT_EQ(w.TextoMensaje(), "");
}

TEST_F(PruebaPrincipal, ClientesProveedoresRecibeSuTag) {
    Observada o;
    RegistrarVentana("frmp301", o.fabrica());
    MDIfrmPpal w(QStringList{});
    w.Accion("mnuDatClientesProveedores")->trigger();
    QuitarFabricaVentana("frmp301");
    EXPECT_EQ(o.tag, "CP");
    EXPECT_EQ(w.HistorialMensajes(), (QStringList{"Cargando Datos...", ""}));
}

TEST_F(PruebaPrincipal, LasOperacionesSinMenuAbrenSuVentana) {
    Observada o;
    RegistrarVentana("frmP530", o.fabrica());
    MDIfrmPpal w(QStringList{});
    w.GeneracionPagosACuenta();
    EXPECT_EQ(o.cargas, 1);
    EXPECT_EQ(o.alCargar, "Cargando generación de pagos a cuenta...");
    EXPECT_EQ(o.alMostrar, "");
}

TEST_F(PruebaPrincipal, LaActivacionAtiendeElPedidoDeIrA) {
    struct Caso {
        const char* nombre;
        QString portapapeles;
        int aperturas;
        QString queda;   // clipboard text afterwards
    };
    const Caso casos[] = {
        {"nombre exacto", "frmP530", 1, ""},
        {"otra capitalizacion", "frmp530", 0, ""},
        {"registro de una lista", "[0719Con]\r20123456789\rPEREZ", 0, ""},
        {"texto ajeno", "frmP530 y algo que copió el usuario", 0, "frmP530 y algo que copió el usuario"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Observada o;
        RegistrarVentana("frmp110", o.fabrica());
        MDIfrmPpal w(QStringList{});
        TipoSelloFiltro() = 9;
        Portapapeles::PonerTexto(c.portapapeles);
        w.AlActivarse();
        QCoreApplication::processEvents();
        EXPECT_EQ(o.cargas, c.aperturas);
        EXPECT_EQ(Portapapeles::Texto(), c.queda);
        EXPECT_EQ(TipoSelloFiltro(), 0);
    }
}

TEST_F(PruebaPrincipal, LaActivacionCierraElSplash) {
    MostrarSplash();
    AccionSplash("Actualizando...");
    ASSERT_TRUE(SplashCargado());
    MDIfrmPpal w(QStringList{});
    w.AlActivarse();
    EXPECT_FALSE(SplashCargado());
    AccionSplash("Compactando...");   // a closed splash is never written to
}

// A start-up box open over the splash while the splash's hidden "&Aceptar" is
// pressed through the accessibility interface (as a screen reader can): the
// splash goes, the box stays open until it is answered, and its answer comes back.
TEST_F(PruebaPrincipal, LaCajaSobreElSplashNoSeVaConElSplash) {
    frmSplash* splash = MostrarSplash();
    splash->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), splash);
    auto* aceptar = splash->findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
    ASSERT_NE(aceptar, nullptr);
    ASSERT_FALSE(aceptar->isVisible());
    instalarDialogos(nullptr);   // the real boxes
    QPointer<CajaMensaje> caja;
    QWidget* duenio = nullptr;
    bool abiertaSinSplash = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<CajaMensaje*>(w); c && c->isVisible())
                caja = c;
        for (QWidget* w : splash->findChildren<CajaMensaje*>())
            caja = qobject_cast<CajaMensaje*>(w);
        ASSERT_TRUE(caja);
        duenio = caja->parentWidget();
        QAccessibleInterface* boton = QAccessible::queryAccessibleInterface(aceptar);
        ASSERT_NE(boton, nullptr);
        ASSERT_NE(boton->actionInterface(), nullptr);
        boton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTimer::singleShot(0, [&] {
            // Once the splash is gone, its box is still open.
            QTRY_VERIFY(!SplashCargado() && QApplication::topLevelWidgets().count(caja.data()) == 1);
            abiertaSinSplash = caja && caja->isVisible();
            if (caja)
                caja->boton(vbOK)->click();
        });
    });
    EXPECT_EQ(MsgBox(QStringLiteral("Error 3024\rNo se pudo encontrar el archivo"), Botones::Aceptar, Icono::Critico,
                     QStringLiteral("Error")),
              vbOK);
    EXPECT_EQ(duenio, splash);
    EXPECT_TRUE(abiertaSinSplash);
    EXPECT_FALSE(SplashCargado());
    QCoreApplication::processEvents();
    EXPECT_FALSE(caja);   // answered, it is gone
}

TEST_F(PruebaPrincipal, LosModificadoresSonArgumentosEnteros) {
    struct Caso {
        const char* nombre;
        QStringList argumentos;
        bool chica, salir;
    };
    const Caso casos[] = {
        {"ninguno", {}, false, false},
        {"rutas que empiezan como un modificador", {"/home/nadia/datos", "/xtra/base.mdb"}, false, false},
        {"ambos", {"/home/nadia", "/n", "/x"}, true, true},
        {"mayusculas", {"/N"}, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        MDIfrmPpal w(c.argumentos);
        EXPECT_EQ(w.MenuSalirDerecho(), c.salir);
        EXPECT_EQ(bool(w.windowState() & Qt::WindowMaximized), !c.chica);
        if (c.chica) {
            EXPECT_EQ(w.size(), QSize(640, 480));
        }
    }
}

TEST_F(PruebaPrincipal, CerrarPorElUsuarioPasaPorSalirAplicacion) {
    MDIfrmPpal w(QStringList{});
    w.show();
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.HistorialMensajes(), QStringList{"Cerrando..."});
    EXPECT_EQ(MDIfrmPpal::TextoIconoBandeja(), "ZRT-Zeroze (" + VersionPrograma() + ")");
    EXPECT_EQ(VersionPrograma().count('.'), 2);
}

// An item pressed as a screen reader presses it: through the item's
// accessible action in its menu, which the mouse and the keys cannot reach
// while a task window runs (the menu bar is disabled then).
void PulsarPorAccesibilidad(QAction* a) {
    ASSERT_NE(a, nullptr);
    for (QObject* o : a->associatedObjects()) {
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(o);
        for (int i = 0; menu && i < menu->childCount(); ++i)
            if (QAccessibleInterface* h = menu->child(i); h && h->object() == a && h->actionInterface()) {
                h->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                return;
            }
    }
    ADD_FAILURE() << "sin acción accesible para " << a->objectName().toStdString();
}

// A task window that keeps itself open when asked to close.
class VentanaQueNoSeCierra : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

// Every road out of the program while a task window runs (with a window of
// its own in front or not): the main window, deleted on close as start-up
// makes it, closes, and is deleted only once the task window's loop has
// returned to it; a task window that will not close keeps the program open.
TEST_F(PruebaPrincipal, CadaCaminoDeSalidaConUnaVentanaDeTareaAbiertaEsSeguro) {
    struct Camino {
        const char* nombre;
        std::function<void(MDIfrmPpal*)> salir;
    };
    const Camino caminos[] = {
        {"Sistema > Salir por la accesibilidad", [](MDIfrmPpal* w) { PulsarPorAccesibilidad(w->Accion("mnuSalir")); }},
        {"Salir del botón derecho (/x)", [](MDIfrmPpal* w) { PulsarPorAccesibilidad(w->Accion("mnuPopupSalir")); }},
        {"fin de la sesión", [](MDIfrmPpal*) { QApplication::closeAllWindows(); }},
        {"cierre pedido a la ventana", [](MDIfrmPpal* w) { w->close(); }},
    };
    for (const Camino& c : caminos)
        for (const bool seCierra : {true, false})
            for (const auto& [como, otraDelante, trabajando] :
                 {std::tuple{"", false, false}, std::tuple{", con otra delante", true, false},
                  std::tuple{", durante un trabajo que atiende eventos", false, true}}) {
                SCOPED_TRACE(std::string(c.nombre) + (seCierra ? "" : ", la ventana no se cierra") + como);
                QPointer<MDIfrmPpal> w = new MDIfrmPpal(QStringList{"/x"});
                w->setAttribute(Qt::WA_DeleteOnClose);
                w->show();
                QPointer<QDialog> tarea;
                bool vueltaDelCamino = false, tareaAbierta = false;
                RegistrarVentana("FrmP470", [&](QWidget* padre) {
                    QDialog* d = seCierra ? new QDialog(padre) : new VentanaQueNoSeCierra(padre);
                    tarea = d;
                    QTimer::singleShot(0, d, [&, d] {
                        if (otraDelante) {
                            // A pick-list or a preview shown from the task window.
                            QDialog delante(d);
                            QTimer::singleShot(0, &delante, [&] {
                                c.salir(w);
                                vueltaDelCamino = true;
                                // The road closes it first, whatever the task window does.
                                EXPECT_FALSE(delante.isVisible());
                                delante.reject();
                            });
                            delante.exec();
                        } else if (trabajando) {
                            // As an import goes on between its batches, the events
                            // waiting handled each time (the road arrives among them).
                            QTimer::singleShot(0, d, [&] { c.salir(w); vueltaDelCamino = true; });
                            for (int lote = 0; lote < 3; ++lote)
                                QCoreApplication::processEvents();
                        } else {
                            c.salir(w);
                            vueltaDelCamino = true;
                        }
                        // What stays open is closed by the test itself.
                        tareaAbierta = tarea && tarea->isVisible();
                        if (tareaAbierta)
                            tarea->done(QDialog::Rejected);
                    });
                    return d;
                });
                w->ActualizarVentanasDisponibles();
                w->Accion("DatRet1")->trigger();
                QuitarFabricaVentana("FrmP470");
                EXPECT_TRUE(vueltaDelCamino);
                EXPECT_EQ(tareaAbierta, !seCierra);
                EXPECT_TRUE(tarea.isNull());
                // The loop has returned to a window still there.
                ASSERT_FALSE(w.isNull());
                EXPECT_EQ(w->isVisible(), !seCierra);
                EXPECT_EQ(w->HistorialMensajes(), seCierra ? QStringList{"Cerrando..."} : QStringList{});
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_EQ(w.isNull(), seCierra);
                delete w.data();
            }
}

TEST_F(PruebaPrincipal, BarraDeEstadoConFechaYHora) {
    RelojPrueba::instalar(QDateTime(QDate(2004, 2, 15), QTime(10, 30)));
    MDIfrmPpal w(QStringList{});
    w.Mensaje("Procesando...");
    EXPECT_EQ(w.findChild<QLabel*>("Msg")->text(), "Procesando...");
    EXPECT_EQ(w.findChild<QLabel*>("Fecha")->text(), "15/02/2004");
    EXPECT_EQ(w.findChild<QLabel*>("Hora")->text(), "10:30");
    ::Mensaje("");   // what the other windows call
    EXPECT_EQ(w.TextoMensaje(), "");
    instalarReloj(nullptr);
}

TEST_F(PruebaPrincipal, AyudaWebYUtilidadesDeLaBase) {
    auto& ay = AyudaPrueba::instalar();
    auto& sh = ShellPrueba::instalar();
    auto& d = DialogosPrueba::instalar();
    MDIfrmPpal w(QStringList{});
    w.Accion("mnuContenido")->trigger();
    ASSERT_EQ(ay.pedidos.size(), 1);
    EXPECT_EQ(ay.pedidos[0].archivo, CarpetaPrograma() + "ZRT-ZEROZE.hlp");
    EXPECT_EQ(ay.pedidos[0].contexto, 52);
    w.Accion("mnuWeb")->trigger();
    EXPECT_EQ(sh.direcciones, QStringList{DireccionWeb()});
    // The maintenance commands ask first; "No" leaves the database alone.
    d.responder(vbNo).responder(vbNo);
    w.Accion("mnuCompactarBD")->trigger();
    w.Accion("mnuRepararBD")->trigger();
    ASSERT_EQ(d.cajas.size(), 2);
    EXPECT_EQ(d.cajas[0].texto, "¿Desea Compactar la base de datos?");
    EXPECT_EQ(d.cajas[1].texto, "¿Desea reparar la base de datos?");
}

TEST_F(PruebaPrincipal, ElMenuSalirDelBotonDerechoSoloConX) {
    for (bool conX : {false, true}) {
        SCOPED_TRACE(conX ? "con /x" : "sin /x");
        MDIfrmPpal w(conX ? QStringList{"/x"} : QStringList{});
        w.ConfigurarMenues(true, true, true, true);   // hides "PopUp" in the menu bar
        w.show();
        QWidget* vp = w.AreaCliente()->viewport();
        QTest::mouseClick(vp, Qt::RightButton, {}, QPoint(200, 200));
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup != nullptr && popup->objectName() == "mnuPopUp", conX);
        if (popup)
            popup->close();
    }
}

// An open menu of the main window takes its items' letters with Alt held
// down too (Alt kept down since it opened the menu from the bar), as the
// keyboard gives them to the menu's window: the item runs.
TEST_F(PruebaPrincipal, UnMenuAbiertoTomaLaLetraDeSuItemConAlt) {
    auto& ay = AyudaPrueba::instalar();
    MDIfrmPpal w(QStringList{});
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QMenu* menu = w.Accion("mnuAyuda")->menu();
    menu->popup(w.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    // "&Temas de Ayuda", with its letter as X11 sends it; Alt itself went down before.
    QKeyEvent letra(QEvent::KeyPress, Qt::Key_T, Qt::AltModifier, QStringLiteral("t"));
    QApplication::sendEvent(menu->windowHandle(), &letra);
    ASSERT_EQ(ay.pedidos.size(), 1);
    EXPECT_EQ(ay.pedidos[0].contexto, 52);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(PruebaPrincipal, ImportarEntregaLaListaDeArchivos) {
    auto& archivos = DialogosArchivoPrueba::instalar();
    const QStringList elegidos{ruta("Ret0101.txt"), ruta("Per0101.txt")};
    archivos.responder(elegidos);
    QStringList recibidos;
    RegistrarCargarArchivos([&](const QStringList& r) { recibidos = r; });
    MDIfrmPpal w(QStringList{});
    w.ImportarRetencionesPercepciones();
    EXPECT_EQ(recibidos, elegidos);
    ASSERT_EQ(archivos.pedidos.size(), 1);
    const OpcionesArchivo& o = archivos.pedidos[0];
    EXPECT_EQ(o.titulo, "Importación de Retenciones y Percepciones");
    EXPECT_EQ(o.carpetaInicial, CarpetaPrograma());
    EXPECT_EQ(o.filtro, "Retenciones (Ret*.txt)|Ret*.txt|Percepciones (Per*.txt)|Per*.txt|"
                        "Retenciones Y Percepciones|Per*.txt;Ret*.txt");
    EXPECT_TRUE(o.varios);
    EXPECT_EQ(o.archivoAyuda, CarpetaPrograma() + "zrt-velta.hlp");
    EXPECT_EQ(o.contextoAyuda, 42);
}

TEST_F(PruebaPrincipal, UnaFallaDeLaImportacionSeMuestra) {
    DialogosArchivoPrueba::instalar().responder({ruta("Ret0101.txt")});
    auto& d = DialogosPrueba::instalar();
    d.responder(vbOK);
    RegistrarCargarArchivos([](const QStringList&) { throw ExcepcionBD(3045, "Archivo en uso"); });
    MDIfrmPpal w(QStringList{});
    w.ImportarRetencionesPercepciones();
    ASSERT_EQ(d.cajas.size(), 1);
    EXPECT_EQ(d.cajas[0].texto, "Error Nº: 3045\rArchivo en uso");
    EXPECT_EQ(d.cajas[0].icono, Icono::Critico);
}

TEST_F(PruebaPrincipal, LaZonaDelEnlaceAbreLaDireccionDelEmblema) {
    auto& sh = ShellPrueba::instalar();
    MDIfrmPpal w(QStringList{"/n"});
    w.show();
    QWidget* vp = w.AreaCliente()->viewport();
    // Client-area points against the window's size, as the emblem is painted:
    // x >= width - 185 and height - 85 <= y <= height - 77.
    const QPoint dentro(w.width() - 100, w.height() - 80);
    const QPoint fuera(w.width() - 100, w.height() - 120);
    QTest::mouseMove(vp, fuera);
    QTest::mouseClick(vp, Qt::LeftButton, {}, fuera);
    EXPECT_TRUE(sh.direcciones.isEmpty());
    QMouseEvent mover(QEvent::MouseMove, QPointF(dentro), vp->mapToGlobal(QPointF(dentro)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &mover);
    EXPECT_EQ(vp->cursor().shape(), Qt::BitmapCursor);
    QTest::mouseClick(vp, Qt::LeftButton, {}, dentro);
    EXPECT_EQ(sh.direcciones, QStringList{DireccionWebEmblema()});
}

// The background: the tile everywhere, the top-left emblem at (10, 10) and the
// bottom-right one at (W - w - 15, H - h - 70), W and H being the window's size.
void VerificarFondo(const QImage& imagen, const QWidget& ventana, const QWidget* vp) {
    const QImage tile(":/principal/fondo.png");
    const QImage sup(":/principal/emblema_superior.png");
    const QImage inf(":/principal/emblema_inferior.png");
    ASSERT_FALSE(tile.isNull());
    auto pixel = [&](QPoint enVentana) { return imagen.pixelColor(vp->mapTo(&ventana, enVentana)).rgb(); };
    // The emblem's centre (opaque) and a tile pixel far from both emblems.
    EXPECT_EQ(pixel(QPoint(10 + sup.width() / 2 + 1, 10 + 5)), sup.pixelColor(sup.width() / 2 + 1, 5).rgb());
    const QPoint t(vp->width() / 2 + 3, 150);
    EXPECT_EQ(pixel(t), tile.pixelColor(t.x() % tile.width(), t.y() % tile.height()).rgb());
    const int W = ventana.width(), H = ventana.height();
    const QPoint bandaInferior(W - inf.width() - 15 + 50, H - inf.height() - 70 + inf.height() - 4);
    EXPECT_EQ(pixel(bandaInferior), inf.pixelColor(50, inf.height() - 4).rgb());
}

TEST_F(PruebaPrincipal, ElFondoPintaMosaicoYEmblemas) {
    MDIfrmPpal w(QStringList{});
    w.show();
    QCoreApplication::processEvents();
    const QImage imagen = w.grab().toImage();
    VerificarFondo(imagen, w, w.AreaCliente()->viewport());
}

// The pictures drawn at start-up come from the pixels the build stores, and
// those are the PNG pictures' own, alpha included.
TEST_F(PruebaPrincipal, LasImagenesGuardadasSonLasDeSusPng) {
    for (const char* nombre : {"splash", "fondo", "emblema_superior", "emblema_inferior", "icono"}) {
        SCOPED_TRACE(nombre);
        const QString n = QString::fromLatin1(nombre);
        const QResource guardada(QStringLiteral(":/principal/") + n + QStringLiteral(".pix"));
        ASSERT_TRUE(guardada.isValid());
        EXPECT_EQ(guardada.compressionAlgorithm(), QResource::NoCompression);
        const QImage png = QPixmap(QStringLiteral(":/principal/") + n + QStringLiteral(".png")).toImage();
        const QImage imagen = ImagenPrincipal(n).toImage();
        ASSERT_FALSE(png.isNull());
        EXPECT_EQ(imagen.format(), png.format());
        EXPECT_TRUE(imagen == png);
    }
}

// The same on a real X server: the test runs itself again under xvfb-run.
TEST_F(PruebaPrincipal, CapturaBajoXvfb) {
    if (qEnvironmentVariableIsSet("ZRT_PRUEBA_XVFB")) {
        MDIfrmPpal w(QStringList{});
        w.show();
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(50);
        }
        ASSERT_TRUE(w.windowState() & Qt::WindowMaximized);
        const QImage imagen = w.screen()->grabWindow(w.winId()).toImage();
        VerificarFondo(imagen, w, w.AreaCliente()->viewport());
        return;
    }
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
    if (xvfb.isEmpty())
        GTEST_SKIP() << "xvfb-run no está instalado: se omite la captura de pantalla bajo X";
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZRT_PRUEBA_XVFB", "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("TMPDIR", dir_.path());   // xvfb-run makes its folder there; another test may have moved TMPDIR
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(xvfb, {"-a", "-s", "-screen 0 1024x768x24", QCoreApplication::applicationFilePath(),
                   "--gtest_filter=PruebaPrincipal.CapturaBajoXvfb"});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString salida = QString::fromLocal8Bit(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
}

}  // namespace
