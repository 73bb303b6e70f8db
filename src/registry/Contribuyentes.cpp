#include "registry/Contribuyentes.h"

#include "core/ayudantes/AyudantesBD.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Dialogos.h"

namespace {

QVariant NumeroCuit(const QString& cuit) { return QVariant(cuit.toLongLong()); }

qlonglong Numero(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }

// Runs one unit of work; a failure is put to the handler, and only its Retry
// runs the unit again. A unit that opens a transaction has rolled it back by then.
bool ConReintento(const std::function<void()>& unidad, const ManejadorFallo& fallo) {
    for (;;) {
        try {
            unidad();
            return true;
        } catch (const ExcepcionBD& e) {
            if (!fallo || fallo(e) != vbRetry) return false;
        }
    }
}

}  // namespace

QString TextoOBlanco(const QString& texto) {
    return texto.trimmed().isEmpty() ? QStringLiteral(" ") : texto;
}

std::optional<qlonglong> LeerCodigo(const QString& texto) {
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

std::optional<DatosContribuyente> BuscarContribuyente(BaseDatos& bd, const QString& cuit) {
    const Registros r = bd.Consultar(
        "SELECT nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, "
        "cEstPostal, cTel, nCodLoc FROM [0719Con] WHERE nCuit = ? AND cTipoCont = ?",
        {NumeroCuit(cuit), TipoContribuyenteRegistro});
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
    PeriodosAgente p;
    const Registros r =
        bd.Consultar("SELECT nPeriRet, nPeriPer FROM [0719ParAgen] WHERE nCuit = ?", {NumeroCuit(cuit)});
    if (!r.vacio()) {
        p.periRet = Numero(r.valor(0, "nPeriRet"));
        p.periPer = Numero(r.valor(0, "nPeriPer"));
    }
    return p;
}

std::optional<QString> BuscarCalle(BaseDatos& bd, qlonglong codCalle) {
    const Registros r = bd.Consultar("SELECT cNomCalle FROM [0719Call] WHERE nCodCalle = ?", {codCalle});
    if (r.vacio()) return std::nullopt;
    return TextoDeValor(r.valor(0, 0));
}

std::optional<Localidad> BuscarLocalidad(BaseDatos& bd, qlonglong codLoc) {
    const Registros r =
        bd.Consultar("SELECT cNomLoc, nCodPost, cNomProv FROM [0719Loca] WHERE nCodLoc = ?", {codLoc});
    if (r.vacio()) return std::nullopt;
    return Localidad{TextoDeValor(r.valor(0, "cNomLoc")), TextoDeValor(r.valor(0, "nCodPost")),
                     TextoDeValor(r.valor(0, "cNomProv"))};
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

bool GrabarContribuyente(BaseDatos& bd, const DatosContribuyente& d, bool alta,
                         const QList<ActividadContribuyente>& actividades, const ManejadorFallo& fallo) {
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
    const bool escrito = ConReintento(
        [&] {
            QVariantList p = valores;
            if (!alta) {
                p << NumeroCuit(d.cuit) << TipoContribuyenteRegistro;
                // The write-back of the row read at lookup: a lock here is 3186.
                bd.EjecutarActualizacionFila("UPDATE [0719Con] SET cRazSoc = ?, nNroDom = ?, cBarrioDom = ?, cEstPostal = ?, "
                            "cTel = ?, cPisoDom = ?, nCodCalle = ?, cDeptoDom = ?, nCodLoc = ?, cTipoCont = ?, "
                            "cNomCalle = ? WHERE nCuit = ? AND cTipoCont = ?",
                            p);
                if (bd.RecordsAffected() > 0) return;
                // Deleted by another user since the lookup: the user's data is written anew.
                p = valores;
            }
            p.prepend(NumeroCuit(d.cuit));
            bd.Ejecutar("INSERT INTO [0719Con] (nCuit, cRazSoc, nNroDom, cBarrioDom, cEstPostal, cTel, "
                        "cPisoDom, nCodCalle, cDeptoDom, nCodLoc, cTipoCont, cNomCalle) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        p);
        },
        fallo);
    if (!escrito) return false;
    GrabarParAgen(bd, d.cuit, fallo);
    GrabarActividades(bd, d.cuit, actividades, fallo);
    AsegurarInicioActiv(bd, d.cuit, fallo);
    return true;
}

bool GrabarParAgen(BaseDatos& bd, const QString& cuit, const ManejadorFallo& fallo) {
    return ConReintento(
        [&] {
            Transaccion t(bd);
            // The periods are kept as stored now (an empty one becomes 0), never
            // taken from a possibly stale or failed read made at lookup.
            bd.EjecutarActualizacionFila("UPDATE [0719ParAgen] SET nCodEstR = 0, nCodEstP = 0, nCodEstPC = 0, nCorrePCta = 0, "
                        "nPeriPCta = 0, nPeriRet = IFNULL(nPeriRet, 0), nPeriPer = IFNULL(nPeriPer, 0) "
                        "WHERE nCuit = ?",
                        {NumeroCuit(cuit)});
            if (bd.RecordsAffected() == 0)
                bd.Ejecutar("INSERT INTO [0719ParAgen] (nCuit, nCodEstR, nCodEstP, nCodEstPC, nCorrePCta, "
                            "nPeriPCta, nPeriRet, nPeriPer) VALUES (?, 0, 0, 0, 0, 0, 0, 0)",
                            {NumeroCuit(cuit)});
            t.Confirmar();
        },
        fallo);
}

bool GrabarActividades(BaseDatos& bd, const QString& cuit, const QList<ActividadContribuyente>& actividades,
                       const ManejadorFallo& fallo) {
    // Delete and re-insert together: a failure half-way must not leave the
    // taxpayer without its activities.
    return ConReintento(
        [&] {
            Transaccion t(bd);
            bd.Ejecutar("DELETE FROM [0719Det] WHERE nCuit = ?", {NumeroCuit(cuit)});
            int nRubro = 0;
            for (const ActividadContribuyente& a : actividades)
                bd.Ejecutar("INSERT INTO [0719Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES (?, ?, ?, ?)",
                            {NumeroCuit(cuit), ++nRubro, a.codRubro, a.alicuota});
            t.Confirmar();
        },
        fallo);
}

bool AsegurarInicioActiv(BaseDatos& bd, const QString& cuit, const ManejadorFallo& fallo) {
    return ConReintento(
        [&] {
            bd.Ejecutar("INSERT INTO InicioActiv (nCuit) SELECT ? "
                        "WHERE NOT EXISTS (SELECT 1 FROM InicioActiv WHERE nCuit = ?)",
                        {NumeroCuit(cuit), NumeroCuit(cuit)});
        },
        fallo);
}

const QStringList& TablasEliminacionContribuyente() {
    static const QStringList tablas{"0719Bol",    "0719Det",     "0719Con",   "0719ParAgen",     "0719Percep",
                                    "0719Reten",  "0719PagCta",  "0719Pagos", "InicioActiv",     "0719ReP",
                                    "ContSocio",  "ContribImpuesto", "UltRet"};
    return tablas;
}

bool EliminarContribuyente(BaseDatos& bd, const QString& cuit, const ManejadorFallo& fallo) {
    // All or nothing: a delete that stops half-way would leave child rows of a
    // taxpayer that no longer exists.
    return ConReintento(
        [&] {
            Transaccion t(bd);
            for (const QString& tabla : TablasEliminacionContribuyente()) {
                if (!bd.ExisteTabla(tabla)) continue;
                if (tabla == QLatin1String("0719Con"))
                    bd.Ejecutar("DELETE FROM [0719Con] WHERE nCuit = ? AND cTipoCont = ?",
                                {NumeroCuit(cuit), TipoContribuyenteRegistro});
                else
                    bd.Ejecutar("DELETE FROM [" + tabla + "] WHERE nCuit = ?", {NumeroCuit(cuit)});
            }
            t.Confirmar();
        },
        fallo);
}
