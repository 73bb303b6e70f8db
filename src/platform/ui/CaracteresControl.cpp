#include "platform/ui/CaracteresControl.h"

#include "platform/ui/Dialogos.h"

#include <QLineEdit>
#include <algorithm>
#include <memory>

qsizetype PrimerCaracterDeControl(QStringView texto) {
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (EsCaracterDeControl(texto[i].unicode())) return i;
    return -1;
}

qsizetype PrimerCaracterDeControl(QByteArrayView bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (EsCaracterDeControl(static_cast<unsigned char>(bytes[i]))) return i;
    return -1;
}

QString SinCaracteresDeControl(QString texto) {
    texto.removeIf([](QChar c) { return EsCaracterDeControl(c.unicode()); });
    return texto;
}

bool EnWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
    // What the code page puts at 0x80-0x9F, in the order of its bytes (0x81, 0x8D,
    // 0x8F, 0x90 and 0x9D hold nothing).
    static constexpr char16_t altos[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                         0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                         0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    return c > 0xFF && c <= 0x2122 && std::find(std::begin(altos), std::end(altos), c) != std::end(altos);
}

bool EsCaracterInvisible(char32_t c) {
    if (c >= 0x80 && c <= 0x9F) return true;
    switch (QChar::category(c)) {
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

namespace {

// Walks the text by code points: a pair of UTF-16 halves is one character.
template <typename F>
void PorCaracter(QStringView texto, F&& f) {
    for (qsizetype i = 0; i < texto.size();) {
        const qsizetype n = texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate() ? 2 : 1;
        const char32_t c = n == 2 ? QChar::surrogateToUcs4(texto[i], texto[i + 1]) : texto[i].unicode();
        if (!f(c, i, n)) return;
        i += n;
    }
}

// The box's caption as its accessible name holds it ("Razón Social:" is "Razón Social").
QString NombreCaja(const QLineEdit* caja) {
    QString n = caja->accessibleName().trimmed();
    while (n.endsWith(QLatin1Char(':'))) n = n.chopped(1).trimmed();
    return n;
}

}  // namespace

CaracterSinCp1252 PrimerCaracterSinCp1252(QStringView texto) {
    // ASCII first, in place: the writers check every field of a records file.
    qsizetype ascii = 0;
    while (ascii < texto.size() && texto[ascii].unicode() < 0x80) ++ascii;
    CaracterSinCp1252 r;
    if (ascii == texto.size()) return r;
    qsizetype posicion = ascii;
    PorCaracter(texto.mid(ascii), [&](char32_t c, qsizetype i, qsizetype) {
        ++posicion;
        if (EnWindows1252(c)) return true;
        r = {ascii + i, posicion, c};
        return false;
    });
    return r;
}

QString CodigoUnicode(char32_t c) {
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

QString TextoDeEntrada(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    PorCaracter(texto, [&](char32_t c, qsizetype i, qsizetype n) {
        if (!EsCaracterDeControl(c) && !EsCaracterInvisible(c)) r += QStringView(texto).mid(i, n);
        return true;
    });
    // After the drop: "E", U+200B, U+0301 is one "É" too.
    return r.normalized(QString::NormalizationForm_C);
}

QString MensajeCaracterSinCp1252(const QLineEdit* caja, char32_t c) {
    const QString nombre = NombreCaja(caja);
    return QStringLiteral("%1no admite el carácter «%2» (%3): los textos se guardan y se envían en Windows-1252 "
                          "(texto ANSI), que no lo tiene.")
        .arg(nombre.isEmpty() ? QStringLiteral("El campo ") : QStringLiteral("«%1» ").arg(nombre),
             QString::fromUcs4(&c, 1), CodigoUnicode(c));
}

void AplicarReglaDeTexto(QLineEdit* caja) {
    // The box's text before each edit: textEdited is signalled before textChanged,
    // so at an edit this still holds the text the edit changed. It is read from
    // the box, not from the signal: a text set again while an edit is signalled
    // is followed by the edit's own, older textChanged.
    auto anterior = std::make_shared<QString>(caja->text());
    QObject::connect(caja, &QLineEdit::textChanged, caja, [caja, anterior] { *anterior = caja->text(); });
    QObject::connect(caja, &QLineEdit::textEdited, caja, [caja, anterior](const QString& texto) {
        const QString limpio = TextoDeEntrada(texto);
        if (const CaracterSinCp1252 fuera = PrimerCaracterSinCp1252(limpio)) {
            // Refused whole: the box keeps what it had, the cursor where the edit began.
            const QString antes = *anterior;
            const auto comun = std::mismatch(antes.begin(), antes.end(), texto.begin(), texto.end()).first - antes.begin();
            caja->setText(antes);
            caja->setCursorPosition(int(comun));
            MsgBox(MensajeCaracterSinCp1252(caja, fuera.codigo), Botones::Aceptar, Icono::Exclamacion,
                   caja->window()->windowTitle());
            return;
        }
        if (limpio == texto) return;
        // The cursor stays after the text put in, among the characters that stay.
        const int cursor = caja->cursorPosition();
        caja->setText(limpio);
        caja->setCursorPosition(int(std::min(TextoDeEntrada(texto.left(cursor)).size(), limpio.size())));
    });
}
