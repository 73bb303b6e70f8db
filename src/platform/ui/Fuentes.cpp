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

// The thread that reads ahead: the configuration first, before the application
// object exists; then, once start-up asks for it, the list on the same thread
// (a thread started later would wait there for any library being loaded meanwhile).
struct Lectura {
    Hilo hilo;
    // Ready when the configuration is read: the main thread may wait for it too.
    std::shared_future<void> configuracion;
    // true: read the list as well; false: the thread ends.
    std::promise<bool> lista;
    bool pedida = false;

    void Pedir(bool leer) {
        if (pedida) return;
        pedida = true;
        lista.set_value(leer);
    }
    void Esperar() {
        if (!hilo.t.joinable()) return;
        Pedir(false);
        hilo.Esperar();
    }
    ~Lectura() { Esperar(); }
};

Lectura& Anticipada() {
    static Lectura l;
    return l;
}
Hilo& Lista() {
    static Hilo h;
    return h;
}
bool& Leidas() {
    static bool l = false;
    return l;
}
}   // namespace

void AnticiparConfiguracionFuentes() {
    Lectura& l = Anticipada();
    if (Leidas() || l.hilo.t.joinable()) return;
    try {
        // The configuration files are the slow part of the list, and they need
        // no application object: read before one exists. The system library
        // keeps them for the list's own reading.
        std::promise<void> hecha;
        l.configuracion = hecha.get_future().share();
        l.lista = std::promise<bool>();
        l.pedida = false;
        l.hilo.t = std::thread([hecha = std::move(hecha), leer = l.lista.get_future()]() mutable {
            FcInit();
            hecha.set_value();
            // The font database guards itself with a lock: a window that
            // measures text meanwhile waits for the list instead of reading it a second time.
            if (leer.get()) (void)QFontDatabase::families();
        });
    } catch (const std::system_error&) {
        // No thread: the list reads them, as without this.
        l.configuracion = {};
    }
}

void AnticiparFuentes() {
    if (Leidas()) return;
    Leidas() = true;
    Lectura& l = Anticipada();
    if (l.hilo.t.joinable()) {
        l.Pedir(true);
        return;
    }
    try {
        Lista().t = std::thread([] { (void)QFontDatabase::families(); });
    } catch (const std::system_error&) {
        // No thread: the first window reads the list itself, as without this.
    }
}

void EsperarConfiguracionFuentes() {
    // Under load the early read may still run when the first window measures
    // its text: fontconfig would then read the whole configuration a second time.
    if (const std::shared_future<void> c = Anticipada().configuracion; c.valid())
        c.wait();
}

void EsperarFuentes() {
    Lista().Esperar();
    Anticipada().Esperar();
}
