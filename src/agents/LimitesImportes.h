#pragma once
// The largest amount each entry box and each import field of the agents'
// rows may take: the one that fits every fixed-width field it fills, its own
// and those of the values computed from it (tax, additional, total), in the
// PDF417 payloads 213 and 231, the payment codes and the diskette files Ret,
// Per and PagCta. The layouts write each amount in the width named here, so
// the table and the layouts cannot part: a value the table accepts is a row
// that always prints and always goes into its file. What the table covers is
// refused by the boxes, when left and at the save, before any save proves its
// prints; it holds the rates too.
//   const LimiteImporte& l = LimiteDeCaja("frmP440", "msknMontoImp");
//   if (valor > MayorDeCaja(l, alicuota)) MsgBox(MensajeLimite(l, MayorDeCaja(l, alicuota)), ...);
#include <QList>
#include <QString>
#include <optional>

#include "core/ayudantes/Importe.h"

// The widths, in digits of cents, of the fixed fields an amount fills.
namespace AnchoImporte {
// Every amount of payloads 213 and 231, and the total of their payment codes.
inline constexpr int Payload = 11;
// A diskette amount: 9 digits of its whole part and 2 of cents (MontoDisquete),
// and the 11 digits of cents of the perception file.
inline constexpr int Disquete = 11;
inline constexpr int EnterosDisquete = Disquete - 2;
// nCantUnit of payload 213 (a rate, or an amount per tonne: concept 22's, up
// to 9.999,99) and nAlicuota of payload 231.
inline constexpr int Tasa = 6;
// The rate of each concept line of the monthly returns, payloads 211 (nCantUnit)
// and 221 (nAlicuota): below 100 %.
inline constexpr int TasaDDJJ = 4;
}  // namespace AnchoImporte

// The largest amount a field of `ancho` digits of cents holds: 10^ancho - 1 cents.
Importe MayorImporte(int ancho);

// What the screen computes from a typed amount, given its rate (and concept),
// as the values written to fixed fields: none, or tax, additional, total.
using CalculoEscrito = QList<Importe> (*)(Importe valor, Importe tasa, int concepto);

// One row of the table: a box, where its value goes and what is computed from it.
struct LimiteImporte {
    const char* ventana;
    const char* caja;          // objectName
    const char* nombre;        // as its caption names it
    const char* campos;        // the fields its value and its computed values fill
    int anchoPropio;           // the narrowest field its own value fills
    int anchoCalculados;       // the narrowest field of the computed values
    CalculoEscrito calcular;   // null: nothing computed from it
    // A row for one concept only (the per-product concept, whose rate box holds
    // the amount per tonne); 0: every concept without a row of its own.
    int concepto = 0;
    // A rate (or amount per unit) rather than an amount, for the message.
    bool esTasa = false;
};

// Every amount and rate box of frmp410, frmP430 and frmP440.
const QList<LimiteImporte>& TablaLimitesImportes();
// The table's row of a box (for that concept, when the box has one); a box not
// in the table is a programming error.
const LimiteImporte& LimiteDeCaja(const char* ventana, const char* caja, int concepto = 0);

// The largest value the box takes with this rate and concept: its own fields'
// largest, lowered while a computed value does not fit its field.
Importe MayorDeCaja(const LimiteImporte& limite, Importe tasa = {}, int concepto = 0);
// A value above it is refused: "El importe de «Base Imponible» no puede superar 999.999.999,99.",
// "El valor de «Tasa %» no puede superar 99,99." (the concept's rate, which the month's return carries).
bool ExcedeCaja(const LimiteImporte& limite, Importe valor, Importe tasa = {}, int concepto = 0);
QString MensajeLimite(const LimiteImporte& limite, Importe mayor);

// A stored or imported row's amounts against the fields they fill: the first
// column that does not fit, or nothing.
std::optional<QString> RetencionQueNoCabe(Importe valor, Importe impuesto, Importe adicional, Importe cantUnit);
std::optional<QString> PercepcionQueNoCabe(Importe monto, Importe impuesto, Importe adicional);
