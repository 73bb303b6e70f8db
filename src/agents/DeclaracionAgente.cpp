/*
 * Builds a general agent's monthly withholding or perception return. It reads the month's rows
 * grouped by concept and rate, totals them, writes the fixed-width payload and the payment digits,
 * and describes the printed form with its saved query and constants. LineasDDJJ feeds SumarDDJJ,
 * PayloadDDJJ and DescripcionDDJJ. DescripcionDDJJ reuses SqlLineas with the print's constant
 * expressions, so the saved query regroups the same rows the window read. Amounts go from SQL as
 * integer ten-thousandths into Importe and return to decimals only in the printed columns.
 */
#include "agents/DeclaracionAgente.h"

#include "agents/LimitesImportes.h"

#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Importes.h"
#include "core/ayudantes/Periodos.h"
#include "core/barras/CodigoBarras128.h"
#include "platform/db/BaseDatos.h"
#include "platform/report/MotorInforme.h"

namespace {

// A column's exact ten-thousandths, summed as the report engine sums (Null counts 0).
QString Diez(const QString& columna) {
    // Rounding before the cast matters: a product just under a whole number, such as 12344.9999,
    // becomes 12345 rather than being cut to 12344, so summed integers stay exact.
    return QStringLiteral("CAST(ROUND(COALESCE(%1, 0) * 10000) AS INTEGER)").arg(columna);
}

// The month's lines, grouped; cuit, desde and hasta are SQL expressions
// ("?" for a bound read, the print's constants for the saved query). The rows
// are grouped before the concept's name and the agent are joined: a month of
// 100,000 rows is a commit's proof, and a join or a collation for each row
// doubled it.
QString SqlLineas(TipoDDJJAgente tipo, const QString& cuit, const QString& desde, const QString& hasta) {
    // %1 takes the grouped subquery and %2 the concept kind letter. Both joins are inner, so a
    // group whose concept is missing from 0719Conceptos for that kind is dropped. A taxpayer that
    // is not a 'D' row in 0719Con is dropped too.
    const QString unidos = QStringLiteral(
        "SELECT G.nCodConcepto AS nCodConcepto, Cpt.cNomConcepto AS cNomConcepto, G.dTasa AS dTasa, "
        "G.dImpuesto AS dImpuesto, G.dAdicional AS dAdicional, G.dRetenciones AS dRetenciones, G.dValor AS dValor "
        "FROM (%1) AS G "
        "JOIN [0719Conceptos] AS Cpt ON Cpt.nCodCptoRP = G.nCodConcepto AND Cpt.cTipoConcepto = '%2' "
        "JOIN [0719Con] AS Ag ON Ag.nCuit = G.nCuit AND Ag.cTipoCont = 'D'");
    // The withholding subquery groups by the computed dTasa alias, so all of concept 22 collapses
    // to one row, while other concepts give one row per distinct nCantUnit. 'A' rows are left out
    // and NULL cCodComp rows stay. dRetenciones adds tax plus additional only of 'B' rows: a 'B'
    // row of tax 100 and additional 10 adds 110. The multi-argument arg fills %1 to %7 in one
    // pass, so the inserted Diez expressions are not rescanned.
    if (tipo == TipoDDJJAgente::Retenciones)
        // Concept 22 is withheld per product at the product's rate: one line, rate 0.
        return unidos.arg(QStringLiteral(
                              "SELECT R.nCuit AS nCuit, R.nCodConcepto AS nCodConcepto, "
                              "CASE WHEN R.nCodConcepto = 22 THEN 0 ELSE %4 END AS dTasa, "
                              "SUM(%5) AS dImpuesto, SUM(%6) AS dAdicional, "
                              "SUM(CASE WHEN R.cCodComp = 'B' THEN %5 + %6 ELSE 0 END) AS dRetenciones, "
                              "SUM(%7) AS dValor "
                              "FROM [0719Reten] AS R "
                              "WHERE R.nCuit = %1 AND R.FecRet >= %2 AND R.FecRet < %3 "
                              "AND (R.cCodComp IS NULL OR R.cCodComp <> 'A') "
                              "GROUP BY R.nCodConcepto, dTasa")
                              .arg(cuit, desde, hasta, Diez("R.nCantUnit"), Diez("R.nImpuesto"),
                                   Diez("R.nAdicional"), Diez("R.nValor")),
                          QStringLiteral("R"));
    // Perceptions have no annulled state; credit notes are stored negative and subtract.
    return unidos.arg(QStringLiteral("SELECT P.nCuit AS nCuit, P.nCodConcepto AS nCodConcepto, %4 AS dTasa, "
                                     "SUM(%5) AS dImpuesto, SUM(%6) AS dAdicional, 0 AS dRetenciones, 0 AS dValor "
                                     "FROM [0719Percep] AS P "
                                     "WHERE P.nCuit = %1 AND P.FecPer >= %2 AND P.FecPer < %3 "
                                     "GROUP BY P.nCodConcepto, dTasa")
                          .arg(cuit, desde, hasta, Diez("P.nAlicuota"), Diez("P.nImpuesto"), Diez("P.nAdicional")),
                      QStringLiteral("P"));
}

// The nil return's one line.
const QString LineaNula = QStringLiteral(
    "SELECT 0 AS nCodConcepto, '---' AS cNomConcepto, 0 AS dTasa, 0 AS dImpuesto, 0 AS dAdicional, "
    "0 AS dRetenciones, 0 AS dValor");

// An amount field of the payload: whole cents; a negative sum (credit notes
// outweighing the perceptions) keeps the field's width with a leading "-".
void Monto(RegistroFijo& r, Importe v, int ancho, const QString& campo) {
    // Only whole cents reach the payload, so a third decimal in the sums is reduced by Centavos
    // before writing.
    r.CentavosConSigno(v.Centavos(), ancho, campo);
}

// An invalid date, such as the cheque date cleared for a nil return, prints as an empty field.
QString TextoFecha(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

}  // namespace

// Both regimes are function-local statics, built on first call and returned by reference for the
// program's life. Retenciones gets payload 211 and no state on preview. Perceptions gets 221,
// lists the agent's copy first, and records its state even on a preview.
const RegimenDDJJ& RegimenDDJJ::De(TipoDDJJAgente tipo) {
    static const RegimenDDJJ retenciones{TipoDDJJAgente::Retenciones,
                                         QStringLiteral("Q320Prev"),
                                         QStringLiteral("Q320"),
                                         QStringLiteral("crppsi2211.rpt"),
                                         QStringLiteral("211"),
                                         1,
                                         {QStringLiteral("P/ ZRT"), QStringLiteral("P/ Agente Retención")},
                                         false,
                                         QStringLiteral("retenciones")};
    static const RegimenDDJJ percepciones{TipoDDJJAgente::Percepciones,
                                          QStringLiteral("Q330Prev"),
                                          QStringLiteral("Q330"),
                                          QStringLiteral("crppsi2221.rpt"),
                                          QStringLiteral("221"),
                                          2,
                                          {QStringLiteral("P/ Agente Percepción"), QStringLiteral("P/ ZRT")},
                                          true,
                                          QStringLiteral("percepciones")};
    return tipo == TipoDDJJAgente::Retenciones ? retenciones : percepciones;
}

QList<LineaDDJJ> LineasDDJJ(BaseDatos& bd, const RegimenDDJJ& r, qint64 cuit, int anio, int mes) {
    // SqlLineas compares with >= desde and < hasta, so hasta itself is excluded. The three ?
    // placeholders bind cuit, desde and hasta in that order.
    const auto [desde, hasta] = LimitesMes(anio, mes);
    // A fixed order, so that the printed lines and the payload's slots agree run after run.
    const Registros f =
        bd.Consultar(QStringLiteral("SELECT * FROM (%1) ORDER BY nCodConcepto, dTasa")
                         .arg(SqlLineas(r.tipo, QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"))),
                     {cuit, desde, hasta});
    QList<LineaDDJJ> lineas;
    for (int i = 0; i < f.cantidad(); ++i) {
        // Each SQL amount, the rate included, arrives as integer ten-thousandths: a quantity of
        // 2.5 comes as 25000 and is turned back into an Importe of 2.5.
        const auto d = [&](const char* c) { return Importe::DesdeDiezmilesimos(f.valor(i, c).toLongLong()); };
        lineas.append({f.valor(i, "nCodConcepto").toInt(), f.valor(i, "cNomConcepto").toString(), d("dTasa"),
                       d("dImpuesto"), d("dAdicional"), d("dRetenciones"), d("dValor")});
    }
    return lineas;
}

// An empty list yields zero sums, and the total is then zero too.
TotalesDDJJ SumarDDJJ(const QList<LineaDDJJ>& lineas, Importe pagoACuenta) {
    TotalesDDJJ t;
    for (const LineaDDJJ& l : lineas) {
        t.impuesto += l.impuesto;
        t.adicional += l.adicional;
        t.retenciones += l.retenciones;
    }
    t.pagoACuenta = pagoACuenta;
    t.total = t.impuesto + t.adicional - t.retenciones - t.pagoACuenta;
    // No credit balance is carried. Tax 100, additional 10, withheld 30 and paid 90 give 100 + 10
    // - 30 - 90 = -10, so the total is 0.
    if (t.total < Importe())
        t.total = Importe();
    return t;
}

QString PayloadDDJJ(const RegimenDDJJ& r, const DatosDDJJ& d, const QList<LineaDDJJ>& lineas) {
    const bool retenciones = r.tipo == TipoDDJJAgente::Retenciones;
    const TotalesDDJJ t = SumarDDJJ(lineas, d.pagoACuenta);
    RegistroFijo p;
    // The header fields go in a fixed order. The month is four wide for 211 and two for 221. The
    // closing flag is "0" for an original and "1" for a rectification.
    p.Fijo(r.codigo)
        .Cuit(d.cuit, QStringLiteral("nCuit"))
        .Numero(d.anio, 4, QStringLiteral("Año"))
        .Numero(d.mes, retenciones ? 4 : 2, QStringLiteral("Mes"))
        .Fecha(d.vencimiento, QStringLiteral("FechaVencimiento"))
        .Texto(d.razonSocial, 30, QStringLiteral("cRazSoc"))
        .Fijo(d.original ? QStringLiteral("0") : QStringLiteral("1"));
    const QString tasa = retenciones ? QStringLiteral("nCantUnit") : QStringLiteral("nAlicuota");
    // All MaximoLineasDDJJ slots are written. With three lines, slots 4 to 10 come from an empty
    // LineaDDJJ (concept 0, zero tax and rate), so the payload's length never depends on the line
    // count.
    for (int k = 0; k < MaximoLineasDDJJ; ++k) {
        const LineaDDJJ l = k < lineas.size() ? lineas[k] : LineaDDJJ{};
        const QString n = QString::number(k + 1);
        p.Numero(l.concepto, 3, QStringLiteral("nCodConcepto ") + n);
        Monto(p, l.impuesto, 11, QStringLiteral("Impuesto ") + n);
        // The limits table refuses a rate this field cannot carry, before it is stored.
        p.Numero(l.tasa.Centavos(), AnchoImporte::TasaDDJJ, tasa + u' ' + n);
    }
    Monto(p, t.impuesto, 11, QStringLiteral("TotalImpuestos"));
    Monto(p, t.adicional, 11, QStringLiteral("Adicional"));
    // Only 211 has a Retenciones field. That 11-wide field plus the two extra month digits make up
    // the 13 characters between the 296 and 283 lengths.
    if (retenciones)
        Monto(p, t.retenciones, 11, QStringLiteral("Retenciones"));
    Monto(p, t.total, 11, QStringLiteral("Total"));
    Monto(p, t.pagoACuenta, 11, QStringLiteral("PagoACuenta"));
    return p.texto();
}

// The month here is always two wide and the total is written as unsigned cents, which SumarDDJJ
// never lets go negative. A total over 11 digits throws ErrorCampoFijo.
QString DigitosPagoDDJJ(const RegimenDDJJ& r, const DatosDDJJ& d, Importe total) {
    RegistroFijo p;
    p.Fijo(r.codigo)
        .Cuit(d.cuit, QStringLiteral("nCuit"))
        .Numero(d.anio, 4, QStringLiteral("Año"))
        .Numero(d.mes, 2, QStringLiteral("Mes"))
        .Centavos(total.Centavos(), 11, QStringLiteral("Total"))
        .Fecha(d.vencimiento, QStringLiteral("FechaVencimiento"));
    return p.texto();
}

QString TextoImporteDDJJ(Importe importe, bool conTercerDecimal) {
    // A third decimal shows only when rounding to three leaves a nonzero thousandth. 12.345 gives
    // 123450 ten-thousandths, and 123450 % 100 = 50, so three decimals print. 12.34 gives 123400 %
    // 100 = 0, so two decimals print.
    const bool tres = conTercerDecimal && importe.Redondeado(3).Diezmilesimos() % 100 != 0;
    return MotorInforme::FormatearDiezmilesimos(importe.Redondeado(tres ? 3 : 2).Diezmilesimos(),
                                                tres ? QStringLiteral("#,##0.000") : QStringLiteral("#,##0.00"));
}

FormularioImpreso DescripcionDDJJ(const RegimenDDJJ& r, const DatosDDJJ& datos, const QList<LineaDDJJ>& lineas,
                                  DestinoInforme destino, const QString& titulo) {
    const bool retenciones = r.tipo == TipoDDJJAgente::Retenciones;
    // No lines means a nil return: the saved query uses LineaNula and the amount in words is a
    // fixed text.
    const bool nula = lineas.isEmpty();
    // The working copy lets the clearing below reach the constants and the payload lambda without
    // touching the caller's data.
    DatosDDJJ d = datos;
    if (nula && retenciones) {
        // The withholding nil return prints no cheque.
        d.nroCheque.clear();
        d.banco.clear();
        d.localidad.clear();
        d.fechaCheque = QDate();
    }
    const TotalesDDJJ t = SumarDDJJ(lineas, d.pagoACuenta);
    QString codigo;
    try {
        QString digitos = DigitosPagoDDJJ(r, d, t.total);
        // The text is a bound constant, never a literal in the query: no apostrophe to double.
        codigo = CodigoBarras128(digitos, false);
    } catch (const ErrorCampoFijo&) {
        // The payload's Total field is as wide: the print stops there, naming it.
    }

    FormularioImpreso f;
    f.consulta = r.consulta;
    // Desde and Hasta become print constants, and SqlLineas receives their SQL through c. The
    // saved query therefore filters the same month that LineasDDJJ read with bound values.
    const auto [desde, hasta] = LimitesMes(d.anio, d.mes);
    // Only the withholding return lets its totals show a third decimal. Retenciones and
    // PagoACuenta always may.
    f.constantes = {
        {QStringLiteral("Desde"), desde},
        {QStringLiteral("Hasta"), hasta},
        {QStringLiteral("TotalImpuestos"), TextoImporteDDJJ(t.impuesto, retenciones)},
        {QStringLiteral("Adicional"), TextoImporteDDJJ(t.adicional, retenciones)},
        {QStringLiteral("Retenciones"), TextoImporteDDJJ(t.retenciones, true)},
        {QStringLiteral("Total"), TextoImporteDDJJ(t.total, retenciones)},
        {QStringLiteral("TotalLetras"), nula ? QStringLiteral("Cero con cero centavos.") : NumeroALetras(t.total.AReal())},
        // The withholding return carries the due date as text, the perception return as a date.
        {QStringLiteral("FechaVencimiento"), retenciones ? QVariant(TextoFecha(d.vencimiento)) : QVariant(d.vencimiento)},
        {QStringLiteral("Original"), d.original ? QStringLiteral("Original") : QStringLiteral("Rectificativa")},
        {QStringLiteral("PeriodoFiscal"), QStringLiteral("%1/%2").arg(d.mes, 2, 10, QLatin1Char('0')).arg(d.anio)},
        {QStringLiteral("NroBanco"), d.nroCheque},
        {QStringLiteral("Banco"), d.banco},
        {QStringLiteral("Localidad"), d.localidad},
        {QStringLiteral("PagoACuenta"), TextoImporteDDJJ(t.pagoACuenta, true)},
        {QStringLiteral("FechaCheque"), TextoFecha(d.fechaCheque)},
        {QStringLiteral("BarCode"), codigo},
    };
    // c turns a constant's name into the SQL the saved query uses for it. It reads f by reference,
    // so it is first called after f.constantes is filled.
    const auto c = [&f](const char* nombre) { return f.Constante(QString::fromLatin1(nombre)); };
    const QString cuit = QString::number(d.cuit.toLongLong());
    const QString lineasSql = nula ? LineaNula : SqlLineas(r.tipo, cuit, c("Desde"), c("Hasta"));
    // Passing "%1" as the first argument puts %1 back, so columnas.arg(domicilio) below inserts
    // the address columns after the agent's period. %2 to %4 take the totals' constants. Amounts
    // divide by 10000.0 to turn ten-thousandths back into decimals.
    const QString columnas =
        retenciones
            ? QStringLiteral("Par.nPeriRet AS nPeriRet, %1 L.dTasa / 10000.0 AS nCantUnit, L.dImpuesto / 10000.0 AS Impuesto, "
                             "L.nCodConcepto AS nCodConcepto, L.cNomConcepto AS cNomConcepto, "
                             "L.dValor / 10000.0 AS nValor, %2 AS TotalImpuestos, %3 AS Adicional, "
                             "%4 AS Retenciones, ")
                  .arg(QStringLiteral("%1"), c("TotalImpuestos"), c("Adicional"), c("Retenciones"))
            : QStringLiteral("Par.nPeriPer AS nPeriPer, %1 L.dTasa / 10000.0 AS nAlicuota, L.dImpuesto / 10000.0 AS Impuesto, "
                             "L.nCodConcepto AS nCodConcepto, L.cNomConcepto AS cNomConcepto, "
                             "%2 AS TotalImpuestos, %3 AS Adicional, ")
                  .arg(QStringLiteral("%1"), c("TotalImpuestos"), c("Adicional"));
    const QString domicilio = QStringLiteral(
        "Con.cNomCalle AS cNomCalle, Con.nNroDom AS nNroDom, Con.cPisoDom AS cPisoDom, Con.cDeptoDom AS cDeptoDom, "
        "Con.cBarrioDom AS cBarrioDom, Loc.cNomLoc AS cNomLoc, Loc.cNomProv AS cNomProv, Loc.nCodPost AS nCodPost, ");
    // Each constant becomes ", <sql> AS <name>". mid(2) drops the first ", " because columnas
    // already ends with a comma and space.
    QString constantes;
    for (const char* n : {"Total", "TotalLetras", "FechaVencimiento", "Original", "PeriodoFiscal", "NroBanco", "Banco",
                          "Localidad", "PagoACuenta", "FechaCheque", "BarCode"})
        constantes += QStringLiteral(", %1 AS %2").arg(c(n), QString::fromLatin1(n));
    // Each line of L is paired with the agent row, so the heading repeats on every line. An agent
    // lacking its 0719ParAgen or 0719Loca row yields no rows at all, the case mensajeSinFilas
    // describes.
    f.sql = QStringLiteral("SELECT Con.cRazSoc AS cRazSoc, Con.nCuit AS nCuit, ") + columnas.arg(domicilio) +
            constantes.mid(2) +
            QStringLiteral(" FROM (%1) AS L, [0719Con] AS Con "
                           "JOIN [0719ParAgen] AS Par ON Par.nCuit = Con.nCuit "
                           "JOIN [0719Loca] AS Loc ON Loc.nCodLoc = Con.nCodLoc "
                           "WHERE Con.nCuit = %2 AND Con.cTipoCont = 'D' "
                           "ORDER BY L.nCodConcepto, L.dTasa")
                .arg(lineasSql, cuit);
    // The view adds PDF.PDFCode to each row of the saved query, matched on nCuit.
    f.vistas = {{r.vista, QStringLiteral("SELECT %1.*, PDF.PDFCode FROM %1, PDF WHERE PDF.nCuit = %1.nCuit")
                              .arg(r.consulta)}};
    f.plantilla = r.plantilla;
    f.tituloVista = TituloFormularioSI(r.plantilla);
    const bool vistaPrevia = destino == DestinoInforme::VistaPrevia;
    f.destinatarios = vistaPrevia ? QStringList{r.destinatarios.first()} : r.destinatarios;
    // The lambda holds its own copies of r, d and lineas. The payload is later built from the data
    // as described here, cheque fields cleared included.
    f.armarPayload = [r, d, lineas](BaseDatos&) { return PayloadDDJJ(r, d, lineas); };
    f.cuit = d.cuit;
    // The state is written for a print, and for a preview only when estadoEnVistaPrevia holds. The
    // lambda captures plain numbers rather than d.
    if (!vistaPrevia || r.estadoEnVistaPrevia) {
        const qint64 numero = d.cuit.toLongLong();
        const int anio = d.anio, mes = d.mes;
        f.alPreparar = [r, numero, anio, mes](BaseDatos& b) { MarcarDDJJEmitida(b, r, numero, anio, mes); };
    }
    f.destino = destino;
    f.titulo = titulo;
    f.sufijoError = QStringLiteral("«EmitirDDJJ»");
    f.mensajeSinPayload = QStringLiteral("Imposible generar código PDF.");
    f.mensajeSinImagen = QStringLiteral("Imposible generar imagen PDF.");
    f.mensajeSinFilas = QStringLiteral("No hay datos para imprimir la DDJJ: el contribuyente no tiene fila de agente "
                                       "o su localidad no existe.");
    return f;
}

// Only consulta, cuit and armarPayload are set. The lambda reads the lines from the BaseDatos it
// receives when called, not when this form is built.
FormularioImpreso SimboloDDJJ(const RegimenDDJJ& r, const QString& cuit, const QDate& enElMes) {
    FormularioImpreso f;
    f.consulta = r.consulta;
    f.cuit = cuit;
    const int anio = enElMes.year(), mes = enElMes.month();
    f.armarPayload = [r, cuit, anio, mes](BaseDatos& bd) {
        DatosDDJJ d;
        d.cuit = cuit;
        d.anio = anio;
        d.mes = mes;
        d.vencimiento = QDate(anio, mes, 1);
        return PayloadDDJJ(r, d, LineasDDJJ(bd, r, cuit.toLongLong(), anio, mes));
    };
    return f;
}

void MarcarDDJJEmitida(BaseDatos& bd, const RegimenDDJJ& r, qint64 cuit, int anio, int mes) {
    const QString sql = r.tipo == TipoDDJJAgente::Retenciones
                            ? QStringLiteral("UPDATE [0719ParAgen] SET nCodEstR = 1, nPeriRet = ? WHERE nCuit = ?")
                            : QStringLiteral("UPDATE [0719ParAgen] SET nCodEstP = 1, nPeriPer = ? WHERE nCuit = ?");
    // Month 11 of 2024 stores 11 * 10000 + 2024 = 112024, the form ExisteDDJJEmitida looks up.
    // With no matching nCuit row the UPDATE changes nothing.
    bd.Ejecutar(sql, {mes * 10000 + anio, cuit});
}
