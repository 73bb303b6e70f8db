/*
 * Gives back the box's digits only when they pass ValidarCuit; an empty box and a refused CUIT
 * both return an empty string, so callers test isEmpty alone.
 */
#include "core/ventanas/CuitAlSalir.h"

#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"

QString CuitAlSalir(CajaMascara* caja, const QString& titulo) {
    const QString cuit = caja->digitos();
    if (cuit.isEmpty())
        return {};
    if (!ValidarCuit(cuit)) {
        RechazarControl(caja, QStringLiteral("C.U.I.T. inválido."), titulo);
        return {};
    }
    return cuit;
}
