#pragma once
// A various-stamps import line as an agent's file brings it (positions 1-165):
// stamp "S-<n>", the name "PEREZ JUAN" at 112-136; the import tests of every
// program build their files from it.
#include <QByteArray>

inline QByteArray LineaRetav(int n) {
    QByteArray l(165, ' ');
    auto poner = [&](int desde, const QByteArray& v) { l.replace(desde - 1, v.size(), v); };
    poner(1, "20123456727");
    poner(12, "S-" + QByteArray::number(n));
    poner(32, "20000405");
    poner(40, "V1");
    poner(100, "1");
    poner(101, "00030111222");
    poner(112, "PEREZ JUAN");
    poner(137, "00000082300");
    poner(148, "1");
    poner(149, "000150");
    poner(155, "00000001235");
    return l;
}
