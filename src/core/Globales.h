#pragma once
// State the whole program shares, as the windows expect it: the one open
// database, the program folder and the regional symbols read at start-up.
#include <QString>

class BaseDatos;

// The one open database object every window queries and updates.
BaseDatos& BD();

// Program folder with a trailing separator ("/" here): the executable's folder,
// or ZRT_CARPETA_PROGRAMA when set (tests).
QString CarpetaPrograma();

// Windows decimal symbol stored by the regional-settings check (default ",").
QString& SimboloDecimal();

// Agent-kind filter of the taxpayer pick-list (0 none, 1, 2, 3, 9).
int& TipoSelloFiltro();

// Title of the application's message boxes.
QString TituloAplicacion();   // "ZRT-Zeroze"

// Help file of the application.
QString ArchivoAyuda();   // "ZRT-ZEROZE.hlp" in the program folder
