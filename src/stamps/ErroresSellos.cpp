#include "stamps/ErroresSellos.h"

#include "platform/db/ErroresBD.h"
#include "platform/ui/Dialogos.h"

void MostrarErrorSellos(const ExcepcionBD& e) {
    MsgBox(e.descripcion(), Botones::Aceptar, Icono::Informacion, QStringLiteral("Error"));
}

AnteFalloBD AnteFalloSellos() {
    return [](const ExcepcionBD& e) {
        MostrarErrorSellos(e);
        return Reintento::Abandonar;
    };
}

bool IntentarConAviso(const std::function<void()>& paso) {
    try {
        paso();
        return true;
    } catch (const ExcepcionBD& e) {
        MostrarErrorSellos(e);
        return false;
    }
}
