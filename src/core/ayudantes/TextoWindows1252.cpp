#include "core/ayudantes/TextoWindows1252.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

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

QString TextoDesdeCp1252(const QByteArray& bytes) {
    // One decoder for the program: stateless, and an import decodes a million fields.
    static QStringDecoder cp1252("windows-1252", QStringConverter::Flag::Stateless);
    return cp1252.decode(bytes);
}

QByteArrayView SinMarcaFinDeArchivo(QByteArrayView contenido) {
    return contenido.endsWith('\x1A') ? contenido.chopped(1) : contenido;
}

bool EmpiezaConMarcaUtf8(QByteArrayView contenido) { return contenido.startsWith("\xEF\xBB\xBF"); }

bool EmpiezaConMarcaUtf16(QByteArrayView contenido) {
    return contenido.startsWith("\xFF\xFE") || contenido.startsWith("\xFE\xFF");
}
