/*
 * Builds the status-bar late-payment estimate from the due date, the payment date (else today) and
 * the total, using the surcharge rate of a 0719Pref row; a failed read gives textoFallo.
 */
#include "direct_return/EstimacionAtraso.h"

#include "direct_return/Atraso.h"
#include "platform/db/BaseDatos.h"
#include "platform/report/MotorInforme.h"

std::optional<QString> TextoEstimacionAtraso(BaseDatos& bd, const QDate& vencimiento, const QDate& pago,
                                             Importe total, const QDate& hoy, const QString& textoFallo) {
    if (!vencimiento.isValid())
        return std::nullopt;
    Registros pref;
    try {
        pref = bd.Consultar(QStringLiteral("SELECT nPorcRec FROM [0719Pref] LIMIT 1"));
    } catch (const ExcepcionBD&) {
        return textoFallo;
    }
    if (pref.vacio())
        return std::nullopt;
    const QVariant porcentaje = pref.valor(0, 0);
    const double tasa = porcentaje.isNull() ? 0.0 : porcentaje.toDouble() / 100.0;
    const QDate fecha = pago.isValid() ? pago : hoy;
    const std::optional<int> dias = DiasDeAtraso(fecha, vencimiento);
    if (!dias)
        return textoFallo;
    if (*dias <= 0)
        return QString();
    // Simple interest prorated per 30 days, plus the total: 45 days late at nPorcRec 3 on 1000.00
    // gives 45 * 0.03 / 30 * 1000 + 1000 = 1045.00; a negative total prints "-$".
    const double monto = *dias * tasa / 30.0 * total.AReal() + total.AReal();
    const QString importe = MotorInforme::Formatear(std::abs(monto), QStringLiteral("#,##0.00"));
    return QStringLiteral("Al (%1), el monto aproximado a abonar es de %2$%3")
        .arg(fecha.toString(QStringLiteral("dd/MM/yyyy")), monto < 0 ? QStringLiteral("-") : QString(), importe);
}
