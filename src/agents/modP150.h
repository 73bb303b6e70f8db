#pragma once
// The general-regime file import the main window starts with the files its
// open dialog picked: the database held exclusively meanwhile, each file
// imported whole or not at all, "Resultados.log" written and shown.
#include <QStringList>

namespace modP150 {
void CargarArchivos(const QStringList& rutas);
}
