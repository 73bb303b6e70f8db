#include "core/barras/CodigoBarras128.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

#include "core/Globales.h"
#include "core/ayudantes/Digitos.h"
#include "platform/db/ErroresBD.h"
#include "platform/ui/Fuentes.h"
#include "platform/ui/Sistema.h"

namespace {
QChar caracter128(int valor) {
    // The upper codes (161-170, 176-178) are the same code points in Unicode.
    return QChar(valor + DesplazamientoCode128(valor));
}
}

int DesplazamientoCode128(int valor) {
    if (valor <= 89)
        return 33;
    if (valor <= 99)
        return 71;
    return 76;
}

QString CodigoBarras128(QString& digitos, bool duplicarApostrofes) {
    if (digitos.size() % 2 != 0)
        digitos += u'0';
    if (!SoloDigitos(digitos))
        return {};
    QString r = QStringLiteral("}");
    int suma = 105;
    for (int i = 0; i < digitos.size() / 2; ++i) {
        const int v = digitos.mid(2 * i, 2).toInt();
        suma += (i + 1) * v;
        r += caracter128(v);
    }
    r += caracter128(suma % 103);
    r += u'~';
    if (duplicarApostrofes)
        r.replace(u'\'', QStringLiteral("''"));
    return r;
}

short AgregarFuente(const QString& archivo) {
    QString ruta = archivo;
    if (QFileInfo(archivo).isRelative()) {
        ruta = QDir(CarpetaFontsSistema()).filePath(archivo);
        if (!QFileInfo::exists(ruta))
            ruta = CarpetaPrograma() + archivo;
    }
    const int anticipada = FuenteAnticipada(ruta);
    const int id = anticipada >= 0 ? anticipada : QFontDatabase::addApplicationFont(ruta);
    return id < 0 ? 0 : static_cast<short>(QFontDatabase::applicationFontFamilies(id).size());
}

namespace {
// The font goes in through a partial copy renamed over its name: another copy
// of the program making its first start at the same time finds the file whole
// or not at all, and each install succeeds whichever renames last.
bool CopiarFuente(const QString& origen, const QString& destino) {
    QFile o(origen);
    if (!o.open(QIODevice::ReadOnly))
        return false;
    const QByteArray datos = o.readAll();
    if (o.error() != QFileDevice::NoError)
        return false;
    ArchivoReemplazo f(destino);
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size() && f.commit();
}

// A font file there as whole as the shipped one is installed, whoever put it there.
bool FuenteEntera(const QString& destino, const QString& origen) {
    const QFileInfo d(destino);
    return d.isFile() && d.size() > 0 && d.size() == QFileInfo(origen).size();
}
}   // namespace

QString FuenteCode128Instalada() {
    return QDir(CarpetaFontsSistema()).filePath(QString::fromLatin1(ArchivoFuenteCode128));
}

void InstalarFuenteCode128(QString* aviso) {
    const QString nombre = QString::fromLatin1(ArchivoFuenteCode128);
    const QString destino = FuenteCode128Instalada();
    const QString origen = CarpetaPrograma() + nombre;
    QString fallo;
    if (!QFileInfo::exists(destino)) {
        if (!QFileInfo::exists(origen))
            fallo = QStringLiteral("No se encontró el archivo ") + origen;
        else if (!CopiarFuente(origen, destino) && !FuenteEntera(destino, origen))
            fallo = QStringLiteral("Error de acceso a la ruta o el archivo ") + destino;
    }
    if (AgregarFuente(nombre) > 0) {
        if (aviso)
            *aviso = fallo;
        return;
    }
    if (fallo.isEmpty())
        throw ExcepcionBD(75, QStringLiteral("No se pudo registrar la fuente ") + nombre);
    throw ExcepcionBD(QFileInfo::exists(origen) ? 75 : 53, fallo);
}
