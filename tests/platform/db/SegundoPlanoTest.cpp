#include "platform/db/BaseDatos.h"
#include "platform/db/Interno.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {
struct Registro {
    std::mutex m;
    std::vector<int> orden;
    std::vector<std::thread::id> hilos;
    int enCurso = 0, maximo = 0;

    std::function<void()> Tarea(int n, std::chrono::milliseconds espera = {}) {
        return [this, n, espera] {
            {
                std::lock_guard<std::mutex> l(m);
                maximo = std::max(maximo, ++enCurso);
            }
            std::this_thread::sleep_for(espera);
            std::lock_guard<std::mutex> l(m);
            --enCurso;
            orden.push_back(n);
            hilos.push_back(std::this_thread::get_id());
        };
    }
};
}   // namespace

// What start-up gives the background thread (the key, then the open that waits
// for it) runs in that order, one task at a time, on one thread that is not the
// caller's; a task's failure reaches its own future only.
TEST(SegundoPlano, TareasEnOrdenUnaALaVezFueraDelHilo) {
    Registro r;
    std::vector<std::future<void>> hechas;
    hechas.push_back(BaseDatos::EnSegundoPlano(r.Tarea(1, std::chrono::milliseconds(50))));
    hechas.push_back(BaseDatos::EnSegundoPlano([] { throw std::runtime_error("falla"); }));
    hechas.push_back(BaseDatos::EnSegundoPlano(r.Tarea(2)));
    hechas.push_back(BaseDatos::EnSegundoPlano(r.Tarea(3)));
    hechas[0].get();
    EXPECT_THROW(hechas[1].get(), std::runtime_error);
    hechas[2].get();
    hechas[3].get();

    EXPECT_EQ(r.orden, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.maximo, 1);
    ASSERT_EQ(r.hilos.size(), 3u);
    EXPECT_NE(r.hilos[0], std::this_thread::get_id());
    EXPECT_EQ(r.hilos[1], r.hilos[0]);
    EXPECT_EQ(r.hilos[2], r.hilos[0]);

    // Once everything ran and the thread ended, a later task gets a thread again.
    BaseDatos::EsperarClavesAnticipadas();
    std::thread::id despues;
    BaseDatos::EnSegundoPlano([&] { despues = std::this_thread::get_id(); }).get();
    EXPECT_NE(despues, std::this_thread::get_id());
    EXPECT_NE(despues, std::thread::id());
    BaseDatos::EsperarClavesAnticipadas();
}

// The second thread (the crypto library's preparation) runs beside the first,
// whatever the first is doing, and the wait at the end of start-up covers it too.
TEST(SegundoPlano, ElSegundoHiloCorreAlLadoYTambienSeLoEspera) {
    std::promise<void> soltar;
    std::shared_future<void> suelto = soltar.get_future().share();
    std::future<void> primero = BaseDatos::EnSegundoPlano([suelto] { suelto.wait(); });
    std::thread::id hiloAParte;
    std::future<void> aparte = BDInterno::AParte([&] { hiloAParte = std::this_thread::get_id(); });
    EXPECT_EQ(aparte.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    soltar.set_value();
    primero.get();
    EXPECT_NE(hiloAParte, std::this_thread::get_id());

    std::atomic<bool> hecha{false};
    BDInterno::AParte([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        hecha = true;
    });
    BaseDatos::EsperarClavesAnticipadas();
    EXPECT_TRUE(hecha);
}
