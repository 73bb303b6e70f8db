#pragma once
#include <QString>

// The system's font list, read on a thread of its own while start-up does
// other work: the first text a window measures otherwise waits for it (the
// font configuration files and caches are read then).
// Starts reading the system's font configuration, before the application
// object exists; AnticiparFuentes then goes on from it. Nothing once the list is read.
void AnticiparConfiguracionFuentes();
// Starts the reading (it needs the application object), on the configuration's
// thread when that was started; nothing when it already ran or runs. With a
// font file that exists by then, the same thread registers it for the program
// after the list and reads the list again: registered later from the main
// thread, it would empty that thread's font caches and its windows would load
// their fonts a second time.
void AnticiparFuentes(const QString& archivoFuente = QString());
// Waits for the configuration read ahead, if any: the main thread before its
// first text, so that the configuration is never read twice.
void EsperarConfiguracionFuentes();
// Waits for the reading started by AnticiparFuentes, if any.
void EsperarFuentes();
// The program font id AnticiparFuentes registered the file with, once its
// reading is over; -1 when it registered none, or the file changed or was
// removed from the program's fonts since.
int FuenteAnticipada(const QString& archivoFuente);
