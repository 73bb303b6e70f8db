#pragma once
// The test clock: a fixed date and time, and waits that take no time.
//   auto& r = RelojPrueba::instalar();   // 15/02/2004 10:30
//   r.alEsperar = [&] { ... look at the screen during a flash ... };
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
        if (alEsperar)
            alEsperar();
    }
    QDateTime momento;
    int esperado = 0;                  // milliseconds asked for, in total
    std::function<void()> alEsperar;   // runs at every wait (to see what the screen shows then)
};
