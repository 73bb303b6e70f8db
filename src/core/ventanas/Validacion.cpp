#include "core/ventanas/Validacion.h"

#include "core/ayudantes/Controles.h"

#include <QWidget>

bool ValidarEnOrden(const QList<Regla>& reglas, const std::function<void(int)>& mostrarPestana) {
    for (const Regla& r : reglas) {
        if (!r.falla()) continue;
        if (r.pestana != SinPestana && mostrarPestana) mostrarPestana(r.pestana);
        MsgBox(r.mensaje, Botones::Aceptar, r.icono, r.titulo);
        if (r.resaltar)
            ResaltarControl(r.control);
        else if (r.control && r.control->isVisible() && r.control->isEnabled())
            r.control->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}
