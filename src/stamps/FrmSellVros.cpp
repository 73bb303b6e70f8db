/*
 * Lists one agent's various-stamp rows for picking. Consultar reads SellVros, Columnas maps grid
 * columns to its fields with date, tax and rate formatters, and Respuesta builds the fixed-width
 * answer from cuit_ and the chosen row.
 */
#include "stamps/FrmSellVros.h"

#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "stamps/RutinasSellos.h"

FrmSellVros::FrmSellVros(QWidget* padre)
    : SelectorFilasAgente(QStringLiteral("FrmSellVros"), QStringLiteral("Selección de Zeroze Varios."), padre) {}

// The condition is pasted in as SQL text while the CUIT is bound. Natures are looked up under
// operation kind 4 only, and a stamp with no match keeps a null cNaturaleza.
Registros FrmSellVros::Consultar(qint64 cuit, const QString& condicion) const {
    return BD().Consultar(
        QStringLiteral("SELECT e.fFecSello, e.IdSello, e.nSecuen, n.cDesNat AS cNaturaleza, e.nImpuesto, "
                       "CASE WHEN e.nTipoCalc = 3 THEN 'Exento' ELSE e.nAlicuota END AS nAli "
                       "FROM SellVros e LEFT JOIN SellNat n ON n.cCodNat = e.cCodNat AND n.nTipoOper = 4 "
                       "WHERE e.nCuit = ? AND (%1) ORDER BY e.fFecSello, e.IdSello, e.nSecuen")
            .arg(condicion),
        {cuit});
}

QList<ColumnaGrilla> FrmSellVros::Columnas() const {
    return {{QStringLiteral("Fecha Sello"), QStringLiteral("fFecSello"), FormatoFechaSello},
            {QStringLiteral("Id.Sello"), QStringLiteral("IdSello")},
            {QStringLiteral("Sec."), QStringLiteral("nSecuen")},
            {QStringLiteral("Impuesto"), QStringLiteral("nImpuesto"), FormatoImporteSello},
            {QStringLiteral("Naturaleza"), QStringLiteral("cNaturaleza")},
            {QStringLiteral("Alicuota"), QStringLiteral("nAli"), FormatoAlicuotaSello}};
}

// The date goes in as FormatoFechaSello gives it, the same text the grid shows, not the stored
// value.
QString FrmSellVros::Respuesta(const Registros& r, int fila) const {
    return NumeroRelleno(cuit_, 11) + RellenarDerecha(FormatoFechaSello(r.valor(fila, QStringLiteral("fFecSello"))), 10) +
           RellenarDerecha(r.valor(fila, QStringLiteral("IdSello")), 20) +
           NumeroRelleno(r.valor(fila, QStringLiteral("nSecuen")), 3);
}
