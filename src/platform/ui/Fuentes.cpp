#include "platform/ui/Fuentes.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <future>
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
// Ready when the configuration read ahead is done: the list's thread and the
// main thread may both wait for it (a thread is joined by one only).
std::shared_future<void>& ConfiguracionLista() {
    static std::shared_future<void> f;
    return f;
}
}   // namespace

void AnticiparConfiguracionFuentes() {
    if (Leidas() || Configuracion().t.joinable()) return;
    try {
        // The configuration files are the slow part of the list, and they need
        // no application object: read before one exists. The system library
        // keeps them for the list's own reading.
        std::promise<void> hecha;
        ConfiguracionLista() = hecha.get_future().share();
        Configuracion().t = std::thread([hecha = std::move(hecha)]() mutable {
            FcInit();
            hecha.set_value();
        });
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
        Lista().t = std::thread([lista = ConfiguracionLista()] {
            if (lista.valid()) lista.wait();
            (void)QFontDatabase::families();
        });
    } catch (const std::system_error&) {
        // No thread: the first window reads the list itself, as without this.
        Configuracion().Esperar();
    }
}

void EsperarConfiguracionFuentes() {
    // Under load the early read may still run when the first window measures
    // its text: fontconfig would then read the whole configuration a second time.
    if (const std::shared_future<void> lista = ConfiguracionLista(); lista.valid())
        lista.wait();
}

void EsperarFuentes() {
    Lista().Esperar();
    Configuracion().Esperar();
}
