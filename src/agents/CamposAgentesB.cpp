/*
 * Gives the agents' windows their amount format, their critical "Error." refusal and the amount
 * limit of a box as a field rule. The limit is looked up by window and the box's objectName only,
 * with no concept, and the rate comes through a callback read at each check.
 */
#include "agents/CamposAgentesB.h"

#include "agents/LimitesImportes.h"
#include "agents/PagosACuenta.h"
#include "platform/ui/Dialogos.h"

const Formato<Importe> ImporteAgente{[](const Importe& v) { return TextoImporte(v); },
                                     [](const QString& t) { return LeerImporte(t).value_or(Importe()); }};

Regla FaltaDatoAgente(std::function<bool()> falla, const QString& mensaje, QWidget* control) {
    return Regla{std::move(falla), SinPestana, mensaje, Icono::Critico, QStringLiteral("Error."), control};
}

// The box's text is read through LeerImporte, an unparsable text counting as zero; nullopt means
// the value fits its limit row at this rate.
std::optional<QString> ExcedeLimiteCaja(const char* ventana, const QWidget* caja, Importe tasa) {
    const LimiteImporte& limite = LimiteDeCaja(ventana, caja->objectName().toLatin1().constData());
    if (!ExcedeCaja(limite, LeerImporte(TextoDe(caja)).value_or(Importe()), tasa))
        return std::nullopt;
    return MensajeLimite(limite, MayorDeCaja(limite, tasa));
}

ReglaCampo LimiteDeImporte(const char* ventana, std::function<Importe()> tasa) {
    // An empty rate callback checks with a zero Importe.
    const auto excede = [ventana, tasa](QWidget* c) { return ExcedeLimiteCaja(ventana, c, tasa ? tasa() : Importe()); };
    // The message callback repeats the check, so it names the largest value for the rate as it is
    // when the message is asked for.
    return {[excede](QWidget* c) { return excede(c).has_value(); }, QString(),
            [excede](QWidget* c) { return excede(c).value_or(QString()); }};
}
