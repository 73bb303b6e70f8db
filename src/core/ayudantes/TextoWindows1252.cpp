#include "core/ayudantes/TextoWindows1252.h"

#include <QList>
#include <array>
#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/ui/CaracteresControl.h"

QByteArray TextoCp1252(const QString& texto) {
    QStringEncoder cp1252("windows-1252", QStringConverter::Flag::Stateless);
    QByteArray bytes = cp1252.encode(texto);
    if (!cp1252.hasError() && !bytes.contains('?'))
        return bytes;
    // Character by character, so that one the code page lacks is one "?" (a
    // pair of UTF-16 halves included) and the rest keeps its place.
    bytes.clear();
    for (const char32_t c : texto.toUcs4()) {
        QStringEncoder uno("windows-1252", QStringConverter::Flag::Stateless);
        const QByteArray b = uno.encode(QString::fromUcs4(&c, 1));
        bytes += (uno.hasError() || b.size() != 1 || (b == "?" && c != U'?')) ? QByteArray("?") : b;
    }
    return bytes;
}

namespace {

// A single-byte code page: the character of each byte, taken once from the
// code page's own decoder, is all a field needs, and an import decodes
// millions of fields: one table look-up a byte, no converter call a field.
const std::array<char16_t, 256>& TablaCp1252() {
    static const std::array<char16_t, 256> tabla = [] {
        std::array<char16_t, 256> t{};
        QStringDecoder cp1252("windows-1252", QStringConverter::Flag::Stateless);
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString c = cp1252.decode(QByteArrayView(&byte, 1));
            t[b] = c.size() == 1 ? c.at(0).unicode() : u'\uFFFD';
        }
        return t;
    }();
    return tabla;
}

bool EsTexto(char32_t c) { return !EsCaracterDeControl(c) && EnWindows1252(c); }

}  // namespace

qsizetype PrimerByteQueNoEsTexto(QByteArrayView bytes) {
    // A byte is text when the character it decodes to is: one rule for the
    // bytes and for the decoded line.
    static const std::array<bool, 256> texto = [] {
        std::array<bool, 256> t{};
        for (int b = 0; b < 256; ++b) t[b] = EsTexto(TablaCp1252()[b]);
        return t;
    }();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (!texto[static_cast<unsigned char>(bytes[i])]) return i;
    return -1;
}

qsizetype PrimerCaracterQueNoEsTexto(QStringView texto) {
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (!EsTexto(texto[i].unicode())) return i;
    return -1;
}

QString TextoDesdeCp1252(QByteArrayView bytes) {
    const std::array<char16_t, 256>& tabla = TablaCp1252();
    QString texto(bytes.size(), Qt::Uninitialized);
    char16_t* destino = reinterpret_cast<char16_t*>(texto.data());
    for (const char b : bytes) *destino++ = tabla[static_cast<unsigned char>(b)];
    return texto;
}

QByteArrayView SinMarcaFinDeArchivo(QByteArrayView contenido) {
    return contenido.endsWith('\x1A') ? contenido.chopped(1) : contenido;
}

bool EmpiezaConMarcaUtf8(QByteArrayView contenido) { return contenido.startsWith("\xEF\xBB\xBF"); }

bool EmpiezaConMarcaUtf16(QByteArrayView contenido) {
    return contenido.startsWith("\xFF\xFE") || contenido.startsWith("\xFE\xFF");
}
