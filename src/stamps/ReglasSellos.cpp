/*
 * Computes the stamp taxes on `Importe` values. `SegunTipo` chooses by calculation kind: a rounded
 * percentage of the base, the fixed amount, or zero. The deed and various-stamp functions differ
 * only in the base they pass.
 */
#include "stamps/ReglasSellos.h"

#include <algorithm>

namespace {

Importe SegunTipo(TipoCalculo tipo, Importe base, Importe tasa, Importe fijo) {
    switch (tipo) {
    case TipoCalculo::Alicuota: return Importe::Porcentaje(base, tasa).Redondeado();
    case TipoCalculo::ValorFijo: return fijo;
    case TipoCalculo::Exento: return {};
    }
    // Reached only for a value outside the enum's three cases, which gives zero.
    return {};
}

}  // namespace

Importe ImpuestoEscritura(TipoCalculo tipo, Importe valor, Importe vigente, Importe tasa, Importe fijo) {
    // With a value of 1000 and a valuation of 1500, the rate applies to 1500.
    return SegunTipo(tipo, std::max(valor, vigente), tasa, fijo);
}

Importe TotalEscritura(Importe impuesto, Importe fojas) {
    return (impuesto + fojas).Redondeado();
}

CalculoAuto CalcularAuto(Importe pactado, Importe tasacion, Importe tasa, Importe recargo, Importe fojas) {
    // The exact tax is kept unrounded so that the total is rounded only once.
    const ImporteExacto impuesto = Importe::Porcentaje(std::max(pactado, tasacion), tasa);
    return {impuesto.Redondeado(), (impuesto + recargo + fojas).Redondeado()};
}

Importe ImpuestoVarios(TipoCalculo tipo, Importe monto, Importe tasa, Importe fijo) {
    return SegunTipo(tipo, monto, tasa, fijo);
}
