/*
 * Splits the gap between two dates into years, 12-month years and 30-day months, testing each
 * partial value against the 16-bit signed range before building on it.
 */
#include "direct_return/Atraso.h"

#include <cstdint>
#include <limits>

namespace {
bool FueraDeRango(long long v) {
    return v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max();
}
}   // namespace

std::optional<int> DiasDeAtraso(const QDate& desde, const QDate& hasta) {
    if (!desde.isValid() || !hasta.isValid()) return std::nullopt;
    const long long anios = desde.year() - hasta.year();
    if (FueraDeRango(anios)) return std::nullopt;
    const long long meses = anios * 12 + (desde.month() - hasta.month());
    if (FueraDeRango(anios * 12) || FueraDeRango(meses)) return std::nullopt;
    const long long dias = meses * 30;
    if (FueraDeRango(dias)) return std::nullopt;
    // For desde 2024-03-31 and hasta 2024-01-15: 0 years, 2 months, 60 days, plus 31 - 15 gives
    // 76.
    const long long total = dias + (desde.day() - hasta.day());
    if (FueraDeRango(total)) return std::nullopt;
    return int(total);
}
