#pragma once
// Payments on account of car sales (table 0719PagCta), without widgets: the
// rate of the preferences, the tax, additional and total as the screen shows
// them, the rows of one agent, and the save and delete of one row.
//   const Importe tasa = AlicuotaPagoACuenta(bd);                 // 0719Pref.nAlicPCta
//   const CalculoPagoACuenta c = CalcularPagoACuenta(base, tasa);   // 30,00 / 3,00 / 33,00
//   GrabarPagoACuenta(bd, pago, anterior, PreguntarReintento({windowTitle(), {}, {}}));
#include <QDate>
#include <QString>
#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Importe.h"

class BaseDatos;
class Registros;

// The key of a row: agent CUIT (11 digits), invoice type ("1" Factura A,
// "2" Factura B) and invoice number (its digits, up to 12).
struct ClavePagoACuenta {
    QString cuit;
    QString tipFact;
    QString fact;
    bool operator==(const ClavePagoACuenta&) const = default;
};

struct PagoACuenta {
    ClavePagoACuenta clave;
    QString nombre;                    // cNombre, 30
    int tipDocum = 5;                  // 1 DNI, 2 LC, 3 LE, 4 Otros, 5 Cuit
    qlonglong docum = 0;               // nDocum; an empty number is stored as 0
    QString marca, modelo, motor, chasis;
    QDate fecFact;                     // not valid: stored as the day number 1 (1899-12-31)
    QDate fecPago;                     // read only: nothing in the system writes it
    Importe totFact, montoImp, alicuota, impuesto, adicional;
};

// The stored invoice number: the digits right-aligned in 12 characters.
QString FacturaAlineada(const QString& digitos);
// A stored number shown as the grid and the delete question show it: the
// first four characters, "-", the last eight ("@-@@@@@@@@").
QString FacturaMostrada(const QString& almacenada);
// The date stored for a date box that holds no valid date.
QDate FechaSinValor();

// nAlicPCta of the first 0719Pref row, brought to two decimals as the rate
// label shows it; 0 when there is no row or it is not a number.
Importe AlicuotaPagoACuenta(BaseDatos& bd);

struct CalculoPagoACuenta {
    Importe impuesto;    // base x rate / 100, to the cent
    Importe adicional;   // 10 % of the rounded tax, to the cent
    Importe total;       // the two rounded amounts
};
// Each step to the nearest cent, halves away from zero, from the rounded step before.
CalculoPagoACuenta CalcularPagoACuenta(Importe base, Importe alicuota);

// An amount as the screen writes it, "#,##0.00" with the Windows symbols (the core's regional text).
QString TextoImporte(Importe importe);
// An amount box's text read back (thousands symbols allowed); empty is 0, nullopt when not a number.
std::optional<Importe> LeerImporte(const QString& texto);

// The agents the entry window offers: every 0719ParAgen row of a registered taxpayer ('D').
Registros AgentesPagoACuenta(BaseDatos& bd);
// The agents whose payments on account are switched on (nPeriPCta <> 0), by name:
// nCuit, cRazSoc, nPeriPCta, nCodEstPC.
Registros AgentesConPeriodoPagoACuenta(BaseDatos& bd);
// The registered name of any taxpayer row; nullopt when there is none.
std::optional<QString> RazonSocialPagoACuenta(BaseDatos& bd, const QString& cuit);

// The grid of one agent: cFact, cTipFact, DesFact ("Factura A"/"Factura B"),
// FecPago, cNombre, nImpuesto; rows of other invoice types are not listed.
Registros GrillaPagosACuenta(BaseDatos& bd, const QString& cuit);
std::optional<PagoACuenta> LeerPagoACuenta(BaseDatos& bd, const ClavePagoACuenta& clave);

enum class ResultadoPagoACuenta { Grabado, NoEncontrado, Abandonado };
// A new row (anterior empty) or the stored row `anterior` rewritten, its key
// included, in one transaction. A row another user deleted meanwhile gives
// NoEncontrado and nothing is written; a duplicate key is 3022 for alFallar.
ResultadoPagoACuenta GrabarPagoACuenta(BaseDatos& bd, const PagoACuenta& pago,
                                       const std::optional<ClavePagoACuenta>& anterior, const AnteFalloBD& alFallar);
// Deletes the row; false when it was no longer there. Throws ExcepcionBD.
bool BorrarPagoACuenta(BaseDatos& bd, const ClavePagoACuenta& clave);
