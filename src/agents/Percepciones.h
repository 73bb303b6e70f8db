#pragma once
// Perceptions charged by an agent on its vouchers (table 0719Percep), without
// widgets: the voucher types of 0719Comprobantes, the perception concepts, the
// computation (the rate includes the 10 % additional), the credit-note sign,
// the agent's rows, and the save and delete of one row.
//   const CalculoPercepcion c = CalcularPercepcion(*Importe::Leer("1000"), *Importe::Leer("3"));   // 30,00 27,27 2,73
//   GrabarPercepcion(bd, p, leido, PreguntarReintento({windowTitle(), " (cmdAgregar)", {}}));
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/FilaLeida.h"
#include "core/ayudantes/Importe.h"
#include "core/impresion/PreparacionImpresion.h"

class BaseDatos;
class Registros;

struct TipoComprobante {
    QString codigo;        // cTipoComp, "1".."6"
    QString descripcion;   // cDesComp
};
// The six voucher types, in their order.
const QList<TipoComprobante>& TiposComprobante();
// Drops 0719Comprobantes and creates it again with the six types; every failure
// is ignored (a table another user holds open keeps its rows; one that could
// not be created at all is read as the six types, below).
void CrearTablaComprobantes(BaseDatos& bd);
// The rows of 0719Comprobantes in table order; the six types when the table
// does not exist (it could not be created). Throws ExcepcionBD.
QList<TipoComprobante> LeerTiposComprobante(BaseDatos& bd);

// Credit notes (types 5 and 6) are stored negative so monthly sums subtract them.
int SignoComprobante(const QString& tipo);

struct ConceptoPercepcion {
    qlonglong codigo = 0;   // nCodCptoRP
    QString nombre;         // cNomConcepto
};
// The concepts of type 'P', by name. Throws ExcepcionBD.
QList<ConceptoPercepcion> ConceptosPercepcion(BaseDatos& bd);
// nAlicuota of the perception concept; nullopt when there is no such row. Throws ExcepcionBD.
std::optional<Importe> AlicuotaPercepcion(BaseDatos& bd, qlonglong concepto);

struct CalculoPercepcion {
    Importe total;       // amount x rate / 100, to the cent
    Importe impuesto;    // the rounded total / 1.1, to the cent
    Importe adicional;   // rounded total - rounded tax
};
// The tax part of an amount that includes the 10 % additional: total / 1.1 to
// the cent, halves away from zero, on the exact amount.
Importe SinAdicional(Importe total);

// Each step to the cent, halves away from zero, from the rounded step before,
// so tax + additional is always the total.
CalculoPercepcion CalcularPercepcion(Importe monto, Importe tasa);

struct Percepcion {
    qlonglong fila = 0;            // the stored row (rowid); 0 for a new one
    QString cuit;                  // nCuit, the agent's digits
    QString tipoComp;              // cTipoComp
    QString comp;                  // cComp, the voucher digits
    QString cuit3;                 // nCuit3, client CUIT digits; "" = not written
    int tipDocum = 1;              // nTipDocum 1..4
    QString docum;                 // nDocum digits; "" = not written
    QString razonSocial;           // cRazSoc
    QDate fecha;                   // FecPer
    std::optional<qlonglong> concepto;   // nCodConcepto
    Importe monto;                 // as typed, positive: the sign is the voucher type's
    Importe impuesto, adicional;   // as shown, positive
    Importe alicuota;              // nAlicuota, positive

    bool operator==(const Percepcion&) const = default;
};

// The agent's rows joined with their voucher type (rows of a type missing from
// 0719Comprobantes are not listed; without the table, its six types), in stored order: Fila (rowid), every column
// of 0719Percep and DesComp. Throws ExcepcionBD.
Registros GrillaPercepciones(BaseDatos& bd, const QString& cuit);
// One stored row as the grid row holds it; amounts are stored signed and read back as such.
// nullopt when the row is gone. Throws ExcepcionBD.
std::optional<Percepcion> LeerPercepcion(BaseDatos& bd, qlonglong fila);

// A new row (leido empty) or the stored row `leido` rewritten, in one
// transaction; the amounts are signed by the voucher type here. A client CUIT
// or document number left empty is not written (empty on a new row, unchanged
// on a rewritten one). A row another user changed since it was read is 3197
// for alFallar; one deleted meanwhile gives EliminadoPorOtro.
// The save proves, inside its transaction, the month's perception return
// (payload 221) of the rows as they would then stand, and on a change also
// that of the month the row leaves: a row either could not print stores
// nothing, gives Abandonado and says why in `noImprime`; `delMesQueDeja` is
// true when the refused return is that of the month the row leaves.
ResultadoFilaLeida GrabarPercepcion(BaseDatos& bd, const Percepcion& p, const std::optional<Percepcion>& leido,
                                    const AnteFalloBD& alFallar, std::optional<FalloPreparacion>* noImprime = nullptr,
                                    bool* delMesQueDeja = nullptr);
// Deletes the stored row; a row already gone is passed over. False when given
// up, or when the month's return would then not print (its sums rise when a
// credit note goes, or an invoice that kept them in range): nothing is deleted
// and `noImprime` says why (the commit's proof, VigilarImpresionesAgentes).
bool EliminarPercepcion(BaseDatos& bd, qlonglong fila, const AnteFalloBD& alFallar,
                        std::optional<FalloPreparacion>* noImprime = nullptr);

// The voucher number as the delete question writes it: four digits, "-", eight.
QString ComprobanteMostrado(const QString& comp);
