#include "stamps/FrmSellAutos.h"

#include "core/Globales.h"
#include "platform/db/BaseDatos.h"

FrmSellAutos::FrmSellAutos(QWidget* padre)
    : SelectorFilasAgente(QStringLiteral("FrmSellAutos"), QStringLiteral("Selección de sellos de autos"), padre) {}

Registros FrmSellAutos::Consultar(qint64 cuit, const QString& condicion) const {
    return BD().Consultar(
        QStringLiteral("SELECT e.nRecibo, e.fPercep, e.cDominio, e.cMarca, e.nImpuesto, e.nRecargo, e.nFojas, e.nTotImpu, "
                       "e.cObserv FROM SellAuto e WHERE e.nAnulado = 0 AND e.nCuit = ? AND (%1) "
                       "ORDER BY e.fOtorgam, e.nRecibo")
            .arg(condicion),
        {cuit});
}

QList<ColumnaGrilla> FrmSellAutos::Columnas() const {
    return {{QStringLiteral("Nro.Recibo"), QStringLiteral("nRecibo")},
            {QStringLiteral("Fecha Percep."), QStringLiteral("fPercep"), FormatoFechaSello},
            {QStringLiteral("Dominio"), QStringLiteral("cDominio")},
            {QStringLiteral("Marca"), QStringLiteral("cMarca")},
            {QStringLiteral("Impuesto"), QStringLiteral("nImpuesto"), FormatoImporteSello},
            {QStringLiteral("Recargo"), QStringLiteral("nRecargo"), FormatoImporteSello},
            {QStringLiteral("Fojas"), QStringLiteral("nFojas"), FormatoImporteSello},
            {QStringLiteral("Total Imp."), QStringLiteral("nTotImpu"), FormatoImporteSello},
            {QStringLiteral("Observ"), QStringLiteral("cObserv")}};
}

QString FrmSellAutos::Respuesta(const Registros& r, int fila) const {
    return NumeroRelleno(cuit_, 11) + NumeroRelleno(r.valor(fila, QStringLiteral("nRecibo")), 8);
}
