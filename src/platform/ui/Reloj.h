#pragma once
// Today's date, the time, and a short wait that keeps repainting but ignores
// the user's input (so a second click cannot re-enter a save during a flash);
// the milliseconds of a monotonic clock, for paced redraws.
// Tests install their own clock (tests/support/RelojPrueba.h).
//   reloj().Esperar(100);   // milliseconds, on a monotonic clock
//   const qint64 ahora = reloj().Milisegundos();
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
    // Milliseconds since some fixed moment of this run, never going back.
    virtual qint64 Milisegundos();
};

Reloj& reloj();
void instalarReloj(std::unique_ptr<Reloj> r);
