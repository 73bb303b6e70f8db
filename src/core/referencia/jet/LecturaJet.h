#pragma once
// The reading of the agency's desktop-engine (Jet 3/4) files by libmdb, as the
// program's reading process does it (zrt-lector-jet, a program of its own
// beside the program, started anew for each reading by LectorJet.h): libmdb
// trusts the file's pointers, so a damaged file may crash or hang it, and only
// that process goes with it. A column of a kind it does not decode (OLE,
// complex, an Access 2010 calculated one) is refused (TipoNoValido), and a
// map, page, live slot or row pointer it cannot read refuses the file, naming
// the table, never passed over.
#include <QString>
#include <QVariant>

// Throws ExcepcionBD (NoSePuedeAbrir) when the path is not a file this user can read.
void ComprobarArchivoJet(const QString& ruta);

// The damaged-file error (3049) for the file, with a line of detail when given.
[[noreturn]] void ArchivoJetDaniado(const QString& ruta, const QString& detalle = {});

// A Jet date/time value (days since 30/12/1899, the fraction is the time of day,
// also for days before that date) as a QDate when it holds no time, otherwise a
// QDateTime to the second; invalid when it lies outside the engine's years 100 to 9999.
QVariant FechaJet(double valor);

// The reading process's arguments: the program that starts it (it ends at
// once when that is no longer its parent), what it reads, and a pause before
// it opens the file (for the tests of a reading that stops answering).
//   [--padre PID] [--pausa MS] tablas RUTA          the file's own tables
//   [--padre PID] [--pausa MS] tabla NOMBRE RUTA    one table's columns and every row
inline constexpr const char kJetPadre[] = "--padre";
inline constexpr const char kJetPausa[] = "--pausa";
inline constexpr const char kJetTablas[] = "tablas";
inline constexpr const char kJetTabla[] = "tabla";

// The reading process's whole work: the frames of TramasJet.h on its output
// (descriptor 1): Lector first, then the reading's, ending in Fin or in Error
// (the refusal's number and text). Its environment is its own, it dumps no
// core, its memory is bounded and it ends with the program.
int LeerJetEnSalida(int argc, char** argv);
