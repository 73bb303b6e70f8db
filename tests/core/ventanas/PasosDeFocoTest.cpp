#include "RelojPrueba.h"
#include "DialogosPrueba.h"
#include "core/ayudantes/Controles.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/Validacion.h"
#include "platform/ui/CajaFecha.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Ventana {
    QWidget w;
    QLineEdit* a = new QLineEdit(&w);
    QLineEdit* b = new QLineEdit(&w);
    Ventana() {
        auto* v = new QVBoxLayout(&w);
        v->addWidget(a);
        v->addWidget(b);
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        a->setFocus();
    }
};

}  // namespace

// A leave step "inside" runs when the focus moves to another control, not when a
// message box or a pick-list takes the focus (its close would give it back and run it again).
TEST(PasosDeFoco, SalirDentroSoloEntreControlesDeLaVentana) {
    Ventana v;
    int dentro = 0, siempre = 0;
    AlSalirDentro(v.a, [&] { ++dentro; });
    AlSalir(v.a, [&] { ++siempre; });
    QFocusEvent afuera(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(v.a, &afuera);
    QFocusEvent menu(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(v.a, &menu);
    EXPECT_EQ(dentro, 0);
    EXPECT_EQ(siempre, 2);
    QTest::keyClick(v.a, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), v.b);
    EXPECT_EQ(dentro, 1);
}

// A rule without the flash focuses its control and waits for nothing.
TEST(PasosDeFoco, ReglaSinResaltarSoloEnfoca) {
    auto& reloj = RelojPrueba::instalar();
    auto& d = DialogosPrueba::instalar();
    d.responder(vbOK);
    Ventana v;
    Regla r;
    r.falla = [] { return true; };
    r.mensaje = QStringLiteral("Falta");
    r.control = v.b;
    r.resaltar = false;
    EXPECT_FALSE(ValidarEnOrden({r}));
    EXPECT_EQ(QApplication::focusWidget(), v.b);
    EXPECT_EQ(reloj.esperado, 0);
    instalarReloj(nullptr);
}

namespace {

// Two boxes, both wrong for their leave checks, and a third that is right.
// Each check refuses its box the way the windows do; the second is written
// by hand (message, then the focus back) as an old window might be.
struct DosRechazos {
    QDialog w;
    QLineEdit* a = Texto("txtA", SinColumna(10), &w);
    QLineEdit* b = Texto("txtB", SinColumna(10), &w);
    CajaFechaMascara* fecha = new CajaFechaMascara(&w);
    QLineEdit* bien = Texto("txtBien", SinColumna(10), &w);
    QPushButton* grabar = Boton("cmdGrabar", QStringLiteral("&Grabar"), &w);
    DialogosPrueba& d = DialogosPrueba::instalar();
    int grabados = 0;

    DosRechazos() {
        RelojPrueba::instalar();
        auto* l = new QVBoxLayout(&w);
        l->addWidget(Rotulo(QStringLiteral("&Primera:"), a, &w));
        l->addWidget(a);
        l->addWidget(Rotulo(QStringLiteral("&Segunda:"), b, &w));
        l->addWidget(b);
        fecha->setObjectName(QStringLiteral("fecha"));
        fecha->setAccessibleName(QStringLiteral("Fecha:"));
        l->addWidget(Rotulo(QStringLiteral("&Fecha:"), fecha, &w));
        l->addWidget(fecha);
        l->addWidget(bien);
        l->addWidget(grabar);
        AlSalirDentro(a, [this] {
            if (a->text() == QStringLiteral("mal"))
                RechazarControl(a, QStringLiteral("A mal."), QStringLiteral("Prueba"));
        });
        AlSalirDentro(b, [this] {
            if (b->text() == QStringLiteral("mal")) {
                MsgBox(QStringLiteral("B mal."), Botones::Aceptar, Icono::Critico, QStringLiteral("Prueba"));
                b->setFocus();
            }
        });
        AlPulsar(grabar, [this] { ++grabados; });
        d.responderSiempre(vbOK);
        // Should the boxes take the focus from each other, the window is
        // turned off after a few rounds: the flash gives no focus to a
        // control that is off, so the test ends and says how many came.
        tope = [this] {
            if (d.cajas.size() >= 10)
                w.setEnabled(false);
            d.alMostrar = tope;
        };
        d.alMostrar = tope;
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    ~DosRechazos() {
        d.alMostrar = {};
        instalarReloj(nullptr);
    }
    QStringList Textos() const {
        QStringList t;
        for (const CajaRegistrada& c : d.cajas)
            t << c.texto;
        return t;
    }
    std::function<void()> tope;
};

}  // namespace

// Whichever way the focus goes from one wrong box to another (Tab, the mouse,
// the other's access key, a button's key), the box left is refused once and
// keeps the focus; the other box's check waits until the user leaves that box.
TEST(PasosDeFoco, DosCajasRechazadasDanUnMensajeALaVez) {
    struct Caso {
        const char* nombre;
        const char* desde;   // the box left, wrong
        std::function<void(DosRechazos&)> mover;
        const char* mensaje;
    };
    const auto tab = [](DosRechazos&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
    const auto alt = [](Qt::Key tecla) {
        return [tecla](DosRechazos&) { QTest::keyClick(QApplication::focusWidget(), tecla, Qt::AltModifier); };
    };
    const Caso casos[] = {
        {"con Tab, de la primera a la segunda", "txtA", tab, "A mal."},
        {"con Tab, de la segunda a la fecha", "txtB", tab, "B mal."},
        {"con Tab, de la fecha a la caja bien escrita", "fecha", tab, "Fecha inválida.\rFecha"},
        {"con el ratón, de la primera a la segunda", "txtA",
         [](DosRechazos& v) { QTest::mouseClick(v.b, Qt::LeftButton); }, "A mal."},
        {"con el ratón, de la segunda a la primera", "txtB",
         [](DosRechazos& v) { QTest::mouseClick(v.a, Qt::LeftButton); }, "B mal."},
        {"con el ratón, de la fecha a la segunda", "fecha",
         [](DosRechazos& v) { QTest::mouseClick(v.b, Qt::LeftButton); }, "Fecha inválida.\rFecha"},
        {"con Alt+S, de la primera a la segunda", "txtA", alt(Qt::Key_S), "A mal."},
        {"con Alt+P, de la segunda a la primera", "txtB", alt(Qt::Key_P), "B mal."},
        {"con Alt+F, de la primera a la fecha", "txtA", alt(Qt::Key_F), "A mal."},
        {"con Alt+S, de la fecha a la segunda", "fecha", alt(Qt::Key_S), "Fecha inválida.\rFecha"},
        {"con Alt+G del botón, desde la segunda", "txtB",
         [](DosRechazos& v) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
             // The access key's click is animated.
             for (int i = 0; i < 100 && v.d.cajas.isEmpty() && v.grabados == 0; ++i)
                 QTest::qWait(20);
         },
         "B mal."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DosRechazos v;
        QWidget* desde = v.w.findChild<QWidget*>(QString::fromLatin1(c.desde));
        ASSERT_NE(desde, nullptr);
        desde->setFocus();
        v.a->setText(QStringLiteral("mal"));
        v.b->setText(QStringLiteral("mal"));
        v.fecha->asignarTexto(QStringLiteral("31022024"));
        c.mover(v);
        EXPECT_EQ(v.Textos(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_TRUE(v.w.isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), desde);
        EXPECT_EQ(v.grabados, 0);
        // Mended, the box is left; the box reached is refused once it is left in turn.
        if (auto* l = qobject_cast<CajaFechaMascara*>(desde))
            l->asignarTexto(QStringLiteral("15022024"));
        else
            static_cast<QLineEdit*>(desde)->setText(QStringLiteral("bien"));
        v.d.cajas.clear();
        c.mover(v);
        EXPECT_TRUE(v.d.cajas.isEmpty()) << v.Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_NE(QApplication::focusWidget(), desde);
    }
}

// A refusal at a save (a check of the window's table) that takes the focus
// from a wrong box runs no leave check of that box: one message.
TEST(PasosDeFoco, UnRechazoAlGrabarNoDespiertaElControlDeLaCajaQueDeja) {
    DosRechazos v;
    v.b->setText(QStringLiteral("mal"));
    v.b->setFocus();
    AlPulsarEnter(v.b, [&v] {
        ValidarEnOrden({{[] { return true; }, SinPestana, QStringLiteral("Falta la primera."), Icono::Critico,
                         QStringLiteral("Prueba"), v.a}});
    });
    QTest::keyClick(v.b, Qt::Key_Return);
    EXPECT_EQ(v.Textos(), QStringList{QStringLiteral("Falta la primera.")});
    EXPECT_EQ(QApplication::focusWidget(), v.a);
}

// A refusal cannot run inside another of the same window: asked for while the
// first one's message is up, it shows nothing and says so.
TEST(PasosDeFoco, UnRechazoNoEntraEnOtroDeSuVentana) {
    DosRechazos v;
    bool segundo = true;
    v.d.alMostrar = [&] { segundo = RechazarControl(v.b, QStringLiteral("B mal."), QStringLiteral("Prueba")); };
    EXPECT_TRUE(RechazarControl(v.a, QStringLiteral("A mal."), QStringLiteral("Prueba")));
    EXPECT_FALSE(segundo);
    EXPECT_EQ(v.Textos(), QStringList{QStringLiteral("A mal.")});
    EXPECT_EQ(QApplication::focusWidget(), v.a);
}

// The one-at-a-time rule is the window's: a window opened by a leave step (a
// pick-list, a dialog) keeps its own leave checks.
TEST(PasosDeFoco, UnaVentanaAbiertaPorUnPasoDeSalidaConservaSusControles) {
    DosRechazos v;
    QStringList enDialogo;
    AlSalirDentro(v.bien, [&] {
        QDialog dialogo(&v.w);
        QLineEdit* c = Texto("txtC", SinColumna(10), &dialogo);
        QLineEdit* e = Texto("txtE", SinColumna(10), &dialogo);
        auto* l = new QVBoxLayout(&dialogo);
        l->addWidget(c);
        l->addWidget(e);
        AlSalirDentro(c, [&] {
            if (c->text() == QStringLiteral("mal"))
                RechazarControl(c, QStringLiteral("C mal."), QStringLiteral("Prueba"));
        });
        QTimer::singleShot(0, &dialogo, [&] {
            QApplication::setActiveWindow(&dialogo);
            c->setFocus();
            c->setText(QStringLiteral("mal"));
            QTest::keyClick(c, Qt::Key_Tab);
            enDialogo << (QApplication::focusWidget() == c ? QStringLiteral("foco en C")
                                                           : QStringLiteral("foco fuera"));
            dialogo.accept();
        });
        dialogo.exec();
    });
    v.bien->setFocus();
    QTest::keyClick(v.bien, Qt::Key_Tab);
    EXPECT_EQ(v.Textos(), QStringList{QStringLiteral("C mal.")});
    EXPECT_EQ(enDialogo, QStringList{QStringLiteral("foco en C")});
}
