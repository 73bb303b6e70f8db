#pragma once

#include <QPixmap>
#include <QString>

// A picture of the splash or the main window by its name ("splash", "fondo",
// "emblema_superior", "emblema_inferior", "icono"): from the pixels the build stores
// for it, or, when those are missing or unusable here, from its PNG file.
QPixmap ImagenPrincipal(const QString& nombre);
