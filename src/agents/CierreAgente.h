#pragma once
// The closing of a general agent's month: its withholdings (by FecRet), its
// perceptions (by FecPer) and its payments on account (by invoice date FecFact)
// of that month are deleted, whatever their state, each kind in a transaction
// of its own. Nothing is read or recorded besides: the agent row and the
// withholding numbering stay as they are. No widget here: frmP450 asks and shows.
//   ResultadoCierreAgente r = CerrarMovimientos(bd, MovimientoAgente::Percepciones, cuit, 2024, 3);
#include <QList>
#include <QString>

#include "platform/db/ErroresBD.h"

class BaseDatos;

enum class MovimientoAgente { Retenciones, Percepciones, PagosACuenta };

struct ResultadoCierreAgente {
    long borrados = 0;         // 0 after a failure: nothing of the kind was deleted
    QList<ErrorBD> errores;    // the engine's error list of a failure; empty when it committed
};

ResultadoCierreAgente CerrarMovimientos(BaseDatos& bd, MovimientoAgente tipo, qint64 cuit, int anio, int mes);

// The tag that names the kind in its error boxes ("CerrarRetenciones", ...).
QString EtiquetaCierre(MovimientoAgente tipo);
