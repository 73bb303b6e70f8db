/*
 * Every amount is held as a signed qint64 count of ten-thousandths, and every ImporteExacto as a
 * 128-bit count of 10^-10 units, so parsing, rounding, text and percentages all run on integers.
 * Three shared helpers do the common work: potencia10 builds the scales, dividir brings a scaled
 * value to fewer places under a Redondeo mode, and acotar clamps a 128-bit result back into
 * qint64. Doubles enter only through DesdeRealExacto, which snaps each one to the nearest
 * ten-thousandth.
 */
#include "core/ayudantes/Importe.h"

#include <cmath>
#include <limits>

namespace {

// acotar clamps to plus or minus this value, never to the qint64 minimum, so a clamped amount can
// still be negated.
constexpr qint64 kMaximo = std::numeric_limits<qint64>::max();

// Callers ask for at most 10^10, which is far inside 128 bits.
__int128 potencia10(int n) {
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// n / divisor (divisor > 0) brought to an integer by the mode.
__int128 dividir(__int128 n, __int128 divisor, Redondeo modo) {
    // Worked: 125/10 gives q 12 and r 5, so doble equals the divisor. AlejandoDeCero makes it 13,
    // and MitadAPar keeps 12 because q is even, while 135/10 goes to 14. For -125/10, q is -12 and
    // signo is -1, so rounding away gives -13.
    __int128 q = n / divisor;   // toward zero
    const __int128 r = n % divisor;
    if (r == 0 || modo == Redondeo::Truncar)
        return q;
    const __int128 absR = r < 0 ? -r : r;
    const int signo = n < 0 ? -1 : 1;
    const __int128 doble = absR * 2;
    if (modo == Redondeo::AlejandoDeCero) {
        if (doble >= divisor)
            q += signo;
    } else if (doble > divisor || (doble == divisor && (q % 2) != 0)) {
        q += signo;
    }
    return q;
}

qint64 acotar(__int128 v) {
    if (v > kMaximo)
        return kMaximo;
    if (v < -kMaximo)
        return -kMaximo;
    return static_cast<qint64>(v);
}

int acotarDecimales(int decimales) {
    return decimales < 0 ? 0 : (decimales > 4 ? 4 : decimales);
}

}  // namespace

std::optional<Importe> Importe::Leer(const QString& texto) {
    const QString t = texto.trimmed();
    int i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negativo = t[i] == QLatin1Char('-');
        ++i;
    }
    __int128 valor = 0;
    int decimales = 0;
    bool enFraccion = false, hayDigito = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (enFraccion && ++decimales > 4)
                return std::nullopt;
            // Checking after each digit keeps valor at most kMaximo before the next multiply, so
            // the 128-bit product never overflows.
            valor = valor * 10 + (c.unicode() - '0');
            if (valor > kMaximo)
                return std::nullopt;
            hayDigito = true;
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !enFraccion) {
            enFraccion = true;
        } else {
            return std::nullopt;
        }
    }
    if (!hayDigito) {
        // "" is 0, as the screens read an empty box; a lone sign or separator is not a number.
        if (t.isEmpty())
            return Importe();
        return std::nullopt;
    }
    // Scales to four places: "823,00" has two decimals, so 82300 x 10^2 gives 8230000
    // ten-thousandths.
    valor *= potencia10(4 - decimales);
    if (valor > kMaximo)
        return std::nullopt;
    return Importe(static_cast<qint64>(negativo ? -valor : valor));
}

std::optional<Importe> Importe::DesdeRealExacto(double x) {
    if (!std::isfinite(x))
        return std::nullopt;
    const double escalado = x * static_cast<double>(kEscala);
    if (std::fabs(escalado) >= 9.2e18)
        return std::nullopt;
    return Importe(std::llround(escalado));
}

Importe Importe::DesdeReal(double x) {
    return DesdeRealExacto(x).value_or(Importe());
}

Importe Importe::DesdeValor(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return {};
    // Integer variants count whole units and go through DesdeEntero; any other type is read as a
    // double and snapped.
    switch (v.typeId()) {
    case QMetaType::QString:
        return Leer(v.toString()).value_or(Importe());
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return DesdeEntero(v.toLongLong());
    default:
        return DesdeReal(v.toDouble());
    }
}

Importe Importe::Redondeado(int decimales, Redondeo modo) const {
    const __int128 paso = potencia10(4 - acotarDecimales(decimales));
    // 12.345 (123450) to two places: paso is 100, and 123450/100 is 1234 remainder 50, a half.
    // AlejandoDeCero gives 1235, so the result is 123500, or 12.35.
    return Importe(acotar(dividir(d_, paso, modo) * paso));
}

qint64 Importe::Centavos(Redondeo modo) const {
    return acotar(dividir(d_, 100, modo));
}

QString Importe::Texto(int decimales, QChar separador) const {
    decimales = acotarDecimales(decimales);
    const qint64 escalado = acotar(dividir(d_, potencia10(4 - decimales), Redondeo::AlejandoDeCero));
    const quint64 absoluto = escalado < 0 ? static_cast<quint64>(-escalado) : static_cast<quint64>(escalado);
    QString digitos = QString::number(absoluto);
    // -12.345 to two places gives escalado -1235 and the text "-12,35". A value of 0.05 gives "5",
    // which is padded to "005" so that one integer digit precedes "05".
    if (digitos.size() <= decimales)
        digitos = QString(decimales + 1 - digitos.size(), QLatin1Char('0')) + digitos;
    QString r = escalado < 0 ? QStringLiteral("-") : QString();
    r += digitos.left(digitos.size() - decimales);
    if (decimales > 0)
        r += separador + digitos.right(decimales);
    return r;
}

ImporteExacto Importe::Porcentaje(Importe base, Importe tasa) {
    // (b / 10^4) x (t / 10^4) / 100 = b x t / 10^10: exact in ten decimals.
    ImporteExacto r;
    r.n_ = static_cast<__int128>(base.d_) * static_cast<__int128>(tasa.d_);
    return r;
}

ImporteExacto::ImporteExacto(Importe i)
    : n_(static_cast<__int128>(i.Diezmilesimos()) * potencia10(kDecimales - 4)) {}

// For the header's 823 at 1.5%, n is 8230000 x 15000 = 123450000000. paso 10^8 gives 1234 with a
// half left, rounded to 1235, then scaled by 100 into 123500, or 12.35.
Importe ImporteExacto::Redondeado(int decimales, Redondeo modo) const {
    const __int128 paso = potencia10(kDecimales - acotarDecimales(decimales));
    const __int128 escala = potencia10(4 - acotarDecimales(decimales));
    return Importe::DesdeDiezmilesimos(acotar(dividir(n_, paso, modo) * escala));
}

bool ImporteExacto::operator==(Importe i) const {
    return n_ == ImporteExacto(i).n_;
}

ImporteExacto ImporteExacto::operator+(Importe i) const {
    return *this + ImporteExacto(i);
}

ImporteExacto ImporteExacto::operator+(const ImporteExacto& o) const {
    ImporteExacto r;
    r.n_ = n_ + o.n_;
    return r;
}
