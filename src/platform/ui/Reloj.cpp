/*
 * Supplies the program-wide clock. reloj() builds the real one on its first call unless another
 * was installed, and instalarReloj replaces it, destroying the previous one.
 */
#include "platform/ui/Reloj.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {

class RelojReal : public Reloj {
public:
    QDate Hoy() override { return QDate::currentDate(); }
    QTime Ahora() override { return QTime::currentTime(); }
    void Esperar(int milisegundos) override {
        // Monotonic: a clock change at midnight neither ends nor prolongs the wait.
        QElapsedTimer t;
        t.start();
        // Polls in 5 ms sleeps, processing up to 10 ms of events per pass, so the wait can end a
        // few milliseconds late.
        while (t.elapsed() < milisegundos) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
            QThread::msleep(5);
        }
    }
};

std::unique_ptr<Reloj>& instalado() {
    static std::unique_ptr<Reloj> r;
    return r;
}

}  // namespace

qint64 Reloj::Milisegundos() {
    // The timer starts on the first call, so that call returns about 0.
    static const QElapsedTimer desde = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return desde.elapsed();
}

Reloj& reloj() {
    auto& r = instalado();
    if (!r)
        r = std::make_unique<RelojReal>();
    return *r;
}

void instalarReloj(std::unique_ptr<Reloj> r) {
    instalado() = std::move(r);
}
