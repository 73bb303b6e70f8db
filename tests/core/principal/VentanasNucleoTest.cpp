// Splash and about box, the regional-settings check and the "Ir a..." dialog.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "CarpetaPrueba.h"
#include "core/Globales.h"
#include "core/principal/ConfiguracionRegional.h"
#include "core/principal/FabricaVentanas.h"
#include "core/principal/MDIfrmPpal.h"
#include "core/principal/frmIrA.h"
#include "core/principal/frmSplash.h"
#include "platform/ui/Ayuda.h"
#include "DialogosPrueba.h"
#include "platform/ui/Ini.h"
#include "platform/ui/Portapapeles.h"
#include "platform/ui/Shell.h"

namespace {

// Fixture with nothing of its own; every test runs with CarpetaPrueba's setup.
class PruebaVentanasNucleo : public CarpetaPrueba {};

// A locale the test changes while the check's dialog is open.
class FuenteCambiante : public FuenteRegional {
public:
    // Holds only a pointer, so each Leer call returns the symbols as they are at that moment; the
    // pointed-to SimbolosRegionales must outlive every read.
    explicit FuenteCambiante(SimbolosRegionales* s) : s_(s) {}
    SimbolosRegionales Leer() override { return *s_; }

private:
    SimbolosRegionales* s_;
};

// Runs f on the next modal dialog with that objectName once it is shown.
void AlAparecer(const QString& nombre, std::function<void(QWidget*)> f) {
    // The dialogs run their own modal loop and block the caller, so the callback is driven by a
    // timer polling every 10 ms from inside that loop.
    auto* t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [t, nombre, f] {
        QWidget* w = QApplication::activeModalWidget();
        // Checking the name and visibility skips any other active modal window, so f runs only on
        // the intended dialog once it is on screen.
        if (w && w->objectName() == nombre && w->isVisible()) {
            // Stopping before f runs keeps a later tick from calling f again if f itself spins the
            // event loop; deleteLater frees the heap timer once control returns to the loop.
            t->stop();
            t->deleteLater();
            f(w);
        }
    });
    t->start(10);
}

TEST_F(PruebaVentanasNucleo, ValidezDeLaConfiguracionRegional) {
    struct Caso {
        const char* nombre;
        SimbolosRegionales s;
        bool valida;
    };
    // The fields are number decimal, number thousands, currency decimal and currency thousands, as
    // the case names show; e.g. {",", ",", ",", "."} fails because the number's thousands equals
    // its decimal.
    const Caso casos[] = {
        {"coma decimal y punto de miles", {",", ".", ",", "."}, true},
        {"punto decimal sin miles", {".", "", ".", ""}, true},
        {"miles igual al decimal en numero", {",", ",", ",", "."}, false},
        {"decimal de moneda distinto", {",", ".", ".", "."}, false},
        {"miles de moneda distinto", {",", ".", ",", " "}, false},
        {"miles igual al decimal en moneda", {",", ".", ".", "."}, false},
    };
    // The case name goes into the failure message so a failing row can be identified.
    for (const Caso& c : casos)
        EXPECT_EQ(ConfiguracionRegionalValida(c.s), c.valida) << c.nombre;
}

TEST_F(PruebaVentanasNucleo, ElChequeoRegionalInsisteHastaQueSeCorrige) {
    // Every symbol is the same, so the check rejects the locale and start-up shows the dialog.
    SimbolosRegionales s{",", ",", ",", ","};
    instalarFuenteRegional(std::make_unique<FuenteCambiante>(&s));
    // A value no valid locale gives, so the later "," can only come from the re-read after
    // Reintentar.
    SimboloDecimal() = "?";
    QString mensaje;
    AlAparecer("frmLocale", [&](QWidget* d) {
        mensaje = d->findChild<QLabel*>("lblMsg")->text();
        EXPECT_EQ(d->windowTitle(), "Atención");
        // Changing the shared struct before Reintentar makes the next Leer return valid symbols,
        // so the check passes and loading continues.
        s = SimbolosRegionales{",", ".", ",", "."};   // corrected in the control panel
        d->findChild<QPushButton*>("cmdReintentar")->click();
    });
    // Constructing the main window runs the regional check, which blocks in the dialog until the
    // callback presses Reintentar.
    MDIfrmPpal w(QStringList{});
    EXPECT_FALSE(w.CargaCancelada());
    EXPECT_EQ(SimboloDecimal(), ",");
    EXPECT_EQ(mensaje, MensajeConfiguracionRegional());
    // The message uses \r for its line breaks, as the expected prefix shows.
    EXPECT_TRUE(mensaje.startsWith("La configuración regional de su PC no es correcta.\r\rPosibles causas:\r\r"));
}

// "Configuración &Regional" starts the installation's settings command and
// leaves the dialog open; only "Reintentar" checks again.
TEST_F(PruebaVentanasNucleo, ConfiguracionRegionalDejaElDialogoAbierto) {
    // The command comes from the ini entry and is split on spaces into program and argument, as
    // the recorded call below checks.
    ASSERT_TRUE(EscribirIni("ZRT-ZEROZE", "ConfiguracionRegional", "gnome-control-center region"));
    // Started programs are recorded in programas instead of being run.
    auto& sh = ShellPrueba::instalar();
    SimbolosRegionales s{",", ".", ".", "."};   // currency decimal differs from the number one
    instalarFuenteRegional(std::make_unique<FuenteCambiante>(&s));
    bool abiertoTrasPanel = false;
    AlAparecer("frmLocale", [&](QWidget* d) {
        d->findChild<QPushButton*>("cmdConfiguracion")->click();
        // Lets the click's effects settle before visibility is read; the dialog must still be
        // shown.
        QCoreApplication::processEvents();
        abiertoTrasPanel = d->isVisible();
        // Switches to a valid point-decimal locale, so the final decimal symbol proves the check
        // re-read the source after Esc.
        s = SimbolosRegionales{".", ",", ".", ","};
        QTest::keyClick(d, Qt::Key_Escape);   // Esc is "Reintentar"
    });
    // Called directly with no parent; true means the check ended on a valid locale.
    EXPECT_TRUE(VerificarConfiguracionRegional(nullptr));
    EXPECT_TRUE(abiertoTrasPanel);
    ASSERT_EQ(sh.programas.size(), 1);
    EXPECT_EQ(sh.programas[0], (QStringList{"gnome-control-center", "region"}));
    EXPECT_EQ(SimboloDecimal(), ".");
    // Puts back the comma decimal and a fixed valid source, so later tests neither see this test's
    // state nor read through a pointer to s after it goes out of scope.
    SimboloDecimal() = ",";
    instalarFuenteRegional(std::make_unique<FuenteRegionalFija>(SimbolosRegionales{",", ".", ",", "."}));
}

TEST_F(PruebaVentanasNucleo, LosValoresDelLocaleSeCortanEnElPrimerNulo) {
    // The first value has an embedded null character and the fourth is 60 characters long.
    instalarFuenteRegional(std::make_unique<FuenteRegionalFija>(
        SimbolosRegionales{QString(",") + QChar(0) + "x", ".", ",", QString(60, 'z')}));
    EXPECT_EQ(ruqGetLocaleInfo(14), ",");
    EXPECT_EQ(ruqGetLocaleInfo(15), ".");
    // Sixty characters come back as fifty, so values are capped at fifty as well as cut at the
    // first null.
    EXPECT_EQ(ruqGetLocaleInfo(23), QString(50, 'z'));
    // An item the check does not know shows the failure box and gives "".
    auto& d = DialogosPrueba::instalar();
    // The recording dialogs answer the next box with OK and keep each box shown in cajas.
    d.responder(vbOK);
    EXPECT_EQ(ruqGetLocaleInfo(99), "");
    ASSERT_EQ(d.cajas.size(), 1);
    // The title carries the requested item number, here 99.
    EXPECT_EQ(d.cajas[0].titulo, " Editando valor 99");
    EXPECT_EQ(d.cajas[0].icono, Icono::Critico);
    EXPECT_TRUE(d.cajas[0].texto.endsWith("\r«ruqGetLocaleInfo»"));
    instalarFuenteRegional(std::make_unique<FuenteRegionalFija>(SimbolosRegionales{",", ".", ",", "."}));
}

TEST_F(PruebaVentanasNucleo, CancelarElChequeoRegionalTerminaLaCarga) {
    SimbolosRegionales s{",", ",", ",", ","};
    instalarFuenteRegional(std::make_unique<FuenteCambiante>(&s));
    // Cancelar leaves the locale invalid, and the window reports the load as cancelled instead of
    // retrying.
    AlAparecer("frmLocale", [](QWidget* d) { d->findChild<QPushButton*>("cmdCancelar")->click(); });
    {
        // The inner scope destroys the window before the fixed source replaces the one pointing at
        // s.
        MDIfrmPpal w(QStringList{});
        EXPECT_TRUE(w.CargaCancelada());
    }
    instalarFuenteRegional(std::make_unique<FuenteRegionalFija>(SimbolosRegionales{",", ".", ",", "."}));
}

TEST_F(PruebaVentanasNucleo, SplashDeInicioYCajaAcercaDe) {
    // In start-up mode the splash shows the progress label and hides the OK button, the reverse of
    // the about box checked below.
    frmSplash* s = MostrarSplash();
    EXPECT_EQ(s->size(), QSize(500, 300));
    EXPECT_TRUE(s->findChild<QLabel*>("lblAccion")->isVisible());
    EXPECT_FALSE(s->findChild<QPushButton*>("cmdAceptar")->isVisible());
    AccionSplash("Actualizando...");
    EXPECT_EQ(s->TextoAccion(), "Actualizando...");
    // Keys do not close it while it reports start-up progress.
    for (Qt::Key k : {Qt::Key_Space, Qt::Key_Escape, Qt::Key_Return, Qt::Key_A}) {
        QTest::keyClick(s, k);
        QCoreApplication::processEvents();
        EXPECT_TRUE(SplashCargado()) << k;
    }
    AccionSplash("Compactando...");
    EXPECT_EQ(s->TextoAccion(), "Compactando...");
    // Shown again while up (start-up does, after its folder checks): one splash, back to its first text.
    EXPECT_EQ(MostrarSplash(), s);
    EXPECT_EQ(s->TextoAccion(), "Cargando...");
    EXPECT_TRUE(SplashCargado());
    // Closed by start-up; later progress texts find no window.
    CerrarSplash();
    QCoreApplication::processEvents();
    EXPECT_FALSE(SplashCargado());
    // Must do nothing once the splash is closed; the test only needs this call to return.
    AccionSplash("Cargando...");

    // The recording shell captures the address opened by clicking the link.
    auto& sh = ShellPrueba::instalar();
    bool visto = false;
    // The about box is modal, so its checks run from the timer callback; pressing A closes it,
    // which lets MostrarAcercaDe return.
    AlAparecer("frmSplash", [&](QWidget* d) {
        visto = true;
        EXPECT_TRUE(d->findChild<QPushButton*>("cmdAceptar")->isVisible());
        EXPECT_FALSE(d->findChild<QLabel*>("lblAccion")->isVisible());
        EXPECT_EQ(d->findChild<QLabel*>("lblVersion")->text(), "Versión " + VersionPrograma() + ".");
        EXPECT_EQ(d->findChild<QLabel*>("lblNombre")->text(), "ZRT-Zeroze");
        QLabel* url = d->findChild<QLabel*>("lblURL");
        QTest::mouseClick(url, Qt::LeftButton);
        EXPECT_EQ(sh.direcciones, QStringList{DireccionWeb()});
        QTest::keyClick(d, Qt::Key_A);
    });
    MostrarAcercaDe(nullptr);
    // Proves the callback ran; without it a dialog that never showed would pass unnoticed.
    EXPECT_TRUE(visto);
}

// Over the address: hand pointer, blue and underlined; over the picture: blue, not underlined.
TEST_F(PruebaVentanasNucleo, ElEnlaceDelSplashReaccionaAlRaton) {
    // Built directly in about-box mode and never shown, so events are delivered by hand.
    frmSplash s(frmSplash::Modo::AcercaDe);
    QLabel* url = s.findChild<QLabel*>("lblURL");
    QLabel* imagen = s.findChild<QLabel*>("Image1");
    ASSERT_TRUE(url && imagen);
    EXPECT_FALSE(url->font().underline());
    EXPECT_EQ(url->palette().color(QPalette::WindowText), QColor(Qt::white));
    QTest::mouseMove(url, QPoint(5, 5));
    // Besides QTest's move, a move event is sent straight to the label so its handler sees the
    // pointer over the address.
    QMouseEvent sobreUrl(QEvent::MouseMove, QPointF(5, 5), url->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(url, &sobreUrl);
    EXPECT_TRUE(url->font().underline());
    EXPECT_EQ(url->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_NE(url->cursor().shape(), Qt::ArrowCursor);
    QMouseEvent sobreImagen(QEvent::MouseMove, QPointF(5, 5), imagen->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                            Qt::NoButton, Qt::NoModifier);
    // Moving from the address to the picture undoes only the underline; the colour is not set back
    // to white.
    QApplication::sendEvent(imagen, &sobreImagen);
    EXPECT_FALSE(url->font().underline());
    EXPECT_EQ(url->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

TEST_F(PruebaVentanasNucleo, AjustarFuentesEtiquetas) {
    QWidget w;
    auto* a = new QLabel("a", &w);
    auto* b = new QLabel("b", &w);
    QFont f = a->font();
    // Fractional sizes, 9.75 and 12.5, show how each label's whole size is derived.
    f.setPointSizeF(9.75);
    a->setFont(f);
    f.setPointSizeF(12.5);
    b->setFont(f);
    AjustarFuentesEtiquetas(&w, 0);   // the whole part of each own size
    EXPECT_EQ(a->font().pointSize(), 9);
    EXPECT_EQ(b->font().pointSize(), 12);
    // A nonzero size replaces both labels' own sizes, so both become 8.
    AjustarFuentesEtiquetas(&w, 8);
    EXPECT_EQ(a->font().pointSize(), 8);
    EXPECT_EQ(b->font().pointSize(), 8);
}

TEST_F(PruebaVentanasNucleo, IrALlevaAlMantenimientoDeContribuyentes) {
    // Help requests are recorded in pedidos instead of opening a help viewer.
    auto& ay = AyudaPrueba::instalar();
    instalarFuenteRegional(std::make_unique<FuenteRegionalFija>(SimbolosRegionales{",", ".", ",", "."}));
    int aperturas = 0;
    // Counts how often frmp110 is opened and returns a dialog that accepts itself on the next loop
    // turn, so nothing blocks.
    RegistrarVentana("frmp110", [&](QWidget* padre) {
        ++aperturas;
        auto* d = new QDialog(padre);
        QTimer::singleShot(0, d, &QDialog::accept);
        return d;
    });
    MDIfrmPpal w(QStringList{});
    // The payment-on-account windows set their help file before showing it.
    EstablecerArchivoAyuda(CarpetaPrograma() + "zrt-velta.hlp");
    // Message, target form name and parent window.
    frmIrA ir("Debe dar de alta al agente.", "frmP370", &w);
    EXPECT_EQ(ir.windowTitle(), "Atención");
    EXPECT_EQ(ir.findChild<QLabel*>("lblMsg")->text(), "Debe dar de alta al agente.");
    ir.findChild<QPushButton*>("cmdAyuda")->click();
    QTest::keyClick(&ir, Qt::Key_F1);
    // The button and F1 each send one request, both with context 31 and the help file set just
    // before.
    ASSERT_EQ(ay.pedidos.size(), 2);
    EXPECT_EQ(ay.pedidos[0].contexto, 31);
    EXPECT_EQ(ay.pedidos[1].contexto, 31);
    EXPECT_EQ(ay.pedidos[0].archivo, CarpetaPrograma() + "zrt-velta.hlp");
    // Clearing the help file undoes the global setting for later tests.
    EstablecerArchivoAyuda(QString());
    ir.findChild<QPushButton*>("cmdIrA")->click();
    // Ir a only leaves the target name on the clipboard; activating the main window then opens
    // frmp110 once and clears the clipboard, as the checks below show.
    EXPECT_EQ(Portapapeles::Texto(), "frmP370");
    w.AlActivarse();
    QCoreApplication::processEvents();
    // Unregisters the factory before the counter its lambda captures goes out of scope.
    QuitarFabricaVentana("frmp110");
    EXPECT_EQ(aperturas, 1);
    EXPECT_EQ(Portapapeles::Texto(), "");
}

}  // namespace
