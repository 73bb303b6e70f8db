#include "core/ayudantes/Cuit.h"

bool ValidarCuit(const QString& texto) {
    if (texto.size() != 11)
        return false;
    int d[11];
    bool todoCeros = true;
    for (int i = 0; i < 11; ++i) {
        const QChar c = texto[i];
        // ASCII only: QChar::isDigit would also take other scripts' digits.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        d[i] = c.unicode() - '0';
        if (d[i] != 0)
            todoCeros = false;
    }
    if (todoCeros)
        return false;
    static const int pesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int s = 0;
    for (int i = 0; i < 10; ++i)
        s += d[i] * pesos[i];
    const int r = s % 11;
    if (r == 1)
        return false;
    return d[10] == (r == 0 ? 0 : 11 - r);
}
