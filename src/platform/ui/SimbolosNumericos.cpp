/*
 * Keeps the decimal symbol in a static string that callers assign, and derives a thousands symbol
 * that never equals it.
 */
#include "platform/ui/SimbolosNumericos.h"

#include "platform/ui/Regional.h"

QString& SimboloDecimalNumerico() {
    static QString s = QStringLiteral(",");
    return s;
}

QString SimboloMilesNumerico() {
    const QString dec = SimboloDecimalNumerico();
    const QString miles = fuenteRegional().Leer().milesNumero;
    if (!miles.isEmpty() && miles != dec)
        return miles;
    return dec == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
}
