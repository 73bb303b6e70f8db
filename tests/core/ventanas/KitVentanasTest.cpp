// Pieces of the window kit not already driven through a real window's tests.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QCursor>
#include <gtest/gtest.h>
#include <stdexcept>

#include "core/inicio/Puntero.h"
#include "core/ventanas/Constructores.h"

namespace {
bool ConRelojDeArena() {
    const QCursor* c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}
}  // namespace

TEST(PunteroOcupado, ElRelojDeArenaDuraLoQueElAmbitoAnteUnaExcepcionOUnPunteroNormal) {
    try {
        PunteroOcupado espera;
        EXPECT_TRUE(ConRelojDeArena());
        throw std::runtime_error("falla a mitad de camino");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    {
        PunteroOcupado afuera;
        {
            PunteroOcupado adentro;
        }
        EXPECT_TRUE(ConRelojDeArena());   // the inner guard took off only its own
        PunteroNormal();                  // before a message box
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A guard whose hourglass PunteroNormal already took off leaves a later one alone.
    {
        PunteroOcupado afuera;
        PunteroOcupado adentro;
        PunteroNormal();
        PunteroEspera();
    }
    EXPECT_TRUE(ConRelojDeArena());
    PunteroNormal();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A screen reader reads a box by its caption, and a value label by the value it shows.
TEST(Rotulo, NombraLaCajaPorSuRotuloYLaEtiquetaDeValorSeLeePorSuValor) {
    QWidget ventana;
    QLineEdit* caja = Texto("txtNombre", SinColumna(30), &ventana);
    QLabel* total = Etiqueta("LblTotal", &ventana);
    Rotulo(QStringLiteral("&Nombre:"), caja);
    Rotulo(QStringLiteral("Total Impuesto"), total);
    total->setText(QStringLiteral("1.234,56"));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(caja);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Nombre:"));
    QAccessibleInterface* t = QAccessible::queryAccessibleInterface(total);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(QAccessible::Name), QStringLiteral("1.234,56"));
    EXPECT_EQ(t->text(QAccessible::Description), QStringLiteral("Total Impuesto"));
}

// A grid of boxes: each named by its column and its row, as a screen reader says it.
TEST(NombrarCelda, LaCeldaLlevaSuColumnaYSuFila) {
    QWidget ventana;
    QLineEdit* codigo = Texto("msknCodRubro", SinColumna(6), &ventana);
    NombrarCelda(codigo, QStringLiteral("Código de actividad"), 3);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(codigo)->text(QAccessible::Name),
              QStringLiteral("Código de actividad 3"));
}
