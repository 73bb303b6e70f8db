#include "direct_return/mod210a.h"

#include <QFile>
#include <QFileInfo>
#include <QStatusBar>

#include "core/Globales.h"
#include "core/ayudantes/ResultadosImportacion.h"
#include "core/inicio/Puntero.h"
#include "direct_return/ImportacionAnexos.h"
#include "direct_return/frmp210a.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Reloj.h"
#include "platform/ui/Ventanas.h"

namespace {

frmp210a* VentanaDeclaracion() {
    for (QWidget* w : VentanasCargadas())
        if (auto* v = qobject_cast<frmp210a*>(w)) return v;
    return nullptr;
}

// Panel "Msg" of the window, painted at once: the run holds the event loop.
void MostrarEstado(frmp210a* v, const QString& texto) {
    v->MostrarMensaje(texto, 1);
    if (auto* barra = v->findChild<QStatusBar*>(QStringLiteral("sbr210"))) barra->repaint();
}

}  // namespace

void mod210a::CargarArchivos(const QStringList& rutas) {
    frmp210a* v = VentanaDeclaracion();
    if (!v) return;
    PunteroOcupado espera;
    MostrarEstado(v, QStringLiteral("Espere por favor..."));
    ImportacionAnexos importacion(BD(), v->mskCuit()->digitos(), v->mskMes()->text(), v->mskAno()->text());
    QFile::remove(RutaResultados());
    importacion.Encabezado(reloj().Hoy(), reloj().Ahora());
    AgregarResultados(importacion.TomarLineas());
    for (const QString& ruta : rutas) {
        MostrarEstado(v, QStringLiteral("Importando ") + QFileInfo(ruta).fileName() + QStringLiteral("..."));
        const std::optional<FalloArchivoAnexo> fallo = importacion.ImportarArchivo(ruta);
        AgregarResultados(importacion.TomarLineas());
        if (fallo) {
            PunteroNormal();
            MsgBox(fallo->Texto(), Botones::Aceptar, Icono::Critico,
                   TituloAplicacion() + QStringLiteral(" (Importa Archivo)"));
            PunteroEspera();
        }
    }
    // The store before the count of errors: an annex refused by its symbol is one of them.
    while (importacion.Errores() == 0) {
        try {
            importacion.Guardar();
            break;
        } catch (const ExcepcionBD& e) {
            // Nothing was stored: Retry runs the whole store again.
            PunteroNormal();
            if (MsgBox(e.descripcion(), Botones::ReintentarCancelar, Icono::Critico,
                       QStringLiteral("modPZ210 - CargarArchivos")) != vbRetry) {
                importacion.Cierre();
                AgregarResultados(importacion.TomarLineas());
                MostrarEstado(v, QString());
                return;
            }
            PunteroEspera();
        }
    }
    importacion.Cierre();
    AgregarResultados(importacion.TomarLineas());
    MostrarResultados();
    MostrarEstado(v, QString());
    PunteroNormal();
}
