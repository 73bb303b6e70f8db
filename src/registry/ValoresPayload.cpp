/*
 * Converts stored column values for the payloads: null or blank means absent, and anything
 * unreadable throws ErrorCampoFijo naming the column.
 */
#include "registry/ValoresPayload.h"

#include "core/ayudantes/CamposFijos.h"

#include <cmath>

std::optional<qlonglong> NumeroPayload(const QVariant& v, const QString& campo) {
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // 12.5 parses as a double but fails the floor check, so it is rejected rather than truncated.
    if (!ok || d != std::floor(d))
        throw ErrorCampoFijo(QStringLiteral("El campo %1 («%2») no es un número entero.").arg(campo, v.toString()),
                             campo);
    return static_cast<qlonglong>(d);
}

QDate FechaPayload(const QVariant& v, const QString& campo) {
    const QString t = v.toString().trimmed();
    if (v.isNull() || t.isEmpty())
        return {};
    // Only the first ten characters are parsed, so a trailing time part is ignored.
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid())
        throw ErrorCampoFijo(QStringLiteral("El campo %1 («%2») no es una fecha.").arg(campo, t), campo);
    return d;
}
