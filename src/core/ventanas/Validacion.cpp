/*
 * Runs the checks in list order and stops at the first failure: its tab is selected only when one
 * is named and a selector given, then its control is refused.
 */
#include "core/ventanas/Validacion.h"

#include "core/ayudantes/Controles.h"

#include <QWidget>

bool ValidarEnOrden(const QList<Regla>& reglas, const std::function<void(int)>& mostrarPestana) {
    for (const Regla& r : reglas) {
        if (!r.falla()) continue;
        if (r.pestana != SinPestana && mostrarPestana) mostrarPestana(r.pestana);
        RechazarControl(r.control, r.mensaje, r.titulo, r.icono, r.resaltar);
        return false;
    }
    return true;
}
