#pragma once
// The main window's status-bar text, for any window: windows include this
// instead of the main window's class.
//   Mensaje("Cargando Calendario Fiscal...");   // "" clears it
// Nothing happens while the main window does not exist (tests, start-up).
#include <QString>

void Mensaje(const QString& texto);
