#include "core/ventanas/Validacion.h"

#include "core/ayudantes/Controles.h"

bool ValidarEnOrden(const QList<Regla>& reglas, const std::function<void(int)>& mostrarPestana) {
    for (const Regla& r : reglas) {
        if (!r.falla()) continue;
        if (r.pestana != SinPestana && mostrarPestana) mostrarPestana(r.pestana);
        MsgBox(r.mensaje, Botones::Aceptar, r.icono, r.titulo);
        ResaltarControl(r.control);
        return false;
    }
    return true;
}
