#include "core/inicio/Puntero.h"

#include <QApplication>
#include <QCursor>

namespace {
int& Pendientes() {
    static int n = 0;
    return n;
}
// Counts the PunteroNormal calls: a guard set before the last one has nothing left to restore.
int& Restauraciones() {
    static int n = 0;
    return n;
}
}  // namespace

void PunteroEspera() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++Pendientes();
}

void PunteroNormal() {
    ++Restauraciones();
    for (; Pendientes() > 0; --Pendientes())
        QApplication::restoreOverrideCursor();
}

PunteroOcupado::PunteroOcupado() : restauracion_(Restauraciones()) { PunteroEspera(); }

PunteroOcupado::~PunteroOcupado() {
    // Its own hourglass is still set unless PunteroNormal took every one off.
    if (Restauraciones() == restauracion_ && Pendientes() > 0) {
        QApplication::restoreOverrideCursor();
        --Pendientes();
    }
}
