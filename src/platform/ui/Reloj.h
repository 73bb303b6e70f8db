#pragma once
// Today's date, the time, and a short wait that keeps repainting but ignores
// the user's input (so a second click cannot re-enter a save during a flash).
// Tests install their own clock (tests/support/RelojPrueba.h).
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
