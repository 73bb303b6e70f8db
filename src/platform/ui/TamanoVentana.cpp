#include "platform/ui/TamanoVentana.h"

QSize TamanoMaximoVentana() {
    // The frame's borders; the caption with the lower border and a task bar.
    constexpr int bordes = 16, tituloYBarraTareas = 80;
    return {1024 - bordes, 768 - tituloYBarraTareas};
}
