#pragma once
// Today's date, the time, and a short wait that keeps repainting but ignores
// the user's input (so a second click cannot re-enter a save during a flash).
// Tests install RelojPrueba: a fixed date and time, and waits that take no time.
//   reloj().Esperar(100);   // milliseconds, on a monotonic clock
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <functional>
#include <memory>

class Reloj {
public:
    virtual ~Reloj() = default;
    virtual QDate Hoy() = 0;
    virtual QTime Ahora() = 0;
    virtual void Esperar(int milisegundos) = 0;
};

Reloj& reloj();
void instalarReloj(std::unique_ptr<Reloj> r);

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
