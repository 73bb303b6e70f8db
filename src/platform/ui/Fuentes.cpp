#include "platform/ui/Fuentes.h"

#include <QFontDatabase>
#include <QStringList>

#include <system_error>
#include <thread>

namespace {
std::thread& Hilo() {
    static std::thread h;
    return h;
}
bool& Leidas() {
    static bool l = false;
    return l;
}
}   // namespace

void AnticiparFuentes() {
    if (Leidas()) return;
    Leidas() = true;
    try {
        // The font database guards itself with a lock: a window that measures
        // text meanwhile waits for the list instead of reading it a second time.
        Hilo() = std::thread([] { (void)QFontDatabase::families(); });
    } catch (const std::system_error&) {
        // No thread: the first window reads the list itself, as without this.
    }
}

void EsperarFuentes() {
    if (Hilo().joinable()) Hilo().join();
}
