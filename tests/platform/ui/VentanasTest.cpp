/*
 * Checks the window registry and the modal helpers. Shown or registered top-level windows count as
 * loaded. PosicionVentana gives a window's 1-based place in that list, looked up by pointer or by
 * name with case ignored, and 0 when the window is not loaded. Destroyed windows drop out of the
 * list. MostrarModal runs a window modally for a caller and then posts the caller's activation
 * reaction, which only arrives on a later event pass.
 */
#include "platform/ui/Ventanas.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The activation counter lets the tests see exactly when the caller's reaction runs.
class VentanaActivable : public QWidget, public Activable {
public:
    void AlActivarse() override { ++activaciones; }
    int activaciones = 0;
};

}  // namespace

// When a modal window closes, the window that showed it runs its activation
// reaction, after the handler that showed it has returned.
TEST(Ventanas, CerrarModalActivaAlLlamador) {
    VentanaActivable principal;
    principal.setObjectName(QStringLiteral("MDIfrmPpal"));
    MostrarVentana(&principal);
    QCoreApplication::processEvents();
    const int alMostrar = principal.activaciones;
    EXPECT_EQ(alMostrar, 1);

    // -1 shows whether the value was recorded after MostrarModal returned.
    int activacionesAlVolver = -1;
    int cargadaDurante = 0;
    {
        QDialog lista;
        lista.setObjectName(QStringLiteral("frmPCalles"));
        QTimer::singleShot(0, &lista, [&] {
            // The lowercase name still matches "frmPCalles". While open, the dialog is the second
            // loaded window, after principal.
            cargadaDurante = PosicionVentana(QStringLiteral("frmpcalles"));
            lista.accept();
        });
        EXPECT_EQ(MostrarModal(&lista, &principal), QDialog::Accepted);
        activacionesAlVolver = principal.activaciones;
        // Once the modal run has ended, the dialog no longer counts as loaded, though the object
        // still exists.
        EXPECT_EQ(PosicionVentana(&lista), 0);
    }
    EXPECT_EQ(cargadaDurante, 2);
    EXPECT_EQ(activacionesAlVolver, alMostrar);   // not yet: posted
    QCoreApplication::processEvents();
    EXPECT_EQ(principal.activaciones, alMostrar + 1);
    EXPECT_EQ(PosicionVentana(&principal), 1);
    QuitarVentana(&principal);
}

TEST(Ventanas, MostrarCuentaComoCargada) {
    auto w = std::make_unique<QWidget>();
    w->setObjectName(QStringLiteral("MDIfrmPpal"));
    EXPECT_EQ(PosicionVentana(QStringLiteral("MDIfrmPpal")), 0);
    w->show();
    EXPECT_GT(PosicionVentana(QStringLiteral("MDIfrmPpal")), 0);
    auto* hijo = new QWidget(w.get());   // not a window of its own
    hijo->show();
    // A child widget is not a window, so showing it does not load it.
    EXPECT_EQ(PosicionVentana(hijo), 0);
    w.reset();
    EXPECT_EQ(PosicionVentana(QStringLiteral("MDIfrmPpal")), 0);
}

TEST(Ventanas, RegistroDeCargadas) {
    EXPECT_EQ(PosicionVentana(QStringLiteral("frmNunca")), 0);
    auto a = std::make_unique<QWidget>();
    a->setObjectName(QStringLiteral("frmA"));
    QWidget b;
    b.setObjectName(QStringLiteral("frmB"));
    RegistrarVentanaCargada(a.get());
    RegistrarVentanaCargada(&b);
    RegistrarVentanaCargada(a.get());   // once only
    EXPECT_EQ(PosicionVentana(a.get()), 1);
    // The name lookup ignores case. b is second because it was registered after a.
    EXPECT_EQ(PosicionVentana(QStringLiteral("FRMB")), 2);
    a.reset();   // destroyed windows are no longer loaded
    EXPECT_EQ(PosicionVentana(QStringLiteral("frmA")), 0);
    // With a gone, b moves up from 2 to 1.
    EXPECT_EQ(PosicionVentana(&b), 1);
    QuitarVentana(&b);
    EXPECT_EQ(VentanasCargadas().size(), 0);
}

// A widget that is not a dialog is shown modally too, until it hides.
TEST(Ventanas, ModalDeWidgetTerminaAlOcultarse) {
    VentanaActivable llamador;
    MostrarVentana(&llamador);
    QWidget w;
    QTimer::singleShot(0, &w, [&] { w.hide(); });
    // A plain widget has no dialog result, so the modal run returns 0 once the widget hides.
    EXPECT_EQ(MostrarModal(&w, &llamador), 0);
    QCoreApplication::processEvents();
    // One activation comes from MostrarVentana and one comes from the posted reaction after the
    // modal run.
    EXPECT_GE(llamador.activaciones, 2);
    QuitarVentana(&llamador);
}
