#pragma once
// Reader of the agency's desktop-engine (Jet 3/4) transfer files, read only.
// Each reading runs in a process of its own, the program's reading process
// (zrt-lector-jet) started anew from its file beside the program: a file that
// makes the library crash, or a reading that stops answering, is refused as
// damaged (3049) and the program goes on untouched.
#include <QVariant>
#include <memory>

#include "core/referencia/ArchivoTransferencia.h"
#include "core/referencia/jet/LecturaJet.h"   // FechaJet

// Throws ExcepcionBD when the file cannot be read (or its reading process cannot be started).
std::unique_ptr<ArchivoTransferencia> AbrirTransferenciaJet(const QString& ruta);

// Names of the file's own tables (not the engine's system tables), in catalog order.
QStringList TablasJet(const QString& ruta);

// For tests: how long the reading process may stay silent before it is taken
// for hung (30 s unless set), and a pause it takes before it opens the file.
void FijarEsperaLectorJet(int milisegundos);
void FijarPausaLectorJet(int milisegundos);
// For tests: the folder the reading process is taken from (the program's own
// when empty); a folder that is not an absolute path has no reading process.
void FijarCarpetaLectorJet(const QString& carpeta);
