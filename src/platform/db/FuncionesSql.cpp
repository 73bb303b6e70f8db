// The desktop engine's SQL functions the program's statements use, so that a
// statement translates line for line, plus the Spanish sort order.
#include "platform/db/FuncionesSql.h"
#include "platform/db/Interno.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

using namespace BDInterno;

QVariant BDInterno::LeerValor(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant();
    }
}

void BDInterno::Devolver(sqlite3_context* ctx, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return sqlite3_result_null(ctx);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return sqlite3_result_int64(ctx, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_result_double(ctx, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

namespace {
const char* const kMesesCortos[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                    "jul", "ago", "sep", "oct", "nov", "dic"};
const char* const kMesesLargos[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                                    "agosto", "septiembre", "octubre", "noviembre", "diciembre"};

bool EsNulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A number as the engine reads it from a value: numbers as they are, text when it is numeric.
bool ComoNumero(const QVariant& v, double& d) {
    if (EsNulo(v)) return false;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double) {
        d = v.toDouble();
        return true;
    }
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        d = v.toString().trimmed().toDouble(&ok);
        return ok;
    }
    return false;
}

// Dates are TEXT 'yyyy-mm-dd' (optionally followed by a time).
QDate ComoFecha(const QVariant& v) {
    if (EsNulo(v)) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    const QString t = v.toString().trimmed();
    QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    return d;
}

// Rounding of the engine's conversions: half to even ("banker's rounding").
double RedondeoPar(double x) { return std::nearbyint(x); }

QString FormatearFecha(const QDate& d, const QString& patron) {
    QString r;
    const QString p = patron;
    for (int i = 0; i < p.size();) {
        const QChar c = p.at(i).toLower();
        int n = 1;
        while (i + n < p.size() && p.at(i + n).toLower() == c) ++n;
        if (c == QLatin1Char('y')) {
            r += n >= 3 ? QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'))
                        : QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('m')) {
            if (n >= 4) r += QString::fromUtf8(kMesesLargos[d.month() - 1]);
            else if (n == 3) r += QString::fromUtf8(kMesesCortos[d.month() - 1]);
            else if (n == 2) r += QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
            else r += QString::number(d.month());
        } else if (c == QLatin1Char('d')) {
            r += n >= 2 ? QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) : QString::number(d.day());
        } else {
            r += p.mid(i, n);
        }
        i += n;
    }
    return r;
}

// Numeric patterns: '0' a digit always shown, '#' a digit shown when present,
// ',' between digit places groups thousands, '.' the decimal point, '%' percent;
// anything else (and "\x", "quoted") is printed as it stands.
QString FormatearNumero(double valor, const QString& patronCompleto) {
    QString patron = patronCompleto.section(QLatin1Char(';'), 0, 0);
    const QString seccionNeg = patronCompleto.section(QLatin1Char(';'), 1, 1);
    bool negativo = valor < 0;
    if (negativo && !seccionNeg.isEmpty()) patron = seccionNeg;
    // Tokens: placeholder or literal.
    struct Tok { QChar c; bool lugar; };
    QList<Tok> toks;
    for (int i = 0; i < patron.size(); ++i) {
        const QChar c = patron.at(i);
        if (c == QLatin1Char('\\') && i + 1 < patron.size()) toks << Tok{patron.at(++i), false};
        else if (c == QLatin1Char('"')) {
            while (++i < patron.size() && patron.at(i) != QLatin1Char('"')) toks << Tok{patron.at(i), false};
        } else toks << Tok{c, c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') ||
                                  c == QLatin1Char(',')};
    }
    int primero = -1, ultimo = -1, punto = -1;
    for (int i = 0; i < toks.size(); ++i) {
        if (toks[i].c == QLatin1Char('0') || toks[i].c == QLatin1Char('#') ||
            (toks[i].lugar && toks[i].c == QLatin1Char('.'))) {
            if (primero < 0) primero = i;
            ultimo = i;
        }
        if (toks[i].lugar && toks[i].c == QLatin1Char('.') && punto < 0) punto = i;
    }
    if (primero < 0) return patron;   // no digit places: the pattern is all literal
    bool porciento = false;
    for (const auto& t : toks)
        if (!t.lugar && t.c == QLatin1Char('%')) porciento = true;
    if (porciento) valor *= 100;

    int decMin = 0, decMax = 0;
    bool agrupar = false;
    const int finEntero = punto >= 0 ? punto : ultimo + 1;
    for (int i = primero; i < finEntero; ++i)
        if (toks[i].lugar && toks[i].c == QLatin1Char(',')) agrupar = true;
    if (punto >= 0)
        for (int i = punto + 1; i <= ultimo; ++i) {
            if (toks[i].c == QLatin1Char('0')) { ++decMin; ++decMax; }
            else if (toks[i].c == QLatin1Char('#')) ++decMax;
        }
    // Half away from zero as typed: 2.675 (stored a hair below) gives 2.68. The nudge
    // covers a few units of the last binary place only, so that large whole numbers
    // (a CUIT) keep every digit.
    double absoluto = std::fabs(valor);
    const double escala = std::pow(10.0, decMax);
    const double escalado = absoluto * escala;
    absoluto = std::floor(escalado + 0.5 + 1e-15 * escalado) / escala;
    if (absoluto == 0) negativo = false;
    QString texto = QString::number(absoluto, 'f', decMax);
    QString ent = texto.section(QLatin1Char('.'), 0, 0);
    QString dec = decMax > 0 ? texto.section(QLatin1Char('.'), 1, 1) : QString();
    while (dec.size() > decMin && dec.endsWith(QLatin1Char('0'))) dec.chop(1);
    if (ent == QLatin1String("0")) ent.clear();

    const QLocale loc;
    // Integer part: fill the places right to left; extra digits go before the first place.
    QString parteEntera;
    int k = ent.size();
    for (int i = finEntero - 1; i >= primero; --i) {
        const Tok& t = toks[i];
        if (t.lugar && t.c == QLatin1Char(',')) continue;
        if (t.c == QLatin1Char('0') || t.c == QLatin1Char('#')) {
            if (k > 0) parteEntera.prepend(ent.at(--k));
            else if (t.c == QLatin1Char('0')) parteEntera.prepend(QLatin1Char('0'));
        } else {
            parteEntera.prepend(t.c);
        }
    }
    if (k > 0) parteEntera.prepend(ent.left(k));
    if (agrupar) {
        QString agrupado;
        int cuenta = 0;
        for (int i = parteEntera.size() - 1; i >= 0; --i) {
            agrupado.prepend(parteEntera.at(i));
            if (++cuenta % 3 == 0 && i > 0) agrupado.prepend(loc.groupSeparator());
        }
        parteEntera = agrupado;
    }
    QString r;
    for (int i = 0; i < primero; ++i) r += toks[i].c;
    if (negativo && seccionNeg.isEmpty()) r.prepend(QLatin1Char('-'));
    r += parteEntera;
    if (punto >= 0) r += loc.decimalPoint() + dec;   // the engine prints the point even with no decimals left
    for (int i = ultimo + 1; i < toks.size(); ++i) r += toks[i].c;
    return r;
}

bool EsPatronFecha(const QString& patron) {
    static const QRegularExpression re(QStringLiteral("^[dDmMyY/\\-\\. :]+$"));
    return re.match(patron).hasMatch();
}

QString NombrePatron(const QString& p) {
    const QString l = p.toLower();
    if (l == QLatin1String("fixed")) return QStringLiteral("0.00");
    if (l == QLatin1String("standard")) return QStringLiteral("#,##0.00");
    if (l == QLatin1String("percent")) return QStringLiteral("0.00%");
    if (l == QLatin1String("short date")) return QStringLiteral("dd/mm/yyyy");
    return p;
}
}   // namespace

QVariant FormatoJet(const QVariant& valor, const QString& patronDado) {
    if (EsNulo(valor)) return QVariant();
    const QString patron = NombrePatron(patronDado);
    if (patron.isEmpty() || patron.compare(QStringLiteral("general number"), Qt::CaseInsensitive) == 0)
        return valor.toString();
    if (EsPatronFecha(patron)) {
        const QDate d = ComoFecha(valor);
        return d.isValid() ? QVariant(FormatearFecha(d, patron)) : QVariant(valor.toString());
    }
    double d = 0;
    if (!ComoNumero(valor, d)) return valor.toString();
    return FormatearNumero(d, patron);
}

QVariant ValJet(const QString& texto) {
    // Blanks anywhere are skipped; reading stops at the first character that is not part of a number.
    QString s;
    for (const QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s += c;
    int i = 0;
    QString num;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) num += s[i++];
    bool punto = false, digitos = false, exponente = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) { num += c; digitos = true; }
        else if (c == QLatin1Char('.') && !punto && !exponente) { num += c; punto = true; }
        else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && digitos && !exponente) {
            // only when digits follow
            int j = i + 1;
            if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+'))) ++j;
            if (j < s.size() && s[j].isDigit()) {
                num += s.mid(i, j - i);
                i = j - 1;
                exponente = true;
            } else break;
        } else break;
    }
    if (!digitos) return QVariant(qlonglong(0));
    if (!punto && !exponente) {
        bool ok = false;
        const qlonglong n = num.toLongLong(&ok);
        if (ok) return QVariant(n);
    }
    return QVariant(num.toDouble());
}

int CompararEspanol(const QString& a, const QString& b) {
    const int c = ClaveOrdenEspanol(a).compare(ClaveOrdenEspanol(b));
    // Equal once folded ("Ávila", "AVILA"): still ordered, so that only identical texts are equal.
    return c != 0 ? c : a.compare(b);
}

QString ClaveOrdenEspanol(const QString& s) {
    // Accents and case are folded; Ñ stays its own letter, between N and O.
    QString r;
    r.reserve(s.size());
    for (const QChar c : s) {
        if (c == QChar(0x00D1) || c == QChar(0x00F1)) {
            r += QLatin1Char('N');
            r += QChar(0x7F);
            continue;
        }
        if (c.unicode() < 128) {
            r += c.toUpper();
            continue;
        }
        const QString base = QString(c).normalized(QString::NormalizationForm_D);
        for (const QChar b : base)
            if (b.category() != QChar::Mark_NonSpacing) r += b.toUpper();
    }
    return r;
}

namespace {
QVariant Arg(sqlite3_value** argv, int i) { return LeerValor(argv[i]); }

void fIIf(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    const bool verdad = ComoNumero(Arg(argv, 0), d) && d != 0;
    sqlite3_result_value(ctx, argv[verdad ? 1 : 2]);
}

void fFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const QString patron = argc > 1 ? Arg(argv, 1).toString() : QString();
    Devolver(ctx, FormatoJet(Arg(argv, 0), patron));
}

void fLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QVariant v = Arg(argv, 0);
    if (EsNulo(v)) return sqlite3_result_null(ctx);
    Devolver(ctx, v.toString().left(std::max(0, int(sqlite3_value_int(argv[1])))));
}

void fRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QVariant v = Arg(argv, 0);
    if (EsNulo(v)) return sqlite3_result_null(ctx);
    Devolver(ctx, v.toString().right(std::max(0, int(sqlite3_value_int(argv[1])))));
}

void fMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const QVariant v = Arg(argv, 0);
    if (EsNulo(v)) return sqlite3_result_null(ctx);
    const int inicio = std::max(1, int(sqlite3_value_int(argv[1])));
    const int largo = argc > 2 ? std::max(0, int(sqlite3_value_int(argv[2]))) : -1;
    Devolver(ctx, v.toString().mid(inicio - 1, largo));
}

template <int Parte>
void fParteFecha(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QDate d = ComoFecha(Arg(argv, 0));
    if (!d.isValid()) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, Parte == 0 ? d.year() : Parte == 1 ? d.month() : d.day());
}

void fDateSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    // Months and days out of range carry over, as the engine does (month 13, day 0).
    int anio = sqlite3_value_int(argv[0]);
    if (anio >= 0 && anio < 30) anio += 2000;
    else if (anio >= 30 && anio < 100) anio += 1900;
    const QDate d = QDate(anio, 1, 1).addMonths(sqlite3_value_int(argv[1]) - 1).addDays(sqlite3_value_int(argv[2]) - 1);
    Devolver(ctx, d.toString(QStringLiteral("yyyy-MM-dd")));
}

void fCLng(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (!ComoNumero(Arg(argv, 0), d)) {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        return sqlite3_result_error(ctx, "Type mismatch", -1);
    }
    const double r = RedondeoPar(d);
    if (r < -2147483648.0 || r > 2147483647.0) return sqlite3_result_error(ctx, "Overflow", -1);
    sqlite3_result_int64(ctx, qlonglong(r));
}

void fCByte(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (!ComoNumero(Arg(argv, 0), d)) {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        return sqlite3_result_error(ctx, "Type mismatch", -1);
    }
    const double r = RedondeoPar(d);
    if (r < 0 || r > 255) return sqlite3_result_error(ctx, "Overflow", -1);
    sqlite3_result_int(ctx, int(r));
}

void fCDbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (!ComoNumero(Arg(argv, 0), d)) {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        return sqlite3_result_error(ctx, "Type mismatch", -1);
    }
    sqlite3_result_double(ctx, d);
}

void fNz(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_int(ctx, 0);
}

void fVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QVariant v = Arg(argv, 0);
    if (EsNulo(v)) return sqlite3_result_int(ctx, 0);
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double) return sqlite3_result_value(ctx, argv[0]);
    Devolver(ctx, ValJet(v.toString()));
}

void fTrim(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QVariant v = Arg(argv, 0);
    if (EsNulo(v)) return sqlite3_result_null(ctx);
    QString s = v.toString();
    int a = 0, b = int(s.size());
    while (a < b && s.at(a) == QLatin1Char(' ')) ++a;
    while (b > a && s.at(b - 1) == QLatin1Char(' ')) --b;
    Devolver(ctx, s.mid(a, b - a));
}

void fUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QVariant v = Arg(argv, 0);
    if (EsNulo(v)) return sqlite3_result_null(ctx);
    Devolver(ctx, v.toString().toUpper());
}

void fLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QVariant v = Arg(argv, 0);
    if (EsNulo(v)) return sqlite3_result_null(ctx);
    Devolver(ctx, v.toString().toLower());
}

void fLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QVariant v = Arg(argv, 0);
    if (EsNulo(v)) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, int(v.toString().size()));
}

// First(): the value of the first row of the group, as the engine's aggregate.
struct Primero { bool visto; sqlite3_value* valor; };
void fFirstPaso(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* p = static_cast<Primero*>(sqlite3_aggregate_context(ctx, sizeof(Primero)));
    if (p && !p->visto) {
        p->visto = true;
        p->valor = sqlite3_value_dup(argv[0]);
    }
}
void fFirstFin(sqlite3_context* ctx) {
    auto* p = static_cast<Primero*>(sqlite3_aggregate_context(ctx, 0));
    if (!p || !p->visto) return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, p->valor);
    sqlite3_value_free(p->valor);
}

// The folded key of every character below U+0800 (Latin, Greek, Cyrillic...),
// computed once by ClaveOrdenEspanol itself, so the sort compares UTF-8 texts
// without building two strings per comparison.
struct Plegado {
    char16_t u[3];
    quint8 n;
    bool lento;   // a key longer than three units: the general path compares it
};

const std::array<Plegado, 0x800>& TablaPlegado() {
    static const std::array<Plegado, 0x800> tabla = [] {
        std::array<Plegado, 0x800> t{};
        for (char16_t c = 0; c < 0x800; ++c) {
            const QString k = ClaveOrdenEspanol(QString(QChar(c)));
            Plegado& p = t[c];
            p.lento = k.size() > 3;
            p.n = p.lento ? 0 : quint8(k.size());
            for (int i = 0; i < p.n; ++i) p.u[i] = k.at(i).unicode();
        }
        return t;
    }();
    return tabla;
}

// Walks one UTF-8 text giving the units of its folded key. Anything it does not
// decode itself (three- and four-byte sequences, bad bytes) sets `lento`.
struct CursorPlegado {
    const unsigned char* p;
    const unsigned char* fin;
    const Plegado* actual = nullptr;
    int i = 0;
    bool lento = false;

    // The next unit, or -1 at the end (or when lento is set).
    int Siguiente(const std::array<Plegado, 0x800>& tabla) {
        while (!actual || i >= actual->n) {
            if (p >= fin) return -1;
            unsigned c = *p;
            if (c < 0x80) {
                ++p;
            } else if (c >= 0xC2 && c <= 0xDF && p + 1 < fin && (p[1] & 0xC0) == 0x80) {
                c = ((c & 0x1F) << 6) | (p[1] & 0x3F);
                p += 2;
            } else {
                lento = true;
                return -1;
            }
            actual = &tabla[c];
            i = 0;
            if (actual->lento) {
                lento = true;
                return -1;
            }
        }
        return actual->u[i++];
    }
};

// The common start of two texts folds to the same key units, so it is skipped
// (eight bytes at a time); the comparison then starts at the character where
// they part. What the in-place folding and the cursor cannot read (characters
// beyond U+07FF, bad bytes) goes through the general path.
int Colacion(void*, int na, const void* a, int nb, const void* b) {
    const auto* ua = static_cast<const unsigned char*>(a);
    const auto* ub = static_cast<const unsigned char*>(b);
    const int n = std::min(na, nb);
    int i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time: the lowest differing bit names the first differing byte.
        for (; i + 8 <= n; i += 8) {
            quint64 x, y;
            std::memcpy(&x, ua + i, 8);
            std::memcpy(&y, ub + i, 8);
            if (x != y) {
                i += std::countr_zero(x ^ y) / 8;
                break;
            }
        }
    }
    while (i < n && ua[i] == ub[i]) ++i;
    // Equal keys are ordered by the texts themselves: below U+0800 the order of
    // UTF-8 bytes is the order of the UTF-16 units QString compares, so the first
    // differing byte decides (or the shorter text, when one is the other's start).
    const int desempate = i < n ? (ua[i] < ub[i] ? -1 : 1) : na < nb ? -1 : na > nb ? 1 : 0;
    if (desempate == 0) return 0;
    // Back to the start of the character holding the first difference (a
    // continuation byte belongs to the character before it).
    const auto continuacion = [](const unsigned char* p, int largo, int k) { return k < largo && (p[k] & 0xC0) == 0x80; };
    int k = i;
    while (k > 0 && (continuacion(ua, na, k) || continuacion(ub, nb, k))) --k;
    // From here each side is read a character at a time: ASCII and two-byte
    // characters whose key is one unit are compared in place; anything else
    // (Ñ, a mark, a longer sequence) goes to the folded-key cursor.
    const auto& tabla = TablaPlegado();
    const auto unidad = [&tabla](const unsigned char* p, int largo, int k, unsigned& u) {
        const unsigned c = p[k];
        if (c < 0x80) {
            u = c - 'a' < 26u ? c - 32 : c;
            return 1;
        }
        if (c >= 0xC2 && c <= 0xDF && k + 1 < largo && (p[k + 1] & 0xC0) == 0x80) {
            const Plegado& q = tabla[((c & 0x1F) << 6) | (p[k + 1] & 0x3F)];
            if (q.n == 1 && !q.lento) {
                u = q.u[0];
                return 2;
            }
        }
        return 0;
    };
    int ka = k, kb = k;
    while (ka < na && kb < nb) {
        unsigned fa, fb;
        const int la = unidad(ua, na, ka, fa);
        const int lb = la ? unidad(ub, nb, kb, fb) : 0;
        if (!lb) break;
        if (fa != fb) return fa < fb ? -1 : 1;
        ka += la;
        kb += lb;
    }
    if (ka == na && kb == nb) return desempate;
    // One text ended: the other's key goes on when an ASCII character follows
    // (a mark may add no unit, which the cursor sees).
    if (ka == na && ub[kb] < 0x80) return -1;
    if (kb == nb && ua[ka] < 0x80) return 1;
    CursorPlegado x{ua + ka, ua + na}, y{ub + kb, ub + nb};
    for (;;) {
        const int ca = x.Siguiente(tabla);
        const int cb = y.Siguiente(tabla);
        if (x.lento || y.lento) break;
        // The keys agree up to here exactly as the strings' keys would.
        if (ca != cb) return ca < cb ? -1 : 1;   // -1 (the end) sorts first: a prefix is less
        if (ca < 0) return desempate;
    }
    const QString sa = QString::fromUtf8(static_cast<const char*>(a), na);
    const QString sb = QString::fromUtf8(static_cast<const char*>(b), nb);
    const int c = CompararEspanol(sa, sb);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void Registrar(sqlite3* db, const char* nombre, int args, void (*f)(sqlite3_context*, int, sqlite3_value**)) {
    sqlite3_create_function_v2(db, nombre, args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f, nullptr, nullptr,
                               nullptr);
}
}   // namespace

void BDInterno::RegistrarFunciones(sqlite3* db) {
    Registrar(db, "IIf", 3, fIIf);
    Registrar(db, "Format", 1, fFormat);
    Registrar(db, "Format", 2, fFormat);
    Registrar(db, "JetLeft", 2, fLeft);
    Registrar(db, "JetRight", 2, fRight);
    Registrar(db, "Mid", 2, fMid);
    Registrar(db, "Mid", 3, fMid);
    Registrar(db, "Year", 1, fParteFecha<0>);
    Registrar(db, "Month", 1, fParteFecha<1>);
    Registrar(db, "Day", 1, fParteFecha<2>);
    Registrar(db, "DateSerial", 3, fDateSerial);
    Registrar(db, "CLng", 1, fCLng);
    Registrar(db, "CInt", 1, fCLng);
    Registrar(db, "CByte", 1, fCByte);
    Registrar(db, "CDbl", 1, fCDbl);
    Registrar(db, "Nz", 1, fNz);
    Registrar(db, "Nz", 2, fNz);
    Registrar(db, "Val", 1, fVal);
    Registrar(db, "Trim", 1, fTrim);
    Registrar(db, "UCase", 1, fUpper);
    Registrar(db, "LCase", 1, fLower);
    Registrar(db, "upper", 1, fUpper);
    Registrar(db, "lower", 1, fLower);
    Registrar(db, "Len", 1, fLen);
    sqlite3_create_function_v2(db, "First", 1, SQLITE_UTF8, nullptr, nullptr, fFirstPaso, fFirstFin, nullptr);
    sqlite3_create_collation_v2(db, "ESPANOL", SQLITE_UTF8, nullptr, Colacion, nullptr);
}
