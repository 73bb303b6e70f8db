#pragma once
// The libraries the program loads on their first use, not through the system
// loader at start-up: the database engine, its crypto library, the barcode
// library and the reader of the desktop engine's files. A missing or damaged
// one would end the program later, on whichever thread first needs it, with
// its reason on the error output only (or a bus error inside the loader for a
// truncated file). The program tries them first, in a child process started
// before any thread of its own, while start-up goes on; the first load of the
// crypto library and the engine waits for their verdict, and start-up reads
// it before its own first load and the whole verdict before the splash, so a
// library that cannot be loaded ends start-up through its error box.
//   main:     IniciarComprobacionBibliotecas();
//   start-up: if (auto f = ResultadoBibliotecas()) throw ExcepcionBD(kErrorCargaBiblioteca, DescripcionFallo(*f));
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct FalloBiblioteca {
    QString biblioteca;   // its name as the loader looks for it
    QString motivo;       // the loader's reason, a function it lacks, the signal that ended the try or its time-out
};

// Each library by the names the loader is asked for, in order (the first that
// loads serves): the crypto library, the engine, the barcode library, libmdb.
QList<QStringList> BibliotecasAlUsarlas();

// Starts the try: each library loaded in a child process (a damaged file
// cannot take the program down). Returns at once; a second call does nothing.
// First thing in main, before the program has any thread of its own.
void IniciarComprobacionBibliotecas();
// The first library that cannot be loaded, waiting for the try to end;
// nothing when all load or no try was started. Any thread may ask. With
// `hasta`, the wait ends once the libraries up to that index (of
// BibliotecasAlUsarlas) have loaded: start-up's own first loads need not wait
// for the barcode library and libmdb.
inline constexpr int kHastaMotor = 1;   // the crypto library and the engine
std::optional<FalloBiblioteca> ResultadoBibliotecas(int hasta = -1);
// Both at once.
std::optional<FalloBiblioteca> ComprobarBibliotecas();

// For tests: how long the try may stay silent before its load is taken for
// hung (30 s unless set; the child is then killed), and a step the child runs before each load, with the
// library's index; both set before the try starts.
void FijarEsperaBibliotecas(int milisegundos);
void FijarPasoPrevioBibliotecas(std::function<void(int)> paso);

// The runtime's number for a library that cannot be loaded, and the text of
// the start-up box: "No se pudo cargar la biblioteca <name>: <reason>".
inline constexpr long kErrorCargaBiblioteca = 48;
QString DescripcionFallo(const FalloBiblioteca& fallo);
