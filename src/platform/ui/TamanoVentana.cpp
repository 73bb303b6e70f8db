#include "platform/ui/TamanoVentana.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
// The frame's borders; the caption with the lower border; a task bar.
constexpr int bordes = 16, titulo = 40, barraTareas = 40;
}  // namespace

QSize TamanoMaximoVentana() { return {1024 - bordes, 768 - titulo - barraTareas}; }

QSize TamanoMaximoVentana(const QWidget* ventana) {
    const QScreen* pantalla = ventana && ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return TamanoMaximoVentana();
    // The free area already leaves the task bar out: only the frame is taken off it.
    return TamanoMaximoVentana().boundedTo(pantalla->availableGeometry().size() - QSize(bordes, titulo));
}
