// Pieces of the window kit not already driven through a real window's tests.
#include <QApplication>
#include <QCursor>
#include <gtest/gtest.h>
#include <stdexcept>

#include "core/inicio/Puntero.h"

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
