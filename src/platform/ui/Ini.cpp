#include "platform/ui/Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

namespace {

// Windows read WIN.INI values into a 260-character buffer (259 plus the NUL).
constexpr int LargoMaximoValor = 259;

// How the file was written, so that a write keeps it: its encoding (with its
// byte-order mark) and its line ends.
enum class Codificacion { Utf8, Utf8ConMarca, Ansi, Utf16LE, Utf16BE };
struct Formato {
    Codificacion codificacion = Codificacion::Utf8;
    QString finDeLinea = QStringLiteral("\r\n");
};

QString Decodificar(const QByteArray& bytes, Formato* formato) {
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
    if (empieza("\xef\xbb\xbf", 3)) {
        formato->codificacion = Codificacion::Utf8ConMarca;
        return QString::fromUtf8(bytes.mid(3));
    }
    // Our own writes are UTF-8; a file brought from Windows is in its ANSI code page.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString todo = utf8.decode(bytes);
    if (!utf8.hasError()) {
        formato->codificacion = Codificacion::Utf8;
        return todo;
    }
    formato->codificacion = Codificacion::Ansi;
    return QStringDecoder("windows-1252").decode(bytes);
}

QByteArray Codificar(const QString& texto, Codificacion c) {
    switch (c) {
    case Codificacion::Utf16LE:
        return QByteArray("\xff\xfe", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(texto);
    case Codificacion::Utf16BE:
        return QByteArray("\xfe\xff", 2) + QStringEncoder(QStringEncoder::Utf16BE).encode(texto);
    case Codificacion::Utf8ConMarca:
        return QByteArray("\xef\xbb\xbf") + texto.toUtf8();
    case Codificacion::Ansi: {
        QStringEncoder ansi("windows-1252");
        const QByteArray b = ansi.encode(texto);
        if (!ansi.hasError()) return b;
        // A character the code page lacks would be lost: the file becomes UTF-8 with its mark.
        return QByteArray("\xef\xbb\xbf") + texto.toUtf8();
    }
    case Codificacion::Utf8:
        break;
    }
    return texto.toUtf8();
}

QStringList leerLineas(const QString& ruta, Formato* formato = nullptr) {
    Formato f0;
    if (!formato) formato = &f0;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString todo = Decodificar(f.readAll(), formato);
    if (!todo.contains(QStringLiteral("\r\n")) && todo.contains(QChar('\n')))
        formato->finDeLinea = QStringLiteral("\n");
    todo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
    QStringList l = todo.split(QChar('\n'));
    if (!l.isEmpty() && l.last().isEmpty())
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
    const QStringList lineas = leerLineas(RutaWinIni());
    bool dentro = false;
    for (const QString& l : lineas) {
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
    QStringList lineas = leerLineas(ruta, &formato);

    int inicio = -1;   // line of the section header
    int ultima = -1;   // last non-blank line of the section
    int encontrada = -1;
    for (int i = 0; i < lineas.size(); ++i) {
        QString nombre, k, v;
        if (esSeccion(lineas[i], &nombre)) {
            if (inicio >= 0)
                break;
            if (nombre.compare(seccion.trimmed(), Qt::CaseInsensitive) == 0)
                inicio = ultima = i;
        } else if (inicio >= 0) {
            if (!lineas[i].trimmed().isEmpty())
                ultima = i;
            if (esClave(lineas[i], &k, &v) && k.compare(clave.trimmed(), Qt::CaseInsensitive) == 0) {
                encontrada = i;
                break;
            }
        }
    }
    if (encontrada >= 0) {
        QString k, v;
        esClave(lineas[encontrada], &k, &v);
        lineas[encontrada] = k + QLatin1Char('=') + valor;
    } else if (inicio >= 0) {
        lineas.insert(ultima + 1, clave.trimmed() + QLatin1Char('=') + valor);
    } else {
        if (!lineas.isEmpty() && !lineas.last().trimmed().isEmpty())
            lineas.append(QString());
        lineas.append(QLatin1Char('[') + seccion.trimmed() + QLatin1Char(']'));
        lineas.append(clave.trimmed() + QLatin1Char('=') + valor);
    }

    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(Codificar(lineas.join(formato.finDeLinea) + formato.finDeLinea, formato.codificacion));
    return f.commit();
}
