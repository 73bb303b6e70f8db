#pragma once
// The stamp taxes, on exact amounts. Every tax and total an editor shows is
// rounded to the cent with halves away from zero, as its text on screen is.
//   Importe t = ImpuestoEscritura(TipoCalculo::Alicuota, valor, vigente, tasa, {});
//   Importe total = TotalEscritura(t, fojas);
#include "core/ayudantes/Importe.h"
#include "stamps/CodigosSellos.h"

// Deeds: kind 1 the greater of value and valuation x rate / 100, rounded; kind 2
// the fixed amount (the nature's or the typed one); kind 3 zero.
Importe ImpuestoEscritura(TipoCalculo tipo, Importe valor, Importe vigente, Importe tasa, Importe fijo);
// Deeds: the rounded tax plus the sheets, rounded.
Importe TotalEscritura(Importe impuesto, Importe fojas);

// Cars: the tax is the greater of agreed price and valuation x rate / 100; the
// total adds surcharge and sheets to the unrounded tax and is rounded once.
struct CalculoAuto {
    Importe impuesto;
    Importe total;
};
CalculoAuto CalcularAuto(Importe pactado, Importe tasacion, Importe tasa, Importe recargo, Importe fojas);

// Various stamps: kind 1 rate / 100 x amount, rounded; kind 2 the fixed amount; kind 3 zero.
Importe ImpuestoVarios(TipoCalculo tipo, Importe monto, Importe tasa, Importe fijo);
