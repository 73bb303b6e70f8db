#include "agents/modP150.h"

#include <QFile>
#include <QFileInfo>

#include "agents/ImportacionRetencionesPercepciones.h"
#include "core/Globales.h"
#include "core/ayudantes/TextoWindows1252.h"
#include "core/inicio/Mantenimiento.h"
#include "core/inicio/Puntero.h"
#include "core/ventanas/Mensaje.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Reloj.h"
#include "platform/ui/Shell.h"

namespace {

QString RutaLog() { return CarpetaPrograma() + QStringLiteral("Resultados.log"); }

// Every line appended with CR LF, in the Windows code page.
bool EscribirLog(const QStringList& lineas) {
    QFile log(RutaLog());
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    for (const QString& l : lineas) log.write(TextoCp1252(l + QStringLiteral("\r\n")));
    return true;
}

void ReabrirCompartida() {
    try {
        BD().Cerrar();
        AbrirBaseDatos(false);
    } catch (const ExcepcionBD& e) {
        MsgBox(QStringLiteral("%1 %2").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar, Icono::Critico,
               QStringLiteral("CargarArchivos"));
    }
}

}  // namespace

void modP150::CargarArchivos(const QStringList& rutas) {
    PunteroOcupado espera;
    Mensaje(QStringLiteral("Espere por favor..."));
    try {
        // No other user may work in the database while its files go in.
        BD().Cerrar();
        AbrirBaseDatos(true);
    } catch (const ExcepcionBD& e) {
        PunteroNormal();
        Mensaje(QString());
        ReabrirCompartida();
        MsgBox(QStringLiteral("%1 %2").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar, Icono::Critico,
               QStringLiteral("CargarArchivos"));
        return;
    }
    QFile::remove(RutaLog());
    for (const QString& ruta : rutas) {
        Mensaje(QStringLiteral("Importando ") + QFileInfo(ruta).fileName() + QStringLiteral("..."));
        const TipoImportacion tipo = TipoArchivo(ruta);
        if (tipo == TipoImportacion::Ninguno) continue;
        const ResultadoImportacion r = ImportarArchivo(BD(), ruta, tipo, reloj().Hoy());
        if (!EscribirLog(r.lineasLog))
            MsgBox(QStringLiteral("No se pudo grabar el archivo %1.").arg(RutaLog()), Botones::Aceptar, Icono::Critico,
                   QStringLiteral("Error"));
        if (!r.error.isEmpty()) {
            PunteroNormal();
            MsgBox(r.error, Botones::Aceptar, Icono::Critico, QStringLiteral("Error"));
            PunteroEspera();
        }
    }
    Mensaje(QString());
    if (QFile::exists(RutaLog())) {
        PunteroNormal();
        MsgBox(QStringLiteral("Se ha generado el archivo 'Resultados.log'"), Botones::Aceptar, Icono::Informacion,
               QStringLiteral("Importación"));
        shell().AbrirArchivoTexto(RutaLog());
    }
    ReabrirCompartida();
}
