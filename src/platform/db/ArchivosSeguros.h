#pragma once
// File steps that must survive a crash or a power cut at any moment: the
// migration's and the repair's swaps of whole database files.
#include <QString>
#include <functional>

// Writes the file's data (or a folder's entries) to the disk; false when it cannot.
bool SincronizarEnDisco(const QString& ruta);

// Makes `nuevo` take the name `destino` in one step (the old `destino`, if any,
// goes at the same moment): the file is flushed first, its folder after, so at
// no moment is there no complete `destino`. Throws ExcepcionBD (3043) on failure.
void ReemplazarArchivo(const QString& nuevo, const QString& destino);

// A second name for the file (a hard link), or a flushed copy where the file
// system has no links. An existing `destino` is replaced in one step. Throws ExcepcionBD.
void DuplicarArchivo(const QString& origen, const QString& destino);

// Removes a database file with the engine's side files of it: a journal left by
// a killed or failed writer would be rolled into the next file of that name.
void BorrarConDiario(const QString& ruta);

// Removes the engine's super-journals of a transaction over two files with
// this one as the main file ("<file>-mj" and the engine's eight-character
// suffix, as a kill during the commit leaves them), and no other name. Only
// while the file is held exclusively and has no journal of its own: then no
// journal can still name them.
void QuitarSuperDiarios(const QString& ruta);

// Named steps of those routines at which a test stops the process (SIGKILL),
// to prove that no stop loses a committed row. Nothing happens without a hook.
std::function<void(const char* paso)>& GanchoPuntoDeParada();
inline void PuntoDeParada(const char* paso) {
    if (auto& g = GanchoPuntoDeParada())
        g(paso);
}
