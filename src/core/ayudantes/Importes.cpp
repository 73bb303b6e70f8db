/*
 * Converts amounts between typed text, doubles, whole cents and Spanish words under the regional
 * decimal and thousands symbols. TextoANumero is the one text normalizer: LeerNumero and the text
 * form of NumeroALetras pass through it before any conversion to double. Redondear, ACentavos and
 * NumeroALetras share escalar, which rounds on the decimal digits a double prints to rather than
 * on its binary value. The key filters keep one decimal symbol per box whichever separator key is
 * pressed. An amount out of range for words shows a critical message box and yields an empty text.
 */
#include "core/ayudantes/Importes.h"

#include "core/Globales.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/SimbolosNumericos.h"

#include <QApplication>
#include <QRegularExpression>

#include <cmath>

namespace {


// |valor| scaled by 10^decimales and rounded half away from zero, on the value
// read to 15 significant decimal digits (what the runtime's formatting saw).
// False when the scaled value does not fit.
bool escalar(double valor, int decimales, qint64* resultado) {
    const double a = std::fabs(valor);
    if (!std::isfinite(a))
        return false;
    if (a == 0.0) {
        *resultado = 0;
        return true;
    }
    // Example: 1.005 prints as 1.00500000000000e+00, so digitos is 100500000000000, exponente is
    // 0, and for two decimals k is -12.
    const QString s = QString::number(a, 'e', 14);   // "d.dddddddddddddde+XX"
    const int e = s.indexOf(QLatin1Char('e'));
    const qint64 digitos = (s.left(1) + s.mid(2, e - 2)).toLongLong();   // 15 digits
    const int exponente = s.mid(e + 1).toInt();
    const int k = exponente - 14 + decimales;
    qint64 r = digitos;
    if (k >= 0) {
        for (int i = 0; i < k; ++i) {
            // Refuses as soon as another x10 could carry r past 2^62.
            if (r > (qint64(1) << 62) / 10)
                return false;
            r *= 10;
        }
    } else {
        const int p = -k;
        if (p > 15) {
            r = 0;   // below half of the last place
        } else {
            qint64 div = 1;
            for (int i = 0; i < p; ++i)
                div *= 10;
            // Continuing 1.005: div is 10^12, r is 100, and the remainder 500000000000 is a half,
            // so r becomes 101 and Redondear gives 1.01.
            r = digitos / div;
            if ((digitos % div) * 2 >= div)
                ++r;
        }
    }
    *resultado = r;
    return true;
}

const char* const kCentenas[] = {"", "ciento", "doscientos", "trescientos", "cuatrocientos", "quinientos",
                                 "seiscientos", "setecientos", "ochocientos", "novecientos"};
const char* const kDecenas[] = {"", "", "", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
const char* const kDiez[] = {"", "once", "doce", "trece", "catorce", "quince", "dieciseis", "diecisiete", "dieciocho", "diecinueve"};
const char* const kUnidades[] = {"", "un", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};

// Exactly 100 is "cien"; 101 to 199 take "ciento" from the table.
QString palabraCentenas(int c, int d, int u) {
    if (c == 0)
        return {};
    if (c == 1 && d == 0 && u == 0)
        return QStringLiteral("cien ");
    return QString::fromLatin1(kCentenas[c]) + QLatin1Char(' ');
}

// Eleven to nineteen give nothing here and are named whole by palabraUnidades from kDiez.
// Twenty-one to twenty-nine join "veinti" to the unit with no blank, as in "veintiun".
QString palabraDecenas(int d, int u) {
    switch (d) {
    case 0: return {};
    case 1: return u == 0 ? QStringLiteral("diez ") : QString();
    case 2: return u == 0 ? QStringLiteral("veinte ") : QStringLiteral("veinti");
    default: return QString::fromLatin1(kDecenas[d]) + (u != 0 ? QStringLiteral(" y ") : QStringLiteral(" "));
    }
}

QString palabraUnidades(int d, int u) {
    if (u == 0)
        return {};
    return QString::fromLatin1(d == 1 ? kDiez[u] : kUnidades[u]) + QLatin1Char(' ');
}

// Shows the message and returns the empty text that the callers hand back.
QString fueraDeRango() {
    MsgBox(QStringLiteral("Importe fuera de rango para escribirlo en letras."), Botones::Aceptar, Icono::Critico, TituloAplicacion());
    return {};
}

}  // namespace

QString SimboloMiles() {
    return SimboloMilesNumerico();
}

// The decimal symbol is tested before the thousands one, and thousands symbols are skipped only
// before the decimal, so any symbol after the decimal makes the text refused.
QString TextoANumero(const QString& texto) {
    const QString dec = SimboloDecimal();
    const QString miles = SimboloMiles();
    QString t = texto.trimmed();
    bool negativo = false;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        negativo = t.startsWith(QLatin1Char('-'));
        t = t.mid(1).trimmed();
    }
    QString entero, fraccion;
    bool enFraccion = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            (enFraccion ? fraccion : entero) += c;
        } else if (!enFraccion && t.mid(i, dec.size()) == dec && !dec.isEmpty()) {
            enFraccion = true;
            i += dec.size() - 1;
        } else if (!enFraccion && !miles.isEmpty() && t.mid(i, miles.size()) == miles) {
            i += miles.size() - 1;
        } else {
            return {};
        }
    }
    if (entero.isEmpty() && fraccion.isEmpty())
        return {};
    // Worked: "-00,50" keeps "0" as the integer part and "5" as the fraction, giving "-0,5". A
    // result of "0" drops its sign, so "-0,0" reads as "0".
    while (entero.size() > 1 && entero.startsWith(QLatin1Char('0')))
        entero.remove(0, 1);
    if (entero.isEmpty())
        entero = QStringLiteral("0");
    while (fraccion.endsWith(QLatin1Char('0')))
        fraccion.chop(1);
    QString r = entero;
    if (!fraccion.isEmpty())
        r += dec + fraccion;
    if (negativo && r != QStringLiteral("0"))
        r.prepend(QLatin1Char('-'));
    return r;
}

std::optional<double> LeerNumero(const QString& texto) {
    QString t = TextoANumero(texto);
    if (t.isEmpty())
        return std::nullopt;
    t.replace(SimboloDecimal(), QStringLiteral("."));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// Only the first comma changes; the argument itself is modified, and a copy of it is returned.
QString ComaAPunto(QString& valor) {
    const int i = valor.indexOf(QLatin1Char(','));
    if (i >= 0)
        valor[i] = QLatin1Char('.');
    return valor;
}

QString NormalizarDecimal(const QString& texto, const QString& simboloDecimal) {
    if (simboloDecimal == QStringLiteral(".") && texto.contains(QLatin1Char(',')) && !texto.contains(QLatin1Char('.'))) {
        QString t = texto;
        t[t.indexOf(QLatin1Char(','))] = QLatin1Char('.');
        return t;
    }
    return texto;
}

bool EsTeclaDecimal(int tecla) {
    return tecla == '.' || tecla == ',';
}

int TeclaDecimal(const QString& texto, const QString& simbolo) {
    // An empty symbol is refused the same way, with a beep and 0.
    if (simbolo.isEmpty() || texto.contains(simbolo)) {
        QApplication::beep();
        return 0;
    }
    return simbolo[0].unicode();
}

qint16 FiltrarTeclaNumerica(const QString& textoCaja, qint16& tecla) {
    if (EsTeclaDecimal(tecla)) {
        tecla = static_cast<qint16>(TeclaDecimal(textoCaja, SimboloDecimal()));
    } else if (tecla != 8 && (tecla < '0' || tecla > '9')) {
        tecla = 0;
    }
    return tecla;
}

double Redondear(double valor, int decimales) {
    qint64 r = 0;
    // Decimals outside 0 to 10, or a value escalar cannot scale, come back unrounded.
    if (decimales < 0 || decimales > 10 || !escalar(valor, decimales, &r))
        return valor;   // beyond 15 significant digits there is nothing to round
    double v = static_cast<double>(r);
    // Turns the scaled integer back into units: 101 becomes 1.01.
    for (int i = 0; i < decimales; ++i)
        v /= 10.0;
    return valor < 0 ? -v : v;
}

qint64 ACentavos(double importe) {
    qint64 r = 0;
    // Gives 0 for a value that cannot be scaled, which looks the same as a true zero.
    if (!escalar(importe, 2, &r))
        return 0;
    return importe < 0 ? -r : r;
}

QString NumeroALetras(double importe) {
    qint64 centavos = 0;
    // !(importe >= 0) also refuses NaN. 10^14 cents is the first amount with thirteen integer
    // digits.
    if (!(importe >= 0) || !escalar(importe, 2, &centavos) || centavos >= Q_INT64_C(100000000000000))
        return fueraDeRango();
    const qint64 entero = centavos / 100;
    const int cent = static_cast<int>(centavos % 100);
    // Left-padded to twelve digits and read in four groups of three: thousands of millions,
    // millions, thousands and units.
    const QString s12 = QStringLiteral("%1").arg(entero, 12, 10, QLatin1Char('0'));
    auto digito = [](const QString& s, int i) { return s[i].unicode() - '0'; };

    QString t;
    if (entero == 0) {
        t = QStringLiteral("cero ");
    } else {
        const QString g4 = s12.mid(0, 3), g3 = s12.mid(3, 3), g2 = s12.mid(6, 3);
        const QString ceros = QStringLiteral("000");
        for (int g = 4; g >= 1; --g) {
            const QString grupo = s12.mid((4 - g) * 3, 3);
            const int c = digito(grupo, 0), d = digito(grupo, 1), u = digito(grupo, 2);
            t += palabraCentenas(c, d, u) + palabraDecenas(d, u) + palabraUnidades(d, u);
            // Worked: 1000 pads to 000000001000. Only the third group, 001, speaks, giving "un "
            // and then "mil ", and the tail makes "Un mil con cero centavos."
            if (g == 4 && g4 != ceros)
                t += QStringLiteral("mil ");
            else if (g == 3 && (g3 != ceros || g4 != ceros))
                t += (g4 == ceros && g3 == QStringLiteral("001")) ? QStringLiteral("millon ") : QStringLiteral("millones ");
            else if (g == 2 && g2 != ceros)
                t += QStringLiteral("mil ");
        }
    }
    t += QStringLiteral("con ");
    if (cent == 0)
        t += QStringLiteral("cero ");
    else
        t += palabraDecenas(cent / 10, cent % 10) + palabraUnidades(cent / 10, cent % 10);
    t += QStringLiteral("centavo");
    if (cent != 1)
        t += QLatin1Char('s');
    t += QLatin1Char('.');
    t[0] = t[0].toUpper();
    return t;
}

QString NumeroALetras(const QString& importe) {
    // On a printed form a misread amount is worse than none: thousands symbols
    // must group by three ("1234.56" under a "," decimal symbol is refused, not
    // read as 123456).
    const QString dec = SimboloDecimal();
    // Only the part before the decimal symbol is checked for grouping, and a text without
    // thousands symbols skips the pattern.
    const QString entero = importe.trimmed().section(dec, 0, 0);
    const QString miles = SimboloMiles();
    if (entero.contains(miles)) {
        const QRegularExpression grupos(QStringLiteral("^[+-]?\\s*\\d{1,3}(%1\\d{3})*$").arg(QRegularExpression::escape(miles)));
        if (!grupos.match(entero).hasMatch())
            return fueraDeRango();
    }
    const auto v = LeerNumero(importe);
    if (!v)
        return fueraDeRango();
    return NumeroALetras(*v);
}

QString NumeroALetrasConSigno(const QString& importe) {
    const QString t = importe.trimmed();
    if (!t.startsWith(QLatin1Char('-')))
        return NumeroALetras(t);
    QString palabras = NumeroALetras(t.mid(1));
    if (palabras.isEmpty())
        return {};
    // The words come capitalized, so the first letter is lowered to follow "Menos ". An empty
    // result means the message was already shown.
    palabras[0] = palabras[0].toLower();
    return QStringLiteral("Menos ") + palabras;
}
