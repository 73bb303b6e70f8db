/*
 * Holds one image and an opaque owner pointer in a single static. Poner replaces both, Vaciar
 * clears both, and the readers return them without changing them.
 */
#include "platform/pdf417/PortapapelesImagen.h"

namespace {
struct Estado {
    QImage imagen;
    const void* propietario = nullptr;
};
Estado& estado() {
    static Estado e;
    return e;
}
}

namespace PortapapelesImagen {
void Poner(const QImage& imagen, const void* propietario) {
    estado().imagen = imagen;
    estado().propietario = propietario;
}
bool HayImagen() { return !estado().imagen.isNull(); }
QImage Tomar() { return estado().imagen; }
const void* Propietario() { return estado().propietario; }
void Vaciar() {
    estado().imagen = QImage();
    estado().propietario = nullptr;
}
}
