#pragma once
// The one exact amount type: a signed count of ten-thousandths. Every amount
// and every rate of the stamp tables travels in it, from the screen text or the
// REAL column to the screen, the file or the barcode, so no double product,
// sum or "x 100" ever decides a digit.
//   Importe base = *Importe::Leer("823,00"), tasa = *Importe::Leer("1,5");
//   Importe impuesto = Importe::Porcentaje(base, tasa).Redondeado();   // 12,35
//   impuesto.TextoPantalla();                                          // "12,35"
//   bd.Ejecutar(sql, {impuesto.ParaSQL()});                            // the double nearest 12.35
//   Importe leido = Importe::DesdeReal(fila.toDouble());               // snapped back exactly
// Columns stay REAL: a value is written as ten-thousandths / 10000.0 and read by
// snapping to the nearest ten-thousandth, lossless below 10^11. SQL sums of such
// columns add the snapped integers: SUM(CAST(ROUND(col * 10000) AS INTEGER)).
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <compare>
#include <optional>

// How a value is brought to fewer decimals.
enum class Redondeo {
    AlejandoDeCero,   // halves away from zero: the screens' "0.00" and Redondear
    MitadAPar,        // halves to the even digit: only the deed import line check
    Truncar,          // the digits beyond are dropped: only the records file
};

class ImporteExacto;

class Importe {
public:
    static constexpr qint64 kEscala = 10000;

    constexpr Importe() = default;
    static constexpr Importe DesdeDiezmilesimos(qint64 d) { return Importe(d); }
    static constexpr Importe DesdeCentavos(qint64 c) { return Importe(c * 100); }
    static constexpr Importe DesdeEntero(qint64 n) { return Importe(n * kEscala); }

    // Exact parse: optional blanks, an optional sign, digits with at most one
    // decimal separator ("," or ".", so the stamp screens' text reads the same
    // under either Windows decimal symbol) and at most four decimals. An empty
    // text is 0. nullopt for anything else, more decimals than four, or a value
    // that does not fit.
    static std::optional<Importe> Leer(const QString& texto);
    // The nearest ten-thousandth of a double read from a REAL column (llround(x * 10000)).
    // nullopt when not finite or beyond the range of the type.
    static std::optional<Importe> DesdeRealExacto(double x);
    // As DesdeRealExacto; 0 for what it refuses.
    static Importe DesdeReal(double x);
    // A column value: Null and "" are 0; numbers are snapped; texts are parsed (0 when not a number).
    static Importe DesdeValor(const QVariant& v);

    constexpr qint64 Diezmilesimos() const { return d_; }
    // The double nearest the exact value (ten-thousandths / 10000.0): what a REAL column receives.
    double AReal() const { return static_cast<double>(d_) / static_cast<double>(kEscala); }
    QVariant ParaSQL() const { return QVariant(AReal()); }

    // Brought to `decimales` places (0 to 4).
    Importe Redondeado(int decimales = 2, Redondeo modo = Redondeo::AlejandoDeCero) const;
    // Whole cents (100 x the value) brought to an integer by the mode.
    qint64 Centavos(Redondeo modo = Redondeo::AlejandoDeCero) const;

    // "1234,50": rounded to `decimales` (halves away from zero), separator ",",
    // no thousands separator, "-" for a negative value.
    QString TextoPantalla(int decimales = 2) const { return Texto(decimales, QLatin1Char(',')); }
    QString Texto(int decimales, QChar separador) const;

    static ImporteExacto Porcentaje(Importe base, Importe tasa);

    constexpr Importe operator+(Importe o) const { return Importe(d_ + o.d_); }
    constexpr Importe operator-(Importe o) const { return Importe(d_ - o.d_); }
    constexpr Importe operator-() const { return Importe(-d_); }
    Importe& operator+=(Importe o) { d_ += o.d_; return *this; }
    Importe& operator-=(Importe o) { d_ -= o.d_; return *this; }
    constexpr auto operator<=>(const Importe&) const = default;
    constexpr bool EsCero() const { return d_ == 0; }

private:
    constexpr explicit Importe(qint64 d) : d_(d) {}
    qint64 d_ = 0;
};

// A product base x rate / 100 kept unrounded (ten-decimal places, 128-bit), so
// that it can be rounded once by any mode, summed with amounts before rounding,
// or compared exactly with a stored amount.
class ImporteExacto {
public:
    ImporteExacto() = default;
    explicit ImporteExacto(Importe i);

    Importe Redondeado(int decimales = 2, Redondeo modo = Redondeo::AlejandoDeCero) const;
    // True when the unrounded value equals the amount exactly.
    bool operator==(Importe i) const;
    bool operator==(const ImporteExacto&) const = default;
    ImporteExacto operator+(Importe i) const;
    ImporteExacto operator+(const ImporteExacto& o) const;

private:
    friend class Importe;
    static constexpr int kDecimales = 10;
    __int128 n_ = 0;   // value x 10^10
};
