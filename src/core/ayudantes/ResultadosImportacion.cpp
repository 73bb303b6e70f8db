#include "core/ayudantes/ResultadosImportacion.h"

#include <QFile>

#include "core/Globales.h"
#include "core/ayudantes/TextoWindows1252.h"
#include "core/inicio/Puntero.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Shell.h"

QString RutaResultados() { return CarpetaPrograma() + QStringLiteral("Resultados.log"); }

QByteArray LineasWindows(const QStringList& lineas) {
    QByteArray bytes;
    for (const QString& l : lineas) bytes += TextoCp1252(l) + "\r\n";
    return bytes;
}

bool AgregarLineas(const QString& ruta, const QStringList& lineas) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray bytes = LineasWindows(lineas);
    return f.write(bytes) == bytes.size();
}

bool AgregarResultados(const QStringList& lineas) {
    if (AgregarLineas(RutaResultados(), lineas)) return true;
    MsgBox(QStringLiteral("No se pudo grabar el archivo %1.").arg(RutaResultados()), Botones::Aceptar, Icono::Critico,
           QStringLiteral("Error"));
    return false;
}

void MostrarResultados() {
    if (!QFile::exists(RutaResultados())) return;
    PunteroNormal();
    MsgBox(QStringLiteral("Se ha generado el archivo 'Resultados.log'"), Botones::Aceptar, Icono::Informacion,
           QStringLiteral("Importación"));
    shell().AbrirArchivoTexto(RutaResultados());
}
