// The program's own windows, as a user meets them: every subsystem registered
// as main() does, the shipped database through a real first start, then each
// window opened from its menu item (or from the main window's operation that
// has no item), looked at and closed again.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QMetaMethod>
#include <QToolButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTabBar>
#include <QStackedWidget>
#include <algorithm>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QRegularExpression>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QLineEdit>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "DialogosPrueba.h"
#include "EntradaPrueba.h"
#include "PruebaEnHijo.h"
#include "RelojPrueba.h"
#include "agents/Agentes.h"
#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "core/inicio/Inicio.h"
#include "core/principal/FabricaVentanas.h"
#include "core/principal/MDIfrmPpal.h"
#include "core/ventanas/Pestanas.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/EnterSiguiente.h"
#include "direct_return/Directo.h"
#include "platform/db/BaseDatos.h"
#include "platform/report/SalidaInforme.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/Ini.h"
#include "platform/ui/Regional.h"
#include "registry/Padron.h"
#include "stamps/Sellos.h"
#include "core/listas/frmPCalles.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/listas/frmPLocalidades.h"
#include "core/listas/frmPProveedores.h"
#include "core/listas/frmPRubros.h"
#include "core/principal/ConfiguracionRegional.h"
#include "core/principal/frmIrA.h"
#include "core/principal/frmSplash.h"
#include "platform/report/VistaPreviaInforme.h"
#include "stamps/FrmP390Add.h"
#include "stamps/FrmP390FVen.h"
#include "stamps/FrmP390Modi.h"
#include "stamps/FrmP390Sel.h"
#include "stamps/FrmSellAutos.h"
#include "stamps/FrmSellAutos2.h"
#include "stamps/FrmSellEscr.h"
#include "stamps/FrmSellVros.h"

namespace {

// The help file of that name shipped in the program folder (its HTML stand-in,
// any letter case) has a section anchored at the context number.
bool SeccionEnviada(const QString& archivoAyuda, int contexto) {
    const QString html =
        ArchivoHtmlDeAyuda(qEnvironmentVariable("ZRT_CARPETA_BUILD") + QStringLiteral("/programa/") + archivoAyuda);
    QFile f(html);
    if (html.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    return QString::fromUtf8(f.readAll()).contains(QStringLiteral("id=\"%1\"").arg(contexto));
}

// The section of that shipped help file that the context opens: from its
// anchor to the end of its section; empty when there is none.
QString SeccionDeAyuda(const QString& archivoAyuda, int contexto) {
    const QString html =
        ArchivoHtmlDeAyuda(qEnvironmentVariable("ZRT_CARPETA_BUILD") + QStringLiteral("/programa/") + archivoAyuda);
    QFile f(html);
    if (html.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromUtf8(f.readAll());
    const qsizetype desde = texto.indexOf(QStringLiteral("id=\"%1\"").arg(contexto));
    if (desde < 0)
        return {};
    const qsizetype hasta = texto.indexOf(QStringLiteral("</section>"), desde);
    return texto.mid(desde, hasta < 0 ? -1 : hasta - desde);
}

// The title of a section SeccionDeAyuda returned.
QString TituloDeSeccion(const QString& seccion) {
    const qsizetype desde = seccion.indexOf(QLatin1Char('>'));
    const qsizetype hasta = seccion.indexOf(QStringLiteral("</h2>"));
    return desde < 0 || hasta < desde ? QString() : seccion.mid(desde + 1, hasta - desde - 1);
}

// The contexts a shipped help file has sections for.
QList<int> ContextosDeAyuda(const QString& archivoAyuda) {
    QFile f(ArchivoHtmlDeAyuda(qEnvironmentVariable("ZRT_CARPETA_BUILD") + QStringLiteral("/programa/") + archivoAyuda));
    QList<int> c;
    if (!f.open(QIODevice::ReadOnly))
        return c;
    const QRegularExpression id(QStringLiteral(R"re(<h2 id="(\d+)">)re"));
    for (auto m = id.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();)
        c << m.next().captured(1).toInt();
    return c;
}

// What each access key (Alt+letter or digit) does in a window, as the
// program's key dispatch decides it: every shortcut event it sends is caught
// before its receiver sees it, so nothing is pressed. A key one control owns
// reaches that control; a key several own reaches each in turn, marked shared.
// Controls disabled at the moment count as enabled (the help describes the
// window, not one moment of it); with several pages, each page is looked at.
// A Ctrl key that opens a pick-list (Ctrl+C, Ctrl+A, Ctrl+L...) is in the
// table too, with the list it opens.
class SondaTeclas : public QObject {
public:
    // Key ("Alt+A") -> what it does, in the help's words.
    // letrasCtrl: the letters whose Ctrl key is tried besides the lists' own.
    static QMap<QString, QString> Leer(QWidget* ventana, const QString& letrasCtrl = {}) {
        QList<QWidget*> deshabilitados;
        for (QWidget* w : ventana->findChildren<QWidget*>())
            if (w->testAttribute(Qt::WA_Disabled)) {
                deshabilitados << w;
                w->setEnabled(true);
            }
        QString letras = QStringLiteral("ACLRS");
        for (const QChar l : letrasCtrl)
            if (!letras.contains(l))
                letras += l;
        const QMap<QString, QString> comoAbre = Tabla(ventana);
        QMap<QString, QString> r = comoAbre;
        // A frame the window shows only in some cases (for some kinds of agent)
        // is looked at shown too: what its keys change is said for that case.
        QList<QGroupBox*> ocultos;
        QStringList titulos;
        for (QGroupBox* g : ventana->findChildren<QGroupBox*>())
            if (g->isHidden() && g->parentWidget() && g->parentWidget()->isVisible()) {
                ocultos << g;
                titulos << Nombre(g->title());
            }
        if (!ocultos.isEmpty()) {
            for (QGroupBox* g : ocultos)
                g->show();
            const QMap<QString, QString> conMarcos = Tabla(ventana);
            for (QGroupBox* g : ocultos)
                g->hide();
            const QString caso = (ocultos.size() == 1 ? QStringLiteral("con el marco ") : QStringLiteral("con los marcos ")) +
                                 Lista(titulos) + QStringLiteral(" a la vista: ");
            for (auto it = conMarcos.cbegin(); it != conMarcos.cend(); ++it) {
                const QString antes = comoAbre.value(it.key());
                if (antes != it.value())
                    r.insert(it.key(), antes.isEmpty() ? caso + it.value() : antes + QStringLiteral("; ") + caso + it.value());
            }
            for (auto it = comoAbre.cbegin(); it != comoAbre.cend(); ++it)
                if (!conMarcos.contains(it.key()))
                    r.insert(it.key(), it.value() + QStringLiteral("; ") + caso + QStringLiteral("nada"));
        }
        r.insert(ProbarCtrl(ventana, letras));
        for (QWidget* w : deshabilitados)
            w->setEnabled(false);
        return r;
    }

private:
    // The keys of the window as it shows now, page by page.
    static QMap<QString, QString> Tabla(QWidget* ventana) {
        SondaTeclas sonda;
        // Key -> on which page it does what (one unnamed page without tabs).
        QMap<QString, QList<std::pair<QString, QString>>> porPagina;
        auto anotar = [&](const QString& pagina) {
            const QMap<QString, QString> t = sonda.Probar(ventana);
            for (auto it = t.cbegin(); it != t.cend(); ++it)
                porPagina[it.key()] << std::pair{pagina, it.value()};
        };
        // The pages of a tab strip: each brought to the front in its stack (no
        // window reaction runs), with its tab's caption.
        QStackedWidget* pila = nullptr;
        QTabBar* barra = nullptr;
        for (QStackedWidget* s : ventana->findChildren<QStackedWidget*>())
            for (QTabBar* t : ventana->findChildren<QTabBar*>())
                if (s->isVisible() && t->isVisible() && t->count() == s->count() && !pila) {
                    pila = s;
                    barra = t;
                }
        int paginas = 0;
        if (!pila) {
            anotar(QString());
        } else {
            const int enFrente = pila->currentIndex();
            for (int i = 0; i < pila->count(); ++i) {
                pila->setCurrentIndex(i);
                anotar(Nombre(barra->tabText(i)));
                ++paginas;
            }
            pila->setCurrentIndex(enFrente);
        }
        QMap<QString, QString> r;
        for (auto it = porPagina.cbegin(); it != porPagina.cend(); ++it) {
            // The same on every page: said once; else page by page, pages that agree together.
            QList<std::pair<QStringList, QString>> grupos;
            for (const auto& [pagina, que] : it.value()) {
                auto g = std::find_if(grupos.begin(), grupos.end(), [&](const auto& x) { return x.second == que; });
                if (g == grupos.end())
                    grupos.append({QStringList{pagina}, que});
                else
                    g->first << pagina;
            }
            if (grupos.size() == 1 && grupos.first().first.size() == std::max(paginas, 1)) {
                r.insert(it.key(), grupos.first().second);
                continue;
            }
            QStringList partes;
            for (const auto& [paginasGrupo, que] : grupos)
                partes << (paginasGrupo.size() == 1 ? QStringLiteral("en la pestaña ") : QStringLiteral("en las pestañas ")) +
                              Lista(paginasGrupo) + QStringLiteral(": ") + que;
            r.insert(it.key(), partes.join(QStringLiteral("; ")));
        }
        return r;
    }

    // The Ctrl keys that open a window, once for the whole window (a list's key
    // works on every page), after the Alt keys: opening a list empties boxes.
    static QMap<QString, QString> ProbarCtrl(QWidget* ventana, const QString& letras) {
        QMap<QString, QString> r;
        // A Ctrl key that opens a window (a pick-list) does so for real; the
        // window is closed again at once. Only the keys the program gives its
        // lists are tried, with those the help or a tooltip names: the others
        // edit the box that has the focus.
        for (const QChar letra : letras) {
            const auto tecla = Qt::Key(letra.unicode());
            QString abierta;
            // Looked for at every turn of the loops that run meanwhile: what
            // the key does first (empties a box, says a list is empty) may run one.
            QTimer cerrar;
            QObject::connect(&cerrar, &QTimer::timeout, [&] {
                QWidget* m = QApplication::activeModalWidget();
                if (m && m != ventana) {
                    abierta = m->windowTitle();
                    m->close();
                }
            });
            cerrar.start(0);
            QTest::keyClick(ventana->windowHandle(), tecla, Qt::ControlModifier);
            cerrar.stop();
            if (!abierta.isEmpty())
                r.insert(QKeySequence(QKeyCombination(Qt::ControlModifier, tecla)).toString(),
                         QStringLiteral("abre la lista ") + Nombre(abierta));
        }
        return r;
    }

    struct Entrega {
        QObject* receptor;
        bool compartida;
    };
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Shortcut) {
            entregas_ << Entrega{o, static_cast<QShortcutEvent*>(e)->isAmbiguous()};
            return true;
        }
        // An Alt key nobody owns types nothing into the focused box either.
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
            (static_cast<QKeyEvent*>(e)->modifiers() & Qt::AltModifier))
            return true;
        return false;
    }
    // What reaching the control through the key does, in the help's words.
    static QString Nombre(const QString& texto) {
        QString t = QString(texto).remove(QLatin1Char('&')).simplified();
        if (t.endsWith(QLatin1Char(':')))
            t.chop(1);
        return QStringLiteral("<b>%1</b>").arg(t.trimmed().toHtmlEscaped());
    }
    // "a", "a y b", "a, b y c".
    static QString Lista(QStringList nombres) {
        const QString ultimo = nombres.takeLast();
        return nombres.isEmpty() ? ultimo : nombres.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo;
    }
    static QString Destino(QObject* o, const QKeySequence& tecla) {
        if (auto* c = qobject_cast<QCheckBox*>(o))
            return QStringLiteral("marca o desmarca ") + Nombre(c->text());
        if (auto* r = qobject_cast<QRadioButton*>(o))
            return QStringLiteral("elige ") + Nombre(r->text());
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            return QStringLiteral("pulsa ") + Nombre(b->text());
        if (auto* l = qobject_cast<QLabel*>(o))
            return QStringLiteral("lleva el cursor a ") + Nombre(l->text());
        if (auto* g = qobject_cast<QGroupBox*>(o))
            return QStringLiteral("lleva el cursor al marco ") + Nombre(g->title());
        if (auto* t = qobject_cast<QTabBar*>(o)) {
            for (int i = 0; i < t->count(); ++i)
                if (QKeySequence::mnemonic(t->tabText(i)) == tecla)
                    return QStringLiteral("abre la pestaña ") + Nombre(t->tabText(i));
        }
        return QStringLiteral("?%1 %2").arg(QString::fromLatin1(o->metaObject()->className()), o->objectName());
    }
    QMap<QString, QString> Probar(QWidget* ventana) {
        QMap<QString, QString> r;
        qApp->installEventFilter(this);
        for (const QChar letra : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
            const auto tecla = Qt::Key(letra.unicode());
            const QKeySequence secuencia(QKeyCombination(Qt::AltModifier, tecla));
            entregas_.clear();
            for (int k = 0; k < 6; ++k)
                QTest::keyClick(ventana->windowHandle(), tecla, Qt::AltModifier);
            if (entregas_.isEmpty())
                continue;
            QList<QObject*> receptores;
            bool compartida = false;
            for (const Entrega& e : entregas_) {
                compartida = compartida || e.compartida;
                if (!receptores.contains(e.receptor))
                    receptores << e.receptor;
            }
            QString que;
            if (!compartida) {
                que = Destino(receptores.first(), secuencia);
            } else {
                QStringList nombres;
                for (QObject* o : receptores) {
                    const QString d = Destino(o, secuencia);
                    nombres << d.mid(d.indexOf(QStringLiteral("<b>")));
                }
                que = QStringLiteral("pasa el cursor por turno a ") + Lista(nombres);
            }
            r.insert(secuencia.toString(), que);
        }
        qApp->removeEventFilter(this);
        return r;
    }
    QList<Entrega> entregas_;
};

class VentanasPrograma : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        qputenv("ZRT_CARPETA_FONTS", ruta("fonts").toUtf8());
        instalarFuenteRegional(std::make_unique<FuenteRegionalFija>(SimbolosRegionales{",", ".", ",", "."}));
        ayuda_ = &AyudaPrueba::instalar();
        QFile::copy(carpetaBuild() + "/programa/Code128.ttf", ruta("Code128.ttf"));
        // The PDF-file printer stands in for an installed printer.
        QDir(dir_.path()).mkdir("pdf");
        EscribirIni("ZRT-ZEROZE", "ImpresoraPDF", ruta("pdf"));
        const QString enviada = carpetaBuild() + "/data/ZRT-VEVED.mdb";
        ASSERT_TRUE(QFile::copy(enviada, ruta("ZRT-VEVED.mdb"))) << enviada.toStdString();

        RegistrarVentanasNucleo();
        RegistrarVentanasPadron();
        RegistrarVentanasSellos();
        RegistrarVentanasDirecto();
        RegistrarVentanasAgentes();
        // The first start asks whether the program folder keeps the database.
        DialogosPrueba::instalar().responder(vbYes);
        ASSERT_TRUE(Main(EntornoInicio::Real()));
        principal_ = VentanaPrincipal();
        ASSERT_NE(principal_, nullptr);
        ASSERT_TRUE(principal_->isVisible());
        dialogos_ = &DialogosPrueba::instalar();
    }
    void TearDown() override {
        delete VentanaPrincipal();
        BD().Cerrar();
        QuitarFabricasVentanas();
        TipoSelloFiltro() = 0;
        instalarFuenteRegional(nullptr);
        qunsetenv("ZRT_CARPETA_FONTS");
        CarpetaPrueba::TearDown();
    }

    struct Vista {
        QString nombre, titulo;
        QString delante;       // the windows shown in front of it, in order
        bool forzada = false;  // its key or button did not close it
    };

    static void Escape(QWidget* ventana) {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco && ventana->isAncestorOf(foco) ? foco : ventana, Qt::Key_Escape);
    }

    // Runs abrir, which shows one window of the main window modally. Steps of
    // the event loop then look at it: a window shown in front of it (its
    // activation's notice) is closed with Escape first; once it is the active
    // one and its activation has run, its name and caption are recorded and it
    // is closed with Escape or, when salir names one, its exit button.
    Vista AbrirYCerrar(const std::function<void()>& abrir, const char* salir) {
        Vista v;
        QPointer<QWidget> vista;
        int quieta = 0, pasos = 0;
        QTimer paso;
        paso.setInterval(0);
        QObject::connect(&paso, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (++pasos > 500) {
                // Not closed: closed here, so the test goes on and reports it.
                v.forzada = true;
                if (modal)
                    modal->close();
                return;
            }
            if (!vista) {
                for (QWidget* w : principal_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (w->isWindow() && w->isVisible())
                        vista = w;
                if (!vista)
                    return;
                v.nombre = vista->objectName();
            }
            v.titulo = vista->windowTitle();   // some take theirs on activation
            if (!modal || !vista->isVisible())
                return;
            if (modal != vista) {
                if (alVer_)
                    alVer_(modal);
                v.delante += (v.delante.isEmpty() ? QString() : QStringLiteral(", ")) + modal->objectName();
                Escape(modal);
                quieta = 0;
                return;
            }
            if (++quieta < 3)
                return;
            paso.stop();
            if (alVer_)
                alVer_(vista);
            if (!salir) {
                Escape(vista);
            } else if (auto* b = vista->findChild<QAbstractButton*>(QString::fromLatin1(salir))) {
                QTest::mouseClick(b, Qt::LeftButton);
            } else {
                ADD_FAILURE() << "sin botón " << salir;
            }
            if (vista && vista->isVisible()) {
                v.forzada = true;
                vista->close();
            }
        });
        paso.start();
        abrir();
        paso.stop();
        EXPECT_TRUE(vista.isNull()) << "la ventana queda viva al cerrarse";
        return v;
    }

    // One window: opened by abrir, it is the one expected, shows no message
    // box, leaves no status text and closes.
    void Comprobar(const std::function<void()>& abrir, const char* ventana, const char* titulo,
                   const char* salir, const char* delante) {
        dialogos_->cajas.clear();
        const Vista v = AbrirYCerrar(abrir, salir);
        EXPECT_EQ(v.nombre.toStdString(), ventana);
        EXPECT_EQ(v.titulo.toStdString(), titulo);
        EXPECT_FALSE(v.forzada) << "no se cierra";
        EXPECT_EQ(v.delante.toStdString(), delante);
        EXPECT_TRUE(dialogos_->cajas.isEmpty());
        EXPECT_EQ(principal_->TextoMensaje(), "");
    }

    // Runs every window of the two tables below through Comprobar.
    void AbrirTodas();
    // Opens and closes every window of the two tables, with no check of its
    // own: for a test whose alVer_ changes what the window shows.
    void RecorrerTodas();

    // Looks at each window met, once it is active and its activation has run
    // (the windows shown in front of another too), before it is closed.
    std::function<void(QWidget*)> alVer_;
    MDIfrmPpal* principal_ = nullptr;
    DialogosPrueba* dialogos_ = nullptr;
    AyudaPrueba* ayuda_ = nullptr;
};

struct CasoMenu {
    const char* item;
    const char* ventana;
    const char* titulo;
    const char* salir = nullptr;   // the exit button, where Escape does not close the window
    const char* delante = "";      // what an empty database shows in front of it first
};

const std::vector<CasoMenu>& CasosMenu() {
    static const std::vector<CasoMenu> casos = {
        {"mnuContRes", "frmp110", "Contribuyentes"},
        {"mnuForm2263", "frmp110a", "Iniciación de Actividades"},
        {"mnuForm2267", "frmP110b", "Altas y Bajas de Actividades"},
        {"mnuForm2268", "frmP110C", "Cambio Razón Social y/o Domicilio"},
        {"mnuForm2275", "frmP110d", "Cese total de actividades"},
        {"mnuActualizarDatosFijos", "Frmp120", "Actualizar datos fijos"},
        // Esc is this window's help button.
        {"mnuCalendarioFiscal", "frmP140", "Calendario Fiscal", "cmdSalir"},
        {"mnuUtilImportarRetSellos", "frmP151", "Importar retenciones de Zeroze"},
        // Esc does not close these two: what was typed would be lost.
        {"mnuDDJJContribuyenteDirecto", "frmp210a", "Formulario SI2201", "cmdSalir"},
        {"mnuDDJJRetencion", "FrmP390", "DDJJ Retenciones Zeroze"},
        {"mnuDatClientesProveedores", "frmp301", "Clientes/Proveedores"},
        {"mnuDatRetenciones", "frmp410", "Retenciones"},
        {"mnuDatPercepciones", "frmP430", "Percepciones"},
        {"mnuDatPagosACuenta", "frmP440", "Pagos a Cuenta"},
        {"mnuDatCierrePeriodos", "frmP450", "Cierre de Períodos"},
        {"mnuDatVolanteDePago", "frmp460", "Volante de Pago", "cmdSalir"},
        {"DatRet1", "FrmP470", "Escribanos - Zeroze que versan sobre inmuebles."},
        {"mnuDatRet2", "FrmP471", "Impuestos de sellos que NO versan sobre inmuebles."},
        {"mnuDatRet3", "FrmP472", "Zeroze Varios."},
        {"mnuDatRet4", "FrmP473", "Impuestos Zeroze sobre Automotores"},
        {"mnuDatRet5", "frmP351", "Cierre de Períodos"},
        {"mnuVolanteDePago", "frmp460", "Volante de Pago", "cmdSalir"},
        {"mnuImpDDJJContribuyenteDirecto", "frmp310", "Impresión Formulario  201"},
        {"mnuImp2", "FrmP390", "DDJJ Retenciones Zeroze"},
        {"mnuImprimirDetalleSellos", "frmP391", "Impresión Detalle DDJJ Retenciones Zeroze"},
        {"mnuImpVolantePago", "frmP380", "Impresion Formulario si2301"},
        {"mnuGenRetenciones", "FrmP540", "Generación de datos - Tabex Zeroze"},
    };
    return casos;
}

TEST_F(VentanasPrograma, CadaItemDelMenuAbreYCierraSuVentana) {
    for (const CasoMenu& c : CasosMenu()) {
        SCOPED_TRACE(c.item);
        QAction* a = principal_->Accion(QString::fromLatin1(c.item));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        Comprobar([a] { a->trigger(); }, c.ventana, c.titulo, c.salir, c.delante);
    }
    EXPECT_TRUE(ayuda_->pedidos.isEmpty());
}

struct CasoSinMenu {
    const char* ventana;
    std::function<void(MDIfrmPpal*)> abrir;
    const char* titulo;
    const char* salir = nullptr;
    const char* delante = "";
};

const std::vector<CasoSinMenu>& CasosSinMenu() {
    static const std::vector<CasoSinMenu> casos = {
        {"frmP360", &MDIfrmPpal::DetallePercepciones, "Detalle de Percepciones"},
        // With no agent enabled for payments on account these send the user to taxpayer maintenance.
        {"frmP530", &MDIfrmPpal::GeneracionPagosACuenta, "Generación diskette Pagos a Cuenta", nullptr, "frmIrA"},
        {"frmP520", &MDIfrmPpal::GeneracionPercepciones, "Generación diskette Percepciones"},
        {"frmp460", &MDIfrmPpal::BoletaDePago, "Volante de Pago", "cmdSalir"},
        {"frmp330", &MDIfrmPpal::DDJJPercepciones, "DDJJ Agente de Percepción"},
        {"frmP350", &MDIfrmPpal::DetalleRetenciones, "Detalle de Retenciones"},
        {"frmP320", &MDIfrmPpal::DDJJAgenteRetencion, "DDJJ Agente de Retención"},
        {"frmP340", &MDIfrmPpal::PagoIndividual, "Comprobante Individual de Retención"},
        {"frmP370", &MDIfrmPpal::DetallePagosACuenta, "Detalle de Pagos a Cuenta", nullptr, "frmIrA"},
        // Registered so it can be opened by name; no operation opens it.
        {"frmP510", [](MDIfrmPpal* w) { w->AbrirVentana("frmP510", {}); }, "Generación diskette Retenciones"},
    };
    return casos;
}

TEST_F(VentanasPrograma, CadaOperacionSinMenuAbreYCierraSuVentana) {
    for (const CasoSinMenu& c : CasosSinMenu()) {
        SCOPED_TRACE(c.ventana);
        Comprobar([&] { c.abrir(principal_); }, c.ventana, c.titulo, c.salir, c.delante);
    }
    EXPECT_TRUE(ayuda_->pedidos.isEmpty());
}

// While a task window is shown the main window's menu bar is disabled, and an
// item pressed all the same (as an accessibility tool can) opens no second one.
TEST_F(VentanasPrograma, ConUnaVentanaDeTareaAbiertaLosMenuesNoAbrenOtra) {
    bool visto = false, barraHabilitada = true;
    int segundas = 0;
    alVer_ = [&](QWidget* w) {
        if (visto || w->objectName() != QStringLiteral("frmp460"))
            return;
        visto = true;
        barraHabilitada = principal_->menuBar()->isEnabled();
        // A second window, should one open, is counted and closed again.
        QTimer::singleShot(200, principal_, [&, w] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m != w) {
                ++segundas;
                m->close();
            }
        });
        principal_->Accion(QStringLiteral("mnuImpVolantePago"))->trigger();
    };
    Comprobar([this] { principal_->Accion(QStringLiteral("mnuDatVolanteDePago"))->trigger(); }, "frmp460",
              "Volante de Pago", "cmdSalir", "");
    EXPECT_TRUE(visto);
    EXPECT_FALSE(barraHabilitada);
    EXPECT_EQ(segundas, 0);
    EXPECT_TRUE(principal_->menuBar()->isEnabled());
}

// Every tabbed window: a page is reached the same way by a click on its tab,
// by a page key (Ctrl+Tab, Ctrl+PgDn) and by the window's "next" button: the
// same guard is asked, the same boxes are shown, the same page ends in front,
// and a key goes the way a click goes (the strip reports the tab clicked). A
// strip the window turned off changes the page by no key. Ctrl+Tab with the
// focus in a box outside the pages changes the page and leaves the focus there.
TEST_F(VentanasPrograma, CadaPaginaSeAlcanzaPorClicTeclaYBotonConLaMismaGuarda) {
    QStringList vistas, errores;
    int conFocoFuera = 0;
    alVer_ = [&](QWidget* w) {
        // The window's own strip (not one of a window it keeps to print with).
        const QList<Pestanas*> todas = w->findChildren<Pestanas*>(Qt::FindDirectChildrenOnly);
        if (todas.isEmpty() || vistas.contains(w->objectName()))
            return;
        vistas << w->objectName();
        // The boxes a guard shows are part of what a way ends in: each answered, each recorded.
        dialogos_->responderSiempre(vbOK);
        Pestanas* p = todas.first();
        QTabBar* barra = p->barra();
        const QString nombre = w->objectName();
        QList<int> clics;
        const QMetaObject::Connection aviso =
            QObject::connect(barra, &QTabBar::tabBarClicked, [&](int i) { clics << i; });
        auto* siguiente = w->findChild<QAbstractButton*>(QStringLiteral("cmdSiguiente"));
        auto* ventana = w->windowHandle();
        struct Camino {
            const char* nombre;
            std::function<void()> ir;
            bool esClic;   // the strip reports the tab (a click, a key)
        };
        const std::vector<Camino> caminos{
            {"clic", [&] { QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center()); }, true},
            {"Ctrl+Tab", [&] { QTest::keyClick(ventana, Qt::Key_Tab, Qt::ControlModifier); }, true},
            {"Ctrl+AvPág", [&] { QTest::keyClick(ventana, Qt::Key_PageDown, Qt::ControlModifier); }, true},
            {"botón", [&] { QTest::mouseClick(siguiente, Qt::LeftButton); }, false},
        };
        auto volver = [&] {
            p->Seleccionar(0);
            dialogos_->cajas.clear();
            clics.clear();
            if (p->actual() != 0)
                errores << nombre + QStringLiteral(": no vuelve a la primera página");
        };
        // What a way to the second page ends in: the page in front, the boxes shown.
        auto resultado = [&] {
            QStringList r{QString::number(p->actual()), QString::number(p->pilaPaginas()->currentIndex())};
            for (const auto& c : dialogos_->cajas)
                r << c.texto;
            return r.join(QLatin1Char('|'));
        };
        volver();
        QString primero;
        for (const Camino& c : caminos) {
            if (!c.esClic && (!siguiente || !siguiente->isVisible() || !siguiente->isEnabled()))
                continue;
            c.ir();
            const QString r = resultado();
            if (c.esClic && clics != QList<int>{1})
                errores << nombre + QStringLiteral(" por ") + QString::fromUtf8(c.nombre) +
                               QStringLiteral(": la barra avisa ") + QString::number(clics.size());
            if (primero.isEmpty())
                primero = r;
            else if (r != primero)
                errores << nombre + QStringLiteral(" por ") + QString::fromUtf8(c.nombre) + QStringLiteral(": ") + r +
                               QStringLiteral(" y por clic: ") + primero;
            volver();
        }
        // The guard itself is asked on every way, and its "no" keeps the page.
        const std::function<bool(int)> propia = p->admitir;
        QList<int> preguntas;
        bool admite = false;
        p->admitir = [&](int i) {
            preguntas << i;
            return admite;
        };
        for (const Camino& c : caminos) {
            if (!c.esClic && (!siguiente || !siguiente->isVisible() || !siguiente->isEnabled()))
                continue;
            preguntas.clear();
            c.ir();
            if (preguntas != QList<int>{1} || p->actual() != 0 || p->pilaPaginas()->currentIndex() != 0)
                errores << nombre + QStringLiteral(" por ") + QString::fromUtf8(c.nombre) +
                               QStringLiteral(": la guarda no decide");
            volver();
        }
        // The strip turned off: no key changes the page, nor reports a tab, nor does the button.
        admite = true;
        barra->setEnabled(false);
        for (const Camino& c : caminos) {
            if (!c.esClic && (!siguiente || !siguiente->isVisible() || !siguiente->isEnabled()))
                continue;
            preguntas.clear();
            c.ir();
            if (p->actual() != 0 || p->pilaPaginas()->currentIndex() != 0 || !clics.isEmpty())
                errores << nombre + QStringLiteral(" por ") + QString::fromUtf8(c.nombre) +
                               QStringLiteral(" con la barra apagada: cambia de página");
            volver();
        }
        barra->setEnabled(true);
        // The focus in a box outside the pages stays there.
        QLineEdit* fuera = nullptr;
        for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
            bool enPagina = false;
            for (int i = 0; i < p->cantidad(); ++i)
                enPagina = enPagina || p->pagina(i)->isAncestorOf(e);
            if (!enPagina && !fuera && e->isVisible() && e->isEnabled() && (e->focusPolicy() & Qt::TabFocus))
                fuera = e;
        }
        if (fuera) {
            fuera->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(ventana, Qt::Key_Tab, Qt::ControlModifier);
            // A box the window turns off on the other pages gives the focus up as any box turned off does.
            if (fuera->isEnabled())
                ++conFocoFuera;
            if (p->actual() != 1 || (fuera->isEnabled() && QApplication::focusWidget() != fuera))
                errores << nombre + QStringLiteral(": Ctrl+Tab desde ") + fuera->objectName() +
                               QStringLiteral(" deja el foco en ") +
                               (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            volver();
        }
        p->admitir = propia;
        QObject::disconnect(aviso);
        dialogos_->cajas.clear();
        dialogos_->responderSiempre(0);
    };
    AbrirTodas();
    EXPECT_GE(vistas.size(), 6) << vistas.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(vistas.contains(QStringLiteral("frmP151")));
    EXPECT_GE(conFocoFuera, 1);
    EXPECT_TRUE(errores.isEmpty()) << errores.join(QLatin1Char('\n')).toStdString();
}

// A screen reader says a control's accessible name: every control the
// keyboard can reach, in every window (the ones shown in front of another too),
// has one, and a label that shows a value is read as its value.
// What a screen reader cannot say in a window: the controls the keyboard
// reaches that have no accessible name (sinNombre), and the labels showing a
// value that a fixed name of their own would hide (valorOculto).
void NombresQueFaltan(QWidget* w, QStringList& sinNombre, QStringList& valorOculto) {
    std::function<void(QAccessibleInterface*, const QString&)> recorrer = [&](QAccessibleInterface* i,
                                                                              const QString& camino) {
        if (!i || !i->isValid())
            return;
        QString aqui = camino;
        if (QObject* o = i->object(); o && !o->objectName().isEmpty())
            aqui += QLatin1Char('/') + o->objectName();
        else
            aqui += QStringLiteral("/<%1>").arg(int(i->role()));
        if (i->state().focusable && i->text(QAccessible::Name).trimmed().isEmpty())
            sinNombre << aqui;
        // A sunken label shows a value (an amount, a name looked up): a
        // fixed name of its own would be read instead of that value.
        if (auto* l = qobject_cast<QLabel*>(i->object());
            l && l->frameShadow() == QFrame::Sunken && !l->accessibleName().isEmpty())
            valorOculto << aqui + QStringLiteral(" \"%1\"").arg(l->accessibleName());
        // A combo box's own drop-down list is read as the combo box.
        if (i->role() == QAccessible::ComboBox)
            return;
        for (int k = 0; k < i->childCount(); ++k)
            recorrer(i->child(k), aqui);
    };
    recorrer(QAccessible::queryAccessibleInterface(w), QString());
}

TEST_F(VentanasPrograma, CadaControlQueTomaElFocoTieneNombreYCadaValorSeLee) {
    QStringList sinNombre, valorOculto;
    alVer_ = [&](QWidget* w) { NombresQueFaltan(w, sinNombre, valorOculto); };
    AbrirTodas();
    sinNombre.removeDuplicates();
    EXPECT_TRUE(sinNombre.isEmpty()) << sinNombre.join(QLatin1Char('\n')).toStdString();
    valorOculto.removeDuplicates();
    EXPECT_TRUE(valorOculto.isEmpty()) << valorOculto.join(QLatin1Char('\n')).toStdString();
}

// The same of the pick-lists and dialogs the windows open: each shown over
// the main window as its window shows it, with the rows the shipped database
// gives it (an empty list says so).
TEST_F(VentanasPrograma, CadaListaYDialogoQueAbrenLasVentanasTieneNombres) {
    dialogos_->responderSiempre(vbOK);
    const std::pair<const char*, std::function<QDialog*()>> dialogos[] = {
        {"frmPCalles", [&] { return new frmPCalles(principal_); }},
        {"frmPLocalidades", [&] { return new frmPLocalidades(principal_); }},
        {"frmPContribuyentes", [&] { return new frmPContribuyentes(principal_); }},
        {"frmPProveedores", [&] { return new frmPProveedores(principal_); }},
        {"frmPRubros", [&] { return new frmPRubros(principal_); }},
        {"FrmP390FVen", [&] { return new FrmP390FVen(principal_); }},
        {"FrmP390Sel", [&] { return new FrmP390Sel(principal_); }},
        {"FrmP390Add", [&] { return new FrmP390Add(principal_); }},
        {"FrmP390Modi", [&] { return new FrmP390Modi(principal_); }},
        {"FrmSellEscr", [&] { return new FrmSellEscr(principal_); }},
        {"FrmSellAutos", [&] { return new FrmSellAutos(principal_); }},
        {"FrmSellAutos2", [&] { return new FrmSellAutos2(principal_); }},
        {"FrmSellVros", [&] { return new FrmSellVros(principal_); }},
        {"frmIrA", [&] { return new frmIrA(QStringLiteral("Debe habilitar el agente."), QStringLiteral("frmP530"), principal_); }},
        {"frmLocale", [&] { return new frmLocale(QStringLiteral("La configuración regional de su PC no es correcta."), principal_); }},
        {"frmSplash", [&] { return new frmSplash(frmSplash::Modo::AcercaDe, principal_); }},
        {"vistaPrevia", [&] {
             PaginaInforme pagina;
             return new VistaPreviaInforme({pagina, pagina}, OpcionesSalida{}, principal_);
         }},
    };
    QStringList sinNombre, valorOculto;
    for (const auto& [nombre, crear] : dialogos) {
        SCOPED_TRACE(nombre);
        std::unique_ptr<QDialog> d(crear());
        d->show();
        QApplication::processEvents();
        EXPECT_EQ(d->objectName().toStdString(), nombre);
        NombresQueFaltan(d.get(), sinNombre, valorOculto);
    }
    EXPECT_TRUE(sinNombre.isEmpty()) << sinNombre.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(valorOculto.isEmpty()) << valorOculto.join(QLatin1Char('\n')).toStdString();
    dialogos_->responderSiempre(0);
}

// The help each window opens: F1, and its help button where it has one, ask
// the shipped HTML help for a section of its own (anchor = context number).
// A window whose button opens help opens it with F1 too.
TEST_F(VentanasPrograma, LaAyudaDeCadaVentanaTieneSuSeccion) {
    QList<PedidoAyuda> pedidos;
    QStringList ventanas, sinF1;
    alVer_ = [&](QWidget* w) {
        ayuda_->pedidos.clear();
        QTest::keyClick(w->windowHandle(), Qt::Key_F1);
        const bool conF1 = !ayuda_->pedidos.isEmpty();
        for (auto* b : w->findChildren<QAbstractButton*>())
            if (b->objectName().compare(QStringLiteral("cmdAyuda"), Qt::CaseInsensitive) == 0 && b->isEnabled() &&
                b->isVisible())
                QTest::mouseClick(b, Qt::LeftButton);
        if (ayuda_->pedidos.isEmpty())
            return;
        ventanas << w->objectName();
        if (!conF1)
            sinF1 << w->objectName();
        pedidos += ayuda_->pedidos;
    };
    AbrirTodas();
    // Every window of both tables that has help asked for it.
    EXPECT_GE(ventanas.size(), 30) << ventanas.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(sinF1.isEmpty()) << "F1 no abre la ayuda en " << sinF1.join(QLatin1Char(' ')).toStdString();
    for (const PedidoAyuda& p : pedidos) {
        const QString archivo = QFileInfo(p.archivo).fileName();
        SCOPED_TRACE(QStringLiteral("%1 #%2").arg(archivo).arg(p.contexto).toStdString());
        EXPECT_TRUE(SeccionEnviada(archivo, p.contexto));
    }
}

// The window index of docs/ARCHITECTURE.md is the program's: one row for each
// registered window, with the file that defines it, the menu items that open
// it, the help sections its F1 opens and the templates it prints (each a file
// of rpt/ that its subsystem names; every template of rpt/ printed by some
// window or named in the index as printed by none).
TEST_F(VentanasPrograma, ElIndiceDeVentanasDeLaArquitecturaEsElDelPrograma) {
    struct Fila {
        QString archivo;
        QStringList items, plantillas;
        QList<int> ayuda;
    };
    QFile doc(CarpetaFuentesPrueba() + QStringLiteral("/docs/ARCHITECTURE.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(doc.readAll());
    const qsizetype desde = texto.indexOf(QStringLiteral("\n## Window index"));
    ASSERT_GE(desde, 0);
    const qsizetype hasta = texto.indexOf(QStringLiteral("\n## "), desde + 1);
    const QRegularExpression nombre(QStringLiteral("`([^`]+)`"));
    const auto nombres = [&](const QString& celda) {
        QStringList n;
        for (auto m = nombre.globalMatch(celda); m.hasNext();)
            n << m.next().captured(1);
        return n;
    };
    QMap<QString, Fila> indice;
    for (const QString& linea : texto.mid(desde, hasta < 0 ? -1 : hasta - desde).split(QLatin1Char('\n'))) {
        if (!linea.startsWith(QStringLiteral("| `")))
            continue;
        const QStringList celdas = linea.split(QLatin1Char('|'));
        ASSERT_EQ(celdas.size(), 7) << linea.toStdString();
        Fila f;
        f.archivo = nombres(celdas[2]).value(0);
        f.items = nombres(celdas[3]);
        for (const QString& n : celdas[4].split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (n.trimmed().toInt() > 0)
                f.ayuda << n.trimmed().toInt();
        f.plantillas = nombres(celdas[5]);
        const QString form = nombres(celdas[1]).value(0);
        EXPECT_FALSE(indice.contains(form)) << form.toStdString();
        indice.insert(form, f);
    }
    EXPECT_EQ(QStringList(indice.keys()), VentanasRegistradas());

    // The file defines the window's class (the factory's product, by its class name).
    for (const QString& form : VentanasRegistradas()) {
        std::unique_ptr<QWidget> w(CrearVentana(form, principal_));
        ASSERT_NE(w, nullptr);
        const QString clase = QString::fromLatin1(w->metaObject()->className());
        QFile f(CarpetaFuentesPrueba() + QLatin1Char('/') + indice.value(form).archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << form.toStdString() << " " << f.fileName().toStdString();
        const QString fuente = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(fuente.contains(QStringLiteral("%1::%1(").arg(clase)) ||
                    fuente.contains(QStringLiteral("class %1 ").arg(clase)))
            << form.toStdString() << " no se define en " << f.fileName().toStdString();
    }

    // The menu items that open each window.
    QMap<QString, QStringList> items;
    for (QAction* a : principal_->findChildren<QAction*>())
        if (!a->property("zrtVentana").toString().isEmpty())
            items[a->property("zrtVentana").toString()] << a->objectName();
    for (const QString& form : VentanasRegistradas()) {
        QStringList esperados = items.value(form), dichos = indice.value(form).items;
        esperados.sort();
        dichos.sort();
        EXPECT_EQ(dichos, esperados) << form.toStdString();
    }

    // The help sections each window's F1 opens, the windows in front of it aside.
    QMap<QString, QList<int>> ayuda;
    alVer_ = [&](QWidget* w) {
        if (!indice.contains(w->objectName()))
            return;
        ayuda_->pedidos.clear();
        QTest::keyClick(w->windowHandle(), Qt::Key_F1);
        for (const PedidoAyuda& p : ayuda_->pedidos)
            if (!ayuda[w->objectName()].contains(p.contexto))
                ayuda[w->objectName()] << p.contexto;
    };
    AbrirTodas();
    // A window the empty database keeps behind another (the agents' payments on
    // account send the user to the taxpayers first) is shown by itself.
    for (const QString& form : VentanasRegistradas()) {
        if (ayuda.contains(form))
            continue;
        std::unique_ptr<QWidget> w(CrearVentana(form, principal_));
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get())) << form.toStdString();
        alVer_(w.get());
    }
    for (auto it = indice.cbegin(); it != indice.cend(); ++it) {
        QList<int> vistas = ayuda.value(it.key()), dichas = it->ayuda;
        std::sort(vistas.begin(), vistas.end());
        std::sort(dichas.begin(), dichas.end());
        EXPECT_EQ(dichas, vistas) << it.key().toStdString();
    }

    // Each template is a file of rpt/ its window's subsystem names, and every file of rpt/ is printed by a window.
    QSet<QString> impresas;
    for (auto it = indice.cbegin(); it != indice.cend(); ++it) {
        const QString carpeta = QFileInfo(CarpetaFuentesPrueba() + QLatin1Char('/') + it->archivo).absolutePath();
        for (const QString& p : it->plantillas) {
            SCOPED_TRACE((it.key() + QLatin1Char(' ') + p).toStdString());
            EXPECT_TRUE(QFile::exists(CarpetaFuentesPrueba() + QStringLiteral("/rpt/") + p));
            bool nombrada = false;
            for (QDirIterator d(carpeta, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files); d.hasNext();) {
                QFile f(d.next());
                if (f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(p, Qt::CaseInsensitive)) {
                    nombrada = true;
                    break;
                }
            }
            EXPECT_TRUE(nombrada);
            impresas << p.toLower();
        }
    }
    for (const QString& p : QDir(CarpetaFuentesPrueba() + QStringLiteral("/rpt")).entryList({QStringLiteral("*.rpt")}))
        EXPECT_TRUE(impresas.contains(p.toLower()) || texto.mid(desde, hasta - desde).contains(p)) << p.toStdString();
}

// The keys each window's help gives are the keys of the window: the table of
// keys in the window's section says what each Alt key and each Ctrl key that
// opens a pick-list really does, and neither the section nor a tooltip of the
// window names an Alt or Ctrl key outside that table.
TEST_F(VentanasPrograma, LasTeclasDeAccesoDeLaAyudaSonLasDeCadaVentana) {
    QStringList vistas, errores;
    const QRegularExpression teclaCtrl(QStringLiteral(R"(Ctrl\+([A-Z])\b)"));
    alVer_ = [&](QWidget* w) {
        ayuda_->pedidos.clear();
        QTest::keyClick(w->windowHandle(), Qt::Key_F1);
        if (ayuda_->pedidos.isEmpty())
            return;
        const PedidoAyuda p = ayuda_->pedidos.first();
        const QString nombre = w->objectName() + QStringLiteral(" (") + QFileInfo(p.archivo).fileName() +
                               QStringLiteral(" #") + QString::number(p.contexto) + QStringLiteral(")");
        if (vistas.contains(nombre))
            return;
        vistas << nombre;
        // The Ctrl keys the section and the window's tooltips name.
        QStringList nombradas;
        const QString propia = SeccionDeAyuda(QFileInfo(p.archivo).fileName(), p.contexto);
        for (auto m = teclaCtrl.globalMatch(propia); m.hasNext();)
            nombradas << m.next().captured(0);
        QStringList enConsejos;
        for (QWidget* c : w->findChildren<QWidget*>())
            for (auto m = teclaCtrl.globalMatch(c->toolTip()); m.hasNext();) {
                const QString t = m.next().captured(0);
                nombradas << t;
                enConsejos << t + QStringLiteral(" (") + c->objectName() + u')';
            }
        QString letras;
        for (const QString& t : nombradas)
            letras += t.back();
        // A list opened by the probe over an empty table says so: that box is answered.
        dialogos_->responderSiempre(vbOK);
        const QMap<QString, QString> teclas = SondaTeclas::Leer(w, letras);
        dialogos_->responderSiempre(0);
        for (const QString& t : enConsejos)
            if (!teclas.contains(t.left(6)))
                errores << nombre + QStringLiteral(": un consejo nombra ") + t + QStringLiteral(", que no hace nada");
        dialogos_->cajas.clear();   // what the lists opened by the probe said (an empty list says so)
        QString esperada = QStringLiteral("<table class=\"teclas\">\n");
        for (auto it = teclas.cbegin(); it != teclas.cend(); ++it)
            esperada += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n").arg(it.key(), it.value());
        esperada += QStringLiteral("</table>");
        auto comprobar = [&](const QString& nombre, const QString& seccion) {
            const qsizetype desde = seccion.indexOf(QStringLiteral("<table class=\"teclas\">"));
            const qsizetype hasta = seccion.indexOf(QStringLiteral("</table>"), desde);
            const QString tabla = desde < 0 || hasta < 0 ? QString() : seccion.mid(desde, hasta + 8 - desde);
            if (tabla != esperada)
                errores << nombre + QStringLiteral(": la ayuda dice\n") + tabla +
                               QStringLiteral("\ny la ventana hace\n") + esperada;
            const QString fuera = QString(seccion).remove(tabla);
            if (fuera.contains(QStringLiteral("Alt+")))
                errores << nombre + QStringLiteral(": nombra teclas Alt fuera de su tabla");
            for (auto m = teclaCtrl.globalMatch(fuera); m.hasNext();)
                if (const QString t = m.next().captured(0); !teclas.contains(t))
                    errores << nombre + QStringLiteral(": nombra ") + t + QStringLiteral(", que no está en su tabla");
        };
        const QString seccion = SeccionDeAyuda(QFileInfo(p.archivo).fileName(), p.contexto);
        comprobar(nombre, seccion);
        // The window's section under the same title in another help file (the
        // one the application's help file may have been switched to) says the same.
        const QString titulo = TituloDeSeccion(seccion);
        for (const char* archivo : {"ZRT-ZEROZE.hlp", "zrt-velta.hlp", "zrt-sellos.hlp"})
            for (const int contexto : ContextosDeAyuda(QString::fromLatin1(archivo))) {
                const QString otra = SeccionDeAyuda(QString::fromLatin1(archivo), contexto);
                if (otra != seccion && !titulo.isEmpty() && TituloDeSeccion(otra) == titulo)
                    comprobar(w->objectName() + QStringLiteral(" (%1 #%2)").arg(QString::fromLatin1(archivo)).arg(contexto),
                              otra);
            }
    };
    AbrirTodas();
    EXPECT_GE(vistas.size(), 30) << vistas.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(errores.isEmpty()) << errores.join(QStringLiteral("\n\n")).toStdString();
}

// The context numbers the code names where help is opened outside a window's
// F1 and help button (message boxes, file dialogs, the help menu, named
// constants): each has its section in some shipped help file. The windows'
// own contexts, also those given in their settings tables, are checked above
// by opening them.
TEST(AyudaEnviada, CadaContextoNombradoEnElCodigoTieneSuSeccion) {
    const QRegularExpression patrones[] = {
        QRegularExpression(QStringLiteral(R"([Cc]ontexto\w*\s*=\s*(\d+))")),
        QRegularExpression(QStringLiteral(R"(InstalarAyuda\(\w+,\s*(\d+))")),
        QRegularExpression(QStringLiteral(R"(ayuda\(\)\.Abrir\([^;]*,\s*(\d+)\))")),
        QRegularExpression(QStringLiteral(R"(\.hlp"\),\s*(\d+)\))")),
    };
    QMap<int, QString> contextos;
    QDirIterator it(qEnvironmentVariable("ZRT_CARPETA_FUENTES") + QStringLiteral("/src"), {"*.cpp", "*.h"},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        for (const QRegularExpression& p : patrones)
            for (auto m = p.globalMatch(texto); m.hasNext();)
                if (const int n = m.next().captured(1).toInt(); n != 0)
                    contextos.insert(n, QFileInfo(f.fileName()).fileName());
    }
    EXPECT_GE(contextos.size(), 25);
    for (auto c = contextos.cbegin(); c != contextos.cend(); ++c) {
        SCOPED_TRACE(QStringLiteral("%1 en %2").arg(c.key()).arg(c.value()).toStdString());
        bool enAlguna = false;
        for (const char* archivo : {"ZRT-ZEROZE.hlp", "zrt-velta.hlp", "zrt-sellos.hlp"})
            enAlguna = enAlguna || SeccionEnviada(QString::fromLatin1(archivo), c.key());
        EXPECT_TRUE(enAlguna);
    }
}

void VentanasPrograma::AbrirTodas() {
    for (const CasoMenu& c : CasosMenu()) {
        SCOPED_TRACE(c.item);
        QAction* a = principal_->Accion(QString::fromLatin1(c.item));
        ASSERT_NE(a, nullptr);
        Comprobar([a] { a->trigger(); }, c.ventana, c.titulo, c.salir, c.delante);
    }
    for (const CasoSinMenu& c : CasosSinMenu()) {
        SCOPED_TRACE(c.ventana);
        Comprobar([&] { c.abrir(principal_); }, c.ventana, c.titulo, c.salir, c.delante);
    }
}

void VentanasPrograma::RecorrerTodas() {
    for (const CasoMenu& c : CasosMenu()) {
        SCOPED_TRACE(c.item);
        QAction* a = principal_->Accion(QString::fromLatin1(c.item));
        ASSERT_NE(a, nullptr);
        AbrirYCerrar([a] { a->trigger(); }, c.salir);
    }
    for (const CasoSinMenu& c : CasosSinMenu()) {
        SCOPED_TRACE(c.ventana);
        AbrirYCerrar([&] { c.abrir(principal_); }, c.salir);
    }
}

// The controls of a window a user types into or chooses in: its own, shown,
// enabled, reached with Tab (the line edit inside a list or a number box is
// the list's or the box's).
QList<QWidget*> CajasDe(QWidget* ventana) {
    QList<QWidget*> r;
    for (QWidget* c : ventana->findChildren<QWidget*>()) {
        if (c->window() != ventana || !c->isVisible() || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus))
            continue;
        if (auto* l = qobject_cast<QLineEdit*>(c)) {
            if (!l->isReadOnly() && !qobject_cast<QComboBox*>(c->parentWidget()) &&
                !qobject_cast<QAbstractSpinBox*>(c->parentWidget()))
                r << c;
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(c)) {
            if (!p->isReadOnly())
                r << c;
        } else if (auto* t = qobject_cast<QTextEdit*>(c)) {
            if (!t->isReadOnly())
                r << c;
        } else if (qobject_cast<QAbstractSpinBox*>(c) || qobject_cast<QComboBox*>(c)) {
            r << c;
        }
    }
    return r;
}

QString TextoDeControl(const QWidget* c) {
    if (auto* l = qobject_cast<const QLineEdit*>(c))
        return l->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(c))
        return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(c))
        return t->toPlainText();
    if (auto* n = qobject_cast<const QAbstractSpinBox*>(c))
        return n->text();
    if (auto* l = qobject_cast<const QComboBox*>(c))
        return l->currentText();
    return {};
}

// While alive, every shortcut the key dispatch sends is caught before its
// control sees it: a key some control takes presses nothing.
class AtajosRetenidos : public QObject {
public:
    AtajosRetenidos() { qApp->installEventFilter(this); }
    ~AtajosRetenidos() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Shortcut; }
};

// An access key that no enabled control of the window takes types nothing:
// in every window, each Alt+letter or digit sent to each box with its text
// selected (as Enter or Tab leave it), the way X11 delivers the key (its
// letter as text), changes no box. A key a control takes is caught before it
// presses anything.
TEST_F(VentanasPrograma, UnaTeclaDeAccesoQueNadieTomaNoCambiaNingunaCaja) {
    QStringList cambios;
    int probadas = 0;
    alVer_ = [&](QWidget* w) {
        const qsizetype mensajes = dialogos_->cajas.size();
        dialogos_->responderSiempre(vbOK);
        AtajosRetenidos retenidos;
        QPointer<QWidget> foco = QApplication::focusWidget();
        const QList<QWidget*> cajas = CajasDe(w);
        const auto textos = [&] {
            QStringList t;
            for (QWidget* k : cajas)
                t << TextoDeControl(k);
            return t;
        };
        for (QWidget* c : cajas) {
            // The boxes as the focus moving there leaves them (a box left shows its value in its own form).
            c->setFocus(Qt::TabFocusReason);
            QWidget* enfocada = QApplication::focusWidget();
            if (!enfocada || enfocada->window() != w)
                continue;
            QStringList antes = textos();
            ++probadas;
            for (const QChar letra : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
                SeleccionarTexto(enfocada);
                QTest::sendKeyEvent(QTest::Click, enfocada, Qt::Key(letra.unicode()), QString(letra.toLower()),
                                    Qt::AltModifier);
                const QStringList ahora = textos();
                if (ahora != antes) {
                    for (qsizetype i = 0; i < cajas.size(); ++i)
                        if (ahora[i] != antes[i])
                            cambios << QStringLiteral("%1/%2: Alt+%3 en %4: «%5» → «%6»")
                                           .arg(w->objectName(), cajas[i]->objectName(), QString(letra),
                                                c->objectName(), antes[i], ahora[i]);
                    antes = ahora;
                }
            }
        }
        if (foco)
            foco->setFocus(Qt::OtherFocusReason);
        dialogos_->cajas.resize(mensajes);
        dialogos_->responderSiempre(0);
    };
    RecorrerTodas();
    EXPECT_GE(probadas, 100);
    EXPECT_TRUE(cambios.isEmpty()) << cambios.join(QLatin1Char('\n')).toStdString();
}

// Every text and masked box of every window (the ones shown in front of
// another too), after all its window's handlers ran, holds what the kit's rule
// gives for what the user put in, pasted, typed or composed: the characters
// of Windows-1252 without control or invisible ones, composed; or its text
// as it was, with at most one message, which names the box. A path box keeps
// what is typed, control characters aside. And a value the program sets in a
// box without a mask is shown whole, however long.
TEST_F(VentanasPrograma, CadaCajaDeCadaVentanaTerminaConLoQueDaLaRegla) {
    struct Caso {
        const char* nombre;
        QString puesto;
        QString queda;      // what the rule gives; a box whose own check refuses it keeps its text
        QString enRuta;     // what a path box keeps
        QStringList nunca;  // what no box but a path box may hold afterwards
    };
    const Caso casos[] = {
        {"ele polaca", QString::fromUtf8("ł"), {}, QString::fromUtf8("ł"), {QString::fromUtf8("ł"), QString::fromUtf8("Ł")}},
        {"espacio de ancho cero entre cifras", QString::fromUtf8("1\u200B2"), "12", QString::fromUtf8("1\u200B2"),
         {QString::fromUtf8("\u200B")}},
        {"acento combinado", QString::fromUtf8("e\u0301"), QString::fromUtf8("é"), QString::fromUtf8("e\u0301"),
         {QString::fromUtf8("\u0301")}},
        {"TAB entre cifras", "3\t4", "34", "34", {"\t"}},
        {"mu, cuya mayúscula es griega", QString::fromUtf8("µ"), QString::fromUtf8("µ"), QString::fromUtf8("µ"),
         {QString::fromUtf8("Μ")}},
    };
    // The boxes that hold a file or folder path, by window.
    const QSet<QString> rutas{QStringLiteral("frmP151/txtPath")};
    QStringList fallas;
    int probadas = 0, tomadas = 0, rutasProbadas = 0;
    alVer_ = [&](QWidget* w) {
        const qsizetype mensajesAntes = dialogos_->cajas.size();
        dialogos_->responderSiempre(vbOK);
        QPointer<QWidget> foco = QApplication::focusWidget();
        for (QWidget* k : CajasDe(w)) {
            auto* caja = qobject_cast<QLineEdit*>(k);
            if (!caja)
                continue;
            const QString cual = w->objectName() + QLatin1Char('/') + caja->objectName();
            const bool ruta = rutas.contains(cual);
            const bool mascara = !caja->inputMask().isEmpty();
            for (const ViaDeEntrada& via : ViasDeEntrada)
                for (const Caso& c : casos) {
                    if (!caja->isVisible() || !caja->isEnabled() || caja->isReadOnly())
                        continue;
                    caja->setFocus(Qt::TabFocusReason);
                    if (QApplication::focusWidget() != caja)
                        continue;
                    caja->deselect();
                    caja->end(false);
                    const QString antes = caja->text();
                    const int cursor = caja->cursorPosition();
                    const qsizetype mensajes = dialogos_->cajas.size();
                    via.poner(caja, c.puesto);
                    QCoreApplication::processEvents();
                    const QString despues = caja->text();
                    const QStringList nuevos = [&] {
                        QStringList t;
                        for (qsizetype i = mensajes; i < dialogos_->cajas.size(); ++i)
                            t << dialogos_->cajas[i].texto;
                        return t;
                    }();
                    const QString donde = QStringLiteral("%1, %2, %3: «%4» → «%5»")
                                              .arg(cual, QString::fromLatin1(via.nombre),
                                                   QString::fromUtf8(c.nombre), antes, despues);
                    ++probadas;
                    if (ruta) {
                        ++rutasProbadas;
                        if (despues != antes.left(cursor) + c.enRuta + antes.mid(cursor) || !nuevos.isEmpty())
                            fallas << donde + QStringLiteral(" (caja de ruta)");
                    } else if (despues == antes) {
                        if (nuevos.size() > 1 ||
                            (nuevos.size() == 1 && !(nuevos[0].startsWith(QStringLiteral("«")) &&
                                                     nuevos[0].contains(QStringLiteral("» no admite el carácter")))))
                            fallas << donde + QStringLiteral(": ") + nuevos.join(QStringLiteral(" | "));
                    } else {
                        ++tomadas;
                        bool mal = !nuevos.isEmpty();
                        for (const QString& n : c.nunca)
                            mal = mal || despues.contains(n);
                        // Without a mask the text put in sits at the cursor, perhaps cut by the box's length.
                        if (!mascara) {
                            const QString medio = despues.mid(cursor, despues.size() - antes.size());
                            mal = mal || !despues.startsWith(antes.left(cursor)) ||
                                  !despues.endsWith(antes.mid(cursor)) || medio.isEmpty() ||
                                  !c.queda.startsWith(medio, Qt::CaseInsensitive);
                        }
                        if (mal)
                            fallas << donde + QStringLiteral(" ") + nuevos.join(QStringLiteral(" | "));
                    }
                    if (caja->isEnabled() && caja->text() != antes)
                        EscribirPasandoMascara(caja, antes);
                }
            // A stored value is shown whole in a box without a mask, past any length.
            if (!mascara && caja->isEnabled()) {
                const QString antes = caja->text();
                const QString largo = QStringLiteral("5.000.000.000,00") + QString(300, QLatin1Char('9'));
                EscribirPasandoMascara(caja, largo);
                if (caja->text() != largo)
                    fallas << cual + QStringLiteral(": un valor puesto por el programa se muestra cortado en ") +
                                  QString::number(caja->text().size()) + QStringLiteral(" caracteres");
                EscribirPasandoMascara(caja, antes);
            }
        }
        if (foco)
            foco->setFocus(Qt::OtherFocusReason);
        dialogos_->cajas.resize(mensajesAntes);
        dialogos_->responderSiempre(0);
    };
    RecorrerTodas();
    EXPECT_GE(probadas, 1000);
    EXPECT_GE(tomadas, 500);
    EXPECT_GE(rutasProbadas, 15);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.size() << "\n" << fallas.mid(0, 60).join(QLatin1Char('\n')).toStdString();
}

// While alive, a window shown in front of `ventana` (a pick-list a step
// opens) is closed again at once.
class CierreDeModales {
public:
    explicit CierreDeModales(QWidget* ventana) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [ventana] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m != ventana)
                m->close();
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// Texts that some leave check of the program refuses: a CUIT, a voucher
// number or a year too short, a month out of range, a CUIT with a wrong check
// digit, an amount past every limit, a date no box can read.
const char* const TextosRechazables[] = {"1", "99", "20123456780", "99999999999999", "99999999"};

// The control the focus goes to from `desde` with Tab.
QWidget* SiguienteConTab(QWidget* desde) {
    for (QWidget* w = desde->nextInFocusChain(); w && w != desde; w = w->nextInFocusChain())
        if (w->window() == desde->window() && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy())
            return w;
    return nullptr;
}

// The control of `ancestro` that holds `w` (w itself when it is one of its own).
QWidget* RamaDe(QWidget* w, const QWidget* ancestro) {
    while (w->parentWidget() != ancestro)
        w = w->parentWidget();
    return w;
}

// Where Tab goes from `a` to `b` against the page as it reads: the two parts
// of their nearest common container that hold them, b's wholly above a's, or
// in the same row and wholly to its left. Empty when b reads after a.
QString ContraLaLectura(QWidget* a, QWidget* b) {
    const QWidget* comun = a->parentWidget();
    while (comun && !comun->isAncestorOf(b))
        comun = comun->parentWidget();
    if (!comun)
        return QStringLiteral("sin contenedor común");
    const QRect ra = RamaDe(a, comun)->geometry(), rb = RamaDe(b, comun)->geometry();
    if (rb.bottom() < ra.top())
        return QStringLiteral("encima");
    if (rb.top() <= ra.bottom() && rb.bottom() >= ra.top() && rb.right() < ra.left())
        return QStringLiteral("a la izquierda, en la misma fila");
    return {};
}

// The registration forms, whose frame builds their header and pages after the
// buttons: on each page the Tab chain from the window's start reads the window
// top to bottom, left to right within a row (inside a frame before the next
// frame), the window's own buttons last; and Enter, which moves as Tab, goes
// from each box of the first page to the control Tab goes to.
TEST_F(VentanasPrograma, ElTabDeCadaFormularioDeRegistroSigueLaLectura) {
    const QStringList formularios{QStringLiteral("frmp110a"), QStringLiteral("frmP110b"), QStringLiteral("frmP110C"),
                                  QStringLiteral("frmP110d")};
    QStringList vistas, errores;
    int pasosEnter = 0;
    alVer_ = [&](QWidget* w) {
        if (!formularios.contains(w->objectName()) || vistas.contains(w->objectName()))
            return;
        vistas << w->objectName();
        const QString nombre = w->objectName();
        QStackedWidget* pila = nullptr;
        if (const QList<Pestanas*> p = w->findChildren<Pestanas*>(Qt::FindDirectChildrenOnly); !p.isEmpty())
            pila = p.first()->pilaPaginas();
        const int enFrente = pila ? pila->currentIndex() : 0;
        for (int pagina = 0; pagina < (pila ? pila->count() : 1); ++pagina) {
            if (pila)
                pila->setCurrentIndex(pagina);
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
            // The chain as Tab walks it from the window's start (disabled controls too: they read in their place).
            QList<QWidget*> cadena;
            for (QWidget* c = w->nextInFocusChain(); c && c != w; c = c->nextInFocusChain())
                if (c->window() == w && c->isVisible() && (c->focusPolicy() & Qt::TabFocus) && !c->focusProxy())
                    cadena << c;
            const QString donde = nombre + QStringLiteral(", página %1: ").arg(pagina);
            bool enBotones = false;
            for (qsizetype i = 0; i < cadena.size(); ++i) {
                const bool boton = qobject_cast<QPushButton*>(cadena[i]) && cadena[i]->parentWidget() == w;
                if (enBotones && !boton)
                    errores << donde + cadena[i]->objectName() + QStringLiteral(" después de los botones");
                enBotones = enBotones || boton;
                if (i == 0)
                    continue;
                const QString falta = ContraLaLectura(cadena[i - 1], cadena[i]);
                if (!falta.isEmpty())
                    errores << donde + cadena[i - 1]->objectName() + QStringLiteral(" → ") + cadena[i]->objectName() +
                                   QStringLiteral(" (") + falta + QLatin1Char(')');
            }
            if (!enBotones)
                errores << donde + QStringLiteral("sin botones al final");
        }
        if (pila)
            pila->setCurrentIndex(enFrente);
        QCoreApplication::sendPostedEvents();
        // Enter from each empty box of the page in front up to the buttons.
        dialogos_->responderSiempre(vbOK);
        QWidget* c = SiguienteConTab(w);
        for (int n = 0; c && !(qobject_cast<QPushButton*>(c) && c->parentWidget() == w) && n < 60; ++n) {
            c->setFocus(Qt::TabFocusReason);
            QWidget* esperado = SiguienteConTab(c);
            QTest::keyClick(c, Qt::Key_Return);
            ++pasosEnter;
            if (QApplication::focusWidget() != esperado) {
                errores << nombre + QStringLiteral(": Enter desde ") + c->objectName() + QStringLiteral(" va a ") +
                               (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                            : QStringLiteral("ninguno")) +
                               QStringLiteral(", Tab a ") + (esperado ? esperado->objectName() : QStringLiteral("ninguno"));
                break;
            }
            c = esperado;
        }
        dialogos_->cajas.clear();
        dialogos_->responderSiempre(0);
    };
    RecorrerTodas();
    EXPECT_EQ(vistas.size(), formularios.size()) << vistas.join(QLatin1Char(' ')).toStdString();
    EXPECT_GE(pasosEnter, formularios.size() * 3);
    EXPECT_TRUE(errores.isEmpty()) << errores.join(QLatin1Char('\n')).toStdString();
}

// In every window that refuses two of its boxes on leaving (each with a text
// its check refuses, found by trying the texts above in each box, every
// control of the window enabled), the focus moved from one wrong box to the
// other by Tab, by the mouse and by the other box's access key gives one
// message, gives the focus back to the box left, and the program goes on.
TEST_F(VentanasPrograma, DosCajasRechazadasAlSalirDanUnMensajeALaVez) {
    RelojPrueba::instalar(QDateTime::currentDateTime());   // the flashes take no time
    QStringList errores, vistas;
    int pares = 0;
    bool enCurso = false;
    alVer_ = [&](QWidget* w) {
        if (enCurso)
            return;
        enCurso = true;
        const qsizetype mensajes = dialogos_->cajas.size();
        dialogos_->responderSiempre(vbOK);
        // A window a leave step opens (a pick-list) is closed again at once.
        CierreDeModales cerrar(w);
        QList<QPointer<QWidget>> apagados;
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->testAttribute(Qt::WA_Disabled)) {
                apagados << c;
                c->setEnabled(true);
            }
        // The focus waits in a box of no check between the tries.
        auto* neutra = new QLineEdit(w);
        neutra->setObjectName(QStringLiteral("sondaNeutra"));
        neutra->show();
        QList<QLineEdit*> cajas;
        for (QWidget* c : CajasDe(w))
            if (auto* l = qobject_cast<QLineEdit*>(c); l && l != neutra)
                cajas << l;
        QMap<QLineEdit*, QString> originales;
        for (QLineEdit* l : cajas)
            originales.insert(l, l->text());
        auto aparcar = [&] {
            neutra->setFocus(Qt::TabFocusReason);
            return QApplication::focusWidget() == neutra;
        };
        // A box entered and given the text, as a user types it.
        auto escribir = [](QLineEdit* l, const QString& t) {
            l->setFocus(Qt::TabFocusReason);
            AsignarTextoMascara(l, t);
        };
        QList<std::pair<QLineEdit*, QString>> rechazadas;
        for (QLineEdit* l : cajas) {
            if (!aparcar())
                break;
            for (const char* t : TextosRechazables) {
                escribir(l, QString::fromLatin1(t));
                const qsizetype antes = dialogos_->cajas.size();
                const bool salio = aparcar();
                if (!salio && dialogos_->cajas.size() > antes && QApplication::focusWidget() == l) {
                    rechazadas << std::pair{l, QString::fromLatin1(t)};
                    AsignarTextoMascara(l, originales.value(l));
                    aparcar();
                    break;
                }
                if (!salio)
                    break;
                AsignarTextoMascara(l, originales.value(l));
            }
        }
        // Should two boxes take the focus from each other, the window is
        // turned off after a few rounds (a flash gives no focus to a control
        // that is off): the test says so and goes on.
        qsizetype desde = 0;
        std::function<void()> tope = [&] {
            if (dialogos_->cajas.size() - desde >= 10)
                w->setEnabled(false);
            dialogos_->alMostrar = tope;
        };
        for (qsizetype i = 0; i + 1 < rechazadas.size() && i < 3; ++i) {
            auto [a, textoA] = rechazadas[i];
            auto [b, textoB] = rechazadas[i + 1];
            QLabel* rotulo = nullptr;
            for (QLabel* r : w->findChildren<QLabel*>())
                if (r->buddy() == b && r->text().contains(QLatin1Char('&')))
                    rotulo = r;
            const QString par = QStringLiteral("%1: %2 «%3» → %4 «%5»")
                                    .arg(w->objectName(), a->objectName(), textoA, b->objectName(), textoB);
            vistas << par;
            ++pares;
            const std::pair<const char*, std::function<void()>> maneras[] = {
                {"Tab",
                 [&] {
                     if (SiguienteConTab(a) == b)
                         QTest::keyClick(a, Qt::Key_Tab);
                     else
                         b->setFocus(Qt::TabFocusReason);
                 }},
                {"ratón", [&] { QTest::mouseClick(b, Qt::LeftButton); }},
                {"tecla de acceso",
                 [&] {
                     if (rotulo)
                         QTest::keyClick(a, QKeySequence::mnemonic(rotulo->text())[0].key(), Qt::AltModifier);
                 }},
            };
            for (const auto& [manera, mover] : maneras) {
                if (!w->isVisible() || !aparcar())
                    break;
                AsignarTextoMascara(b, textoB);
                escribir(a, textoA);
                desde = dialogos_->cajas.size();
                dialogos_->alMostrar = tope;
                mover();
                dialogos_->alMostrar = {};
                const qsizetype vinieron = dialogos_->cajas.size() - desde;
                const bool esperado = vinieron == 1 && QApplication::focusWidget() == a && w->isEnabled();
                if (!esperado && !(QString::fromLatin1(manera) == QStringLiteral("tecla de acceso") && !rotulo))
                    errores << par + QStringLiteral(" (%1): %2 mensajes, foco en %3")
                                         .arg(QString::fromLatin1(manera))
                                         .arg(vinieron)
                                         .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                          : QStringLiteral("nada"));
                w->setEnabled(true);
                AsignarTextoMascara(a, originales.value(a));
                aparcar();
                AsignarTextoMascara(b, originales.value(b));
            }
        }
        for (QLineEdit* l : cajas)
            if (QApplication::focusWidget() != l)
                AsignarTextoMascara(l, originales.value(l));
        delete neutra;
        for (const QPointer<QWidget>& c : apagados)
            if (c)
                c->setEnabled(false);
        dialogos_->cajas.resize(mensajes);
        dialogos_->responderSiempre(0);
        enCurso = false;
    };
    RecorrerTodas();
    instalarReloj(nullptr);
    EXPECT_GE(pares, 8) << vistas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errores.isEmpty()) << errores.join(QLatin1Char('\n')).toStdString();
}

// The screen a child run of this program is given ("1366x768"); empty in an
// ordinary run.
QString PantallaDada() {
    return qEnvironmentVariable("ZRT_PANTALLA_PRUEBA");
}

// The controls of a window shown on the screen that a user cannot see whole:
// reaching past the screen's free area, or cut off by the container they sit
// in. The content of a scrolled panel is not cut off (it scrolls into view):
// the panel itself is looked at.
QStringList ControlesFueraDeLaPantalla(QWidget* ventana, const QRect& disponible) {
    QStringList fuera;
    for (QWidget* c : ventana->findChildren<QWidget*>()) {
        if (c->isWindow() || !c->isVisible() || c->width() <= 0 || c->height() <= 0)
            continue;
        bool desplazable = false;
        for (QWidget* p = c->parentWidget(); p && p != ventana && !desplazable; p = p->parentWidget()) {
            const auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
            desplazable = area && area->viewport() == p;
        }
        if (desplazable)
            continue;
        const QRect aqui(c->mapToGlobal(QPoint(0, 0)), c->size());
        const QWidget* padre = c->parentWidget();
        const QRect contenedor(padre->mapToGlobal(QPoint(0, 0)), padre->size());
        if (!disponible.contains(aqui) || !contenedor.contains(aqui))
            fuera << QStringLiteral("%1/%2 (%3) en %4,%5 %6x%7")
                         .arg(ventana->objectName(), c->objectName(), QString::fromLatin1(c->metaObject()->className()))
                         .arg(aqui.x())
                         .arg(aqui.y())
                         .arg(aqui.width())
                         .arg(aqui.height());
    }
    return fuera;
}

// Run by the test below in a program of its own on a screen of the given size
// (the offscreen platform's screen is fixed when the program starts): it is
// registered only in that program.
class VentanasEnPantallaDada : public VentanasPrograma {
public:
    void TestBody() override;
};
[[maybe_unused]] const bool registradaEnPantallaDada = RegistrarEnHijo<VentanasPrograma, VentanasEnPantallaDada>(
    "ZRT_PANTALLA_PRUEBA", "VentanasPrograma", "CadaVentanaQuedaDentroDeLaPantallaDada", __FILE__, __LINE__);

void VentanasEnPantallaDada::TestBody() {
    QScreen* pantalla = QGuiApplication::primaryScreen();
    ASSERT_NE(pantalla, nullptr);
    const QSize tamano = pantalla->geometry().size();
    ASSERT_EQ(QStringLiteral("%1x%2").arg(tamano.width()).arg(tamano.height()), PantallaDada());
    const QRect disponible = pantalla->availableGeometry();
    int vistas = 0;
    // The preview a window opens lies on the screen too: the real one, shown
    // over the window through the output's own path and closed as it shows.
    PaginaInforme hoja;
    hoja.tamano = QSizeF(210, 297);
    auto vistaPrevia = [&](QWidget* w) {
        bool vista = false;
        QTimer::singleShot(0, [&] {
            auto* v = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!v || v->objectName() != QLatin1String("vistaPrevia"))
                return;
            vista = true;
            const QRect marco = v->frameGeometry();
            EXPECT_TRUE(disponible.contains(marco)) << "vista previa sobre " << w->objectName().toStdString() << " en "
                                                    << marco.x() << "," << marco.y() << " " << marco.width() << "x"
                                                    << marco.height();
            const QStringList fuera = ControlesFueraDeLaPantalla(v, disponible);
            EXPECT_TRUE(fuera.isEmpty()) << fuera.join(QLatin1Char('\n')).toStdString();
            v->reject();
        });
        OpcionesSalida o;
        o.destino = DestinoInforme::VistaPrevia;
        o.titulo = w->windowTitle();
        ErrorInforme error;
        EXPECT_EQ(SalidaInforme::Entregar({hoja}, o, error), 0);
        EXPECT_TRUE(vista) << w->objectName().toStdString();
    };
    alVer_ = [&](QWidget* w) {
        ++vistas;
        const QRect marco = w->frameGeometry();
        EXPECT_TRUE(disponible.contains(marco))
            << w->objectName().toStdString() << " (" << w->windowTitle().toStdString() << ") en " << marco.x() << ","
            << marco.y() << " " << marco.width() << "x" << marco.height();
        const QStringList fuera = ControlesFueraDeLaPantalla(w, disponible);
        EXPECT_TRUE(fuera.isEmpty()) << fuera.join(QLatin1Char('\n')).toStdString();
        vistaPrevia(w);
    };
    AbrirTodas();
    EXPECT_GE(vistas, int(CasosMenu().size() + CasosSinMenu().size()));
    // Over a small main window in a corner, the windows centred over it would
    // start left of or above the screen.
    principal_->showNormal();
    principal_->setGeometry(0, 0, 640, 480);
    AbrirTodas();
}

TEST(PantallasPrograma, CadaVentanaQuedaDentroDeLaPantalla) {
    ASSERT_TRUE(PantallaDada().isEmpty()) << "corre en el programa que inicia los de cada pantalla, no en uno de ellos";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QSize tamano : {QSize(1280, 1024), QSize(1366, 768), QSize(1024, 768)}) {
        const QString nombre = QStringLiteral("%1x%2").arg(tamano.width()).arg(tamano.height());
        SCOPED_TRACE(nombre.toStdString());
        const QString config = dir.filePath(nombre + QStringLiteral(".json"));
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(QJsonObject{
                                  {"screens", QJsonArray{QJsonObject{{"name", "pantalla"},
                                                                     {"x", 0},
                                                                     {"y", 0},
                                                                     {"width", tamano.width()},
                                                                     {"height", tamano.height()},
                                                                     {"logicalDpi", 96},
                                                                     {"logicalBaseDpi", 96},
                                                                     {"dpr", 1}}}}})
                    .toJson());
        f.close();
        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
        entorno.insert("ZRT_PANTALLA_PRUEBA", nombre);
        hijo.setProcessEnvironment(entorno);
        hijo.setProcessChannelMode(QProcess::MergedChannels);
        hijo.start(QCoreApplication::applicationFilePath(),
                   {"--gtest_filter=VentanasPrograma.CadaVentanaQuedaDentroDeLaPantallaDada"});
        ASSERT_TRUE(hijo.waitForFinished(600000));
        const QString salida = QString::fromLocal8Bit(hijo.readAll());
        EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
        EXPECT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
    }
}

}  // namespace

// What a key sent to a control reaches the control itself as: its own filter,
// which runs after the program's, notes the first key and eats the keys, so
// nothing the control would do happens.
class LlegadaDeTecla : public QObject {
public:
    explicit LlegadaDeTecla(QWidget* control) : control_(control) { control_->installEventFilter(this); }
    ~LlegadaDeTecla() override {
        if (control_)
            control_->removeEventFilter(this);
    }
    QString llegada;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease && e->type() != QEvent::ShortcutOverride)
            return false;
        if (e->type() == QEvent::KeyPress && llegada.isEmpty())
            llegada = QKeySequence(static_cast<QKeyEvent*>(e)->key()).toString();
        return e->type() != QEvent::ShortcutOverride;
    }

private:
    QPointer<QWidget> control_;
};

// Whether someone answers the signal of that name (a list that opens, a grid that chooses on a double click).
bool SenalAtendida(const QObject* o, const char* nombre) {
    struct Acceso : QObject {
        using QObject::isSignalConnected;
    };
    const auto atendida = &Acceso::isSignalConnected;
    const QMetaObject* mo = o->metaObject();
    for (int i = 0; i < mo->methodCount(); ++i)
        if (mo->method(i).methodType() == QMetaMethod::Signal && mo->method(i).name() == nombre &&
            (o->*atendida)(mo->method(i)))
            return true;
    return false;
}

// Return in every window where Enter moves on: in one that sees every key
// first it moves on from a button too (Return reaches the button as the Tab
// that moves on; the Space bar presses it), but for a default button the
// window names; in one that moves on from its boxes only, a button is pressed
// (as the Space bar presses it); a list or grid that opens or chooses a row on
// activation or on a double click gets its Return in either.
TEST_F(VentanasPrograma, CadaControlQueActuaConEnterLoRecibe) {
    QStringList malos, vistos, pasan, pulsados;
    int listas = 0;
    alVer_ = [&](QWidget* w) {
        const qsizetype mensajes = dialogos_->cajas.size();
        dialogos_->responderSiempre(vbOK);
        QPointer<QWidget> foco = QApplication::focusWidget();
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (c->window() != w || !c->isVisible() || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus))
                continue;
            const bool boton = qobject_cast<QPushButton*>(c) || qobject_cast<QToolButton*>(c);
            auto* vista = qobject_cast<QAbstractItemView*>(c);
            // The item widgets answer their view's own signals themselves: theirs tell.
            const bool deItems = qobject_cast<QListWidget*>(c) || qobject_cast<QTableWidget*>(c) ||
                                 qobject_cast<QTreeWidget*>(c);
            const bool lista =
                vista && (deItems ? SenalAtendida(vista, "itemActivated") || SenalAtendida(vista, "itemDoubleClicked") ||
                                        SenalAtendida(vista, "cellActivated") || SenalAtendida(vista, "cellDoubleClicked")
                                  : SenalAtendida(vista, "activated") || SenalAtendida(vista, "doubleClicked"));
            if (!boton && !lista)
                continue;
            c->setFocus(Qt::TabFocusReason);
            if (QApplication::focusWidget() != c)
                continue;   // it passes the focus on ("..." buttons) or a leave check kept it
            const QString nombre = w->objectName() + u'/' + c->objectName();
            if (vistos.contains(nombre))
                continue;
            vistos << nombre;
            LlegadaDeTecla llegada(c);
            QTest::keyClick(c, Qt::Key_Return);
            // Where Enter does not move on, Return is the control's own.
            const std::optional<EnterSiguiente> alcance = AlcanceEnter(c);
            const auto* pb = qobject_cast<QPushButton*>(c);
            const bool sePulsa = !alcance || *alcance == EnterSiguiente::SoloCampos || (pb && pb->isDefault());
            const QString esperada = lista     ? QStringLiteral("Return")
                                     : sePulsa ? QStringLiteral("Space")
                                               : QStringLiteral("Tab");
            if (lista)
                ++listas;
            else if (alcance)
                (sePulsa ? pulsados : pasan) << nombre;
            if (llegada.llegada != esperada && !(!alcance && llegada.llegada == QStringLiteral("Return")))
                malos << nombre + QStringLiteral(": Return le llega como «") + llegada.llegada +
                             QStringLiteral("», no como «") + esperada + u'»';
        }
        if (foco)
            foco->setFocus(Qt::OtherFocusReason);
        dialogos_->cajas.resize(mensajes);
        dialogos_->responderSiempre(0);
    };
    RecorrerTodas();
    EXPECT_TRUE(vistos.contains(QStringLiteral("FrmP540/dirDestino")));
    EXPECT_TRUE(vistos.contains(QStringLiteral("frmP510/dirDestino")));
    EXPECT_TRUE(vistos.contains(QStringLiteral("Frmp120/DirDestino")));
    // The two windows where a button pressed by Return turned the user back:
    // the stamp return's "Agregar" and form 2263's "< Anterior" move on.
    EXPECT_TRUE(pasan.contains(QStringLiteral("FrmP390/CmdAct"))) << pasan.join(u' ').toStdString();
    EXPECT_TRUE(pasan.contains(QStringLiteral("frmp110a/cmdSiguiente"))) << pasan.join(u' ').toStdString();
    // Payments on account move on from their boxes only: their buttons are pressed.
    EXPECT_TRUE(pulsados.contains(QStringLiteral("frmP440/cmdAyuda"))) << pulsados.join(u' ').toStdString();
    EXPECT_GE(pasan.size() + pulsados.size(), 100);
    EXPECT_GE(pasan.size(), 90);
    EXPECT_GE(listas, 5);
    EXPECT_TRUE(malos.isEmpty()) << malos.join(QLatin1Char('\n')).toStdString();
}

// The item of a section's data list that speaks of a field (its <b>caption</b>), empty when there is none.
QString ItemDeAyuda(const QString& seccion, const QString& campo) {
    const qsizetype en = seccion.indexOf(QStringLiteral("<b>") + campo + QStringLiteral("</b>"));
    if (en < 0)
        return {};
    const qsizetype desde = seccion.lastIndexOf(QStringLiteral("<li>"), en);
    const qsizetype hasta = seccion.indexOf(QStringLiteral("</li>"), en);
    return desde < 0 || hasta < 0 ? QString() : seccion.mid(desde, hasta - desde);
}

// The messages a help text quotes: the quoted texts that end with a full stop or a closing bracket.
QStringList MensajesCitados(const QString& texto) {
    static const QRegularExpression citado(QStringLiteral(R"re("([^"]*[\p{L}\d][^"]*[.)])")re"));
    QStringList r;
    for (auto m = citado.globalMatch(texto); m.hasNext();)
        r << m.next().captured(1).trimmed();
    return r;
}

// What the help's data list says of the taxpayer and the period boxes is what
// the window says: driven the way a user types (a CUIT with a wrong check
// digit and Tab; a good CUIT, a year before 1990 or a month of 13, and the
// next empty boxes given "1" with Tab, so that a check run when the key's last
// box is left runs too), every message the window gives is quoted in its
// section, and every message the section's CUIT and period items quote is
// one the window gave.
TEST_F(VentanasPrograma, LosMensajesQueLaAyudaPrometeParaElCuitYElPeriodoSonLosDeLaVentana) {
    RelojPrueba::instalar(QDateTime::currentDateTime());   // the flashes take no time
    // The good CUIT is an agent of every regime, so the windows that take only agents go on to the period.
    BD().Ejecutar(QStringLiteral("INSERT INTO \"0719Con\" (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, nCodLoc, "
                                 "cTipoCont) VALUES (20123456786, 'AGENTE DE PRUEBA', 1, 'SAN MARTIN', 12, 1, 'D')"));
    BD().Ejecutar(QStringLiteral("INSERT INTO \"0719ParAgen\" (nCuit, nSellTipo) VALUES (20123456786, 1)"));
    QStringList errores, vistas;
    bool enCurso = false;
    alVer_ = [&](QWidget* w) {
        auto* cuit = w->findChild<QLineEdit*>(QStringLiteral("msknCuit"));
        auto* ano = w->findChild<QLineEdit*>(QStringLiteral("mskAno"));
        auto* mes = w->findChild<QLineEdit*>(QStringLiteral("mskMes"));
        if (enCurso || !cuit || !ano || !mes || !cuit->isVisible() || !cuit->isEnabled() || !ano->isEnabled() ||
            !mes->isEnabled())
            return;
        ayuda_->pedidos.clear();
        QTest::keyClick(w->windowHandle(), Qt::Key_F1);
        if (ayuda_->pedidos.isEmpty())
            return;
        const PedidoAyuda p = ayuda_->pedidos.first();
        const QString archivo = QFileInfo(p.archivo).fileName();
        const QString nombre = w->objectName() + QStringLiteral(" (%1 #%2)").arg(archivo).arg(p.contexto);
        if (vistas.contains(nombre))
            return;
        vistas << nombre;
        enCurso = true;
        const qsizetype mensajes = dialogos_->cajas.size();
        dialogos_->responderSiempre(vbOK);
        // A window a step opens (a pick-list, a due-date list) is closed again at once.
        CierreDeModales cerrar(w);
        QStringList dados;
        const auto escribir = [&](QLineEdit* l, const QString& t) {
            if (!l->isEnabled() || !l->isVisible())
                return false;
            l->setFocus(Qt::TabFocusReason);
            if (QApplication::focusWidget() != l)
                return false;
            AsignarTextoMascara(l, t);
            QTest::keyClick(l, Qt::Key_Tab);
            return true;
        };
        QList<QLineEdit*> llenadas{cuit, ano, mes};
        const auto recorrer = [&](const QString& cuitTexto, const QString& anoTexto, const QString& mesTexto) {
            // Each road starts from empty boxes: a refused text left behind would refuse the next road's first step.
            for (QLineEdit* l : llenadas)
                AsignarTextoMascara(l, QString());
            const qsizetype antes = dialogos_->cajas.size();
            if (escribir(cuit, cuitTexto) && !anoTexto.isEmpty() && escribir(ano, anoTexto) && escribir(mes, mesTexto))
                for (int k = 0; k < 4; ++k) {
                    auto* siguiente = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    if (!siguiente || siguiente->window() != w || !siguiente->text().trimmed().isEmpty() ||
                        siguiente->isReadOnly())
                        break;
                    if (!llenadas.contains(siguiente))
                        llenadas << siguiente;
                    if (!escribir(siguiente, QStringLiteral("1")))
                        break;
                }
            for (qsizetype i = antes; i < dialogos_->cajas.size(); ++i)
                dados << dialogos_->cajas[i].texto.trimmed();
        };
        recorrer(QStringLiteral("20123456780"), {}, {});
        recorrer(QStringLiteral("20123456786"), QStringLiteral("19"), QStringLiteral("5"));
        recorrer(QStringLiteral("20123456786"), QStringLiteral("2020"), QStringLiteral("13"));
        dados.removeDuplicates();
        const QString seccion = SeccionDeAyuda(archivo, p.contexto);
        for (const QString& m : dados)
            if (!seccion.contains(u'"' + m + u'"') && !seccion.contains(QStringLiteral("\" ") + m + u'"'))
                errores << nombre + QStringLiteral(": la ventana dice «") + m + QStringLiteral("», que la ayuda no nombra");
        for (const QString& campo : {QStringLiteral("C.U.I.T."), QStringLiteral("Año")})
            for (const QString& m : MensajesCitados(ItemDeAyuda(seccion, campo)))
                if (!dados.contains(m))
                    errores << nombre + QStringLiteral(": la ayuda promete «") + m +
                                   QStringLiteral("» para ") + campo + QStringLiteral(", y la ventana dice ") +
                                   (dados.isEmpty() ? QStringLiteral("nada") : u'«' + dados.join(QStringLiteral("», «")) + u'»');
        dialogos_->cajas.resize(mensajes);
        dialogos_->responderSiempre(0);
        enCurso = false;
    };
    RecorrerTodas();
    instalarReloj(nullptr);
    EXPECT_TRUE(vistas.contains(QStringLiteral("FrmP470 (ZRT-ZEROZE.hlp #59)"))) << vistas.join(u' ').toStdString();
    EXPECT_TRUE(vistas.contains(QStringLiteral("FrmP471 (ZRT-ZEROZE.hlp #60)")));
    EXPECT_TRUE(vistas.contains(QStringLiteral("FrmP540 (ZRT-ZEROZE.hlp #63)")));
    EXPECT_TRUE(vistas.contains(QStringLiteral("FrmP390 (ZRT-ZEROZE.hlp #64)")));
    EXPECT_TRUE(errores.isEmpty()) << errores.join(QLatin1Char('\n')).toStdString();
}
