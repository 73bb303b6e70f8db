/*
 * Describes the printed monthly detail of a general agent's withholdings or perceptions. It lists
 * one row per certificate or voucher under the agent's heading, or a single empty row for a month
 * without movements. SqlLineas and SqlVacio take their constant columns from a ConstanteSql
 * callback. That lets FilasDetalle count rows with NULL constants, while DescripcionDetalle embeds
 * the print's constants. SumarDetalle gives the totals DescripcionDetalle formats into those
 * constants. ExisteDDJJEmitida checks the agent state MarcarDDJJEmitida writes, using its month *
 * 10000 + year encoding.
 */
#include "agents/DetalleAgente.h"

#include <functional>

#include "core/ayudantes/Periodos.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/SimbolosNumericos.h"

namespace {

// Annulled withholdings stay in the listing: this test blanks their party and amounts rather than
// filtering the row out.
const QString Anulada = QStringLiteral("R.cCodComp = 'A'");

// The agent's heading columns, the same on every line.
const QString Domicilio = QStringLiteral(
    "Con.cNomCalle AS Calle, Con.cTipoCont AS cTipoCont, Con.cRazSoc AS %1, Con.nCodCalle AS nCodCalle, "
    "Con.nNroDom AS nNroDom, Con.cPisoDom AS cPisoDom, Con.cDeptoDom AS cDeptoDom, Con.cBarrioDom AS cBarrioDom, "
    "Con.nCodLoc AS nCodLoc, Loc.cNomLoc AS cNomLoc, Loc.cNomProv AS cNomProv, Loc.nCodPost AS nCodPost");

// The agent's row, its locality and the preferences row.
const QString UnionesAgente = QStringLiteral(
    "JOIN [0719Con] AS Con ON Con.nCuit = Par.nCuit AND Con.cTipoCont = 'D' "
    "JOIN [0719Loca] AS Loc ON Loc.nCodLoc = Con.nCodLoc "
    "CROSS JOIN [0719Pref] AS Pref");

// This is the same expression the return sums with, so both documents add identical integers.
QString Diez(const QString& columna) {
    return QStringLiteral("CAST(ROUND(COALESCE(%1, 0) * 10000) AS INTEGER)").arg(columna);
}

// The month's lines; cuit is a number from the code, desde and hasta SQL
// expressions ("?" for a count, the print's constants for the saved query).
// `c` gives a constant column's SQL.
using ConstanteSql = std::function<QString(const char*)>;

// A text Format gave with "," for thousands and "." for decimals, in the
// symbols in use (the print's constants).
QString Regional(const ConstanteSql& c, const QString& formateado) {
    // The three-step replace lets the two symbols swap without colliding. With decimal ',' and
    // thousands '.', "1,234.50" becomes "1char(1)234.50", then "1char(1)234,50", then "1.234,50".
    // Replacing ',' and '.' directly would merge both separators into one symbol.
    return QStringLiteral("replace(replace(replace(%1, ',', char(1)), '.', %2), char(1), %3)")
        .arg(formateado, c("SimboloDecimal"), c("SimboloMiles"));
}

// Both kinds join the preference, 'D' contributor and locality rows, so an agent missing any of
// them lists no line.
QString SqlLineas(const RegimenDetalle& r, const ConstanteSql& c, qint64 cuit, const QString& desde,
                  const QString& hasta) {
    // The SELECT and FROM text is filled first (%1 to %9). The WHERE clause is appended afterwards
    // with its own %1 to %3, so the first arg call cannot take the cuit or the bounds. RI marks
    // 'B' rows, the same rows SumarDetalle adds as retencionesRI. Perceptions list by date, then
    // voucher type.
    if (r.tipo == TipoDDJJAgente::Retenciones)
        return (QStringLiteral(
                   "SELECT Par.nCuit AS nCuit, Par.nPeriRet AS nPeriRet, "
                   "CASE WHEN %1 THEN '' ELSE R.nCuit3 END AS nCuit3, Format(R.nRet, '00-00000#') AS nRet, "
                   "CASE WHEN %1 THEN ' Anulado  ' ELSE R.cRazSoc END AS BcRazSoc, R.cDomicilio AS cDomicilio, "
                   "CASE WHEN %1 THEN '' ELSE Format(R.FecRet, 'dd/mm/yyyy') END AS FecRet, "
                   "CASE WHEN %1 THEN 0 ELSE R.nImpuesto END AS nImpuesto, "
                   "CASE WHEN %1 THEN 0 ELSE R.nAdicional END AS nAdicional, R.nRecargo AS nRecargo, "
                   "R.nCodConcepto AS nCodConcepto, R.FecPago AS FecPago, R.cCodComp AS cCodComp, "
                   // The base comes masked in the regional symbols; an annulled line lists neither amount.
                   "CASE WHEN %1 THEN '' ELSE ") +
                Regional(c, QStringLiteral("Format(R.nValor, '#,##0.00')")) +
                QStringLiteral(" END AS nValor, "
                   "CASE WHEN %1 THEN '' ELSE R.nCantUnit END AS nCantUnit, %2, "
                   "Cpt.cTipoConcepto AS cTipoConcepto, Cpt.nCodCptoRP AS nCodCptoRP, "
                   // A product missing from Producto still lists its certificate, under the concept's name.
                   "CASE WHEN %1 THEN '' WHEN R.nCodConcepto = 22 AND Prod.nCodProd IS NOT NULL "
                   "THEN Cpt.cNomConcepto || ' - ' || Prod.cDesProd ELSE Cpt.cNomConcepto END AS cNomConcepto, "
                   "Cpt.nAlicuota AS nAlicuota, Pref.FecVencRet AS FecVencRet, %3 AS minPeriRet, "
                   "%4 AS miFechaVenc, CASE WHEN R.cCodComp = 'B' THEN 'RI' ELSE '' END AS RI, "
                   "%5 AS TotalImpuestos, %6 AS Adicional, %7 AS Retenciones, %8 AS Total "
                   "FROM [0719Reten] AS R JOIN [0719ParAgen] AS Par ON Par.nCuit = R.nCuit %9 "
                   "JOIN [0719Conceptos] AS Cpt ON Cpt.nCodCptoRP = R.nCodConcepto AND Cpt.cTipoConcepto = 'R' "
                   "LEFT JOIN Producto AS Prod ON Prod.nCodProd = R.nCodProd "))
                   .arg(Anulada, Domicilio.arg(QStringLiteral("cRazSoc")), c("minPeriodo"), c("miFechaVenc"),
                        c("TotalImpuestos"), c("Adicional"), c("Retenciones"), c("Total"), UnionesAgente) +
               QStringLiteral("WHERE R.nCuit = %1 AND R.FecRet >= %2 AND R.FecRet < %3 ORDER BY R.nRet")
                   .arg(cuit)
                   .arg(desde, hasta);
    // The agent's name is cRazSocAgente: the counterpart's is cRazSoc.
    return QStringLiteral(
               "SELECT Par.nCuit AS nCuit, Par.nPeriPer AS nPeriPer, P.cTipoComp AS cTipoComp, P.cComp AS cComp, "
               "P.nCuit3 AS nCuit3, P.nTipDocum AS nTipDocum, P.nDocum AS nDocum, P.cRazSoc AS cRazSoc, "
               "P.FecPer AS FecPer, P.nMontoImp AS nMontoImp, P.nImpuesto AS nImpuesto, "
               "P.nCodConcepto AS nCodConcepto, %1, Cpt.cTipoConcepto AS cTipoConcepto, "
               "Cpt.cNomConcepto AS cNomConcepto, %2 AS TotalGeneral, %3 AS Adicional, "
               "Pref.FecVencPer AS FecVencPer, %4 AS minPeriPer, %5 AS miFechaVenc "
               "FROM [0719Percep] AS P JOIN [0719ParAgen] AS Par ON Par.nCuit = P.nCuit %6 "
               "JOIN [0719Conceptos] AS Cpt ON Cpt.nCodCptoRP = P.nCodConcepto AND Cpt.cTipoConcepto = 'P' ")
               .arg(Domicilio.arg(QStringLiteral("cRazSocAgente")), c("TotalGeneral"), c("Adicional"),
                    c("minPeriodo"), c("miFechaVenc"), UnionesAgente) +
           QStringLiteral("WHERE P.nCuit = %1 AND P.FecPer >= %2 AND P.FecPer < %3 ORDER BY P.FecPer, P.cTipoComp")
               .arg(cuit)
               .arg(desde, hasta);
}

// The one line of a month without movements, under the agent's heading.
QString SqlVacio(const RegimenDetalle& r, const ConstanteSql& c, qint64 cuit) {
    // The row comes from 0719ParAgen alone, with every total column set to the Cero constant. Its
    // column names follow SqlLineas so the template reads the same fields.
    if (r.tipo == TipoDDJJAgente::Retenciones)
        return QStringLiteral(
                   "SELECT Par.nCuit AS nCuit, Par.nPeriRet AS nPeriRet, '' AS nCuit3, 0 AS nRet, '' AS BcRazSoc, "
                   "'' AS cDomicilio, '' AS FecRet, 0.0 AS nImpuesto, 0.0 AS nAdicional, 0 AS nRecargo, "
                   "0 AS nCodConcepto, '' AS FecPago, '' AS cCodComp, 0.0 AS nValor, 0.0 AS nCantUnit, %1, "
                   "'' AS cTipoConcepto, '' AS nCodCptoRP, '---' AS cNomConcepto, 0 AS nAlicuota, "
                   "Pref.FecVencRet AS FecVencRet, %2 AS minPeriRet, %3 AS miFechaVenc, '' AS RI, "
                   "%4 AS TotalImpuestos, %4 AS Adicional, %4 AS Retenciones, %4 AS Total "
                   "FROM [0719ParAgen] AS Par %5 WHERE Par.nCuit = %6")
            .arg(Domicilio.arg(QStringLiteral("cRazSoc")), c("minPeriodo"), c("miFechaVenc"), c("Cero"),
                 UnionesAgente, QString::number(cuit));
    // For perceptions the counterpart's name shows '---' and the concept name stays empty. The
    // withholding row puts '---' under cNomConcepto instead.
    return QStringLiteral(
               "SELECT Par.nCuit AS nCuit, Par.nPeriPer AS nPeriPer, '' AS cTipoComp, '' AS cComp, NULL AS nCuit3, "
               "NULL AS nTipDocum, 0 AS nDocum, '---' AS cRazSoc, NULL AS FecPer, 0.0 AS nMontoImp, "
               "0.0 AS nImpuesto, 0 AS nCodConcepto, %1, '' AS cTipoConcepto, '' AS cNomConcepto, "
               "%2 AS TotalGeneral, %2 AS Adicional, Pref.FecVencPer AS FecVencPer, %3 AS minPeriPer, "
               "%4 AS miFechaVenc FROM [0719ParAgen] AS Par %5 WHERE Par.nCuit = %6")
        .arg(Domicilio.arg(QStringLiteral("cRazSocAgente")), c("Cero"), c("minPeriodo"), c("miFechaVenc"),
             UnionesAgente, QString::number(cuit));
}

}  // namespace

// Function-local statics built on first call. Any tipo other than Retenciones returns the
// perception regime.
const RegimenDetalle& RegimenDetalle::De(TipoDDJJAgente tipo) {
    static const RegimenDetalle retenciones{TipoDDJJAgente::Retenciones,
                                            QStringLiteral("Q350"),
                                            QStringLiteral("crppSI2212.rpt"),
                                            8,
                                            {QStringLiteral("P/ ZRT"), QStringLiteral("P/ Agente Retención")},
                                            QStringLiteral("retenciones"),
                                            QStringLiteral(" Primero debe emitir la DDJJ de Retenciones."),
                                            QStringLiteral("Error de impresión en «Detalle de Retenciones».")};
    static const RegimenDetalle percepciones{TipoDDJJAgente::Percepciones,
                                             QStringLiteral("Q360"),
                                             QStringLiteral("crppsi2222.rpt"),
                                             7,
                                             {QStringLiteral("P/ ZRT"), QStringLiteral("P/ Agente Percepción")},
                                             QStringLiteral("percepciones"),
                                             QStringLiteral(" Primero debe emitir la DDJJ de Percepciones."),
                                             QStringLiteral("Error de impresión en «Detalle de Percepciones».")};
    return tipo == TipoDDJJAgente::Retenciones ? retenciones : percepciones;
}

// Any positive state counts, not only 1. periodoMMAAAA must follow MarcarDDJJEmitida's encoding,
// for example 112024 for month 11 of 2024.
bool ExisteDDJJEmitida(BaseDatos& bd, const RegimenDetalle& r, qint64 cuit, int periodoMMAAAA) {
    const QString sql = r.tipo == TipoDDJJAgente::Retenciones
                            ? QStringLiteral("SELECT COUNT(*) FROM [0719ParAgen] WHERE nCuit = ? AND nPeriRet = ? "
                                             "AND nCodEstR > 0")
                            : QStringLiteral("SELECT COUNT(*) FROM [0719ParAgen] WHERE nCuit = ? AND nPeriPer = ? "
                                             "AND nCodEstP > 0");
    return bd.ConsultarValor(sql, {cuit, periodoMMAAAA}).toInt() > 0;
}

TotalesDetalle SumarDetalle(BaseDatos& bd, const RegimenDetalle& r, qint64 cuit, int anio, int mes) {
    const auto [desde, hasta] = LimitesMes(anio, mes);
    const bool ret = r.tipo == TipoDDJJAgente::Retenciones;
    // One query serves both kinds by substitution. For perceptions the validity test is 1 and the
    // RI test 0, so every row counts and retencionesRI stays zero.
    const QString t = ret ? QStringLiteral("0719Reten") : QStringLiteral("0719Percep");
    const QString fecha = ret ? QStringLiteral("FecRet") : QStringLiteral("FecPer");
    const QString vale = ret ? QStringLiteral("(M.cCodComp IS NULL OR M.cCodComp <> 'A')") : QStringLiteral("1");
    const QString ri = ret ? QStringLiteral("M.cCodComp = 'B'") : QStringLiteral("0");
    // The seven arguments fill %1 to %7 in one pass. The joins and the annulled filter match the
    // return's grouped lines, so these totals agree with the return's.
    const Registros f = bd.Consultar(
        QStringLiteral("SELECT SUM(CASE WHEN %1 THEN %3 ELSE 0 END), SUM(CASE WHEN %1 THEN %4 ELSE 0 END), "
                       "SUM(CASE WHEN %2 THEN %3 + %4 ELSE 0 END) FROM [%5] AS M "
                       "JOIN [0719Conceptos] AS Cpt ON Cpt.nCodCptoRP = M.nCodConcepto AND Cpt.cTipoConcepto = '%6' "
                       "JOIN [0719Con] AS Ag ON Ag.nCuit = M.nCuit AND Ag.cTipoCont = 'D' "
                       "WHERE M.nCuit = ? AND M.%7 >= ? AND M.%7 < ?")
            .arg(vale, ri, Diez("M.nImpuesto"), Diez("M.nAdicional"), t, ret ? QStringLiteral("R") : QStringLiteral("P"),
                 fecha),
        {cuit, desde, hasta});
    // SUM over no rows is NULL, and a null value converts to 0, so an empty month gives zero
    // totals.
    const auto d = [&f](int i) { return Importe::DesdeDiezmilesimos(f.valor(0, i).toLongLong()); };
    TotalesDetalle s{d(0), d(1), d(2), {}};
    // Unlike SumarDDJJ, there is no clamp and no payment on account: tax 100, additional 10 and RI
    // 150 give -40.
    s.total = s.impuesto + s.adicional - s.retencionesRI;
    return s;
}

// Only the row count is used here, so constant columns become NULL. Annulled withholdings are
// counted. The cuit is embedded in the text, and the two ? bind the month's bounds.
int FilasDetalle(BaseDatos& bd, const RegimenDetalle& r, const DatosDetalle& d) {
    const auto [desde, hasta] = LimitesMes(d.anio, d.mes);
    const ConstanteSql nula = [](const char*) { return QStringLiteral("NULL"); };
    return bd
        .ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM (%1)")
                            .arg(SqlLineas(r, nula, d.cuit, QStringLiteral("?"), QStringLiteral("?"))),
                        {desde, hasta})
        .toInt();
}

FormularioImpreso DescripcionDetalle(const RegimenDetalle& r, const DatosDetalle& d, const TotalesDetalle& t, bool vacio,
                                     DestinoInforme destino, const QString& titulo) {
    FormularioImpreso f;
    f.consulta = r.consulta;
    // No payload builder or state step is set on this form.
    f.conSimbolo = false;
    const auto [desde, hasta] = LimitesMes(d.anio, d.mes);
    const bool ret = r.tipo == TipoDDJJAgente::Retenciones;
    // minPeriodo is the first of the month and Cero a zero amount in the return's two-decimal
    // mask. SimboloDecimal and SimboloMiles feed Regional's replace chain.
    f.constantes = {{QStringLiteral("Desde"), desde},
                    {QStringLiteral("Hasta"), hasta},
                    {QStringLiteral("minPeriodo"), QDate(d.anio, d.mes, 1)},
                    {QStringLiteral("miFechaVenc"), d.vencimiento},
                    {QStringLiteral("Cero"), TextoImporteDDJJ(Importe(), false)},
                    {QStringLiteral("SimboloDecimal"), SimboloDecimalNumerico()},
                    {QStringLiteral("SimboloMiles"), SimboloMilesNumerico()}};
    // Withholding totals may show a third decimal, perception totals never. TotalGeneral is tax
    // plus additional: 100 + 10 prints as 110 in the #,##0.00 mask.
    if (ret)
        f.constantes += {{QStringLiteral("TotalImpuestos"), TextoImporteDDJJ(t.impuesto, true)},
                         {QStringLiteral("Adicional"), TextoImporteDDJJ(t.adicional, true)},
                         {QStringLiteral("Retenciones"), TextoImporteDDJJ(t.retencionesRI, true)},
                         {QStringLiteral("Total"), TextoImporteDDJJ(t.total, true)}};
    else
        f.constantes += {{QStringLiteral("TotalGeneral"), TextoImporteDDJJ(t.impuesto + t.adicional, false)},
                         {QStringLiteral("Adicional"), TextoImporteDDJJ(t.adicional, false)}};
    // c is built only after every constant is added, and it reads f by reference.
    const ConstanteSql c = [&f](const char* n) { return f.Constante(QString::fromLatin1(n)); };
    // With vacio set, the month's rows are not read at all.
    f.sql = vacio ? SqlVacio(r, c, d.cuit) : SqlLineas(r, c, d.cuit, c("Desde"), c("Hasta"));
    f.plantilla = r.plantilla;
    f.tituloVista = TituloFormularioSI(r.plantilla);
    // A preview shows only the regime's first copy.
    f.destinatarios = destino == DestinoInforme::VistaPrevia ? QStringList{r.destinatarios.first()} : r.destinatarios;
    f.destino = destino;
    f.titulo = titulo;
    f.sufijoError = QStringLiteral("«ImprimirDetalle»");
    f.mensajeErrorInforme = r.errorInforme;
    return f;
}
