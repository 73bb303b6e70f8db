/*
 * Tests the UI services that are reached through installable sources: help, shell, regional
 * settings, clock and file dialogs. A test installs a double (ShellPrueba, DialogosPrueba,
 * RelojPrueba, AyudaPrueba) through its instalar() and then reads what the double recorded. The
 * fixture's TearDown puts the help, shell and file-dialog services back with nullptr. The
 * file-dialog tests open the real modal dialog and drive it from a QTimer callback, because Abrir
 * does not return until the dialog closes.
 */
#include "CarpetaPrueba.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/DialogosArchivo.h"
#include "DialogosPrueba.h"
#include "platform/ui/Ini.h"
#include "platform/ui/Regional.h"
#include "RelojPrueba.h"
#include "platform/ui/Shell.h"
#include "platform/ui/VentanaAyuda.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QProcess>
#include <clocale>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class Servicios : public CarpetaPrueba {
protected:
    // Undoes any double a test left installed, before the folder base class tears down.
    void TearDown() override {
        instalarAyuda(nullptr);
        instalarShell(nullptr);
        instalarDialogosArchivo(nullptr);
        CarpetaPrueba::TearDown();
    }
    // The import dialog's options, starting in the test folder.
    OpcionesArchivo opcionesImportacion() const {
        OpcionesArchivo o;
        o.titulo = QStringLiteral("Importación de Retenciones y Percepciones");
        o.carpetaInicial = dir_.path();
        // The filter is written as "label|pattern" pairs, which FiltroQt turns into Qt's form.
        o.filtro = QStringLiteral("Retenciones (Ret*.txt)|Ret*.txt");
        return o;
    }
    // The file dialog on screen; a test failure when there is none.
    static QFileDialog* dialogoAbierto() {
        // activeModalWidget is the dialog only while its modal loop runs, so this must be called
        // from inside a timer callback.
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d)
            ADD_FAILURE() << "no open dialog";
        return d;
    }
};

// The help file's HTML stand-in opens at the context in the program's help
// window, whose "Abrir en el navegador" hands the same section to the browser;
// without it the user is told.
TEST_F(Servicios, AyudaAbreElHtmlOAvisa) {
    // The real help, with the shell and message boxes doubled; vbOK is queued as the answer to the
    // warning.
    instalarAyuda(nullptr);
    auto& sh = ShellPrueba::instalar();
    auto& d = DialogosPrueba::instalar();
    d.responder(vbOK);
    // No HTML lies beside the .hlp yet, so one message box appears and no window opens.
    ayuda().Abrir(ruta("ZRT-ZEROZE.hlp"), 16);
    ASSERT_EQ(d.cajas.size(), 1);
    EXPECT_EQ(d.cajas[0].texto, QStringLiteral("No se encontró el archivo de ayuda ZRT-ZEROZE.hlp"));
    EXPECT_EQ(VentanaAyuda::Abierta(), nullptr);

    // The HTML is found under the .hlp's base name, despite a different case and a different
    // extension; context 16 matches the heading's id.
    QFile html(ruta("zrt-zeroze.HTML"));
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.write("<html><body><h2 id=\"16\">Compactar</h2><p>Texto.</p></body></html>");
    html.close();
    ayuda().Abrir(ruta("ZRT-ZEROZE.hlp"), 16);
    VentanaAyuda* v = VentanaAyuda::Abierta();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    // Showing the page in the program's own window does not go through the shell.
    EXPECT_TRUE(sh.direcciones.isEmpty());
    auto* navegador = v->findChild<QPushButton*>(QStringLiteral("cmdNavegador"));
    ASSERT_NE(navegador, nullptr);
    EXPECT_EQ(navegador->text().remove(QLatin1Char('&')), QStringLiteral("Abrir en el navegador"));
    QTest::mouseClick(navegador, Qt::LeftButton);
    ASSERT_EQ(sh.direcciones.size(), 1);
    // The context travels to the browser as the URL fragment "#16".
    EXPECT_TRUE(sh.direcciones[0].endsWith(QStringLiteral("/zrt-zeroze.HTML#16"))) << sh.direcciones[0].toStdString();
    // Still one box: the second Abrir gave no warning.
    EXPECT_EQ(d.cajas.size(), 1);
    // Closed here, so that later tests find no help window open.
    VentanaAyuda::Cerrar();
}

TEST_F(Servicios, ConfiguracionRegionalEjecutaLaOrdenDelIni) {
    auto& sh = ShellPrueba::instalar();
    auto& d = DialogosPrueba::instalar();
    d.responder(vbOK);
    AbrirConfiguracionRegional();   // no command: the user is told how
    EXPECT_EQ(d.cajas.size(), 1);
    EXPECT_TRUE(d.cajas[0].texto.contains(QStringLiteral("LC_NUMERIC")));
    // The command is read from the ZRT-ZEROZE section and split on spaces into a program and its
    // arguments.
    ASSERT_TRUE(EscribirIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("ConfiguracionRegional"),
                            QStringLiteral("gnome-control-center region")));
    AbrirConfiguracionRegional();
    ASSERT_EQ(sh.programas.size(), 1);
    EXPECT_EQ(sh.programas[0], (QStringList{QStringLiteral("gnome-control-center"), QStringLiteral("region")}));
    EXPECT_EQ(d.cajas.size(), 1);

    // A fixed source gives its symbols back unchanged; with nullptr the locale-reading source
    // returns.
    instalarFuenteRegional(std::make_unique<FuenteRegionalFija>(SimbolosRegionales{",", ".", ",", "."}));
    EXPECT_EQ(fuenteRegional().Leer().milesNumero, QStringLiteral("."));
    instalarFuenteRegional(nullptr);
    const SimbolosRegionales s = fuenteRegional().Leer();
    EXPECT_FALSE(s.decimalNumero.isEmpty());
    EXPECT_EQ(s.decimalMoneda, s.decimalNumero);
}

// The currency symbols come from the locale's monetary data: a region whose
// money is written with "," and "." under numbers written the C way.
TEST_F(Servicios, LosSimbolosDeMonedaSalenDelLocale) {
    // A glibc locale compiled into the test folder (no installed locale needed).
    const QString locales = ruta(QStringLiteral("locales"));
    // localedef builds the es_AR locale into the test folder, with up to 60 s to finish.
    ASSERT_TRUE(QDir().mkpath(locales));
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("es_AR"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                     locales + QStringLiteral("/es_AR.UTF-8")});
    ASSERT_TRUE(localedef.waitForFinished(60000));
    ASSERT_EQ(localedef.exitCode(), 0) << "localedef (package locales): " << localedef.readAllStandardError().toStdString();

    // qgetenv gives a null array for an unset variable, so restoring can tell unset apart from
    // empty.
    const char* variables[] = {"LOCPATH", "LC_ALL", "LC_MONETARY"};
    QList<QByteArray> antes;
    for (const char* v : variables)
        antes << qgetenv(v);
    qputenv("LOCPATH", QFile::encodeName(locales));
    qunsetenv("LC_ALL");
    qputenv("LC_MONETARY", "es_AR.UTF-8");
    // Installed after the environment changes, so that Leer reads es_AR money; the variables are
    // restored right after.
    instalarFuenteRegional(nullptr);
    const SimbolosRegionales s = fuenteRegional().Leer();
    for (int i = 0; i < 3; ++i) {
        if (antes.at(i).isNull())
            qunsetenv(variables[i]);
        else
            qputenv(variables[i], antes.at(i));
    }
    // Re-reads the process's monetary category from the restored environment.
    std::setlocale(LC_MONETARY, "");

    // es_AR writes money with "," for decimals and "." for thousands.
    EXPECT_EQ(s.decimalMoneda, QStringLiteral(","));
    EXPECT_EQ(s.milesMoneda, QStringLiteral("."));
}

TEST_F(Servicios, EsperaRealEnRelojMonotono) {
    instalarReloj(nullptr);
    QElapsedTimer t;
    t.start();
    // The real clock waits at least 60 ms, measured on a monotonic timer.
    reloj().Esperar(60);
    EXPECT_GE(t.elapsed(), 60);
    // The double records the wait instead of sleeping, and answers Hoy with a fixed date.
    auto& r = RelojPrueba::instalar();
    reloj().Esperar(100);
    EXPECT_EQ(r.esperado, 100);
    EXPECT_EQ(reloj().Hoy(), QDate(2004, 2, 15));
    instalarReloj(nullptr);
}

// The open dialog's Help button opens the help and leaves the dialog open.
TEST_F(Servicios, DialogoAbrirConAyuda) {
    instalarDialogosArchivo(nullptr);
    auto& a = AyudaPrueba::instalar();
    OpcionesArchivo o = opcionesImportacion();
    o.archivoAyuda = ruta("zrt-velta.hlp");
    o.contextoAyuda = 42;
    bool abierto = false;
    // Fires 50 ms into Abrir's modal loop. It clicks Help, records whether the dialog is still
    // visible, then cancels.
    QTimer::singleShot(50, [&] {
        QFileDialog* d = dialogoAbierto();
        if (!d)
            return;
        EXPECT_EQ(d->windowTitle(), o.titulo);
        auto* caja = d->findChild<QDialogButtonBox*>();
        // Without a Help button, abierto stays false and the check below fails.
        if (caja && caja->button(QDialogButtonBox::Help)) {
            caja->button(QDialogButtonBox::Help)->click();
            abierto = d->isVisible();
        }
        d->reject();
    });
    // Cancelling gives an empty list of files.
    EXPECT_TRUE(dialogosArchivo().Abrir(o).isEmpty());
    EXPECT_TRUE(abierto);
    ASSERT_EQ(a.pedidos.size(), 1);
    EXPECT_EQ(a.pedidos[0].contexto, 42);
}

// The filters ignore letter case, as on Windows: "Ret*.txt" offers "RETES0104.TXT".
TEST_F(Servicios, DialogoAbrirFiltraSinMayusculas) {
    instalarDialogosArchivo(nullptr);
    // Two empty files: only the upper-case one fits "Ret*.txt" when case is ignored.
    QFile(ruta("RETES0104.TXT")).open(QIODevice::WriteOnly);
    QFile(ruta("otro.dat")).open(QIODevice::WriteOnly);
    OpcionesArchivo o = opcionesImportacion();
    QStringList vistos;
    bool propio = false;
    QTimer::singleShot(0, [&] {
        QFileDialog* d = dialogoAbierto();
        if (!d)
            return;
        // Only Qt's own dialog, not the native one, has the "listView" child inspected here.
        propio = d->testOption(QFileDialog::DontUseNativeDialog);
        auto* vista = d->findChild<QListView*>(QStringLiteral("listView"));
        // The folder is read in the background: wait until its files are listed.
        auto listar = [&] {
            vistos.clear();
            if (!vista || !vista->model())
                return false;
            const QModelIndex raiz = vista->rootIndex();
            for (int i = 0; i < vista->model()->rowCount(raiz); ++i)
                if (!vista->isRowHidden(i))
                    vistos << vista->model()->index(i, 0, raiz).data().toString();
            // qWaitFor polls for up to 5 s; its result is ignored, because vistos is compared
            // below either way.
            return !vistos.isEmpty();
        };
        (void)QTest::qWaitFor(listar, 5000);
        d->reject();
    });
    EXPECT_TRUE(dialogosArchivo().Abrir(o).isEmpty());
    EXPECT_TRUE(propio);
    // otro.dat is left out by the filter, and RETES0104.TXT is offered.
    EXPECT_EQ(vistos, QStringList{QStringLiteral("RETES0104.TXT")});
}
