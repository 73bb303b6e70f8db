/*
 * Computes the largest value each agent entry box may take so that its own amount and every value
 * computed from it fit the digit widths of the fields they fill. TablaLimitesImportes holds one
 * row per box, and LimiteDeCaja picks the row for a box and concept. MayorDeCaja starts from the
 * largest amount of the box's own width and, when the row has a calculation, searches down for the
 * largest input whose computed values still fit. ExcedeCaja and MensajeLimite turn that bound into
 * a refusal. The two QueNoCabe functions check stored or imported rows column by column.
 */
#include "agents/LimitesImportes.h"

#include <functional>
#include <stdexcept>

#include "agents/PagosACuenta.h"
#include "agents/Percepciones.h"
#include "agents/Retenciones.h"
#include "core/ayudantes/ImporteRegional.h"

namespace {

using namespace AnchoImporte;

// A width bounds the magnitude, so a negative value fits when its opposite does. Width 4 allows
// -99,99 up to 99,99.
bool Cabe(Importe v, int ancho) {
    const Importe mayor = MayorImporte(ancho);
    return v <= mayor && -v <= mayor;
}

// The concept is ignored here, because the payment-on-account calculation takes only base and
// rate.
QList<Importe> PagoACuentaEscrito(Importe base, Importe tasa, int) {
    const CalculoPagoACuenta c = CalcularPagoACuenta(base, tasa);
    return {c.impuesto, c.adicional, c.total};
}

QList<Importe> RetencionEscrita(Importe base, Importe tasa, int concepto) {
    const CalculoRetencion c = CalcularRetencion(concepto, base, tasa);
    return {c.impuesto, c.adicional, c.total};
}

// The perception file writes the tax and the additional, not their total.
QList<Importe> PercepcionEscrita(Importe monto, Importe tasa, int) {
    const CalculoPercepcion c = CalcularPercepcion(monto, tasa);
    return {c.impuesto, c.adicional};
}

// The largest value from 0 up to `tope` whose computed values all fit: they
// grow with it, so halving the range finds it in some forty steps.
Importe MayorQueCabe(Importe tope, const std::function<bool(Importe)>& cabe) {
    // When even the top fits, no search is needed.
    if (cabe(tope)) return tope;
    qint64 bien = 0, mal = tope.Diezmilesimos() / 100;   // in cents
    // Each step halves the gap, so a top near 10^11 cents takes about 37 steps.
    while (mal - bien > 1) {
        const qint64 medio = bien + (mal - bien) / 2;
        (cabe(Importe::DesdeCentavos(medio)) ? bien : mal) = medio;
    }
    // The result is the largest whole-cent amount found to fit, so fractions of a cent are
    // dropped.
    return Importe::DesdeCentavos(bien);
}

}  // namespace

// Builds 10^ancho cents by repeated multiplication and subtracts one. Width 11 gives
// 999.999.999,99 and width 4 gives 99,99.
Importe MayorImporte(int ancho) {
    qint64 centavos = 1;
    for (int i = 0; i < ancho; ++i) centavos *= 10;
    return Importe::DesdeCentavos(centavos - 1);
}

// The table is built on the first call and kept afterwards. Rows with a null calcular have a width
// of 0 for computed values that is never read. The two METasa rows differ by concept: the
// ConceptoPorProducto row takes width Tasa, the general row TasaDDJJ.
const QList<LimiteImporte>& TablaLimitesImportes() {
    static const QList<LimiteImporte> tabla{
        {"frmP440", "msknTotFact", "Total Facturado", "nTotFact: payload 231, archivo PagCta", Payload, 0, nullptr},
        {"frmP440", "msknMontoImp", "Base Imponible",
         "nMontoImp: payload 231, archivo PagCta; nImpuesto: payload 231, archivo PagCta; nAdicional: payload 231; "
         "nTotal: payload 231, código de pago",
         Payload, Payload, PagoACuentaEscrito},
        {"frmp410", "MEMonto", "Monto Imponible",
         "nValor: payload 213, archivo Ret; nImpuesto, nAdicional: payload 213, archivo Ret; Total: payload 213, "
         "código de pago",
         Payload, Payload, RetencionEscrita},
        // The payments pay the certificate's total: no larger than the largest total.
        {"frmp410", "MEPagoE", "Pago en Efectivo", "paga el Total (payload 213, código de pago)", Payload, 0, nullptr},
        {"frmp410", "MEPagoCh", "Pago en Cheque", "paga el Total (payload 213, código de pago)", Payload, 0, nullptr},
        {"frmP430", "mskMontoImp", "Monto", "nMontoImp, nImpuesto, nAdicional: archivo Per", Disquete, Disquete,
         PercepcionEscrita},
        // The rates come from the concepts and products tables; the month's
        // return writes each line's rate in four digits, the certificate in six.
        {"frmp410", "METasa", "Tasa %", "nCantUnit: payload 211 (renglón del concepto), payload 213, archivo Ret",
         TasaDDJJ, 0, nullptr, 0, true},
        // Concept 22 prints rate 0 on the month's return: the amount per tonne
        // fills the certificate's field and the file's.
        {"frmp410", "METasa", "Importe por Tn.", "nCantUnit: payload 213, archivo Ret", Tasa, 0, nullptr,
         ConceptoPorProducto, true},
        {"frmP430", "lblTasa", "Tasa", "nAlicuota: payload 221 (renglón del concepto)", TasaDDJJ, 0, nullptr, 0, true},
    };
    return tabla;
}

// A row for the asked concept is returned at once. Otherwise the last general row (concept 0) of
// the box is returned. When concept 0 is asked, a concept-specific row can never match.
const LimiteImporte& LimiteDeCaja(const char* ventana, const char* caja, int concepto) {
    const LimiteImporte* general = nullptr;
    for (const LimiteImporte& l : TablaLimitesImportes()) {
        if (qstrcmp(l.ventana, ventana) != 0 || qstrcmp(l.caja, caja) != 0) continue;
        if (l.concepto != 0 && l.concepto == concepto) return l;
        if (l.concepto == 0) general = &l;
    }
    // A box with neither a general row nor a row for this concept throws std::logic_error.
    if (!general) throw std::logic_error("caja sin límite");
    return *general;
}

Importe MayorDeCaja(const LimiteImporte& l, Importe tasa, int concepto) {
    const Importe propio = MayorImporte(l.anchoPropio);
    if (!l.calcular) return propio;
    // Each candidate is tried through the row's calculation, and any computed value that overflows
    // anchoCalculados makes it too large. For a payment on account with rate 0, every computed
    // value is 0, so the box keeps its own width's largest.
    return MayorQueCabe(propio, [&](Importe v) {
        for (const Importe c : l.calcular(v, tasa, concepto))
            if (!Cabe(c, l.anchoCalculados)) return false;
        return true;
    });
}

bool ExcedeCaja(const LimiteImporte& l, Importe valor, Importe tasa, int concepto) {
    // The bound is recomputed on each call, and a value equal to it is accepted.
    return valor > MayorDeCaja(l, tasa, concepto);
}

QString MensajeLimite(const LimiteImporte& l, Importe mayor) {
    // esTasa picks the wording, and the bound is written in the regional number format.
    return (l.esTasa ? QStringLiteral("El valor de «%1» no puede superar %2.")
                     : QStringLiteral("El importe de «%1» no puede superar %2."))
        .arg(QString::fromUtf8(l.nombre), TextoImporteRegional(mayor));
}

std::optional<QString> RetencionQueNoCabe(Importe valor, Importe impuesto, Importe adicional, Importe cantUnit) {
    // Each column is checked against every field it fills: the total only against the payload, and
    // nCantUnit against the rate width and the diskette. The first failing name in this fixed
    // order is returned.
    const std::pair<const char*, bool> campos[] = {
        {"nValor", Cabe(valor, Payload) && Cabe(valor, Disquete)},
        {"nImpuesto", Cabe(impuesto, Payload) && Cabe(impuesto, Disquete)},
        {"nAdicional", Cabe(adicional, Payload) && Cabe(adicional, Disquete)},
        {"Total", Cabe(impuesto + adicional, Payload)},
        {"nCantUnit", Cabe(cantUnit, Tasa) && Cabe(cantUnit, Disquete)},
    };
    for (const auto& [campo, cabe] : campos)
        if (!cabe) return QString::fromLatin1(campo);
    return std::nullopt;
}

std::optional<QString> PercepcionQueNoCabe(Importe monto, Importe impuesto, Importe adicional) {
    // Perception amounts fill only the diskette file, so one width is checked for each.
    const std::pair<const char*, bool> campos[] = {
        {"nMontoImp", Cabe(monto, Disquete)}, {"nImpuesto", Cabe(impuesto, Disquete)}, {"nAdicional", Cabe(adicional, Disquete)}};
    for (const auto& [campo, cabe] : campos)
        if (!cabe) return QString::fromLatin1(campo);
    return std::nullopt;
}
