#include "platform/ui/Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include "platform/ui/Sistema.h"

namespace {

// Windows read WIN.INI values into a 260-character buffer (259 plus the NUL).
constexpr int LargoMaximoValor = 259;

// How the file was written, so that a write keeps it: its encoding (with its
// byte-order mark) and its line ends. A file without a mark is read line by
// line (Lineas8Bits): one brought from Windows in its ANSI code page may have
// had lines of ours appended in UTF-8, or the other way round.
enum class Codificacion { Lineas8Bits, Utf8ConMarca, Utf16LE, Utf16BE };
struct Formato {
    Codificacion codificacion = Codificacion::Lineas8Bits;
    QString finDeLinea = QStringLiteral("\r\n");
    // Lines without a mark: new or changed lines go in the code page only when
    // every line that is not plain ASCII is in it.
    bool ansi = false;
};

// One line of the file: its text and, for a file read line by line, the bytes
// it had, written back as they were while the text stays the same.
struct Linea {
    QString texto;
    QByteArray bytes = {};
    bool conservar = false;
};

QString DecodificarConMarca(const QByteArray& bytes, Formato* formato, bool* conMarca) {
    *conMarca = true;
    const auto empieza = [&](const char* marca, int n) { return bytes.startsWith(QByteArray(marca, n)); };
    if (empieza("\xff\xfe", 2) || empieza("\xfe\xff", 2)) {
        const bool le = empieza("\xff\xfe", 2);
        formato->codificacion = le ? Codificacion::Utf16LE : Codificacion::Utf16BE;
        return QStringDecoder(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE).decode(bytes.mid(2));
    }
    // Without its mark, UTF-16 of a text like this one has a zero byte in every other place.
    if (bytes.size() >= 4 && bytes.size() % 2 == 0 && (bytes[0] == 0) != (bytes[1] == 0) &&
        (bytes[2] == 0) != (bytes[3] == 0)) {
        const bool le = bytes[1] == 0;
        formato->codificacion = le ? Codificacion::Utf16LE : Codificacion::Utf16BE;
        return QStringDecoder(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE).decode(bytes);
    }
    *conMarca = false;
    if (empieza("\xef\xbb\xbf", 3))
        formato->codificacion = Codificacion::Utf8ConMarca;   // read line by line, as a file without a mark
    return {};
}

// The file's line end: CR LF, LF or CR alone, whichever it has (CR LF for a new file).
template <typename Texto, typename Caracter>
QString FinDeLinea(const Texto& t, Caracter cr, Caracter lf) {
    if (t.contains(Texto(1, cr) + Texto(1, lf))) return QStringLiteral("\r\n");
    if (t.contains(lf)) return QStringLiteral("\n");
    if (t.contains(cr)) return QStringLiteral("\r");
    return QStringLiteral("\r\n");
}

QByteArray CodificarConMarca(const QString& texto, Codificacion c) {
    switch (c) {
    case Codificacion::Utf16LE:
        return QByteArray("\xff\xfe", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(texto);
    case Codificacion::Utf16BE:
        return QByteArray("\xfe\xff", 2) + QStringEncoder(QStringEncoder::Utf16BE).encode(texto);
    case Codificacion::Utf8ConMarca:
    case Codificacion::Lineas8Bits:
        break;
    }
    return texto.toUtf8();
}

// A line of a file without a mark, or of one with the UTF-8 mark: UTF-8 when
// the whole line decodes as UTF-8 with nothing left over (our own writes; an
// accented letter of the code page at the line's end is an incomplete
// sequence, not UTF-8), else the Windows ANSI code page.
QString DecodificarLinea(const QByteArray& bytes, bool* ansi, bool* utf8NoAscii) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString t = utf8.decode(bytes);
    if (!utf8.hasError()) {
        for (const char c : bytes)
            if (c & 0x80) *utf8NoAscii = true;
        return t;
    }
    *ansi = true;
    return QStringDecoder("windows-1252").decode(bytes);
}

QByteArray CodificarLinea(const QString& texto, bool ansi) {
    if (ansi) {
        QStringEncoder cp("windows-1252");
        const QByteArray b = cp.encode(texto);
        if (!cp.hasError()) return b;
        // A character the code page lacks would be lost: this line goes in UTF-8, which reads back as such.
    }
    return texto.toUtf8();
}

QList<Linea> leerLineas(const QString& ruta, Formato* formato = nullptr) {
    Formato f0;
    if (!formato) formato = &f0;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    bool conMarca = false;
    QString todo = DecodificarConMarca(bytes, formato, &conMarca);
    QList<Linea> l;
    if (conMarca) {
        formato->finDeLinea = FinDeLinea(todo, QChar('\r'), QChar('\n'));
        todo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
        for (const QString& t : todo.split(QChar('\n'))) l.append(Linea{t, {}, false});
    } else {
        const bool marca = formato->codificacion == Codificacion::Utf8ConMarca;
        formato->finDeLinea = FinDeLinea(bytes, '\r', '\n');
        bool ansi = false, utf8NoAscii = false;
        for (qsizetype i = marca ? 3 : 0; i <= bytes.size();) {
            qsizetype fin = i;
            while (fin < bytes.size() && bytes[fin] != '\r' && bytes[fin] != '\n') ++fin;
            const QByteArray b = bytes.mid(i, fin - i);
            l.append(Linea{DecodificarLinea(b, &ansi, &utf8NoAscii), b, true});
            if (fin < bytes.size() && bytes[fin] == '\r' && fin + 1 < bytes.size() && bytes[fin + 1] == '\n') ++fin;
            i = fin + 1;
        }
        // A file with the UTF-8 mark gets its new lines in UTF-8.
        formato->ansi = !marca && ansi && !utf8NoAscii;
    }
    if (!l.isEmpty() && l.last().texto.isEmpty())
        l.removeLast();
    return l;
}

// "[Seccion]" -> "Seccion"; false for any other line.
bool esSeccion(const QString& linea, QString* nombre) {
    const QString t = linea.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const int fin = t.indexOf(QLatin1Char(']'));
    if (fin < 0)
        return false;
    *nombre = t.mid(1, fin - 1).trimmed();
    return true;
}

// "clave=valor" -> key and value, both trimmed; comments (';') and blank lines are no key.
bool esClave(const QString& linea, QString* clave, QString* valor) {
    const QString t = linea.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return false;
    const int igual = t.indexOf(QLatin1Char('='));
    if (igual <= 0)
        return false;
    *clave = t.left(igual).trimmed();
    *valor = t.mid(igual + 1).trimmed();
    return true;
}

}  // namespace

QString RutaWinIni() {
    const QString r = QString::fromUtf8(qgetenv("ZRT_WININI"));
    if (!r.isEmpty())
        return r;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/ZRT/WIN.INI");
}

QString LeerIni(const QString& seccion, const QString& clave, const QString& predeterminado) {
    const QList<Linea> lineas = leerLineas(RutaWinIni());
    bool dentro = false;
    for (const Linea& linea : lineas) {
        const QString& l = linea.texto;
        QString nombre, k, v;
        if (esSeccion(l, &nombre)) {
            dentro = nombre.compare(seccion.trimmed(), Qt::CaseInsensitive) == 0;
        } else if (dentro && esClave(l, &k, &v) && k.compare(clave.trimmed(), Qt::CaseInsensitive) == 0) {
            // As Windows reads it: a value enclosed in a pair of quotes comes without them.
            if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
                v = v.mid(1, v.size() - 2);
            return v.left(LargoMaximoValor);
        }
    }
    return predeterminado;
}

bool EscribirIni(const QString& seccion, const QString& clave, const QString& valor) {
    // A line break inside a value would write a line of its own into the file.
    if (valor.contains(QChar('\n')) || valor.contains(QChar('\r')) || clave.trimmed().isEmpty() ||
        clave.contains(QChar('=')) || seccion.contains(QChar(']')))
        return false;
    const QString ruta = RutaWinIni();
    Formato formato;
    QList<Linea> lineas = leerLineas(ruta, &formato);

    int inicio = -1;   // line of the section header
    int ultima = -1;   // last non-blank line of the section
    int encontrada = -1;
    for (int i = 0; i < lineas.size(); ++i) {
        QString nombre, k, v;
        const QString& t = lineas[i].texto;
        if (esSeccion(t, &nombre)) {
            if (inicio >= 0)
                break;
            if (nombre.compare(seccion.trimmed(), Qt::CaseInsensitive) == 0)
                inicio = ultima = i;
        } else if (inicio >= 0) {
            if (!t.trimmed().isEmpty())
                ultima = i;
            if (esClave(t, &k, &v) && k.compare(clave.trimmed(), Qt::CaseInsensitive) == 0) {
                encontrada = i;
                break;
            }
        }
    }
    if (encontrada >= 0) {
        QString k, v;
        esClave(lineas[encontrada].texto, &k, &v);
        lineas[encontrada] = Linea{k + QLatin1Char('=') + valor};
    } else if (inicio >= 0) {
        lineas.insert(ultima + 1, Linea{clave.trimmed() + QLatin1Char('=') + valor});
    } else {
        if (!lineas.isEmpty() && !lineas.last().texto.trimmed().isEmpty())
            lineas.append(Linea{});
        lineas.append(Linea{QLatin1Char('[') + seccion.trimmed() + QLatin1Char(']')});
        lineas.append(Linea{clave.trimmed() + QLatin1Char('=') + valor});
    }

    QDir().mkpath(QFileInfo(ruta).absolutePath());
    ArchivoReemplazo f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (formato.codificacion == Codificacion::Lineas8Bits || formato.codificacion == Codificacion::Utf8ConMarca) {
        // Lines left as they were keep their bytes, whatever encoding each one had.
        const QByteArray fin = formato.finDeLinea.toLatin1();
        if (formato.codificacion == Codificacion::Utf8ConMarca)
            f.write("\xef\xbb\xbf");
        for (const Linea& l : lineas)
            f.write((l.conservar ? l.bytes : CodificarLinea(l.texto, formato.ansi)) + fin);
    } else {
        QStringList textos;
        for (const Linea& l : lineas) textos << l.texto;
        f.write(CodificarConMarca(textos.join(formato.finDeLinea) + formato.finDeLinea, formato.codificacion));
    }
    return f.commit();
}
