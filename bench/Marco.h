#pragma once
// The benchmark harness: each figure is a pair (ours and its reference) run
// alternately, round after round, so a machine that gets busier or quieter
// half-way weighs on both sides alike. Every round gives one ratio
// (ours / reference); the figure prints a table and one line
//     RATIO <name> <median> <min> <max> <rounds>
// and, when both sides measure a size, a second line for the size ratio.
// MEMORIA <name> <peak MiB> gives the peak memory growth of one run.
#include <QString>
#include <QStringList>
#include <functional>

namespace marco {
// One run of one side: seconds taken, and optionally a size in bytes.
struct Medida {
    double segundos = 0;
    double bytes = -1;
};

struct Figura {
    QString nombre;                          // the RATIO name
    QString nuestra, referencia;             // what each side does, for the table
    std::function<void()> preparar;          // once, outside the rounds (files, data)
    std::function<Medida()> medirNuestra;    // one run of ours
    std::function<Medida()> medirReferencia; // one run of the reference
    double objetivo = 0;                     // the target ratio, shown beside the median
    double objetivoTamano = 0;
};

// The figures each benchmark file adds (called from main).
void Registrar(Figura f);
// Extra measurements that are not pairs (memory, a second file size).
void RegistrarExtra(const QString& nombre, std::function<void()> medir);

// Seconds of a callable.
double Cronometrar(const std::function<void()>& f);
// Runs f and returns the growth of the process's resident memory at its peak, in MiB.
double PicoMemoria(const std::function<void()>& f);
void ImprimirMemoria(const QString& nombre, double mib);

// The folder the build made (template database, program folder).
QString CarpetaBuild();
// A folder kept between runs for big generated files (the 200 MiB database).
QString CarpetaDatos();
// The key the benchmark files use; both sides of a pair open with it.
QByteArray Clave();

int Rondas();   // from --rondas (default 7, at least 5)

int Principal(int argc, char** argv);
}   // namespace marco
