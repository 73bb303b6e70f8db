#include "BasePrueba.h"
#include "DialogosPrueba.h"
#include "LineasSellosPrueba.h"
#include "PruebaVentana.h"
#include "RelojPrueba.h"
#include "core/Globales.h"
#include "core/ayudantes/ArchivosWindows.h"
#include "platform/db/ErroresBD.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Dialogos.h"
#include "stamps/frmP151.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace {

class FrmP151 : public PruebaVentana {
protected:
    FrmP151() {
        opciones.sql = "INSERT INTO \"0719Con\" (nCuit, cRazSoc, cTipoCont) VALUES (20123456700, 'X', 'D');"
                       "INSERT INTO \"0719ParAgen\" (nCuit, nSellTipo) VALUES (20123456700, 1);"
                       "INSERT INTO SellNat (cCodNat, nTipoOper) VALUES ('N1', 1);"
                       "INSERT INTO \"0719Con\" (nCuit, cRazSoc, cTipoCont) VALUES (20123456727, 'Y', 'D');"
                       "INSERT INTO \"0719ParAgen\" (nCuit, nSellTipo) VALUES (20123456727, 3);"
                       "INSERT INTO SellNat (cCodNat, nTipoOper) VALUES ('V1', 4);";
    }
    QString Archivo(const QString& nombre, const QByteArray& contenido) {
        QFile f(ruta(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta(nombre);
    }
    // The window shown on its run's page with a RETAV file of these lines.
    void PaginaDeProcesoRetav(frmP151& v, const QByteArray& contenido) {
        v.show();
        Control<QRadioButton>(&v, "obFormato(2)")->click();
        Control<QLineEdit>(&v, "txtPath")->setText(Archivo("RETAV.TXT", contenido));
        Control<QPushButton>(&v, "cmdSiguiente")->click();
    }
};

// A notary's line as the file brings it (positions 1-232).
QByteArray LineaRetes() {
    QByteArray l(232, ' ');
    auto poner = [&](int desde, const QByteArray& v) { l.replace(desde - 1, v.size(), v); };
    poner(1, "20123456700");
    poner(12, "1");
    poner(13, "20000410");
    poner(21, "123");
    poner(27, "45");
    poner(33, "N1");
    poner(121, "00000082300");
    poner(132, "00000070000");
    poner(143, "000150");
    poner(149, "00000001234");
    poner(210, "1");
    poner(211, "00000000500");
    poner(222, "00000001734");
    return l;
}

QByteArray ArchivoRetav(int lineas) {
    QByteArray a;
    for (int i = 0; i < lineas; ++i) a += LineaRetav(i) + "\r\n";
    return a;
}

// A click as the window system queues it: delivered when the events are next processed.
void ClicEnCola(QPushButton* boton) {
    const QPointF centro = QRectF(boton->rect()).center();
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(boton, new QMouseEvent(tipo, centro, boton->mapToGlobal(centro), Qt::LeftButton,
                                                           tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                           Qt::NoModifier));
}

}  // namespace

TEST_F(FrmP151, ValidarArchivoCincoSalidas) {
    frmP151 v;
    struct {
        const char* nombre;
        QString ruta;
        bool acepta;
        const char* mensaje;
    } casos[] = {
        {"vacío", "", false, "Para procesar debe informar el archivo de importación ..."},
        {"nombre ajeno", Archivo("notario.txt", ""), false, "Verifique el nombre del archivo de importación ..."},
        {"minúsculas valen", Archivo("retes_marzo.txt", ""), true, nullptr},
        {"no existe", ruta("RETAU.TXT"), false, "Verifique el nombre y path de acceso al archivo de importación ..."},
        {"carpeta que no existe", ruta("no_hay_tal/RETES.TXT"), false,
         "Verifique el nombre y path de acceso al archivo de importación ..."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos->cajas.clear();
        if (c.mensaje) dialogos->responder(vbOK);
        EXPECT_EQ(v.ValidarArchivo(c.ruta), c.acepta);
        if (c.mensaje) {
            ASSERT_EQ(dialogos->cajas.size(), 1);
            EXPECT_EQ(dialogos->cajas.at(0).texto, QString::fromUtf8(c.mensaje));
        }
    }
    EXPECT_EQ(v.ArchivoPorDefecto(), ruta("retes_marzo.txt"));
}

// The default name follows the option until a path has been accepted.
TEST_F(FrmP151, NombrePorDefectoSigueLaOpcion) {
    frmP151 v;
    auto* path = Control<QLineEdit>(&v, "txtPath");
    EXPECT_TRUE(path->text().endsWith("RETES.TXT"));
    Control<QRadioButton>(&v, "obFormato(2)")->click();
    EXPECT_TRUE(path->text().endsWith("RETAV.TXT"));
}

// Page 1 to page 2 with a good file, then one run: rows in, log in the box and in Resultados.log.
TEST_F(FrmP151, ProcesarUnArchivoBueno) {
    frmP151 v;
    v.show();
    Control<QLineEdit>(&v, "txtPath")->setText(Archivo("RETES.TXT", LineaRetes() + "\r\n"));
    auto* siguiente = Control<QPushButton>(&v, "cmdSiguiente");
    siguiente->click();
    EXPECT_EQ(siguiente->text(), QStringLiteral("&Anterior"));
    Control<QPushButton>(&v, "cmdProcesar")->click();
    EXPECT_EQ(Cantidad("SellEscr"), 1);
    EXPECT_TRUE(Control<QPlainTextEdit>(&v, "txtLogging")->toPlainText().contains("Importación terminada correctamente"));
    QFile log(CarpetaPrograma() + "Resultados.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    EXPECT_TRUE(bytes.contains("0001 registros agregados\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n"));
    EXPECT_TRUE(siguiente->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(&v, "cmdDetener")->isEnabled());
}

// The buttons, the bar and the log box while a run is in progress, seen at
// every move of the bar: "&Detener" on and "&Siguiente" off during the run,
// the reverse after it; the bar up to the estimate + 1; the log box emptied
// at the start of each run and showing each rejected line as it is met.
TEST_F(FrmP151, DuranteLaCorrida) {
    frmP151 v;
    v.show();
    QByteArray contenido;
    for (int i = 1; i <= 5; ++i) {
        QByteArray l = LineaRetes();
        l.replace(20, 6, QByteArray::number(100 + i).leftJustified(6, ' '));   // deed numbers of their own
        if (i == 3) l.replace(0, 11, "2012345670X");
        contenido += l + "\r\n";
    }
    Control<QLineEdit>(&v, "txtPath")->setText(Archivo("RETES.TXT", contenido));
    auto* siguiente = Control<QPushButton>(&v, "cmdSiguiente");
    auto* detener = Control<QPushButton>(&v, "cmdDetener");
    auto* barra = Control<QProgressBar>(&v, "pgBarra");
    auto* log = Control<QPlainTextEdit>(&v, "txtLogging");
    siguiente->click();
    ASSERT_EQ(siguiente->text(), QStringLiteral("&Anterior"));
    EXPECT_EQ(barra->value(), 0);
    EXPECT_TRUE(log->toPlainText().isEmpty());
    EXPECT_TRUE(siguiente->isEnabled());
    EXPECT_FALSE(detener->isEnabled());

    struct Momento {
        int valor, maximo;
        bool detener, siguiente;
        QString texto, log;
    };
    QList<Momento> momentos;
    QObject::connect(barra, &QProgressBar::valueChanged, [&](int valor) {
        momentos.append({valor, barra->maximum(), detener->isEnabled(), siguiente->isEnabled(), siguiente->text(),
                         log->toPlainText()});
    });
    for (int corrida = 1; corrida <= 2; ++corrida) {
        SCOPED_TRACE(corrida);
        momentos.clear();
        Control<QPushButton>(&v, "cmdProcesar")->click();
        // 5 lines of 234 bytes: an estimate of 1170 / 232 = 5 lines, so the bar goes 1 to 6.
        QList<int> valores;
        for (const Momento& m : momentos) valores << m.valor;
        EXPECT_EQ(valores, (QList<int>{1, 2, 3, 4, 5, 6}));
        for (const Momento& m : momentos) {
            SCOPED_TRACE(m.valor);
            EXPECT_EQ(m.maximo, 6);
            EXPECT_TRUE(m.detener);
            EXPECT_FALSE(m.siguiente);
            EXPECT_EQ(m.texto, QStringLiteral("&Anterior"));
        }
        ASSERT_EQ(momentos.size(), 6);
        // Emptied before the first line, even after a run that filled it.
        EXPECT_TRUE(momentos[0].log.isEmpty()) << momentos[0].log.toStdString();
        // The rejected third line is in the box as soon as it was read, before the run ends.
        EXPECT_FALSE(momentos[2].log.contains(QStringLiteral("0003")));
        EXPECT_TRUE(momentos[3].log.contains(QStringLiteral("0003 CUIT (Ref.A) informada es incorrecta")))
            << momentos[3].log.toStdString();
        EXPECT_FALSE(detener->isEnabled());
        EXPECT_TRUE(siguiente->isEnabled());
        EXPECT_EQ(siguiente->text(), QStringLiteral("&Anterior"));
        EXPECT_TRUE(log->toPlainText().contains(QStringLiteral("No se pudo terminar la importación")));
        EXPECT_EQ(Cantidad("SellEscr"), 0);
    }
}

// "&Procesar" clicked again while a run is going: the click is dropped and
// the file is stored once (a stamp file twice would be stored twice).
TEST_F(FrmP151, ProcesarDosVecesGuardaUnaVez) {
    frmP151 v;
    v.show();
    Control<QRadioButton>(&v, "obFormato(2)")->click();
    Control<QLineEdit>(&v, "txtPath")->setText(Archivo("RETAV.TXT", ArchivoRetav(5)));
    Control<QPushButton>(&v, "cmdSiguiente")->click();
    auto* procesar = Control<QPushButton>(&v, "cmdProcesar");
    int corridas = 0;   // runs that reached their second line
    QObject::connect(Control<QProgressBar>(&v, "pgBarra"), &QProgressBar::valueChanged, [&](int valor) {
        if (valor != 2 || ++corridas > 1) return;
        ClicEnCola(procesar);
        v.Procesar();   // a second run asked for from inside the first: refused
    });
    procesar->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(corridas, 1);
    EXPECT_EQ(Cantidad("SellVros"), 5);
    EXPECT_TRUE(procesar->isEnabled());
}

// "&Detener" heard during the run: nothing stored, the log says so; every
// other button and the tabs are off while the run goes on.
TEST_F(FrmP151, DetenerNoGuardaNada) {
    frmP151 v;
    v.show();
    Control<QRadioButton>(&v, "obFormato(2)")->click();
    Control<QLineEdit>(&v, "txtPath")->setText(Archivo("RETAV.TXT", ArchivoRetav(250)));
    Control<QPushButton>(&v, "cmdSiguiente")->click();
    auto* detener = Control<QPushButton>(&v, "cmdDetener");
    QList<QWidget*> apagados;
    for (const char* n : {"cmdProcesar", "cmdSiguiente", "cmdCancelar", "cmdAyuda"}) apagados << Control<QPushButton>(&v, n);
    apagados << v.findChild<QTabBar*>();
    QStringList encendidos;
    QObject::connect(Control<QProgressBar>(&v, "pgBarra"), &QProgressBar::valueChanged, [&](int valor) {
        if (valor != 2) return;
        for (QWidget* w : apagados)
            if (w->isEnabled()) encendidos << w->objectName();
        ClicEnCola(detener);
    });
    Control<QPushButton>(&v, "cmdProcesar")->click();
    EXPECT_EQ(encendidos, QStringList{});
    EXPECT_EQ(Cantidad("SellVros"), 0);
    EXPECT_TRUE(Control<QPlainTextEdit>(&v, "txtLogging")
                    ->toPlainText()
                    .contains("Procesamiento detenido: los registros no fueron incorporados a la Base de Datos."));
    EXPECT_FALSE(detener->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(&v, "cmdProcesar")->isEnabled());
}

// The ways to the run's page: its tab clicked, the page keys, "&Siguiente".
struct CaminoAlProceso {
    const char* nombre;
    std::function<void(frmP151&)> ir;
};
const std::vector<CaminoAlProceso>& CaminosAlProceso() {
    static const std::vector<CaminoAlProceso> caminos{
        {"clic",
         [](frmP151& v) {
             auto* b = v.findChild<QTabBar*>();
             QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(1).center());
         }},
        {"Ctrl+Tab", [](frmP151& v) { QTest::keyClick(&v, Qt::Key_Tab, Qt::ControlModifier); }},
        {"Ctrl+AvPág", [](frmP151& v) { QTest::keyClick(&v, Qt::Key_PageDown, Qt::ControlModifier); }},
        {"Ctrl+RePág", [](frmP151& v) { QTest::keyClick(&v, Qt::Key_PageUp, Qt::ControlModifier); }},
        {"siguiente", [](frmP151& v) { v.findChild<QPushButton*>("cmdSiguiente")->click(); }},
    };
    return caminos;
}

// Every way to the run's page checks the file named in the box, not the one
// accepted before: a RETAV file accepted and then replaced in the box by a
// name that is not there keeps the first page with its message, and a good
// name reached by that way is the file "&Procesar" imports.
TEST_F(FrmP151, CadaCaminoALaPaginaDeProcesoCompruebaElArchivoNombrado) {
    for (const CaminoAlProceso& c : CaminosAlProceso()) {
        SCOPED_TRACE(c.nombre);
        BD().Ejecutar(QStringLiteral("DELETE FROM SellVros"));
        frmP151 v;
        ASSERT_TRUE(MostrarActiva(&v));
        Control<QRadioButton>(&v, "obFormato(2)")->click();
        auto* path = Control<QLineEdit>(&v, "txtPath");
        auto* siguiente = Control<QPushButton>(&v, "cmdSiguiente");
        auto* barra = v.findChild<QTabBar*>();
        path->setText(Archivo("RETAV.TXT", ArchivoRetav(1)));
        siguiente->click();
        ASSERT_EQ(barra->currentIndex(), 1);
        siguiente->click();
        ASSERT_EQ(barra->currentIndex(), 0);

        path->setText(ruta("RETAV0404.TXT"));
        dialogos->cajas.clear();
        dialogos->responder(vbOK);
        c.ir(v);
        EXPECT_EQ(barra->currentIndex(), 0);
        EXPECT_EQ(siguiente->text(), QStringLiteral("&Siguiente"));
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_EQ(dialogos->cajas.at(0).texto,
                  QStringLiteral("Verifique el nombre y path de acceso al archivo de importación ..."));

        path->setText(Archivo("RETAV0504.TXT", ArchivoRetav(3)));
        c.ir(v);
        ASSERT_EQ(barra->currentIndex(), 1);
        EXPECT_EQ(siguiente->text(), QStringLiteral("&Anterior"));
        Control<QPushButton>(&v, "cmdProcesar")->click();
        EXPECT_EQ(Cantidad("SellVros"), 3);
    }
}

// During a run the tab strip is off and no page key puts the run's page away:
// "&Detener" stays usable (and stops the run), the file and format boxes stay off.
TEST_F(FrmP151, DuranteLaCorridaNingunaTeclaCambiaDePagina) {
    frmP151 v;
    ASSERT_TRUE(MostrarActiva(&v));
    Control<QRadioButton>(&v, "obFormato(2)")->click();
    Control<QLineEdit>(&v, "txtPath")->setText(Archivo("RETAV.TXT", ArchivoRetav(250)));
    Control<QPushButton>(&v, "cmdSiguiente")->click();
    auto* detener = Control<QPushButton>(&v, "cmdDetener");
    auto* barra = v.findChild<QTabBar*>();
    QStringList cambios;
    QObject::connect(Control<QProgressBar>(&v, "pgBarra"), &QProgressBar::valueChanged, [&](int valor) {
        if (valor != 2) return;
        for (const CaminoAlProceso& c : CaminosAlProceso()) {
            if (QString::fromUtf8(c.nombre).startsWith(QLatin1String("Ctrl"))) c.ir(v);
            if (barra->currentIndex() != 1 || !detener->isEnabled() || Control<QLineEdit>(&v, "txtPath")->isEnabled() ||
                Control<QRadioButton>(&v, "obFormato(0)")->isEnabled())
                cambios << QString::fromUtf8(c.nombre);
        }
        ClicEnCola(detener);
    });
    Control<QPushButton>(&v, "cmdProcesar")->click();
    EXPECT_EQ(cambios, QStringList{});
    EXPECT_EQ(Cantidad("SellVros"), 0);
    EXPECT_TRUE(Control<QPlainTextEdit>(&v, "txtLogging")
                    ->toPlainText()
                    .contains("Procesamiento detenido: los registros no fueron incorporados a la Base de Datos."));
}

// Escape, or closing the window, while a run goes on: heard between batches,
// neither closes the window nor stops the run, which stores the whole file.
TEST_F(FrmP151, EscapeOCerrarDuranteLaCorridaNoCierraNiDetiene) {
    struct Caso {
        const char* nombre;
        std::function<void(frmP151&)> pedir;   // queued as the window system queues it
    } casos[] = {
        {"escape",
         [](frmP151& v) {
             QCoreApplication::postEvent(&v, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
         }},
        {"cerrar_la_ventana", [](frmP151& v) { QMetaObject::invokeMethod(&v, "close", Qt::QueuedConnection); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        BD().Ejecutar(QStringLiteral("DELETE FROM SellVros"));
        frmP151 v;
        v.show();
        Control<QRadioButton>(&v, "obFormato(2)")->click();
        Control<QLineEdit>(&v, "txtPath")->setText(Archivo("RETAV.TXT", ArchivoRetav(250)));
        Control<QPushButton>(&v, "cmdSiguiente")->click();
        bool pedido = false, visibleAlTerminar = false;
        QObject::connect(Control<QProgressBar>(&v, "pgBarra"), &QProgressBar::valueChanged, [&](int valor) {
            if (valor == 2 && !pedido) {
                pedido = true;
                c.pedir(v);
            }
        });
        Control<QPushButton>(&v, "cmdProcesar")->click();
        visibleAlTerminar = v.isVisible();
        EXPECT_TRUE(pedido);
        EXPECT_TRUE(visibleAlTerminar);
        EXPECT_EQ(v.result(), 0);
        EXPECT_EQ(Cantidad("SellVros"), 250);
        EXPECT_TRUE(Control<QPlainTextEdit>(&v, "txtLogging")
                        ->toPlainText()
                        .contains(QStringLiteral("Importación terminada correctamente")));
    }
}

// Another user holding the file when the rows are moved: the lock message
// with Retry and Cancel; Retry once it is let go stores the file.
TEST_F(FrmP151, BloqueoDeOtroUsuarioReintentar) {
    frmP151 v;
    v.show();
    Control<QLineEdit>(&v, "txtPath")->setText(Archivo("RETES.TXT", LineaRetes() + "\r\n"));
    Control<QPushButton>(&v, "cmdSiguiente")->click();
    BaseDatos otra;
    otra.Abrir(BD().Ruta(), ClaveBDPrueba());
    otra.IniciarTransaccion();
    otra.Ejecutar(QStringLiteral("UPDATE SellNat SET cDesNat = 'x'"));
    dialogos->alMostrar = [&] { otra.DeshacerTransaccion(); };
    dialogos->responder(vbRetry);
    Control<QPushButton>(&v, "cmdProcesar")->click();
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas.at(0).texto, QStringLiteral("Imposible grabar en este momento."));
    EXPECT_EQ(dialogos->cajas.at(0).titulo, QStringLiteral("Atención"));
    EXPECT_EQ(dialogos->cajas.at(0).botones, Botones::ReintentarCancelar);
    EXPECT_EQ(Cantidad("SellEscr"), 1);
}

// The layout grid of each format shows the short columns whole and leaves the
// description the rest of the width, so "Descripción" and its texts are not cut.
TEST_F(FrmP151, LaGrillaDelFormatoDejaVerLaDescripcion) {
    frmP151 v;
    ASSERT_TRUE(MostrarActiva(&v));
    auto* grilla = Control<QTableView>(&v, "dtgFormato");
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        Control<QRadioButton>(&v, QStringLiteral("obFormato(%1)").arg(f).toLatin1().constData())->click();
        QApplication::processEvents();
        QHeaderView* h = grilla->horizontalHeader();
        const int ultima = grilla->model()->columnCount() - 1;
        int descripcion = 0;
        for (int r = 0; r < grilla->model()->rowCount(); ++r)
            descripcion = std::max(descripcion, grilla->fontMetrics().horizontalAdvance(
                                                    grilla->model()->index(r, ultima).data().toString()));
        EXPECT_GE(h->sectionSize(ultima), descripcion);
    }
}

// A run of a thousand lines, each report a millisecond after the last: the
// bar and the log box are redrawn (and the box given its text) by the kit's
// pace, not at every line, and both end showing the run's last state: the bar at its end, the box with
// the last rejected line and the summary. The file is read as it goes, not first.
TEST_F(FrmP151, LaBarraYElRegistroSeRedibujanPorTiempo) {
    struct Caso {
        const char* nombre;
        bool rechazadas;   // every line with a CUIT that does not read
    } casos[] = {{"líneas válidas", false}, {"líneas rechazadas", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        BD().Ejecutar(QStringLiteral("DELETE FROM SellVros"));
        QByteArray contenido;
        for (int i = 0; i < 1000; ++i) {
            QByteArray l = LineaRetav(i);
            if (c.rechazadas) l.replace(0, 11, "2012345672X");
            contenido += l + "\r\n";
        }
        frmP151 v;
        PaginaDeProcesoRetav(v, contenido);
        auto* barra = Control<QProgressBar>(&v, "pgBarra");
        auto* log = Control<QPlainTextEdit>(&v, "txtLogging");
        int valores = 0, pinturasLog = 0, textosLog = 0;
        QObject::connect(barra, &QProgressBar::valueChanged, [&] { ++valores; });
        // Each text given to the box costs its whole layout, painted or not.
        QObject::connect(log, &QPlainTextEdit::textChanged, [&] { ++textosLog; });
        struct Pinturas : QObject {
            int& n;
            explicit Pinturas(int& c) : n(c) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) ++n;
                return false;
            }
        } pinturas(pinturasLog);
        log->viewport()->installEventFilter(&pinturas);
        relojPrueba->pasoMilisegundos = 1;
        relojPrueba->lecturas = 0;
        Control<QPushButton>(&v, "cmdProcesar")->click();
        const qint64 ritmo = relojPrueba->lecturas / 40 + 3;
        EXPECT_GE(relojPrueba->lecturas, 1000);
        EXPECT_LE(valores, ritmo);
        EXPECT_LE(pinturasLog, ritmo);
        EXPECT_LE(textosLog, ritmo);
        EXPECT_GT(valores, 10);   // the bar moved on the way
        EXPECT_EQ(barra->value(), barra->maximum());
        const QString texto = log->toPlainText();
        if (c.rechazadas) {
            EXPECT_TRUE(texto.contains(QStringLiteral("1000 CUIT (Ref.A) informada es incorrecta"))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral(" 1000  Registros Rechazados"))) << texto.toStdString();
            EXPECT_EQ(Cantidad("SellVros"), 0);
        } else {
            EXPECT_TRUE(texto.contains(QStringLiteral("Importación terminada correctamente"))) << texto.toStdString();
            EXPECT_EQ(Cantidad("SellVros"), 1000);
        }
        relojPrueba->pasoMilisegundos = 1000;
    }
}

// The program's temporary folder full while the file's rows are staged (the
// staging file refused its next page, as a full disk refuses it): nothing is
// stored and no staging file is left, one box says it is the program's
// temporary folder and which, and Resultados.log keeps what the run logged
// before it, as the log box does.
TEST_F(FrmP151, CarpetaTemporalLlenaNombraLaCarpetaYElRegistroQuedaEntero) {
    QByteArray contenido;
    for (int i = 0; i < 3000; ++i) {
        QByteArray l = LineaRetav(i);
        if (i == 2) l.replace(0, 11, "2012345672X");
        contenido += l + "\r\n";
    }
    frmP151 v;
    PaginaDeProcesoRetav(v, contenido);
    // At the first turn between batches, the staging file keeps the pages it has.
    bool lleno = false;
    QTimer turno;
    turno.setInterval(0);
    QObject::connect(&turno, &QTimer::timeout, [&] {
        if (lleno) return;
        try {
            const qint64 paginas = BD().ConsultarValor(QStringLiteral("PRAGMA zrt_paso.page_count")).toLongLong();
            BD().ConsultarValor(QStringLiteral("PRAGMA zrt_paso.max_page_count = %1").arg(paginas));
            lleno = true;
        } catch (const ExcepcionBD&) {
        }
    });
    turno.start();
    dialogos->responderSiempre(vbOK);
    Control<QPushButton>(&v, "cmdProcesar")->click();
    turno.stop();
    ASSERT_TRUE(lleno);
    EXPECT_EQ(Cantidad("SellVros"), 0);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    const QString caja = dialogos->cajas.at(0).texto;
    EXPECT_TRUE(caja.startsWith(QStringLiteral("3026 - "))) << caja.toStdString();
    EXPECT_TRUE(caja.contains(QStringLiteral("carpeta temporal del programa"))) << caja.toStdString();
    EXPECT_TRUE(caja.contains(QDir::toNativeSeparators(ObtenerCarpetaTemporal()))) << caja.toStdString();
    EXPECT_EQ(QDir(ObtenerCarpetaTemporal()).entryList({"ZRT*.tmp"}, QDir::Files), QStringList{});
    QFile log(CarpetaPrograma() + "Resultados.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    EXPECT_TRUE(bytes.contains("0003 CUIT (Ref.A) informada es incorrecta\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("No se pudo terminar la importaci\xF3n\r\n")) << bytes.toStdString();
    EXPECT_TRUE(Control<QPlainTextEdit>(&v, "txtLogging")->toPlainText().contains("0003 CUIT (Ref.A)"));
}

// The staged rows of a large file move into their table in one transaction,
// with turns between its statements: while part of them is moved the bar
// counts them and the window's events run (its timers, its paint), and the
// whole file is stored at the end.
TEST_F(FrmP151, AlFinalLaVentanaSigueVivaMientrasLasFilasPasanASuTabla) {
    constexpr int kLineas = 12000;
    frmP151 v;
    PaginaDeProcesoRetav(v, ArchivoRetav(kLineas));
    auto* barra = Control<QProgressBar>(&v, "pgBarra");
    const auto pasadas = [] { return BD().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM SellVros")).toLongLong(); };
    QList<std::pair<int, int>> enElPaso;   // the bar (value, maximum) while part of the rows is moved
    QObject::connect(barra, &QProgressBar::valueChanged, [&](int valor) {
        const qint64 n = pasadas();
        if (n > 0 && n < kLineas) enElPaso.append({valor, barra->maximum()});
    });
    int turnos = 0;   // the window's events run while part of the rows is moved
    QTimer reloj;
    reloj.setInterval(0);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        const qint64 n = pasadas();
        if (n > 0 && n < kLineas) ++turnos;
    });
    reloj.start();
    Control<QPushButton>(&v, "cmdProcesar")->click();
    reloj.stop();
    EXPECT_EQ(Cantidad("SellVros"), kLineas);
    EXPECT_GT(turnos, 0);
    ASSERT_FALSE(enElPaso.isEmpty());
    for (const auto& [valor, maximo] : enElPaso) {
        EXPECT_EQ(maximo, kLineas);
        EXPECT_GT(valor, 0);
        EXPECT_LT(valor, kLineas);
    }
    EXPECT_EQ(barra->value(), barra->maximum());
    EXPECT_TRUE(Control<QPlainTextEdit>(&v, "txtLogging")->toPlainText().contains("Importación terminada correctamente"));
}
