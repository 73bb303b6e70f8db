#include <QApplication>
#include <gtest/gtest.h>

#include "DialogosPrueba.h"
#include "platform/db/BaseDatos.h"

namespace {
// Every test starts with scripted message boxes: a box the test did not expect
// fails it at once instead of waiting forever for a click under offscreen.
class DialogosPorPrueba : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { DialogosPrueba::instalar(); }
};
}  // namespace

// One QApplication for every test executable: windows, clipboard and fonts
// need it, and the offscreen platform lets them run without a display.
int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // CTest sets the two trees; a test program started by hand finds them too.
    if (qgetenv("ZRT_CARPETA_FUENTES").isEmpty())
        qputenv("ZRT_CARPETA_FUENTES", ZRT_FUENTES_PRUEBA);
    if (qgetenv("ZRT_CARPETA_BUILD").isEmpty())
        qputenv("ZRT_CARPETA_BUILD", ZRT_BUILD_PRUEBA);
    // Many tests meet another connection's lock on purpose; a short busy wait
    // keeps each from spending the program's two seconds on it.
    BaseDatos::FijarEsperaBloqueo(150);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DialogosPorPrueba);
    return RUN_ALL_TESTS();
}
