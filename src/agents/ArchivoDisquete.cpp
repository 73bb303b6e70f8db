/*
 * Writes and copies the diskette text files, turning Qt file errors into the program's disk error
 * codes, and formats amounts and file names for those files.
 */
#include "agents/ArchivoDisquete.h"
#include "agents/LimitesImportes.h"

#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Importe.h"
#include "platform/ui/Sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// A missing parent folder takes precedence over Qt's error, so a bad path always reports
// RutaNoEncontrada. Any other failure is ErrorES, and an empty Qt text is replaced by the path.
FalloArchivo FalloDe(const QFileDevice& archivo, const QString& ruta) {
    FalloArchivo f{ErrDisco::ErrorES, archivo.errorString()};
    if (!QFileInfo(ruta).absoluteDir().exists())
        f.numero = ErrDisco::RutaNoEncontrada;
    else if (archivo.error() == QFileDevice::ResourceError)
        f.numero = ErrDisco::DiscoLleno;   // Qt's report of a write refused for lack of room
    if (f.descripcion.isEmpty())
        f.descripcion = ruta;
    return f;
}

std::optional<FalloArchivo> EscribirLineas(const QString& ruta, const QList<QByteArray>& lineas,
                                           const std::function<void(int)>& progreso) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return FalloDe(archivo, ruta);
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        // Every line, the last included, ends in CR LF; progreso gets the zero-based index of the
        // line just written.
        const QByteArray linea = lineas[i] + "\r\n";
        if (archivo.write(linea) != linea.size())
            return FalloDe(archivo, ruta);
        if (progreso)
            progreso(static_cast<int>(i));
    }
    if (!archivo.flush())
        return FalloDe(archivo, ruta);
    archivo.close();
    // Closing writes whatever is still buffered and can fail on its own, so the error is checked
    // again after close.
    if (archivo.error() != QFileDevice::NoError)
        return FalloDe(archivo, ruta);
    return std::nullopt;
}

std::optional<FalloArchivo> CopiarSobreDestino(const QString& origen, const QString& destino) {
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly))
        return FalloDe(entrada, origen);
    const QByteArray contenido = entrada.readAll();
    if (entrada.error() != QFileDevice::NoError)
        return FalloDe(entrada, origen);
    ArchivoReemplazo salida(destino);
    if (!salida.open(QIODevice::WriteOnly))
        return FalloDe(salida, destino);
    // A short write or a failed commit() is reported against the destination path, not the origin.
    if (salida.write(contenido) != contenido.size() || !salida.commit())
        return FalloDe(salida, destino);
    return std::nullopt;
}

void MontoDisquete(RegistroFijo& r, const QVariant& valor, const QString& campo) {
    const qlonglong centavos = Importe::DesdeValor(valor).Centavos();
    // Example: 1234.56 is 123456 centavos, written as 1234 in EnterosDisquete digits and then 56
    // in two digits.
    r.Numero(centavos / 100, AnchoImporte::EnterosDisquete, campo).Numero(centavos % 100, 2, campo + QStringLiteral(" (centavos)"));
}

QString NombreArchivoDisquete(const QString& carpeta, const QString& prefijo, const QString& cuitMostrado,
                              int periodoMMAAAA) {
    // The period is zero-padded to six digits: prefix "A", CUIT "20-12345678-9" and period 52024
    // give A20-12345678-9052024.txt inside carpeta.
    return QDir(carpeta).filePath(prefijo + cuitMostrado + QString::number(periodoMMAAAA).rightJustified(6, u'0') +
                                  QStringLiteral(".txt"));
}
