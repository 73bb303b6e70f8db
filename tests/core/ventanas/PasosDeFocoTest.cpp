#include "RelojPrueba.h"
#include "DialogosPrueba.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/Validacion.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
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
