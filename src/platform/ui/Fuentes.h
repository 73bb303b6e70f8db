#pragma once
// The system's font list, read on a thread of its own while start-up does
// other work: the first text a window measures otherwise waits for it (the
// font configuration files and caches are read then).
// Starts reading the system's font configuration, before the application
// object exists; AnticiparFuentes then goes on from it. Nothing once the list is read.
void AnticiparConfiguracionFuentes();
// Starts the reading (it needs the application object), on the configuration's
// thread when that was started; nothing when it already ran or runs.
void AnticiparFuentes();
// Waits for the configuration read ahead, if any: the main thread before its
// first text, so that the configuration is never read twice.
void EsperarConfiguracionFuentes();
// Waits for the reading started by AnticiparFuentes, if any.
void EsperarFuentes();
