/*
 * Text helpers for the stamp windows: a key filter for amount boxes, reading and formatting
 * amounts with a decimal comma, date checks, character replacement and fixed-width padding.
 * `CondicionFila` collects column/value pairs, turns them into quoted "column = ?" terms joined by
 * AND, and gives the values in the same order; `ExisteRegistro` and the record code bind them that
 * way.
 */
#include "stamps/RutinasSellos.h"

#include <QDate>

#include "core/ayudantes/Importes.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"

namespace {

constexpr int kLargoMaximo = 15;

QString CambiarApostrofes(const QString& texto, QChar por) {
    QString r = texto;
    for (QChar& c : r)
        if (c == QLatin1Char('\'') || c == QLatin1Char('|'))
            c = por;
    return r;
}

}  // namespace

// Returns the key to accept, or 0 to refuse it.
int FiltrarTeclaImporte(int tecla, QString& texto, bool haySeleccion, int maxEnteros, int maxDecimales) {
    // With a selection, any key except 13 first clears the text, so the typed key replaces the
    // selection.
    if (tecla != 13 && haySeleccion)
        texto.clear();
    // Code 8 (backspace) is always accepted.
    if (tecla == 8)
        return 8;
    const int coma = texto.indexOf(QLatin1Char(','));
    if (EsTeclaDecimal(tecla))
        return TeclaDecimal(texto, QStringLiteral(","));
    if (tecla < '0' || tecla > '9')
        return 0;
    if (texto.size() >= kLargoMaximo)
        return 0;
    if (coma < 0)
        return texto.size() + 1 > maxEnteros ? 0 : tecla;
    // Where the caret stands does not matter: once the decimals are full no digit goes in.
    const int decimales = texto.size() - coma - 1;
    // With text "12,3" and `maxDecimales` 2, `decimales` is 1 and a digit is accepted; with
    // "12,34" it is refused.
    if (coma > maxEnteros || decimales + 1 > maxDecimales)
        return 0;
    return tecla;
}

QString FormatearImporte(QString& texto) {
    // An empty box is filled with "0,00"; text that cannot be read is returned unchanged.
    if (texto.isEmpty()) {
        texto = QStringLiteral("0,00");
        return texto;
    }
    const auto v = Importe::Leer(texto);
    return v ? v->TextoPantalla() : texto;
}

Importe ImporteANumero(const QString& texto) {
    return Importe::Leer(texto).value_or(Importe());
}

QVariant ImporteParaSQL(QString& texto) {
    // The "0" is written back into the caller's string.
    if (texto.isEmpty())
        texto = QStringLiteral("0");
    return ImporteANumero(texto).ParaSQL();
}

QVariant FechaSQL(const CajaFecha& caja) {
    const QDate d = caja.fecha();
    // An empty box or an invalid date binds as NULL.
    if (caja.estaVacia() || !d.isValid())
        return {};
    return d;
}

QString ReemplazarApostrofes(const QString& texto) {
    return CambiarApostrofes(texto, QChar(0x00B4));
}

QString QuitarApostrofes(const QString& texto) {
    return CambiarApostrofes(texto, QLatin1Char(' '));
}

bool FechaDDMMAAAAValida(const QString& texto) {
    // "05072002" splits into day 05, month 07 and year 2002; `QDate` rejects day and month values
    // out of range, such as month 0.
    const QString dd = texto.mid(0, 2), mm = texto.mid(2, 2), aaaa = texto.mid(4);
    bool okD = false, okM = false, okA = false;
    const int d = dd.toInt(&okD), m = mm.toInt(&okM), a = aaaa.toInt(&okA);
    if (!okD || !okM || !okA || m > 12 || a <= 0)
        return false;
    return QDate(a, m, d).isValid();
}

QString RellenarDerecha(const QVariant& texto, int ancho) {
    const QString t = texto.isNull() ? QString() : texto.toString();
    // "abc" padded to width 5 gives "abc  "; "abcdef" at width 3 gives "abc".
    return t.size() >= ancho ? t.left(ancho) : t + QString(ancho - t.size(), QLatin1Char(' '));
}

CondicionFila& CondicionFila::Y(const QString& columna, const QVariant& valor) {
    pares_.append({columna, valor});
    return *this;
}

QString CondicionFila::Sql() const {
    // A condition with no pairs matches every row of the table.
    if (pares_.isEmpty())
        return QStringLiteral("1=1");
    QStringList partes;
    for (const auto& p : pares_)
        partes << CitarIdentificador(p.first) + QStringLiteral(" = ?");
    return partes.join(QStringLiteral(" AND "));
}

QVariantList CondicionFila::Parametros() const {
    QVariantList r;
    for (const auto& p : pares_)
        r << p.second;
    return r;
}

bool ExisteRegistro(BaseDatos& bd, const QString& tabla, const CondicionFila& condicion) {
    // LIMIT 1 stops at the first match, because only existence is asked.
    return !bd.Consultar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(CitarIdentificador(tabla), condicion.Sql()),
                         condicion.Parametros())
                .vacio();
}
