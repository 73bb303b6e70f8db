#include "platform/ui/Fuentes.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>

namespace {
// A thread that is joined however the program ends.
struct Hilo {
    std::thread t;
    ~Hilo() { Esperar(); }
    void Esperar() {
        if (t.joinable()) t.join();
    }
};

Hilo& Lista() {
    static Hilo h;
    return h;
}
Hilo& Configuracion() {
    static Hilo h;
    return h;
}
bool& Leidas() {
    static bool l = false;
    return l;
}
}   // namespace

void AnticiparConfiguracionFuentes() {
    if (Leidas() || Configuracion().t.joinable()) return;
    try {
        // The configuration files are the slow part of the list, and they need
        // no application object: read before one exists. The system library
        // keeps them for the list's own reading.
        Configuracion().t = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread: the list reads them, as without this.
    }
}

void AnticiparFuentes() {
    if (Leidas()) return;
    Leidas() = true;
    try {
        // The font database guards itself with a lock: a window that measures
        // text meanwhile waits for the list instead of reading it a second time.
        // The configuration read ahead is waited for first, not read twice.
        Lista().t = std::thread([] {
            Configuracion().Esperar();
            (void)QFontDatabase::families();
        });
    } catch (const std::system_error&) {
        // No thread: the first window reads the list itself, as without this.
        Configuracion().Esperar();
    }
}

void EsperarFuentes() {
    Lista().Esperar();
    Configuracion().Esperar();
}
