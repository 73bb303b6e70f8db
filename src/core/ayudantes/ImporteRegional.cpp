/*
 * Formats and parses amount texts in the regional symbols on top of Importe. Formatting builds the
 * plain text with a "." separator and then inserts thousands symbols; parsing normalizes through
 * TextoANumero and rounds any digits past the fourth decimal on the text itself before
 * Importe::Leer reads it.
 */
#include "core/ayudantes/ImporteRegional.h"

#include "core/Globales.h"
#include "core/ayudantes/Importes.h"

QString TextoImporteRegional(Importe valor, int decimales) {
    const QString dec = SimboloDecimal();
    // Built with "." so the split below finds the separator whatever the regional symbol is.
    QString t = valor.Texto(decimales, QLatin1Char('.'));
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo)
        t.remove(0, 1);
    QString entero = t.section(QLatin1Char('.'), 0, 0);
    const QString fraccion = t.section(QLatin1Char('.'), 1);
    // Inserts from the right, so the positions still to come stay valid: "1234567" gets the symbol
    // before "567", then before "234".
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
        entero.insert(i, SimboloMiles());
    return (negativo ? QStringLiteral("-") : QString()) + entero + (fraccion.isEmpty() ? QString() : dec + fraccion);
}

std::optional<Importe> LeerImporteRegional(const QString& texto) {
    QString n = TextoANumero(texto);
    if (n.isEmpty())
        return std::nullopt;
    const QString dec = SimboloDecimal();
    const qsizetype coma = n.indexOf(dec);
    // TextoANumero has already dropped trailing zeros, so only significant extra decimals reach
    // here. With "," as the symbol, "1,23455" is cut to "1,2345" and, its fifth digit being 5,
    // moved one ten-thousandth away from zero to 1,2346.
    if (coma >= 0 && n.size() - coma - dec.size() > 4) {
        // Rounded on the decimal digits as written, never through a double.
        const QString fraccion = n.mid(coma + dec.size());
        const bool subir = fraccion.at(4) >= QLatin1Char('5');
        n = n.left(coma + dec.size() + 4);
        auto v = Importe::Leer(n);
        if (!v)
            return std::nullopt;
        if (subir)
            *v += Importe::DesdeDiezmilesimos(n.startsWith(QLatin1Char('-')) ? -1 : 1);
        return v;
    }
    return Importe::Leer(n);
}
