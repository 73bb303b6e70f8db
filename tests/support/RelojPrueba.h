#pragma once
// The test clock: a fixed date and time, and waits that take no time. Its
// monotonic milliseconds move on by `pasoMilisegundos` at every reading (a
// second unless a test sets less, so every paced redraw is due) and by each wait.
//   auto& r = RelojPrueba::instalar();   // 15/02/2004 10:30
//   r.alEsperar = [&] { ... look at the screen during a flash ... };
//   r.pasoMilisegundos = 1;              // reports 1 ms apart
#include <QDateTime>
#include <functional>

#include "platform/ui/Reloj.h"

class RelojPrueba : public Reloj {
public:
    static RelojPrueba& instalar(QDateTime momento = QDateTime(QDate(2004, 2, 15), QTime(10, 30))) {
        auto p = std::make_unique<RelojPrueba>();
        p->momento = momento;
        RelojPrueba& r = *p;
        instalarReloj(std::move(p));
        return r;
    }
    QDate Hoy() override { return momento.date(); }
    QTime Ahora() override { return momento.time(); }
    void Esperar(int milisegundos) override {
        esperado += milisegundos;
        milisegundos_ += milisegundos;
        if (alEsperar)
            alEsperar();
    }
    qint64 Milisegundos() override {
        ++lecturas;
        return milisegundos_ += pasoMilisegundos;
    }
    QDateTime momento;
    qint64 pasoMilisegundos = 1000;
    qint64 lecturas = 0;               // readings of the monotonic clock
    int esperado = 0;                  // milliseconds asked for, in total
    std::function<void()> alEsperar;   // runs at every wait (to see what the screen shows then)

private:
    qint64 milisegundos_ = 0;
};
