/*
 * Moves the direct taxpayer's monthly return between its database rows and the value types its
 * header declares. The readers build BoletaDirecta, activity lists and annex sums from SQL run
 * through BaseDatos, and CalcularTotales derives the screen's figures from them. Activity lines
 * come from two sources that share one column layout: the return's own 0719BolDet lines or the
 * taxpayer's 0719Det rows. Because of that layout, one Importes helper and the same row callbacks
 * serve both sources. Money is summed in SQL as integer ten-thousandths and then turned back into
 * Importe. GuardarDeclaracionDirecta writes everything inside GrabarConReintento; it can leave
 * that unit by an exception to ask the user, then rerun it with the answer kept.
 */
#include "direct_return/DeclaracionDirecta.h"

#include "core/calendario/Calendario.h"
#include "core/ayudantes/Periodos.h"
#include "core/referencia/Campestra.h"
#include "platform/db/BaseDatos.h"

namespace {

// An invalid QDate, including a default-constructed one, is bound as SQL Null rather than as a
// date.
QVariant FechaOSinValor(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// An empty text is bound as Null, so the cBanco and cLocaBco columns never receive "" from a save.
QVariant TextoOSinValor(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// The sum of a REAL column as exact ten-thousandths, as the reports add them.
QString SumaExacta(const QString& columna) {
    // Each value is rounded to four decimals before it is cast and summed: 12.34567 becomes
    // 123457. A SUM over no matching rows is Null.
    return QStringLiteral("SUM(CAST(ROUND(") + columna + QStringLiteral(" * 10000) AS INTEGER))");
}

// An invalid, Null or zero value is false and any nonzero integer is true, so nTipoDDJJ 1 reads as
// an original return.
bool Verdadero(const QVariant& v) { return v.isValid() && !v.isNull() && v.toLongLong() != 0; }

}   // namespace

std::optional<QString> RazonSocialDirecto(BaseDatos& bd, qint64 cuit) {
    // The 'D' filter makes a CUIT stored under another contributor type give nullopt, the same as
    // an unknown CUIT.
    const Registros r =
        bd.Consultar(QStringLiteral("SELECT cRazSoc FROM \"0719Con\" WHERE nCuit = ? AND cTipoCont = 'D'"), {cuit});
    if (r.vacio())
        return std::nullopt;
    // A matching row whose cRazSoc is Null gives an empty name, not nullopt.
    return r.valor(0, 0).toString();
}

// The WHERE clause keys on the period too, so a taxpayer whose single row holds another month
// reads as nullopt.
std::optional<BoletaDirecta> LeerBoleta(BaseDatos& bd, qint64 cuit, int anio, int mes) {
    const Registros r = bd.Consultar(
        QStringLiteral("SELECT nCuit, nAnoDec, nMesDec, nCheque, FecChq, cBanco, cLocaBco, FecVenc, FecPago, nAdicio, "
                       "nFSP, nMontoFSP, nAporteSolidario, nRetenc, nPercep, nPagCta, nSaldoAntFavor, nTipoDDJJ "
                       "FROM \"0719Bol\" WHERE nCuit = ? AND nAnoDec = ? AND nMesDec = ?"),
        {cuit, anio, mes});
    if (r.vacio())
        return std::nullopt;
    // Columns are looked up by name, so reordering the SELECT list does not affect the fields
    // below.
    auto v = [&](const char* c) { return r.valor(0, QString::fromLatin1(c)); };
    BoletaDirecta b;
    b.cuit = cuit;
    b.anio = v("nAnoDec").toInt();
    b.mes = v("nMesDec").toInt();
    // A Null or empty nCheque leaves cheque as nullopt, which keeps the rule that cheque never
    // holds "".
    if (const QString cheque = v("nCheque").toString(); !v("nCheque").isNull() && !cheque.isEmpty())
        b.cheque = cheque;
    b.fechaCheque = FechaDeValor(v("FecChq"));
    b.banco = v("cBanco").toString();
    b.localidadBanco = v("cLocaBco").toString();
    b.vencimiento = FechaDeValor(v("FecVenc"));
    b.pago = FechaDeValor(v("FecPago"));
    b.adicional = Importe::DesdeValor(v("nAdicio"));
    b.fondo = Importe::DesdeValor(v("nFSP"));
    b.baseFondo = Importe::DesdeValor(v("nMontoFSP"));
    b.aporteSolidario = Importe::DesdeValor(v("nAporteSolidario"));
    b.deducciones = Importe::DesdeValor(v("nRetenc"));
    b.percepciones = Importe::DesdeValor(v("nPercep"));
    b.pagosACuenta = Importe::DesdeValor(v("nPagCta"));
    b.saldoAnterior = Importe::DesdeValor(v("nSaldoAntFavor"));
    // A Null nTipoDDJJ reads as rectifying (false), even though the struct defaults to true.
    b.original = Verdadero(v("nTipoDDJJ"));
    return b;
}

namespace {
// The taxpayer's activities in the load's order, each with its catalogue row:
// the one rule by which the window shows them and the stored return declares them.
template <class F>
void RecorrerActividades(BaseDatos& bd, qint64 cuit, F&& porFila) {
    // The inner join drops activities whose code is missing from 0719Rub. Rows with a Null nRubro
    // sort after the others, and ties fall back to the code. Column 3 is the taxpayer's rate and
    // column 4 the catalogue's.
    bd.Recorrer(QStringLiteral("SELECT d.nCodRubro, r.cNomExtend, d.nMontoImp, d.nAlicuota, r.nAlicuota, d.nImpuesto "
                               "FROM \"0719Det\" d INNER JOIN \"0719Rub\" r ON r.nCodRubro = d.nCodRubro "
                               "WHERE d.nCuit = ? AND d.nCodRubro <> 0 "
                               "ORDER BY d.nRubro IS NULL, d.nRubro, d.nCodRubro"),
                {cuit}, [&](const QStringList&, const QVariantList& f) { return porFila(f); });
}

// The lines the stored return of that period declared, in its grid's order,
// each with its catalogue name (empty for a code the catalogue lost): the same
// columns as RecorrerActividades.
template <class F>
void RecorrerRenglonesDeclarados(BaseDatos& bd, qint64 cuit, int anio, int mes, F&& porFila) {
    // Selecting d.nAlicuota twice keeps column 4 aligned with RecorrerActividades, so a declared
    // line always carries its declared rate. The left join keeps lines whose code left the
    // catalogue, with a Null name.
    bd.Recorrer(QStringLiteral("SELECT d.nCodRubro, r.cNomExtend, d.nMontoImp, d.nAlicuota, d.nAlicuota, d.nImpuesto "
                               "FROM \"0719BolDet\" d LEFT JOIN \"0719Rub\" r ON r.nCodRubro = d.nCodRubro "
                               "WHERE d.nCuit = ? AND d.nAnoDec = ? AND d.nMesDec = ? ORDER BY d.nLinea"),
                {cuit, anio, mes}, [&](const QStringList&, const QVariantList& f) { return porFila(f); });
}

// Positions 0, 2, 3 and 5 are code, base, rate and tax in both walkers' column lists. The name and
// the catalogue rate are not kept with a line.
ImportesActividad Importes(const QVariantList& f) {
    return ImportesActividad{f.at(0).toLongLong(), Importe::DesdeValor(f.at(2)), Importe::DesdeValor(f.at(3)),
                             Importe::DesdeValor(f.at(5))};
}
}   // namespace

QList<ActividadDirecta> LeerActividades(BaseDatos& bd, qint64 cuit) {
    QList<ActividadDirecta> actividades;
    RecorrerActividades(bd, cuit, [&](const QVariantList& f) {
        ActividadDirecta a;
        a.codigo = f.at(0).toLongLong();
        a.nombre = f.at(1).toString();
        a.base = Importe::DesdeValor(f.at(2));
        // An activity never declared shows the catalogue's rate, whatever the taxpayer's row holds.
        a.alicuota = Importe::DesdeValor(a.base.EsCero() ? f.at(4) : f.at(3));
        actividades << a;
        // Returning true asks for the next row; LeerDeclaracionGuardada returns false to stop the
        // walk early.
        return true;
    });
    return actividades;
}

ActividadesCargadas ActividadesParaCargar(BaseDatos& bd, qint64 cuit, int anio, int mes) {
    ActividadesCargadas c;
    RecorrerRenglonesDeclarados(bd, cuit, anio, mes, [&](const QVariantList& f) {
        // Declared lines keep their stored rate even when the base is 0, unlike LeerActividades.
        c.filas << ActividadDirecta{f.at(0).toLongLong(), f.at(1).toString(), Importe::DesdeValor(f.at(2)),
                                    Importe::DesdeValor(f.at(3))};
        return true;
    });
    // Only the presence of stored lines decides this. A period never saved and one saved without
    // lines both fall back to the proposed activities.
    c.declaradas = !c.filas.isEmpty();
    if (!c.declaradas)
        c.filas = LeerActividades(bd, cuit);
    return c;
}

// Each row is rounded on its own, whereas CalcularTotales rounds only the sum, so the rows' shown
// taxes can add up to a cent more or less than ingresos.
Importe ImpuestoActividad(Importe base, Importe alicuota) { return Importe::Porcentaje(base, alicuota).Redondeado(); }

Importe SumarAnexo(BaseDatos& bd, qint64 cuit, TipoAnexo tipo, int periodo) {
    // The enum's character, such as 'R', is bound as a one-letter string to match cTipReg.
    const QVariant s = bd.ConsultarValor(QStringLiteral("SELECT ") + SumaExacta(QStringLiteral("nImporte"))
                                             + QStringLiteral(" FROM \"0719ReP\" WHERE nCuit = ? AND nPeriodo = ? AND cTipReg = ?"),
                                         {cuit, periodo, QString(QChar::fromLatin1(static_cast<char>(tipo)))});
    return Importe::DesdeDiezmilesimos(s.toLongLong());
}

QList<SumaAgente> SumarAnexoPorAgente(BaseDatos& bd, qint64 cuit, TipoAnexo tipo, int periodo) {
    QList<SumaAgente> l;
    bd.Recorrer(QStringLiteral("SELECT nCuitAgte, ") + SumaExacta(QStringLiteral("nImporte"))
                    + QStringLiteral(" FROM \"0719ReP\" WHERE nCuit = ? AND nPeriodo = ? AND cTipReg = ? "
                                     "GROUP BY nCuitAgte ORDER BY nCuitAgte"),
                {cuit, periodo, QString(QChar::fromLatin1(static_cast<char>(tipo)))},
                [&l](const QStringList&, const QVariantList& fila) {
                    // Rows with a Null nCuitAgte fall into one group, which reads as agent 0.
                    l << SumaAgente{fila[0].toLongLong(), Importe::DesdeDiezmilesimos(fila[1].toLongLong())};
                    return true;
                });
    return l;
}

int UltimoOrden(BaseDatos& bd, qint64 cuit, TipoAnexo tipo, int periodo) {
    // MAX over no matching rows is Null, and toInt turns it into 0.
    return bd.ConsultarValor(QStringLiteral("SELECT MAX(nOrden) FROM \"0719ReP\" WHERE nCuit = ? AND nPeriodo = ? AND cTipReg = ?"),
                             {cuit, periodo, QString(QChar::fromLatin1(static_cast<char>(tipo)))})
        .toInt();
}

Importe SumarPagosACuenta(BaseDatos& bd, qint64 cuit, int mes, int anio) {
    const auto [desde, hasta] = LimitesMes(anio, mes);
    // An empty lower bound returns a zero Importe without querying. The query treats desde as
    // inclusive and hasta as exclusive.
    if (desde.isEmpty())
        return {};
    // Each row's two amounts are converted to ten-thousandths separately, and a row with either
    // one Null adds 0 instead of making the whole sum Null.
    const QVariant s = bd.ConsultarValor(
        QStringLiteral("SELECT SUM(CASE WHEN nImpuesto IS NULL OR nAdicional IS NULL THEN 0 ELSE "
                       "CAST(ROUND(nImpuesto * 10000) AS INTEGER) + CAST(ROUND(nAdicional * 10000) AS INTEGER) END) "
                       "FROM \"0719PagCta\" WHERE nCuit = ? AND FecFact >= ? AND FecFact < ?"),
        {cuit, desde, hasta});
    return Importe::DesdeDiezmilesimos(s.toLongLong());
}

Importe SumarPagosCampestra(const QString& carpeta, qint64 cuit, int mes, int anio) {
    if (carpeta.trimmed().isEmpty())
        return {};
    // The CUIT goes as text padded to 11 digits, so 2012345678 becomes 02012345678; the year also
    // goes as text.
    const QString textoCuit = QString::number(cuit).rightJustified(11, QLatin1Char('0')), textoAnio = QString::number(anio);
    // The last argument of SumaCampestra is a percentage: 110 scales amounts by 1.1 and 100 leaves
    // them unchanged.
    const Importe cien = Importe::DesdeEntero(100);
    // The subtotal of the primary products carries the 10 % additional.
    const Importe p = SumaCampestra(carpeta, {QStringLiteral("CUERPOP"), QStringLiteral("SBTINGBRUT"), QStringLiteral("IDCONTREM")},
                                    textoCuit, mes, textoAnio, Importe::DesdeEntero(110));
    const Importe t = SumaCampestra(carpeta, {QStringLiteral("CUERPOT"), QStringLiteral("IMPINGBRUTOS"), QStringLiteral("IDCONT")},
                                    textoCuit, mes, textoAnio, cien)
                      + SumaCampestra(carpeta, {QStringLiteral("CUERPOT"), QStringLiteral("ADICIONAL"), QStringLiteral("IDCONT")},
                                      textoCuit, mes, textoAnio, cien);
    // The two sums are added and then rounded once more to the cent.
    return (p + t).Redondeado();
}

Importe PagosACuentaPropuestos(BaseDatos& bd, const QString& carpetaCampestra, const QString& titulo, qint64 cuit,
                               int mes, int anio) {
    // The Campestra sum is passed as a callable, so ProponerDesdeCampestra runs it and deals with
    // its failure while the registered payments are still added.
    return SumarPagosACuenta(bd, cuit, mes, anio) +
           ProponerDesdeCampestra(carpetaCampestra, titulo,
                                  [&] { return SumarPagosCampestra(carpetaCampestra, cuit, mes, anio); });
}

TotalesDirecta CalcularTotales(const EntradaTotales& e) {
    TotalesDirecta t;
    ImporteExacto impuestos;
    // Taxes are accumulated unrounded. For example, two rows of base 3.33 at 10 % each give 0.333,
    // and the sum 0.666 rounds to 0.67, where rounding each row would give 0.66.
    for (const auto& [base, alicuota] : e.renglones)
        impuestos = impuestos + Importe::Porcentaje(base, alicuota);
    t.ingresos = impuestos.Redondeado();
    // Exact: ten percent of a two-decimal amount has three decimals.
    t.adicional = Importe::Porcentaje(t.ingresos, Importe::DesdeEntero(10)).Redondeado(4);
    t.retenciones = e.retenciones.Redondeado();
    t.percepciones = e.percepciones.Redondeado();
    // The balance uses the four-decimal additional. Continuing the example, ingresos 0.67 plus
    // adicional 0.067 gives 0.737, which rounds to 0.74 before any deductions.
    t.saldo = (t.ingresos + t.adicional - e.pagosACuenta - e.saldoAnterior - t.retenciones - t.percepciones).Redondeado();
    // The fund is 1 % of its base: a base of 1234.56 gives 12.3456, which rounds to 12.35.
    t.fondo = Importe::Porcentaje(e.baseFondo, Importe::DesdeEntero(1)).Redondeado();
    t.solidario = e.aporteSolidario.Redondeado();
    // A balance in the taxpayer's favour is not deducted from the fund or the contribution.
    t.total = t.saldo < Importe() ? (t.fondo + t.solidario).Redondeado() : (t.saldo + t.fondo + t.solidario).Redondeado();
    return t;
}

QString RotuloSaldo(Importe saldo) {
    // A zero balance takes the Z.R.T. caption, consistent with the total, which drops only a
    // negative balance.
    return saldo < Importe() ? QStringLiteral("Saldo a favor del Contribuyente:") : QStringLiteral("Saldo a favor de la Z.R.T.:");
}

namespace {
void EscribirDeclaracion(BaseDatos& bd, const BoletaDirecta& b, const QList<ImportesActividad>& actividades) {
    // The period is formed as YYYYMM, so 2024 and 3 give 202403, the form nPeriodo is compared
    // with.
    const int periodo = b.anio * 100 + b.mes;
    // The annex keeps one period per taxpayer: the declared one.
    bd.Ejecutar(QStringLiteral("DELETE FROM \"0719ReP\" WHERE nCuit = ? AND nPeriodo <> ?"), {b.cuit, periodo});
    // This order serves both the UPDATE's placeholders and the INSERT's column list, with nCuit
    // last for the WHERE, so changing either statement means changing the other too.
    const QVariantList valores{b.anio,
                               b.mes,
                               b.cheque && !b.cheque->isEmpty() ? QVariant(*b.cheque) : QVariant(),
                               FechaOSinValor(b.fechaCheque),
                               TextoOSinValor(b.banco),
                               TextoOSinValor(b.localidadBanco),
                               FechaOSinValor(b.vencimiento),
                               FechaOSinValor(b.pago),
                               b.adicional.ParaSQL(),
                               b.fondo.ParaSQL(),
                               b.baseFondo.ParaSQL(),
                               b.aporteSolidario.ParaSQL(),
                               b.deducciones.ParaSQL(),
                               b.percepciones.ParaSQL(),
                               b.pagosACuenta.ParaSQL(),
                               b.saldoAnterior.ParaSQL(),
                               b.original ? 1 : 0,
                               b.cuit};
    // The UPDATE is keyed on nCuit alone, so whatever period the row held is overwritten.
    bd.Ejecutar(QStringLiteral("UPDATE \"0719Bol\" SET nAnoDec = ?, nMesDec = ?, nCheque = ?, FecChq = ?, cBanco = ?, "
                               "cLocaBco = ?, FecVenc = ?, FecPago = ?, nAdicio = ?, nFSP = ?, nMontoFSP = ?, "
                               "nAporteSolidario = ?, nRetenc = ?, nPercep = ?, nPagCta = ?, nSaldoAntFavor = ?, "
                               "nTipoDDJJ = ? WHERE nCuit = ?"),
                valores);
    // Zero affected rows means the taxpayer had no row yet, so the same values are inserted.
    if (bd.RecordsAffected() == 0)
        bd.Ejecutar(QStringLiteral("INSERT INTO \"0719Bol\" (nAnoDec, nMesDec, nCheque, FecChq, cBanco, cLocaBco, "
                                   "FecVenc, FecPago, nAdicio, nFSP, nMontoFSP, nAporteSolidario, nRetenc, nPercep, "
                                   "nPagCta, nSaldoAntFavor, nTipoDDJJ, nCuit) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    valores);
    // The lines stay with the return: the registry rewrites 0719Det at will.
    bd.Ejecutar(QStringLiteral("DELETE FROM \"0719BolDet\" WHERE nCuit = ?"), {b.cuit});
    // The delete above clears the lines of every period of the taxpayer, matching the single
    // 0719Bol row. Lines are numbered from 1 in the given order, which is the order nLinea is read
    // back in.
    for (int i = 0; i < actividades.size(); ++i) {
        const ImportesActividad& a = actividades[i];
        bd.Ejecutar(QStringLiteral("INSERT INTO \"0719BolDet\" (nCuit, nAnoDec, nMesDec, nLinea, nCodRubro, nMontoImp, "
                                   "nAlicuota, nImpuesto) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {b.cuit, b.anio, b.mes, i + 1, a.codigo, a.base.ParaSQL(), a.alicuota.ParaSQL(), a.impuesto.ParaSQL()});
    }
    // A code without a 0719Det row matches nothing and is skipped without an error.
    for (const ImportesActividad& a : actividades)
        bd.Ejecutar(QStringLiteral("UPDATE \"0719Det\" SET nMontoImp = ?, nAlicuota = ?, nImpuesto = ? "
                                   "WHERE nCuit = ? AND nCodRubro = ?"),
                    {a.base.ParaSQL(), a.alicuota.ParaSQL(), a.impuesto.ParaSQL(), b.cuit, a.codigo});
}
}   // namespace

namespace {
// The computation's input of lines alone: each line's base and rate.
EntradaTotales EntradaDeRenglones(const QList<ImportesActividad>& renglones) {
    EntradaTotales e;
    for (const ImportesActividad& a : renglones)
        e.renglones << std::pair{a.base, a.alicuota};
    return e;
}
}   // namespace

Importe AdicionalDeRenglones(const QList<ImportesActividad>& renglones) {
    // This takes the additional from CalcularTotales so it matches what the window shows: taxes
    // summing to 0.666 give ingresos 0.67, adicional 0.067, and 0.07 after rounding.
    return CalcularTotales(EntradaDeRenglones(renglones)).adicional.Redondeado();
}

namespace {
bool TieneRenglones(BaseDatos& bd, qint64 cuit, int anio, int mes) {
    // A Null value means no line matched; any stored line counts, even one with zero amounts.
    return !bd.ConsultarValor(QStringLiteral("SELECT 1 FROM \"0719BolDet\" WHERE nCuit = ? AND nAnoDec = ? AND nMesDec = ? "
                                             "LIMIT 1"),
                              {cuit, anio, mes})
                .isNull();
}

// What the save would replace without the user's yes, read inside its unit.
std::optional<ReemplazoSinRenglones> ReemplazoQueCambia(BaseDatos& bd, const BoletaDirecta& b,
                                                        const QList<ImportesActividad>& actividades) {
    const std::optional<BoletaDirecta> grabada = LeerBoleta(bd, b.cuit, b.anio, b.mes);
    // Only a stored return of the same period without lines can lead to the question; a new
    // period, or one that already holds lines, is saved without asking.
    if (!grabada || TieneRenglones(bd, b.cuit, b.anio, b.mes))
        return std::nullopt;
    const Importe adicional = AdicionalDeRenglones(actividades);
    // Equal additionals mean the lines reproduce the one figure that was stored, so nothing is
    // asked.
    if (adicional == grabada->adicional)
        return std::nullopt;
    return ReemplazoSinRenglones{*grabada, adicional};
}

// Leaves the unit, rolled back by its guard, to ask with no transaction open.
struct PreguntaReemplazo {
    // The stored row and the new additional the user is asked about, carried out of the unit to
    // the catch below.
    ReemplazoSinRenglones reemplazo;
};
}   // namespace

bool GuardarDeclaracionDirecta(BaseDatos& bd, const BoletaDirecta& b, const QList<ImportesActividad>& actividades,
                               const AnteFalloBD& alFallar, const ConfirmarReemplazo& confirmar) {
    // The last replacement the user accepted, kept across passes; it stays empty until a yes.
    std::optional<ReemplazoSinRenglones> aceptado;
    // Each pass reruns the whole unit and reads the stored row again. A yes is remembered and the
    // loop goes round; a no, or a missing callback, ends the save.
    for (;;) {
        try {
            // PreguntaReemplazo, thrown inside the lambda, must pass out of GrabarConReintento for
            // the catch below to see it.
            return GrabarConReintento(
                bd,
                [&] {
                    // The yes covers the row it was given for: another one is asked again.
                    if (const std::optional<ReemplazoSinRenglones> r = ReemplazoQueCambia(bd, b, actividades);
                        r && r != aceptado)
                        throw PreguntaReemplazo{*r};
                    EscribirDeclaracion(bd, b, actividades);
                },
                alFallar);
        } catch (const PreguntaReemplazo& p) {
            // EscribirDeclaracion had not run when the question was thrown, so returning here
            // leaves nothing written by this pass.
            if (!confirmar || !confirmar(p.reemplazo))
                return false;
            aceptado = p.reemplazo;
        }
    }
}

// This recovers the withholdings from nRetenc: nRetenc 150.00 with payments 100.00 and perceptions
// 20.00 gives 30.00.
Importe RetencionesGuardadas(const BoletaDirecta& b) { return b.deducciones - b.pagosACuenta - b.percepciones; }

std::optional<DeclaracionDirectaGuardada> LeerDeclaracionGuardada(BaseDatos& bd, qint64 cuit, int anio, int mes) {
    std::optional<BoletaDirecta> boleta = LeerBoleta(bd, cuit, anio, mes);
    if (!boleta)
        return std::nullopt;
    // A saved return whose CUIT no longer has a 'D' row in 0719Con gives nullopt, the same as no
    // return at all.
    const std::optional<QString> nombre = RazonSocialDirecto(bd, cuit);
    if (!nombre)
        return std::nullopt;
    DeclaracionDirectaGuardada d;
    d.boleta = *boleta;
    d.nombre = *nombre;
    RecorrerRenglonesDeclarados(bd, cuit, anio, mes, [&](const QVariantList& f) {
        d.actividades << Importes(f);
        return true;
    });
    if (d.actividades.isEmpty()) {
        // Stored before its lines were kept: the rows that save wrote, the ones
        // the window showed, never the ones beyond them.
        d.origen = OrigenRenglones::Registro;
        RecorrerActividades(bd, cuit, [&](const QVariantList& f) {
            d.actividades << Importes(f);
            // The tenth row brings the size to kRenglonesActividad and ends the walk.
            return d.actividades.size() < kRenglonesActividad;
        });
    }
    // No lines from either source, such as for a taxpayer without activities, leaves nothing to
    // print.
    if (d.actividades.isEmpty())
        return std::nullopt;
    const int periodo = anio * 100 + mes;
    // These sums come from the annex rows as they stand now, which is what AnexosCambiaron
    // compares with the stored figures.
    d.anexoRetenciones = SumarAnexo(bd, cuit, TipoAnexo::Retencion, periodo);
    d.anexoPercepciones = SumarAnexo(bd, cuit, TipoAnexo::Percepcion, periodo);
    return d;
}

bool AnexosCambiaron(const DeclaracionDirectaGuardada& d) {
    // The window shows and saves each annex total rounded to the cent.
    return RetencionesGuardadas(d.boleta) != d.anexoRetenciones.Redondeado()
           || d.boleta.percepciones != d.anexoPercepciones.Redondeado();
}

namespace {
EntradaTotales EntradaGuardada(const DeclaracionDirectaGuardada& d) {
    const BoletaDirecta& b = d.boleta;
    EntradaTotales e = EntradaDeRenglones(d.actividades);
    e.pagosACuenta = b.pagosACuenta;
    e.saldoAnterior = b.saldoAnterior;
    // The withholdings are recovered from nRetenc because CalcularTotales subtracts payments and
    // perceptions separately, and nRetenc already includes them.
    e.retenciones = RetencionesGuardadas(b);
    e.percepciones = b.percepciones;
    e.baseFondo = b.baseFondo;
    e.aporteSolidario = b.aporteSolidario;
    return e;
}
}   // namespace

bool GuardadaSinRenglones(const DeclaracionDirectaGuardada& d) {
    // Nothing stored with such a return says how many lines it declared, in
    // which order, at which rate a line of base 0 stood, nor the sum of their
    // tax (nAdicio keeps a tenth of it, to the cent): the registry's rows can
    // never prove that they are what its save wrote, however well they agree.
    return d.origen == OrigenRenglones::Registro;
}

bool RegistroDaLoGrabado(const DeclaracionDirectaGuardada& d) {
    // Only a return without stored lines can qualify, and only when its registry rows reproduce
    // the stored nAdicio exactly.
    return GuardadaSinRenglones(d) && AdicionalDeRenglones(d.actividades) == d.boleta.adicional;
}

TotalesDirecta TotalesGuardados(const DeclaracionDirectaGuardada& d) {
    // Every total other than the additional is recomputed from the stored inputs.
    TotalesDirecta t = CalcularTotales(EntradaGuardada(d));
    // The balance and the total stay as the window computed them when it saved.
    t.adicional = d.boleta.adicional;
    return t;
}
