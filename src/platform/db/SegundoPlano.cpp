// The database layer's background threads. Start-up hands the first the
// settings' read and the key's derivation, then the open, which waits there for
// the key; the second prepares the crypto library beside the derivation. A
// thread's start takes the system loader's lock, which a library's load holds:
// start-up starts the second once its own plugins are loaded.
// The first thread reads the settings' database folder and the file's salt, so
// the main thread reads nothing before the application object; the key's own
// derivation (ClavesDerivadas.cpp) needs no library, and so holds up none of
// the application object's loads. Tasks run in the order given: a task may wait
// for one given before it, never for one given after it. A key is the
// exception, computed by whoever needs it first (the open may be given to the
// thread before its derivation).
#include "platform/db/Interno.h"

#include <QThread>

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace {
struct SegundoPlano {
    std::mutex cerrojo;
    std::condition_variable vacio;
    std::deque<std::packaged_task<void()>> cola;
    std::thread hilo;
    bool ocupado = false;   // the thread runs the queue until it is empty

    void Correr() {
        std::unique_lock<std::mutex> l(cerrojo);
        while (!cola.empty()) {
            std::packaged_task<void()> t = std::move(cola.front());
            cola.pop_front();
            l.unlock();
            t();
            l.lock();
        }
        ocupado = false;
        vacio.notify_all();
    }

    std::future<void> Encargar(std::function<void()> tarea) {
        std::packaged_task<void()> t(std::move(tarea));
        std::future<void> f = t.get_future();
        std::unique_lock<std::mutex> l(cerrojo);
        if (ocupado) {
            cola.push_back(std::move(t));
            return f;
        }
        // The last thread has emptied the queue and is ending, or has ended.
        if (hilo.joinable()) hilo.join();
        cola.push_back(std::move(t));
        // Qt takes the first thread that reaches it for the main one. Start-up
        // gives this thread the settings' read before the application object
        // exists: the caller reaches Qt first, or the application would be made
        // off Qt's main thread (the main window was then never painted).
        (void)QThread::currentThread();
        try {
            hilo = std::thread([this] { Correr(); });
            ocupado = true;
        } catch (const std::system_error&) {
            // No thread: the task runs here, now.
            t = std::move(cola.back());
            cola.pop_back();
            l.unlock();
            t();
        }
        return f;
    }

    void Esperar() {
        std::thread t;
        {
            std::unique_lock<std::mutex> l(cerrojo);
            vacio.wait(l, [this] { return !ocupado; });
            t = std::move(hilo);
        }
        if (t.joinable()) t.join();
    }
};

constexpr int kHilos = 2;
SegundoPlano* Hilos();

// A child of fork() has none of the parent's threads: it starts with empty
// queues and no thread (the parent's are left alone, not destroyed, as they are
// not the child's).
void AntesDeBifurcar() {
    for (int i = 0; i < kHilos; ++i) Hilos()[i].cerrojo.lock();
}
void DespuesEnPadre() {
    for (int i = kHilos - 1; i >= 0; --i) Hilos()[i].cerrojo.unlock();
}
void DespuesEnHijo() {
    for (int i = kHilos - 1; i >= 0; --i) {
        SegundoPlano& s = Hilos()[i];
        new std::thread(std::move(s.hilo));
        new std::deque<std::packaged_task<void()>>(std::move(s.cola));
        s.cola.clear();
        s.ocupado = false;
        s.cerrojo.unlock();
    }
}

SegundoPlano* Hilos() {
    static SegundoPlano* s = [] {
        pthread_atfork(AntesDeBifurcar, DespuesEnPadre, DespuesEnHijo);
        return new SegundoPlano[kHilos];
    }();
    return s;
}

// Joined before the program's static objects go.
struct AlSalir {
    ~AlSalir() { BDInterno::EsperarSegundoPlano(); }
} alSalir;
}   // namespace

std::future<void> BDInterno::EnSegundoPlano(std::function<void()> tarea) {
    return Hilos()[0].Encargar(std::move(tarea));
}

std::future<void> BDInterno::AParte(std::function<void()> tarea) {
    return Hilos()[1].Encargar(std::move(tarea));
}

void BDInterno::EsperarSegundoPlano() {
    for (int i = 0; i < kHilos; ++i) Hilos()[i].Esperar();
}
