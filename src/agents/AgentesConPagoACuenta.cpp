/*
 * Builds the grid model of agents with payments on account and fills it. When the list comes back
 * empty, it sends the user through frmIrA to the Sistema menu's option.
 */
#include "agents/AgentesConPagoACuenta.h"

#include "agents/PagosACuenta.h"
#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/inicio/Puntero.h"
#include "core/listas/ModeloRegistros.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/principal/frmIrA.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Ventanas.h"

ModeloRegistros* ModeloAgentesPagoACuenta(QObject* padre) {
    // Each entry is a header, a source field and an optional display format; only the CUIT column
    // is formatted.
    return new ModeloRegistros({{QStringLiteral("C.U.I.T."), QStringLiteral("nCuit"), FormatoCuit},
                                {QStringLiteral("Razón Social"), QStringLiteral("cRazSoc")},
                                {QStringLiteral("nPeriPCta"), QStringLiteral("nPeriPCta")}},
                               padre);
}

bool CargarAgentesPagoACuenta(BaseDatos& bd, ModeloRegistros& modelo, QWidget* ventana, const QString& tag) {
    try {
        PunteroOcupado espera;
        modelo.setRegistros(AgentesConPeriodoPagoACuenta(bd));
    } catch (const ExcepcionBD& e) {
        // The query failed, so its error is shown under the window's title and the caller is told
        // to close.
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, ventana->windowTitle());
        return false;
    }
    if (modelo.rowCount() > 0)
        return true;
    // Set before frmIrA is shown, so the dialog's help context 31 refers to this file.
    EstablecerArchivoAyuda(CarpetaPrograma() + QStringLiteral("zrt-velta.hlp"));
    frmIrA irA(QStringLiteral("Debe Utilizar la opción 'Habilitación de Pagos a Cuenta' del menú 'Sistema'"), tag,
               ventana, 31);
    MostrarModal(&irA, ventana);
    return false;
}
