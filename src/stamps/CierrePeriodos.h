#pragma once
// The closing of a stamp agent's period: the period's withholding records of
// the kind being closed are deleted and the period's returns of that kind
// marked closed (nCierre = 1), all or nothing. No widget here: frmP351 asks
// and shows.
//   const auto v = VerificoPeriodo(bd, cuit, 202405, autos);
//   if (v == Verificacion::Admitido) { auto r = CerrarRetenciones(bd, cuit, 202405, tipo, autos); ... }
#include <QList>

#include "platform/db/ErroresBD.h"

class BaseDatos;

enum class Verificacion {
    Admitido,
    // No agent row, a period after the last saved return, no stored return of
    // the period for the kind being closed, or (car registry) a due date of the
    // month whose receipts have no stored return.
    FaltaDeclaracion,
    // An agent of no stamp kind (nothing to delete for it).
    NoHabilitado,
};

// autos: the car-registry records of an agent of kind 4 ("&Automotores"),
// else its notary records. tipo receives the agent kind read.
Verificacion VerificoPeriodo(BaseDatos& bd, qint64 cuit, int periodo, bool autos, int* tipo = nullptr);

struct ResultadoCierre {
    long borrados = 0;          // rows that stay deleted: 0 after a failure
    QList<ErrorBD> errores;     // the engine's error list of a failure; empty when it committed
};

// Deletes the records of the period (SellEscr by nPeriRet; SellAuto by the
// month of fPercep before the month's last car-registry due date, annulled
// receipts included; SellVros by the month of fFecSello) and marks the period's returns closed: every return for kinds 1
// to 3, for kind 4 the notary return (nSec 0) or the car-registry ones
// (nSec above 0). One transaction: a failure leaves every record in place.
ResultadoCierre CerrarRetenciones(BaseDatos& bd, qint64 cuit, int periodo, int tipo, bool autos);
