/*
 * Returns a callback that reads the agent's name for the header's CUIT and puts it in the header's
 * name label. A database failure is shown in a critical message box titled with the window's
 * caption.
 */
#include "agents/NombreAgente.h"

#include <QLabel>
#include <QWidget>

#include "agents/Agente.h"
#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ventanas/CabeceraPeriodo.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Dialogos.h"

std::function<void()> NombreAgenteAlSalir(CabeceraPeriodo* cabecera, QWidget* ventana) {
    return [cabecera, ventana] {
        try {
            cabecera->lblcRazSoc->setText(RazonSocialAgente(BD(), cabecera->Cuit()));
        } catch (const ExcepcionBD& e) {
            MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, ventana->windowTitle());
        }
    };
}
