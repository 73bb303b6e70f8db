#include "agents/modP150.h"

#include <QFile>
#include <QFileInfo>

#include "agents/ImportacionRetencionesPercepciones.h"
#include "core/Globales.h"
#include "core/ayudantes/ResultadosImportacion.h"
#include "core/inicio/Estructura.h"
#include "core/inicio/Mantenimiento.h"
#include "core/inicio/Puntero.h"
#include "core/ventanas/Mensaje.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Reloj.h"

namespace {

void ReabrirCompartida() {
    try {
        BD().Cerrar();
        AbrirBaseDatos(false);
    } catch (const ExcepcionBD& e) {
        MsgBox(QStringLiteral("%1 %2").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar, Icono::Critico,
               QStringLiteral("CargarArchivos"));
    }
}

// A file whose stored perceptions already repeat a voucher has no unique key
// (start-up left it out): the import looks each voucher up instead, and the
// report says once, before the files, that the stored ones repeat.
void AvisarSinClavePercepciones(const QStringList& rutas) {
    bool percepciones = false;
    for (const QString& ruta : rutas) percepciones = percepciones || TipoArchivo(ruta) == TipoImportacion::Percepciones;
    if (!percepciones || TieneClavePercepciones(BD())) return;
    AgregarResultados({QStringLiteral("Aviso: la tabla de percepciones ya tiene comprobantes repetidos (mismo agente, "
                                      "tipo y número), por lo que no tiene su clave única: cada comprobante importado "
                                      "se busca entre los guardados."),
                       QStringLiteral(" ")});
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
    QFile::remove(RutaResultados());
    AvisarSinClavePercepciones(rutas);
    for (const QString& ruta : rutas) {
        Mensaje(QStringLiteral("Importando ") + QFileInfo(ruta).fileName() + QStringLiteral("..."));
        const TipoImportacion tipo = TipoArchivo(ruta);
        if (tipo == TipoImportacion::Ninguno) continue;
        const ResultadoImportacionAgente r = ImportarArchivo(BD(), ruta, tipo, reloj().Hoy());
        AgregarResultados(r.lineasLog);
        if (!r.error.isEmpty()) {
            PunteroNormal();
            MsgBox(r.error, Botones::Aceptar, Icono::Critico, QStringLiteral("Error"));
            PunteroEspera();
        }
    }
    Mensaje(QString());
    MostrarResultados();
    ReabrirCompartida();
}
