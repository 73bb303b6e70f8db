#pragma once
// The stamp agent's monthly return, without widgets: its kinds, the lines it
// computes from the withholding records or reads back once stored, its totals,
// its save and delete (each one write transaction), the agent's stamp state and
// the stamp due dates of the fiscal calendar (tax code 4).
//   ClaveDeclaracion k{cuit, 200207, 0};
//   if (auto c = LeerDeclaracion(bd, k)) ... c->vencimiento, c->pagado, c->cierre ...
//   QList<LineaDeclaracion> l = LineasGuardadas(bd, k);          // DJSelRen with class names
//   Importe total = TotalLineas(l), saldo = SaldoDeclaracion(total, c->pagado);
//   GuardarDeclaracion(bd, cabecera, lineas, alFallar);           // header, lines and state, or nothing
// Amounts are exact (Importe) both ways; dates are QDate (stored as ISO text).
// Read failures reach the caller as ExcepcionBD.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Importe.h"
#include "core/impresion/PreparacionImpresion.h"

class BaseDatos;

// Which return a window prepares, from the agent kind (nSellTipo) and, for an
// agent of kind 4, the choice between notaries (true) and car registry (false).
enum class TipoDeclaracion { Ninguna, Escribano, Automotor, Varios };
TipoDeclaracion TipoDeclaracionDe(int nSellTipo, bool escribanos);
// The due-date concept of tax code 4: 17 notary, 12 car registry, 19 various stamps; 0 for none.
int ConceptoVencimiento(TipoDeclaracion tipo);

// A return: agent, period YYYYMM and sequence (0, or the week of a car-registry due date).
struct ClaveDeclaracion {
    qint64 cuit = 0;
    int periodo = 0;
    int sec = 0;
};

// One line: the class name shown, the amount (two decimals, as the screen
// shows it) and the class code (1 to 4 computed, above 4 added by hand).
struct LineaDeclaracion {
    QString concepto;
    Importe importe;
    int clase = 0;
    bool operator==(const LineaDeclaracion&) const = default;
};

// The stored header (DDJJSell).
struct CabeceraDeclaracion {
    ClaveDeclaracion clave;
    QDate vencimiento;
    QString cheque, banco, localidad;   // empty when none
    QDate fechaCheque;                  // null when none
    Importe total, pagado;
    bool original = true;               // nOriginal 0; false: Rectificativa (1)
    int cierre = 0;                     // nCierre; 0 when open or Null
};

std::optional<CabeceraDeclaracion> LeerDeclaracion(BaseDatos& bd, const ClaveDeclaracion& clave);
// nCierre of the stored return; 0 without a row or with Null.
int CierreDeclaracion(BaseDatos& bd, const ClaveDeclaracion& clave);

// The stored lines (DJSelRen) by class, each with its class name ("" when the class is missing).
QList<LineaDeclaracion> LineasGuardadas(BaseDatos& bd, const ClaveDeclaracion& clave);
// The computed lines of an open return:
// - notary: one line per operation kind of the period's deeds (class name of
//   that code, sum of nTotImpu), then the stored lines above class 4 of
//   sequence 0 (so lines added by hand survive a recompute), by code;
// - car registry: one line 3 "Automotores", the receipts perceived in the
//   period's month, not annulled, before `vencimiento` and, when the calendar
//   holds the due date of week sec - 1, on or after it;
// - various stamps: one line 4 "Zeroze Varios", the month's stamps.
QList<LineaDeclaracion> LineasCalculadas(BaseDatos& bd, TipoDeclaracion tipo, const ClaveDeclaracion& clave,
                                         const QDate& vencimiento);
// How many receipts the car-registry return of that key and due date declares
// (the receipts its computed line sums).
int CantidadRecibosDeclarados(BaseDatos& bd, const ClaveDeclaracion& clave, const QDate& vencimiento);
// The lines a window shows: stored once closed (cerrada), else computed; when
// there are none and the agent is of kind 1 or 4, the two notary lines at 0,00.
QList<LineaDeclaracion> LineasDeGrilla(BaseDatos& bd, int nSellTipo, TipoDeclaracion tipo, const ClaveDeclaracion& clave,
                                       const QDate& vencimiento, bool cerrada);

Importe TotalLineas(const QList<LineaDeclaracion>& lineas);
// Total minus paid on account, or 0 when that is negative.
Importe SaldoDeclaracion(Importe total, Importe pagado);

// Replaces the return (header and lines, lines of 0 included, in the given
// order) and sets the agent's stamp state (nSellPeri, nSellCEst 1, nSellSecu),
// all in one transaction; nTotImpu is the sum of the lines. A return already
// closed stays closed (its stored nCierre is kept). Its commit proves every
// return of the month (ImpresionesSellos.h): one whose figures do not fit
// stores nothing and `noImprime` names it, its month and the field. True once committed.
bool GuardarDeclaracion(BaseDatos& bd, const CabeceraDeclaracion& cabecera, const QList<LineaDeclaracion>& lineas,
                        const AnteFalloBD& alFallar, std::optional<FalloPreparacion>* noImprime = nullptr);
// Deletes header and lines together; the agent's stamp state is left as it is. True once committed.
bool BorrarDeclaracion(BaseDatos& bd, const ClaveDeclaracion& clave, const AnteFalloBD& alFallar);

// The agent's stamp state in 0719ParAgen.
struct EstadoSellos {
    int periodo = 0;   // nSellPeri
    int estado = 0;    // nSellCEst
    int sec = 0;       // nSellSecu
};
std::optional<EstadoSellos> LeerEstadoSellos(BaseDatos& bd, qint64 cuit);

// A stamp due date of the calendar: CalVtoPag and CalUltDig.
struct VencimientoSellos {
    QDate fecha;
    int ultimoDigito = 0;
};
// The rows of tax code 4, that concept and period, earliest first.
QList<VencimientoSellos> VencimientosSellos(BaseDatos& bd, int concepto, int periodo);
// The earliest of them; nullopt when there is none.
std::optional<QDate> PrimerVencimientoSellos(BaseDatos& bd, int concepto, int periodo);

// The agent's stored returns by period, then sequence: nPeriRet, nSec, fVencim.
struct DeclaracionGuardada {
    int periodo = 0;
    int sec = 0;
    QDate vencimiento;
};
QList<DeclaracionGuardada> DeclaracionesAgente(BaseDatos& bd, qint64 cuit);
// The agent has a stored return of the period (any sequence): what the detail
// prints and the records file need, since a deleted return leaves the stamp
// state behind.
bool HayDeclaracionDelPeriodo(BaseDatos& bd, qint64 cuit, int periodo);
