#include "platform/ui/Fuentes.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <future>
#include <optional>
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
    // A text: read the list as well (and register that font file, if not
    // empty); none: the thread ends.
    std::promise<std::optional<QString>> lista;
    bool pedida = false;

    void Pedir(const std::optional<QString>& leer) {
        if (pedida) return;
        pedida = true;
        lista.set_value(leer);
    }
    void Esperar() {
        if (!hilo.t.joinable()) return;
        Pedir(std::nullopt);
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

// The font file the reading registered, as it was then. Written by the reading's
// thread and read once it has ended (joined).
struct Registrada {
    QString archivo;
    qint64 tamanio = -1;
    QDateTime modificado;
    int id = -1;
};
Registrada& LaRegistrada() {
    static Registrada r;
    return r;
}

void LeerLista(const QString& archivoFuente) {
    (void)QFontDatabase::families();
    if (archivoFuente.isEmpty()) return;
    const QFileInfo f(archivoFuente);
    if (!f.exists()) return;
    const int id = QFontDatabase::addApplicationFont(archivoFuente);
    if (id < 0) return;
    LaRegistrada() = {archivoFuente, f.size(), f.lastModified(), id};
    (void)QFontDatabase::families();   // the registration emptied the list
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
        l.lista = std::promise<std::optional<QString>>();
        l.pedida = false;
        l.hilo.t = std::thread([hecha = std::move(hecha), leer = l.lista.get_future()]() mutable {
            FcInit();
            hecha.set_value();
            // The font database guards itself with a lock: a window that
            // measures text meanwhile waits for the list instead of reading it a second time.
            if (const std::optional<QString> archivo = leer.get()) LeerLista(*archivo);
        });
    } catch (const std::system_error&) {
        // No thread: the list reads them, as without this.
        l.configuracion = {};
    }
}

void AnticiparFuentes(const QString& archivoFuente) {
    if (Leidas()) return;
    Leidas() = true;
    Lectura& l = Anticipada();
    if (l.hilo.t.joinable()) {
        l.Pedir(archivoFuente);
        return;
    }
    try {
        Lista().t = std::thread([archivoFuente] { LeerLista(archivoFuente); });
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

int FuenteAnticipada(const QString& archivoFuente) {
    EsperarFuentes();
    const Registrada& r = LaRegistrada();
    if (r.id < 0 || archivoFuente.isEmpty() || r.archivo != archivoFuente) return -1;
    const QFileInfo f(archivoFuente);
    // Still registered (not removed since) and the same file as then.
    return f.exists() && f.size() == r.tamanio && f.lastModified() == r.modificado &&
                   !QFontDatabase::applicationFontFamilies(r.id).isEmpty()
               ? r.id
               : -1;
}
