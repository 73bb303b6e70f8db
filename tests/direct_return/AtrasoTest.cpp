/*
 * Checks that DiasDeAtraso counts the days from hasta to desde with thirty-day months, running
 * each row of one parameter table as its own named test.
 */
#include "direct_return/Atraso.h"

#include <gtest/gtest.h>

namespace {
struct CasoAtraso {
    const char* nombre;
    QDate desde, hasta;
    // Expected count; empty where the count would pass 32767 or a date is invalid.
    std::optional<int> dias;
};

class DiasDeAtrasoTest : public ::testing::TestWithParam<CasoAtraso> {};

TEST_P(DiasDeAtrasoTest, CuentaMesesDeTreintaDias) {
    EXPECT_EQ(DiasDeAtraso(GetParam().desde, GetParam().hasta), GetParam().dias);
}

// One year apart gives 12 × 30 = 360 days; a desde before hasta counts negative, as 1 June against
// 20 June gives -19.
INSTANTIATE_TEST_SUITE_P(
    Casos, DiasDeAtrasoTest,
    ::testing::Values(
        CasoAtraso{"del31DeEneroAl1DeFebreroNoHayDias", {2024, 2, 1}, {2024, 1, 31}, 0},
        CasoAtraso{"febreroCuentaTreinta", {2023, 3, 1}, {2023, 2, 28}, 3},
        CasoAtraso{"del30Al31UnDia", {2024, 5, 31}, {2024, 5, 30}, 1},
        CasoAtraso{"atrasoDeUnAnio", {2025, 6, 10}, {2024, 6, 10}, 360},
        CasoAtraso{"pagoAdelantadoEsNegativo", {2024, 6, 1}, {2024, 6, 20}, -19},
        CasoAtraso{"cambioDeAnio", {2025, 1, 5}, {2024, 12, 28}, 7},
        CasoAtraso{"justoEnElLimite", {2091, 1, 8}, {2000, 1, 1}, 32767},
        CasoAtraso{"pasadoElLimite", {2091, 1, 9}, {2000, 1, 1}, std::nullopt},
        CasoAtraso{"pasoIntermedioFueraDeRango", {4800, 1, 1}, {2000, 1, 1}, std::nullopt},
        CasoAtraso{"fechaNoValida", {}, {2000, 1, 1}, std::nullopt}),
    [](const auto& i) { return std::string(i.param.nombre); });
}   // namespace
