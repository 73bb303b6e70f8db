#pragma once
// WIN.INI: sections and keys compared ignoring case, values as raw text
// (commas, quotes and backslashes kept). File: $ZRT_WININI, else
// ~/.config/ZRT/WIN.INI.
//   QString carpeta = LeerIni("ZRT-ZEROZE", "Path", "");
//   if (!EscribirIni("ZRT-ZEROZE", "Path", carpeta)) ... report it
#include <QString>

QString RutaWinIni();

// The value of the key (at most 259 characters, as the Windows buffer held);
// the default only when the key (or its section) is missing. A value enclosed
// in a pair of quotes ("..." or '...') comes without them, as Windows reads it.
QString LeerIni(const QString& seccion, const QString& clave, const QString& predeterminado);

// Writes the key, creating section and file when missing, keeping every other
// line as it was. False when the file cannot be written.
bool EscribirIni(const QString& seccion, const QString& clave, const QString& valor);
