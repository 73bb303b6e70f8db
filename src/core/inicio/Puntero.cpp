#include "core/inicio/Puntero.h"

#include <QApplication>
#include <QCursor>

namespace {
int& Pendientes() {
    static int n = 0;
    return n;
}
}  // namespace

void PunteroEspera() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++Pendientes();
}

void PunteroNormal() {
    for (; Pendientes() > 0; --Pendientes())
        QApplication::restoreOverrideCursor();
}

PunteroOcupado::PunteroOcupado() {
    PunteroEspera();
    nivel_ = Pendientes();
}

PunteroOcupado::~PunteroOcupado() {
    // Its own hourglass is still set unless PunteroNormal took every one off.
    if (Pendientes() >= nivel_ && Pendientes() > 0) {
        QApplication::restoreOverrideCursor();
        --Pendientes();
    }
}
