#pragma once
// A test that runs only in a program of its own that another test starts (a
// fresh process with no library loaded yet, a screen of a given size): it is
// registered only where the starting test's environment variable is set, so
// an ordinary run of the suite neither runs it nor reports it skipped.
//
//   class EnPantallaDada : public VentanasPrograma { void TestBody() override; };
//   const bool registrada = RegistrarEnHijo<VentanasPrograma, EnPantallaDada>(
//       "ZRT_PANTALLA_PRUEBA", "VentanasPrograma", "CadaVentanaQuedaDentroDeLaPantallaDada", __FILE__, __LINE__);
//   // the starting test: hijo.start(programa, {"--gtest_filter=VentanasPrograma.CadaVentanaQuedaDentroDeLaPantallaDada"})
#include <QtGlobal>
#include <gtest/gtest.h>

// Prueba derives from the suite's fixture Fixture (named as the other tests of the suite name it).
template <class Fixture, class Prueba>
bool RegistrarEnHijo(const char* variable, const char* suite, const char* nombre, const char* archivo, int linea) {
    if (qEnvironmentVariableIsEmpty(variable))
        return false;
    ::testing::RegisterTest(suite, nombre, nullptr, nullptr, archivo, linea, []() -> Fixture* { return new Prueba; });
    return true;
}
