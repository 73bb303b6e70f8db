/*
 * Reads and writes a registered taxpayer's rows, keyed by the CUIT's 11 digits taken as a number.
 * The lookups turn null columns into 0 or "", so screens only ever see plain values. The writers
 * in the anonymous namespace each perform one table's step and throw on failure. The public
 * Grabar* functions and EliminarContribuyente wrap those writers in one transaction per call.
 * GrabarContribuyente runs every writer after the 0719Con write in a single unit, then reads the
 * row back for the next save's comparison.
 */
#include "registry/Contribuyentes.h"

#include "core/ayudantes/AyudantesBD.h"
#include "platform/db/BaseDatos.h"

#include <algorithm>

namespace {

// Produces the integer that nCuit holds. Text that is not a number gives 0, as QString::toLongLong
// does on failure.
QVariant NumeroCuit(const QString& cuit) { return QVariant(cuit.toLongLong()); }

// A null column reads as 0.
qlonglong Numero(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }

void EscribirParAgen(BaseDatos& bd, const QString& cuit) {
    // The periods are kept as stored now (an empty one becomes 0), never
    // taken from a possibly stale or failed read made at lookup.
    bd.EjecutarActualizacionFila("UPDATE [0719ParAgen] SET nCodEstR = 0, nCodEstP = 0, nCodEstPC = 0, nCorrePCta = 0, "
                                 "nPeriPCta = 0, nPeriRet = IFNULL(nPeriRet, 0), nPeriPer = IFNULL(nPeriPer, 0) "
                                 "WHERE nCuit = ?",
                                 {NumeroCuit(cuit)});
    // When no row matched, the taxpayer has no agent row yet. One is created with every value 0,
    // the same values the UPDATE would have left.
    if (bd.RecordsAffected() == 0)
        bd.Ejecutar("INSERT INTO [0719ParAgen] (nCuit, nCodEstR, nCodEstP, nCodEstPC, nCorrePCta, "
                    "nPeriPCta, nPeriRet, nPeriPer) VALUES (?, 0, 0, 0, 0, 0, 0, 0)",
                    {NumeroCuit(cuit)});
}

void EscribirActividades(BaseDatos& bd, const QString& cuit, const QList<ActividadContribuyente>& actividades,
                         const QList<qlonglong>& noMostradas) {
    // The rows the grid could not show are left as stored (one the grid now
    // holds is rewritten with it).
    QString sql = QStringLiteral("DELETE FROM [0719Det] WHERE nCuit = ?");
    // The CUIT is bound first, then each kept code, matching the order of the placeholders.
    QVariantList params{NumeroCuit(cuit)};
    QStringList marcas;
    // Example: noMostradas {5, 7} with 7 in the grid gives "AND nCodRubro NOT IN (?)" bound to 5.
    // Row 5 stays as stored, while row 7 is deleted and re-inserted from the grid.
    for (qlonglong codigo : noMostradas) {
        if (std::any_of(actividades.begin(), actividades.end(),
                        [codigo](const ActividadContribuyente& a) { return a.codRubro == codigo; }))
            continue;
        marcas << QStringLiteral("?");
        params << codigo;
    }
    // When there is no code to keep, every 0719Det row of the CUIT is deleted.
    if (!marcas.isEmpty()) sql += " AND nCodRubro NOT IN (" + marcas.join(", ") + ")";
    bd.Ejecutar(sql, params);
    // nRubro numbers the grid's activities 1, 2, 3… in list order.
    int nRubro = 0;
    for (const ActividadContribuyente& a : actividades)
        bd.Ejecutar("INSERT INTO [0719Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES (?, ?, ?, ?)",
                    {NumeroCuit(cuit), ++nRubro, a.codRubro, a.alicuota});
}

void EscribirInicioActiv(BaseDatos& bd, const QString& cuit) {
    // Inserts only when the CUIT has no row, so a Retry or a later save leaves an existing row and
    // its columns untouched. The CUIT is bound twice, once for each ?.
    bd.Ejecutar("INSERT INTO InicioActiv (nCuit) SELECT ? "
                "WHERE NOT EXISTS (SELECT 1 FROM InicioActiv WHERE nCuit = ?)",
                {NumeroCuit(cuit), NumeroCuit(cuit)});
}

}  // namespace

std::optional<DatosContribuyente> BuscarContribuyente(BaseDatos& bd, const QString& cuit) {
    const Registros r = bd.Consultar(
        "SELECT nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, "
        "cEstPostal, cTel, nCodLoc FROM [0719Con] WHERE nCuit = ? AND cTipoCont = ?",
        {NumeroCuit(cuit), TipoContribuyenteRegistro});
    // Clients and providers (kind other than 'D') give nullopt here, the same as a missing CUIT.
    if (r.vacio()) return std::nullopt;
    DatosContribuyente d;
    d.cuit = cuit;
    d.razonSocial = TextoDeValor(r.valor(0, "cRazSoc"));
    d.codCalle = Numero(r.valor(0, "nCodCalle"));
    d.nomCalle = TextoDeValor(r.valor(0, "cNomCalle"));
    d.nroDom = Numero(r.valor(0, "nNroDom"));
    d.piso = TextoDeValor(r.valor(0, "cPisoDom"));
    d.depto = TextoDeValor(r.valor(0, "cDeptoDom"));
    d.barrio = TextoDeValor(r.valor(0, "cBarrioDom"));
    d.estPostal = TextoDeValor(r.valor(0, "cEstPostal"));
    d.tel = TextoDeValor(r.valor(0, "cTel"));
    d.codLoc = Numero(r.valor(0, "nCodLoc"));
    return d;
}

PeriodosAgente LeerPeriodosAgente(BaseDatos& bd, const QString& cuit) {
    // The periods stay 0 when the agent row is missing.
    PeriodosAgente p;
    const Registros r =
        bd.Consultar("SELECT nPeriRet, nPeriPer FROM [0719ParAgen] WHERE nCuit = ?", {NumeroCuit(cuit)});
    if (!r.vacio()) {
        p.periRet = Numero(r.valor(0, "nPeriRet"));
        p.periPer = Numero(r.valor(0, "nPeriPer"));
    }
    return p;
}

namespace {
// Reads columns by position, so the query must select nCodRubro, cNomExtend and nAlicuota in that
// order. A null rate becomes 0.0.
RubroCatalogo Rubro(const Registros& r, int fila) {
    return {r.valor(fila, 0).toLongLong(), r.valor(fila, 1).toString(),
            r.valor(fila, 2).isNull() ? 0.0 : r.valor(fila, 2).toDouble()};
}
}  // namespace

// Issues one query per category and one per division inside it. Ordering by rowid keeps each level
// in table order.
QList<CategoriaCatalogo> LeerCatalogoActividades(BaseDatos& bd) {
    QList<CategoriaCatalogo> catalogo;
    const Registros categorias = bd.Consultar("SELECT cCategoria, tDescExten FROM Categorias ORDER BY rowid");
    for (int c = 0; c < categorias.cantidad(); ++c) {
        CategoriaCatalogo cat{categorias.valor(c, 0).toString(), categorias.valor(c, 1).toString(), {}};
        const Registros divisiones = bd.Consultar(
            "SELECT nDivCateg, tDescDivExten FROM DivisionCategorias WHERE cCategoria = ? ORDER BY rowid",
            {cat.clave});
        for (int d = 0; d < divisiones.cantidad(); ++d) {
            // The division key is bound as read, in its stored type, while clave keeps only its
            // text form.
            const QVariant division = divisiones.valor(d, 0);
            DivisionCatalogo div{TextoDeValor(division), divisiones.valor(d, 1).toString(), {}};
            const Registros rubros = bd.Consultar(
                "SELECT nCodRubro, cNomExtend, nAlicuota FROM [0719Rub] WHERE nDivCateg = ? ORDER BY rowid",
                {division});
            for (int r = 0; r < rubros.cantidad(); ++r) div.rubros.append(Rubro(rubros, r));
            cat.divisiones.append(div);
        }
        catalogo.append(cat);
    }
    return catalogo;
}

std::optional<RubroCatalogo> BuscarRubro(BaseDatos& bd, qlonglong codigo) {
    const Registros r =
        bd.Consultar("SELECT nCodRubro, cNomExtend, nAlicuota FROM [0719Rub] WHERE nCodRubro = ?", {codigo});
    if (r.vacio()) return std::nullopt;
    return Rubro(r, 0);
}

QList<ActividadContribuyente> LeerActividades(BaseDatos& bd, const QString& cuit, OrdenActividades orden) {
    // LEFT JOIN: an activity dropped from the catalogue still belongs to the taxpayer.
    const QString sql = QStringLiteral(
        "SELECT d.nCodRubro, d.nAlicuota, r.cNomExtend FROM [0719Det] d "
        "LEFT JOIN [0719Rub] r ON r.nCodRubro = d.nCodRubro WHERE d.nCuit = ? ORDER BY ") +
        (orden == OrdenActividades::PorPosicion ? "d.nRubro, d.nCodRubro" : "d.nCodRubro");
    QList<ActividadContribuyente> lista;
    const Registros r = bd.Consultar(sql, {NumeroCuit(cuit)});
    for (int i = 0; i < r.cantidad(); ++i) {
        ActividadContribuyente a;
        a.codRubro = Numero(r.valor(i, 0));
        a.alicuota = r.valor(i, 1).isNull() ? 0.0 : r.valor(i, 1).toDouble();
        a.nombre = TextoDeValor(r.valor(i, 2));
        lista.append(a);
    }
    return lista;
}

ResultadoGrabacion GrabarContribuyente(BaseDatos& bd, const DatosContribuyente& d,
                                       const std::optional<DatosContribuyente>& leido,
                                       const QList<ActividadContribuyente>& actividades, const AnteFalloBD& alFallar,
                                       DatosContribuyente* comoQuedo, const QList<qlonglong>& noMostradas) {
    // The values follow the order of the UPDATE's SET list, which is also the order of the INSERT
    // columns after nCuit. A street name made only of spaces is stored as "".
    const QVariantList valores{d.razonSocial,
                               d.nroDom,
                               TextoOBlanco(d.barrio),
                               d.estPostal,
                               d.tel,
                               TextoOBlanco(d.piso),
                               d.codCalle,
                               TextoOBlanco(d.depto),
                               d.codLoc,
                               TipoContribuyenteRegistro,
                               d.nomCalle.trimmed().isEmpty() ? QString("") : d.nomCalle};
    // One transaction for the whole save: a failure at any step leaves nothing
    // of it behind, and Retry runs every step again.
    return GrabarSobreFilaLeida<DatosContribuyente>(
        bd, leido, [&] { return BuscarContribuyente(bd, d.cuit); },
        [&] {
            // Works on a copy, so a Retry that reruns this lambda starts again from `valores` and
            // not from a list already extended.
            QVariantList p = valores;
            if (leido) {
                // The WHERE clause binds nCuit and kind 'D' after the eleven SET values.
                p << NumeroCuit(d.cuit) << TipoContribuyenteRegistro;
                // The write-back of the row read at lookup: a lock here is 3186.
                bd.EjecutarActualizacionFila(
                    "UPDATE [0719Con] SET cRazSoc = ?, nNroDom = ?, cBarrioDom = ?, cEstPostal = ?, "
                    "cTel = ?, cPisoDom = ?, nCodCalle = ?, cDeptoDom = ?, nCodLoc = ?, cTipoCont = ?, "
                    "cNomCalle = ? WHERE nCuit = ? AND cTipoCont = ?",
                    p);
            } else {
                // nCuit is prepended to match the INSERT's first column.
                p.prepend(NumeroCuit(d.cuit));
                bd.Ejecutar("INSERT INTO [0719Con] (nCuit, cRazSoc, nNroDom, cBarrioDom, cEstPostal, cTel, "
                            "cPisoDom, nCodCalle, cDeptoDom, nCodLoc, cTipoCont, cNomCalle) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            p);
            }
            // These steps follow the 0719Con write inside the same unit, so a throw in any of them
            // undoes the whole save.
            EscribirParAgen(bd, d.cuit);
            EscribirActividades(bd, d.cuit, actividades, noMostradas);
            EscribirInicioActiv(bd, d.cuit);
            // Read back inside the transaction, so comoQuedo holds exactly what this save wrote.
            // It is left unchanged if the row is not found.
            if (comoQuedo)
                if (const auto escrito = BuscarContribuyente(bd, d.cuit)) *comoQuedo = *escrito;
        },
        alFallar);
}

bool GrabarParAgen(BaseDatos& bd, const QString& cuit, const AnteFalloBD& alFallar) {
    return GrabarConReintento(bd, [&] { EscribirParAgen(bd, cuit); }, alFallar);
}

bool GrabarActividades(BaseDatos& bd, const QString& cuit, const QList<ActividadContribuyente>& actividades,
                       const AnteFalloBD& alFallar, const QList<qlonglong>& noMostradas) {
    // Delete and re-insert together: a failure half-way must not leave the
    // taxpayer without its activities.
    return GrabarConReintento(bd, [&] { EscribirActividades(bd, cuit, actividades, noMostradas); }, alFallar);
}

bool AsegurarInicioActiv(BaseDatos& bd, const QString& cuit, const AnteFalloBD& alFallar) {
    return GrabarConReintento(bd, [&] { EscribirInicioActiv(bd, cuit); }, alFallar);
}

// Lists the tables in the order EliminarContribuyente deletes from them.
const QStringList& TablasEliminacionContribuyente() {
    static const QStringList tablas{"0719Bol",    "0719BolDet",  "0719Det",   "0719Con",         "0719ParAgen",
                                    "0719Percep", "0719Reten",   "0719PagCta", "0719Pagos",      "InicioActiv",
                                    "0719ReP",    "ContSocio",   "ContribImpuesto", "UltRet"};
    return tablas;
}

bool EliminarContribuyente(BaseDatos& bd, const QString& cuit, const AnteFalloBD& alFallar) {
    // All or nothing: a delete that stops half-way would leave child rows of a
    // taxpayer that no longer exists.
    return GrabarConReintento(
        bd,
        [&] {
            for (const QString& tabla : TablasEliminacionContribuyente()) {
                // A table that is absent from this database is skipped rather than treated as an
                // error.
                if (!bd.ExisteTabla(tabla)) continue;
                // Only 0719Con filters on kind 'D'. The other tables lose every row of the nCuit,
                // whatever its kind.
                if (tabla == QLatin1String("0719Con"))
                    bd.Ejecutar("DELETE FROM [0719Con] WHERE nCuit = ? AND cTipoCont = ?",
                                {NumeroCuit(cuit), TipoContribuyenteRegistro});
                else
                    bd.Ejecutar("DELETE FROM " + CitarIdentificador(tabla) + " WHERE nCuit = ?", {NumeroCuit(cuit)});
            }
        },
        alFallar);
}
