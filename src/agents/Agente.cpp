/*
 * Looks up the business name of a registered ('D') taxpayer by its CUIT.
 */
#include "agents/Agente.h"

#include "platform/db/BaseDatos.h"

QString RazonSocialAgente(BaseDatos& bd, qint64 cuit) {
    return bd.ConsultarValor(QStringLiteral("SELECT cRazSoc FROM [0719Con] WHERE nCuit = ? AND cTipoCont = 'D'"), {cuit})
        .toString();
}
