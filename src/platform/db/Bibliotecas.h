#pragma once
// The libraries the program loads on their first use, not through the system
// loader at start-up: the database engine, its crypto library, the barcode
// library and the reader of the desktop engine's files. A missing or damaged
// one would end the program later, on whichever thread first needs it, with
// its reason on the error output only (or a bus error inside the loader for a
// truncated file); start-up tries them first instead, where it can say so.
#include <QString>
#include <QStringList>
#include <optional>

struct FalloBiblioteca {
    QString biblioteca;   // its name as the loader looks for it
    QString motivo;       // the loader's reason, or the signal that ended the try
};

// Each library by the names the loader is asked for, in order (the first that
// loads serves): the crypto library, the engine, the barcode library, libmdb.
QList<QStringList> BibliotecasAlUsarlas();

// Loads each library in a child process (a damaged file cannot take the
// program down) and gives the first that cannot be loaded. Called first
// thing, before the program has any thread of its own.
std::optional<FalloBiblioteca> ComprobarBibliotecas();
