/*
 * Lists one agent's deed rows for picking. Consultar reads SellEscr, and Columnas names the result
 * field each grid column shows, with formatters for rate and tax. Respuesta turns the chosen row
 * into a fixed-width answer whose CUIT comes from cuit_, not from the row.
 */
#include "stamps/FrmSellEscr.h"

#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "stamps/RutinasSellos.h"

FrmSellEscr::FrmSellEscr(QWidget* padre)
    : SelectorFilasAgente(QStringLiteral("FrmSellEscr"), QStringLiteral("Selección de sellos."), padre) {}

// The condition is pasted into the SQL as text, in parentheses, while the CUIT is bound. nPeriRet
// 202403 gives cPeri "2024-03", and nAli reads 'Exento' when nTipoCalc is 3. The left join keeps a
// deed whose nature has no SellNat row.
Registros FrmSellEscr::Consultar(qint64 cuit, const QString& condicion) const {
    return BD().Consultar(
        QStringLiteral("SELECT e.nCuit, e.cEscritura, e.cFolio, e.nDia, n.cDesNat AS cNaturaleza, "
                       "printf('%04d-%02d', e.nPeriRet / 100, e.nPeriRet % 100) AS cPeri, e.nTotImpu, e.nPeriRet, "
                       "CASE WHEN e.nTipoCalc = 3 THEN 'Exento' ELSE e.nAlicuota END AS nAli "
                       "FROM SellEscr e LEFT JOIN SellNat n ON n.cCodNat = e.cCodNat AND n.nTipoOper = e.nTipoOper "
                       "WHERE e.nCuit = ? AND (%1) ORDER BY e.nPeriRet, e.cEscritura, e.cFolio, e.nDia")
            .arg(condicion),
        {cuit});
}

QList<ColumnaGrilla> FrmSellEscr::Columnas() const {
    return {{QStringLiteral("Periodo"), QStringLiteral("cPeri")},
            {QStringLiteral("N° Escritura"), QStringLiteral("cEscritura")},
            {QStringLiteral("N° Folio"), QStringLiteral("cFolio")},
            {QStringLiteral("Dia"), QStringLiteral("nDia")},
            {QStringLiteral("Naturaleza"), QStringLiteral("cNaturaleza")},
            {QStringLiteral("Alicuota"), QStringLiteral("nAli"), FormatoAlicuotaSello},
            {QStringLiteral("Impuesto"), QStringLiteral("nTotImpu"), FormatoImporteSello}};
}

QString FrmSellEscr::Respuesta(const Registros& r, int fila) const {
    // The period goes in as the raw nPeriRet, not the formatted cPeri the grid shows.
    return NumeroRelleno(cuit_, 11) + NumeroRelleno(r.valor(fila, QStringLiteral("nPeriRet")), 6) +
           RellenarDerecha(r.valor(fila, QStringLiteral("cEscritura")), 6) +
           RellenarDerecha(r.valor(fila, QStringLiteral("cFolio")), 6) + NumeroRelleno(r.valor(fila, QStringLiteral("nDia")), 2);
}
