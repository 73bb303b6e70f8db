/*
 * Reads and writes the stamp agent's monthly return with SQL through BaseDatos. Computed lines sum
 * the withholding tables (SellEscr, SellAuto, SellVros), and closed returns read DJSelRen back.
 * Every amount is summed in SQL as integer ten-thousandths and turned into an Importe by Lineas. A
 * save replaces header and lines and sets the agent state inside GrabarSiImprime's transaction.
 * The car-registry receipts that one return covers come from a single condition builder, which
 * both the count and the summed line use, so the two always agree.
 */
#include "stamps/DeclaracionSellos.h"

#include <QPair>

#include "core/calendario/Calendario.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CaracteresControl.h"

namespace {

constexpr int kImpuestoSellos = 4;
// ConceptoVencimiento returns this same concept for Automotor, so the previous-due-date lookup
// reads the calendar rows the window uses.
constexpr int kConceptoAutomotor = 12;

// An exact sum of a REAL amount column: the snapped ten-thousandths are added.
QString Suma(const QString& columna) {
    // Rounding each REAL to whole ten-thousandths before adding keeps binary fraction error out of
    // the sum. A stored 0.1 adds as exactly 1000.
    return QStringLiteral("SUM(CAST(ROUND(%1 * 10000) AS INTEGER))").arg(columna);
}

// The class name of a code, without duplicating a line when SellClas repeats a class.
QString NombreClase(const QString& columnaCodigo) {
    // A code missing from SellClas yields NULL here, which Lineas turns into an empty name.
    return QStringLiteral("(SELECT c.cDesClas FROM SellClas c WHERE c.nClasSell = %1 LIMIT 1)").arg(columnaCodigo);
}

// The first day of the period's month and of the next one, as stored dates compare.
// The bare date columns are compared with them (a date with a time after it
// still falls in its day), so the agent's date index and SellVros' key serve.
QPair<QString, QString> MesDelPeriodo(int periodo) {
    // For 202405 this gives "2024-05-01" and "2024-06-01". For 202412, addMonths rolls the upper
    // bound to "2025-01-01".
    const QDate desde(periodo / 100, periodo % 100, 1);
    return {desde.toString(Qt::ISODate), desde.addMonths(1).toString(Qt::ISODate)};
}

QVariant FechaParaSQL(const QDate& d) {
    return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
}

QList<LineaDeclaracion> Lineas(const Registros& r) {
    QList<LineaDeclaracion> lineas;
    for (const QVariantList& f : r.filas) {
        LineaDeclaracion l;
        // Every query fed here must select class, name and the ten-thousandths sum in that order.
        l.clase = f.at(0).toInt();
        l.concepto = f.at(1).isNull() ? QString() : f.at(1).toString();
        // A NULL sum reads as 0. A sum of 123456 is 12.3456, rounded to the two decimals the
        // screen shows.
        l.importe = Importe::DesdeDiezmilesimos(f.at(2).toLongLong()).Redondeado();
        lineas << l;
    }
    return lineas;
}

QVariantList Clave(const ClaveDeclaracion& k) {
    // Same order as the "nCuit = ? AND nPeriRet = ? AND nSec = ?" placeholders used throughout.
    return {k.cuit, k.periodo, k.sec};
}

void BorrarFilas(BaseDatos& bd, const ClaveDeclaracion& k) {
    // Not a transaction by itself: both callers run it inside a write so header and lines go
    // together.
    bd.Ejecutar(QStringLiteral("DELETE FROM DDJJSell WHERE nCuit = ? AND nPeriRet = ? AND nSec = ?"), Clave(k));
    bd.Ejecutar(QStringLiteral("DELETE FROM DJSelRen WHERE nCuit = ? AND nPeriRet = ? AND nSec = ?"), Clave(k));
}

}  // namespace

TipoDeclaracion TipoDeclaracionDe(int nSellTipo, bool escribanos) {
    switch (nSellTipo) {
    case 1: return TipoDeclaracion::Escribano;
    case 2: return TipoDeclaracion::Automotor;
    case 3: return TipoDeclaracion::Varios;
    // Only kind 4 depends on the window's choice between notaries and car registry.
    case 4: return escribanos ? TipoDeclaracion::Escribano : TipoDeclaracion::Automotor;
    default: return TipoDeclaracion::Ninguna;
    }
}

int ConceptoVencimiento(TipoDeclaracion tipo) {
    switch (tipo) {
    case TipoDeclaracion::Escribano: return 17;
    case TipoDeclaracion::Automotor: return kConceptoAutomotor;
    case TipoDeclaracion::Varios: return 19;
    case TipoDeclaracion::Ninguna: break;
    }
    return 0;
}

std::optional<CabeceraDeclaracion> LeerDeclaracion(BaseDatos& bd, const ClaveDeclaracion& clave) {
    const Registros r = bd.Consultar(
        QStringLiteral("SELECT fVencim, nCheque, cBanco, cLocaBco, FecChq, nTotImpu, nPagCta, nOriginal, nCierre "
                       "FROM DDJJSell WHERE nCuit = ? AND nPeriRet = ? AND nSec = ?"),
        Clave(clave));
    if (r.vacio())
        return std::nullopt;
    const QVariantList& f = r.filas.first();
    CabeceraDeclaracion c;
    c.clave = clave;
    c.vencimiento = FechaDeValor(f.at(0));
    c.cheque = f.at(1).toString();
    c.banco = f.at(2).toString();
    c.localidad = f.at(3).toString();
    c.fechaCheque = FechaDeValor(f.at(4));
    c.total = Importe::DesdeValor(f.at(5));
    c.pagado = Importe::DesdeValor(f.at(6));
    // Only 0 counts as original; any other stored value is a rectificativa.
    c.original = f.at(7).toInt() == 0;
    // A NULL nCierre reads as 0, which is open.
    c.cierre = f.at(8).toInt();
    return c;
}

int CierreDeclaracion(BaseDatos& bd, const ClaveDeclaracion& clave) {
    return bd.ConsultarValor(QStringLiteral("SELECT nCierre FROM DDJJSell WHERE nCuit = ? AND nPeriRet = ? AND nSec = ?"),
                             Clave(clave))
        .toInt();
}

QList<LineaDeclaracion> LineasGuardadas(BaseDatos& bd, const ClaveDeclaracion& clave) {
    // GROUP BY folds several stored rows of one class into a single summed line.
    return Lineas(bd.Consultar(QStringLiteral("SELECT r.nClasSell, %1, %2 FROM DJSelRen r "
                                              "WHERE r.nCuit = ? AND r.nPeriRet = ? AND r.nSec = ? "
                                              "GROUP BY r.nClasSell ORDER BY r.nClasSell")
                                   .arg(NombreClase(QStringLiteral("r.nClasSell")), Suma(QStringLiteral("r.nImporte"))),
                               Clave(clave)));
}

namespace {

// The SellAuto condition of the receipts one car-registry return declares:
// not annulled, perceived in the period's month, before its due date and,
// after the month's previous due date (week sec - 1), on or after that one
// (a receipt perceived on a due date belongs to the next). Its values go to `params`.
QString RecibosDeVencimiento(BaseDatos& bd, const ClaveDeclaracion& clave, const QDate& vencimiento,
                             QVariantList& params) {
    const auto [desde, hasta] = MesDelPeriodo(clave.periodo);
    // MIN takes the earliest due date of week sec - 1. substr keeps only the YYYY-MM-DD part, so a
    // time suffix does not matter. With no such row the value is NULL, and the "? IS NULL" clause
    // then drops the lower bound. With week 1 due 2024-05-08 and this due date 2024-05-15,
    // receipts from the 8th through the 14th count.
    const QVariant anterior = bd.ConsultarValor(
        QStringLiteral("SELECT MIN(substr(CalVtoPag, 1, 10)) FROM \"0719CalFis\" "
                       "WHERE ImpCod = ? AND CptoCod = ? AND CalPerFisc = ? AND CalUltDig = ?"),
        {kImpuestoSellos, kConceptoAutomotor, clave.periodo, clave.sec - 1});
    // The parameters follow the placeholders below in order; anterior appears twice because the
    // last clause tests it twice.
    params = {clave.cuit, desde, hasta, FechaParaSQL(vencimiento), anterior, anterior};
    // Bare columns, so the (nCuit, fPercep) index serves.
    return QStringLiteral("nCuit = ? AND fPercep >= ? AND fPercep < ? "
                          "AND COALESCE(nAnulado, 0) <> 1 AND fPercep < ? "
                          "AND (? IS NULL OR fPercep >= ?)");
}

}  // namespace

int CantidadRecibosDeclarados(BaseDatos& bd, const ClaveDeclaracion& clave, const QDate& vencimiento) {
    QVariantList params;
    const QString donde = RecibosDeVencimiento(bd, clave, vencimiento, params);
    // Uses the same condition as the Automotor case of LineasCalculadas, so this count matches the
    // receipts that line sums.
    return bd.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM SellAuto WHERE ") + donde, params).toInt();
}

QList<LineaDeclaracion> LineasCalculadas(BaseDatos& bd, TipoDeclaracion tipo, const ClaveDeclaracion& clave,
                                         const QDate& vencimiento) {
    const auto [desde, hasta] = MesDelPeriodo(clave.periodo);
    switch (tipo) {
    case TipoDeclaracion::Escribano:
        // SQLite's UNION promises no order: the lines come by code.
        // Each class of the month's deeds, then its sum: the classes come from
        // the key's index alone, and the class name is looked up once a line,
        // not once a deed (the month is proved at every commit that writes it).
        return Lineas(bd.Consultar(
            QStringLiteral("SELECT k.nTipoOper AS nCod, %1, (SELECT %2 FROM SellEscr e "
                           "WHERE e.nCuit = ? AND e.nPeriRet = ? AND e.nTipoOper = k.nTipoOper) "
                           "FROM (SELECT DISTINCT nTipoOper FROM SellEscr WHERE nCuit = ? AND nPeriRet = ?) k "
                           "UNION "
                           "SELECT r.nClasSell, %3, %4 FROM DJSelRen r "
                           "WHERE r.nCuit = ? AND r.nPeriRet = ? AND r.nSec = 0 AND r.nClasSell > 4 GROUP BY r.nClasSell "
                           "ORDER BY nCod")
                .arg(NombreClase(QStringLiteral("k.nTipoOper")), Suma(QStringLiteral("e.nTotImpu")),
                     NombreClase(QStringLiteral("r.nClasSell")), Suma(QStringLiteral("r.nImporte"))),
            {clave.cuit, clave.periodo, clave.cuit, clave.periodo, clave.cuit, clave.periodo}));
    case TipoDeclaracion::Automotor: {
        QVariantList params;
        const QString donde = RecibosDeVencimiento(bd, clave, vencimiento, params);
        return Lineas(bd.Consultar(QStringLiteral("SELECT 3, 'Automotores', COALESCE(%1, 0) FROM SellAuto WHERE ")
                                           .arg(Suma(QStringLiteral("nTotImpu"))) +
                                       donde,
                                   params));
    }
    case TipoDeclaracion::Varios:
        return Lineas(bd.Consultar(QStringLiteral("SELECT 4, 'Zeroze Varios', COALESCE(%1, 0) FROM SellVros "
                                                  "WHERE nCuit = ? AND fFecSello >= ? AND fFecSello < ?")
                                       .arg(Suma(QStringLiteral("nImpuesto"))),
                                   {clave.cuit, desde, hasta}));
    case TipoDeclaracion::Ninguna: break;
    }
    return {};
}

QList<LineaDeclaracion> LineasDeGrilla(BaseDatos& bd, int nSellTipo, TipoDeclaracion tipo, const ClaveDeclaracion& clave,
                                       const QDate& vencimiento, bool cerrada) {
    QList<LineaDeclaracion> l = cerrada ? LineasGuardadas(bd, clave) : LineasCalculadas(bd, tipo, clave, vencimiento);
    // Since the car and various computations always return a line, this fallback fills a notary
    // computation with no deeds, or a closed return with no stored lines.
    if (l.isEmpty() && (nSellTipo == 1 || nSellTipo == 4))
        l = {{QStringLiteral("Ret que versan s/Inmuebles"), Importe(), 1},
             {QStringLiteral("Ret.que No versan s/Inmuebles"), Importe(), 2}};
    return l;
}

Importe TotalLineas(const QList<LineaDeclaracion>& lineas) {
    Importe t;
    for (const LineaDeclaracion& l : lineas)
        t += l.importe;
    return t;
}

Importe SaldoDeclaracion(Importe total, Importe pagado) {
    const Importe s = total - pagado;
    // A total of 100 with 130 paid gives -30, which is shown as 0.
    return s < Importe() ? Importe() : s;
}

bool GuardarDeclaracion(BaseDatos& bd, const CabeceraDeclaracion& c, const QList<LineaDeclaracion>& lineas,
                        const AnteFalloBD& alFallar, std::optional<FalloPreparacion>* noImprime) {
    std::optional<FalloPreparacion> fallo;
    const bool hecho = GrabarSiImprime(
        bd,
        [&] {
            // Read inside the transaction: a closing that ran meanwhile is kept too.
            const QVariant cierre = bd.ConsultarValor(
                QStringLiteral("SELECT nCierre FROM DDJJSell WHERE nCuit = ? AND nPeriRet = ? AND nSec = ?"), Clave(c.clave));
            // nCierre is read before this delete so it survives the replacement. Without a prior
            // row it is NULL, which LeerDeclaracion reads as 0.
            BorrarFilas(bd, c.clave);
            bd.Ejecutar(QStringLiteral("INSERT INTO DDJJSell (nCuit, nPeriRet, nSec, fVencim, nCheque, cBanco, cLocaBco, "
                                       "FecChq, nTotImpu, nPagCta, nOriginal, nCierre) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {c.clave.cuit, c.clave.periodo, c.clave.sec, FechaParaSQL(c.vencimiento), c.cheque,
                         SinBlancosExtremos(c.banco), SinBlancosExtremos(c.localidad), FechaParaSQL(c.fechaCheque), TotalLineas(lineas).ParaSQL(),
                         c.pagado.ParaSQL(), c.original ? 0 : 1, cierre});
            for (const LineaDeclaracion& l : lineas)
                bd.Ejecutar(QStringLiteral("INSERT INTO DJSelRen (nCuit, nPeriRet, nSec, nClasSell, nImporte) VALUES (?, ?, ?, ?, ?)"),
                            {c.clave.cuit, c.clave.periodo, c.clave.sec, l.clase, l.importe.ParaSQL()});
            // The agent's stamp state moves to this period and sequence in the same transaction as
            // the return.
            bd.Ejecutar(QStringLiteral("UPDATE \"0719ParAgen\" SET nSellPeri = ?, nSellCEst = 1, nSellSecu = ? WHERE nCuit = ?"),
                        {c.clave.periodo, c.clave.sec, c.clave.cuit});
        },
        // The month's returns, this one included, are proved by the commit itself (ImpresionesSellos.h).
        [](BaseDatos&) { return QList<FormularioImpreso>{}; }, alFallar, fallo);
    // The preparation failure is passed out only when the caller asked for it.
    if (noImprime)
        *noImprime = fallo;
    return hecho;
}

bool BorrarDeclaracion(BaseDatos& bd, const ClaveDeclaracion& clave, const AnteFalloBD& alFallar) {
    // Deletes header and lines under a retrying write; 0719ParAgen is left untouched.
    return GrabarConReintento(bd, [&] { BorrarFilas(bd, clave); }, alFallar);
}

std::optional<EstadoSellos> LeerEstadoSellos(BaseDatos& bd, qint64 cuit) {
    const Registros r =
        bd.Consultar(QStringLiteral("SELECT nSellPeri, nSellCEst, nSellSecu FROM \"0719ParAgen\" WHERE nCuit = ?"), {cuit});
    if (r.vacio())
        return std::nullopt;
    return EstadoSellos{r.valor(0, 0).toInt(), r.valor(0, 1).toInt(), r.valor(0, 2).toInt()};
}

QList<VencimientoSellos> VencimientosSellos(BaseDatos& bd, int concepto, int periodo) {
    const Registros r = bd.Consultar(QStringLiteral("SELECT CalVtoPag, CalUltDig FROM \"0719CalFis\" "
                                                    "WHERE ImpCod = ? AND CptoCod = ? AND CalPerFisc = ? "
                                                    "ORDER BY substr(CalVtoPag, 1, 10), CalUltDig"),
                                     {kImpuestoSellos, concepto, periodo});
    QList<VencimientoSellos> v;
    for (const QVariantList& f : r.filas)
        v << VencimientoSellos{FechaDeValor(f.at(0)), f.at(1).toInt()};
    return v;
}

std::optional<QDate> PrimerVencimientoSellos(BaseDatos& bd, int concepto, int periodo) {
    const QList<VencimientoSellos> v = VencimientosSellos(bd, concepto, periodo);
    // An unreadable first date counts the same as no due date.
    if (v.isEmpty() || !v.first().fecha.isValid())
        return std::nullopt;
    return v.first().fecha;
}

QList<DeclaracionGuardada> DeclaracionesAgente(BaseDatos& bd, qint64 cuit) {
    const Registros r = bd.Consultar(
        QStringLiteral("SELECT nPeriRet, nSec, fVencim FROM DDJJSell WHERE nCuit = ? ORDER BY nPeriRet, nSec"), {cuit});
    QList<DeclaracionGuardada> d;
    for (const QVariantList& f : r.filas)
        d << DeclaracionGuardada{f.at(0).toInt(), f.at(1).toInt(), FechaDeValor(f.at(2))};
    return d;
}

bool HayDeclaracionDelPeriodo(BaseDatos& bd, qint64 cuit, int periodo) {
    // Scans every stored return of the agent; any sequence of the period matches.
    for (const DeclaracionGuardada& d : DeclaracionesAgente(bd, cuit))
        if (d.periodo == periodo)
            return true;
    return false;
}
