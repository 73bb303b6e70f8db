#pragma once
// The one way a long run shows its progress on a bar: the run reports every
// line, the bar is redrawn at most once every kIntervaloMs of the monotonic
// clock (some 25 times a second, by time, not by line count), so a per-line
// redraw never costs more than the run's own work. What is held between two
// redraws is drawn by Mostrar() and by the destructor, so the final value
// always shows. Nothing here lets events run: the run keeps its own turns
// (between batches) where the window answers and a stop is heard.
//   AvanceBarra avance(pgBarra_);
//   avance.alDibujar = [this] { ... the run's log box, drawn with the bar ... };
//   avance.Iniciar(0, maximo);
//   for (...) avance.Valor(i);          // every line
//   avance.Mostrar();                   // the last value, before the run's final box
#include <QPointer>
#include <QtGlobal>
#include <functional>

class QProgressBar;

class AvanceBarra {
public:
    static constexpr qint64 kIntervaloMs = 40;

    explicit AvanceBarra(QProgressBar* barra);
    ~AvanceBarra();
    AvanceBarra(const AvanceBarra&) = delete;
    AvanceBarra& operator=(const AvanceBarra&) = delete;

    // The bar's range for a new run; its first report is drawn at once.
    void Iniciar(int minimo, int maximo);
    // The run's value: drawn when the last redraw is kIntervaloMs or more
    // behind, else held for the next one.
    void Valor(qint64 valor);
    // Something alDibujar shows changed (a log line): drawn by the same pace.
    void Pedir();
    // Whatever is held drawn now.
    void Mostrar();

    // Runs at each redraw, before the bar takes its value: the run's other
    // texts (a log box) are drawn with the bar, by its pace.
    std::function<void()> alDibujar;

private:
    void Dibujar();

    QPointer<QProgressBar> barra_;
    qint64 valor_ = 0;
    bool conValor_ = false;     // a value was reported since Iniciar
    bool pendiente_ = false;    // reported and not drawn yet
    bool dibujado_ = false;     // a redraw since Iniciar, at ultimo_
    qint64 ultimo_ = 0;
};
