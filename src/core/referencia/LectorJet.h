#pragma once
// Reader of the agency's desktop-engine (Jet 3/4) transfer files, read only.
// Each reading runs in a child process of the program: a file that makes the
// library crash, or a reading that stops answering, is refused as damaged
// (3049) and the program goes on untouched.
#include <QVariant>
#include <functional>
#include <memory>

#include "core/referencia/ArchivoTransferencia.h"

// Throws ExcepcionBD when the file cannot be read (or this build has no Jet reader).
std::unique_ptr<ArchivoTransferencia> AbrirTransferenciaJet(const QString& ruta);

// Names of the file's own tables (not the engine's system tables), in catalog order.
QStringList TablasJet(const QString& ruta);

// A Jet date/time value (days since 30/12/1899, the fraction is the time of day,
// also for days before that date) as a QDate when it holds no time, otherwise a
// QDateTime to the second; invalid when it lies outside the engine's years 100 to 9999.
QVariant FechaJet(double valor);

// For tests: how long the reading process may stay silent before it is taken
// for hung (30 s unless set), and a step it runs before it opens the file.
void FijarEsperaLectorJet(int milisegundos);
void FijarPasoPrevioLectorJet(std::function<void()> paso);
