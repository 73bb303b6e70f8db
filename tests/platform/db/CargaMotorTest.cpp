// The engine and its crypto library are loaded on a program's first call into
// them, not by the system loader when it starts: each case runs in a fresh
// process of this test program (the death test's own), where nothing has
// opened a database yet.
#include "platform/db/BaseDatos.h"
#include "platform/db/Interno.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

TEST(CargaMotorDeathTest, ElMotorSeCargaConLaPrimeraAperturaYNoAlEmpezar) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool alEmpezar = BDInterno::MotorCargado();
            QTemporaryDir dir;
            const QString ruta = dir.filePath(QStringLiteral("base.mdb"));
            BaseDatos::Crear(ruta, QStringLiteral("clave de prueba"));
            BaseDatos bd;
            bd.Abrir(ruta, QStringLiteral("clave de prueba"));
            bd.Ejecutar(QStringLiteral("CREATE TABLE t (n INTEGER)"));
            bd.Ejecutar(QStringLiteral("INSERT INTO t VALUES (?)"), {41});
            const bool leida = bd.ConsultarValor(QStringLiteral("SELECT n + 1 FROM t")).toInt() == 42;
            const bool despues = BDInterno::MotorCargado();
            bd.Cerrar();
            std::fprintf(stderr, "al empezar %d, leída %d, después %d\n", alEmpezar, leida, despues);
            std::_Exit(!alEmpezar && leida && despues ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "al empezar 0, leída 1, después 1");
}

TEST(CargaMotorDeathTest, UnaBibliotecaQueNoEstaTerminaElProgramaConSuNombre) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(BDInterno::CargarBiblioteca("libzrt-no-existe.so.9"), ::testing::ExitedWithCode(127),
                "No se pudo cargar la biblioteca libzrt-no-existe.so.9: ");
}
