#include "core/ventanas/AvanceBarra.h"

#include <QProgressBar>

#include "platform/ui/Reloj.h"

AvanceBarra::AvanceBarra(QProgressBar* barra) : barra_(barra) {}

AvanceBarra::~AvanceBarra() { Mostrar(); }

void AvanceBarra::Iniciar(int minimo, int maximo) {
    Mostrar();
    if (barra_) barra_->setRange(minimo, maximo);
    conValor_ = false;
    dibujado_ = false;
}

void AvanceBarra::Valor(qint64 valor) {
    valor_ = valor;
    conValor_ = true;
    Pedir();
}

void AvanceBarra::Pedir() {
    pendiente_ = true;
    const qint64 ahora = reloj().Milisegundos();
    if (!dibujado_ || ahora - ultimo_ >= kIntervaloMs) {
        ultimo_ = ahora;
        Dibujar();
    }
}

void AvanceBarra::Mostrar() {
    if (pendiente_) Dibujar();
}

void AvanceBarra::Dibujar() {
    pendiente_ = false;
    dibujado_ = true;
    if (alDibujar) alDibujar();
    // The bar repaints itself at once when what it shows changes (its length
    // or its percentage); a value that changes neither costs no painting.
    if (barra_ && conValor_) barra_->setValue(int(valor_));
}
