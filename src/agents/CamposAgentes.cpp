/*
 * Gives the agents' entry windows their amount format, their critical "Error." refusal and the
 * amount limits of the limits table, looked up by window, box objectName and concept.
 * ExcedeLimiteCaja does the single check and builds the message; LimiteDelCampo wraps it as a
 * field rule whose rate and concept are read through callbacks each time the rule runs.
 */
#include "agents/CamposAgentes.h"

#include <QWidget>

#include "agents/LimitesImportes.h"
#include "agents/PagosACuenta.h"
#include "platform/ui/Dialogos.h"

// Shows through TextoImporte and reads through LeerImporte; a text that fails to parse becomes a
// zero Importe rather than an error.
const Formato<Importe> ImporteAgente{[](const Importe& v) { return TextoImporte(v); },
                                     [](const QString& t) { return LeerImporte(t).value_or(Importe()); }};

Regla FaltaDatoAgente(std::function<bool()> falla, const QString& mensaje, QWidget* control) {
    return Regla{std::move(falla), SinPestana, mensaje, Icono::Critico, QStringLiteral("Error."), control};
}

Importe ImporteDeCaja(const QWidget* caja) { return ImporteAgente.deTexto(TextoDe(caja)); }

// The limit row comes from the window name, the box's objectName and the concept; nullopt when the
// box's value fits, otherwise the message naming the largest value at this rate and concept.
std::optional<QString> ExcedeLimiteCaja(const char* ventana, const QWidget* caja, Importe tasa, int concepto) {
    const LimiteImporte& limite = LimiteDeCaja(ventana, caja->objectName().toLatin1().constData(), concepto);
    if (!ExcedeCaja(limite, ImporteDeCaja(caja), tasa, concepto))
        return std::nullopt;
    return MensajeLimite(limite, MayorDeCaja(limite, tasa, concepto));
}

// The rate and concept callbacks run on each check; an empty callback means a zero rate or concept
// 0.
ReglaCampo LimiteDelCampo(const char* ventana, std::function<Importe()> tasa, std::function<int()> concepto) {
    const auto exceso = [ventana, tasa, concepto](const QWidget* caja) {
        return ExcedeLimiteCaja(ventana, caja, tasa ? tasa() : Importe(), concepto ? concepto() : 0);
    };
    // The predicate and the fill each run the check, so the message is rebuilt from the values
    // current when the rule is filled, with the critical icon and the highlight set.
    return {[exceso](QWidget* caja) { return exceso(caja).has_value(); }, QString(),
            [exceso](Regla& r) {
                r.mensaje = exceso(r.control).value_or(QString());
                r.icono = Icono::Critico;
                r.resaltar = true;
            }};
}
