/*
 * Builds and parses the clipboard record: Armar joins the tag and CR-prefixed fields, Separar
 * takes them back, and TextoCampo turns stored values into field text.
 */
#include "core/listas/SeleccionPortapapeles.h"

#include <cmath>

namespace SeleccionPortapapeles {

QString Armar(const QString& etiqueta, const QStringList& campos) {
    QString r = etiqueta;
    for (const QString& c : campos)
        r += QChar('\r') + c;
    return r;
}

std::optional<QStringList> Separar(const QString& texto, const QString& etiqueta, int cantidad) {
    const int pos = texto.indexOf(etiqueta);
    if (pos < 0)
        return std::nullopt;
    // Fields start right after the tag; another program's text before it plays no part.
    QString resto = texto.mid(pos + etiqueta.size());
    if (!resto.startsWith(QChar('\r')))
        return std::nullopt;
    resto.remove(0, 1);
    QStringList campos;
    // Only cantidad-1 splits are made. For example, "[T]\ra\rb\rc" with cantidad 2 gives "a" and
    // "b\rc".
    for (int i = 0; i < cantidad - 1; ++i) {
        const int cr = resto.indexOf(QChar('\r'));
        if (cr < 0)
            return std::nullopt;
        campos << resto.left(cr);
        resto.remove(0, cr + 1);
    }
    campos << resto;
    return campos;
}

QString TextoCampo(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Below 1e15 a whole double converts exactly to qlonglong, so 20123456789.0 gives
        // "20123456789". Other values get 15 significant digits.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<qlonglong>(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

}
