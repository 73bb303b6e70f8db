/*
 * Converts rates between numbers and regional text and filters the keys of rate boxes. Decimal and
 * Miles read the regional symbols on every call, so formatting, reading and the key filter always
 * use the same pair.
 */
#include "registry/AyudantesPadron.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>

#include "core/Globales.h"
#include "platform/ui/Regional.h"

namespace {
QString Decimal() {
    const QString s = SimboloDecimal();
    return s.isEmpty() ? QStringLiteral(",") : s;
}
QString Miles() {
    QString m = fuenteRegional().Leer().milesNumero;
    // A thousands symbol that is missing or equal to the decimal one becomes the other of comma
    // and period, so removing thousands symbols never strips the decimal.
    if (m.isEmpty() || m == Decimal()) m = Decimal() == "," ? "." : ",";
    return m;
}
}  // namespace

QString FormatearNumeroRegional(double valor) {
    // Rounds to whole cents first: 1234.567 gives 123457 cents, printed "1.234,57" with a comma
    // decimal and a period for thousands.
    const qlonglong centavos = std::llround(std::fabs(valor) * 100.0);
    QString entero = QString::number(centavos / 100);
    for (int i = entero.size() - 3; i > 0; i -= 3) entero.insert(i, Miles());
    // A value that rounds to zero cents, such as -0.004, gets no minus sign.
    return (valor < 0 && centavos != 0 ? "-" : "") + entero + Decimal() +
           QString::number(centavos % 100).rightJustified(2, '0');
}

std::optional<double> LeerNumeroRegional(const QString& texto) {
    QString t = texto.trimmed();
    t.remove(Miles());
    // Thousands symbols go before the decimal becomes a period, so "1.234,5" reads as 1234.5.
    t.replace(Decimal(), ".");
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

QString NumeroPlano(double valor) {
    QString t = QString::number(valor, 'f', 2);
    while (t.contains('.') && (t.endsWith('0') || t.endsWith('.'))) t.chop(1);
    return t.replace(".", Decimal());
}

bool TeclaNumericaAdmitida(QLineEdit* caja, QKeyEvent* tecla) {
    const QString t = tecla->text();
    if (t.isEmpty() || !t.at(0).isPrint()) return true;   // navigation, control keys
    if (t.at(0).isDigit()) return true;
    // The keypad's decimal key may give "." or ","; both mean the regional symbol.
    if (t == Decimal() || t == "." || t == ",") {
        QString sinSeleccion = caja->text();
        if (caja->hasSelectedText()) sinSeleccion.remove(caja->selectionStart(), caja->selectedText().size());
        // A second decimal is refused unless the selection being replaced holds the first; a "."
        // or "," that is not the regional symbol is inserted as the regional one and the key
        // itself refused.
        if (sinSeleccion.contains(Decimal())) return false;
        if (t != Decimal()) caja->insert(Decimal());
        return t == Decimal();
    }
    return false;
}

void SenalarControl(QWidget* control) {
    if (control) control->setFocus();
}
