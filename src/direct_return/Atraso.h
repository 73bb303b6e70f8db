#pragma once
#include <QDate>

#include <optional>

// Days from `hasta` back to `desde` counting every month as 30 days (the 31st
// counts as day 31), as the late-payment estimates of the return and the
// payment voucher count them. The count is kept in a 16-bit signed range:
// a result or step outside it gives no value, which the callers report as a
// failed estimate.
std::optional<int> DiasDeAtraso(const QDate& desde, const QDate& hasta);
