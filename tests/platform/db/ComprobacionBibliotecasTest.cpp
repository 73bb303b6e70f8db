// The start-up try of the libraries loaded on first use, and what it says of
// a load that does not end well. Each case runs in a fresh process of this test
// program (the death test's own), where no try has started yet; a step run in
// the try's child before each load stands for a library that hangs or crashes it.
#include "platform/db/Bibliotecas.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

TEST(ComprobacionBibliotecasDeathTest, LaCargaQueCaeOSeCuelgaDiceSuMotivo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Caso {
        const char* nombre;
        int biblioteca;   // in BibliotecasAlUsarlas' order
        int espera;
        std::function<void(int)> paso;
        const char* motivo;
    };
    const Caso casos[] = {
        // The engine's load ends with a signal a while after the child named it:
        // the first wait (as far as the engine) ends with that verdict, not at the name.
        {"el motor cae con una señal", 1, 30000,
         [](int i) {
             if (i == 1) {
                 ::usleep(300000);
                 std::raise(SIGBUS);
             }
         },
         "el archivo está dañado o incompleto (la carga terminó con la señal 7, Bus error)"},
        {"la biblioteca criptográfica no termina de cargarse", 0, 300,
         [](int i) {
             if (i == 0) ::sleep(60);
         },
         "la carga no respondió a tiempo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EXIT(
            {
                FijarEsperaBibliotecas(c.espera);
                FijarPasoPrevioBibliotecas(c.paso);
                IniciarComprobacionBibliotecas();
                const auto fallo = ResultadoBibliotecas(kHastaMotor);
                const QString esperado =
                    BibliotecasAlUsarlas()[c.biblioteca].first() + QStringLiteral(": ") + QString::fromUtf8(c.motivo);
                const QString dicho =
                    fallo ? fallo->biblioteca + QStringLiteral(": ") + fallo->motivo : QStringLiteral("ningún fallo");
                std::fprintf(stderr, "dicho: %s\n", dicho.toUtf8().constData());
                std::_Exit(dicho == esperado ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "dicho: ");
    }
}
