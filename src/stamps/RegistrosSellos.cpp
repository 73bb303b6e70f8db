/*
 * Maps the stamp tables `SellEscr`, `SellAuto` and `SellVros` to row structs, and builds
 * parameterised SQL from each key's `CondicionFila`. Reads take the first row matching the key and
 * turn nulls into empty texts, invalid dates and `Importe::DesdeValor` amounts. Deed writes run in
 * a `Transaccion` that is confirmed only after `ExigirUnaFila` passes. Car and various-stamp
 * writes put the same check-then-write steps inside `Unidad`, which runs them through
 * `GrabarConReintento`. Every save first checks whether the key is stored, to pick UPDATE or
 * INSERT, and then requires exactly one affected row.
 */
#include "stamps/RegistrosSellos.h"

#include <QStringList>

#include "platform/db/BaseDatos.h"

namespace {

QDate Fecha(const QVariant& v) {
    // Only the first ten characters are parsed, so "2002-07-05 00:00:00" becomes 5 July 2002; null
    // or unparsable text gives an invalid date.
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QVariant FechaParaSQL(const QDate& d) {
    // An invalid date binds as a null value, so the column is stored as NULL.
    return d.isValid() ? QVariant(d) : QVariant();
}

QString Texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

Importe Monto(const Registros& r, const char* campo) {
    // Reads from row 0 only; callers have already checked that the result is not empty.
    return Importe::DesdeValor(r.valor(0, QString::fromLatin1(campo)));
}

// One row read by the key's condition; nullopt when none.
std::optional<Registros> LeerFila(BaseDatos& bd, const char* tabla, const CondicionFila& c) {
    // The table name is quoted, and the condition's values are bound in the same order as its
    // placeholders.
    Registros r = bd.Consultar(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(CitarIdentificador(QString::fromLatin1(tabla)), c.Sql()),
                               c.Parametros());
    // With several matching rows, the callers read only the first.
    if (r.vacio())
        return std::nullopt;
    return r;
}

// A write that changed no row, or more than one, is not a success.
void ExigirUnaFila(BaseDatos& bd) {
    // Throwing here skips the callers' `t.Confirmar()`. Example: an UPDATE whose row another
    // session deleted after the existence check affects 0 rows and ends here.
    if (bd.RecordsAffected() != 1)
        throw ExcepcionBD(ErrBD::CambiadoPorOtroUsuario, DescripcionErrorBD(ErrBD::CambiadoPorOtroUsuario));
}

// INSERT INTO tabla (columnas) VALUES (?, ...), one bound value per column.
void Insertar(BaseDatos& bd, const char* tabla, const QStringList& columnas, const QVariantList& valores) {
    // One placeholder per column, so `valores` must hold exactly as many values, in column order.
    QStringList citadas, marcas;
    for (const QString& c : columnas) {
        citadas << CitarIdentificador(c);
        marcas << QStringLiteral("?");
    }
    bd.Ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(CitarIdentificador(QString::fromLatin1(tabla)), citadas.join(QStringLiteral(", ")),
                         marcas.join(QStringLiteral(", "))),
                valores);
}

// UPDATE tabla SET columna = ?, ... WHERE the row condition.
void Actualizar(BaseDatos& bd, const char* tabla, const QStringList& columnas, const QVariantList& valores,
                const CondicionFila& c) {
    QStringList sets;
    for (const QString& col : columnas)
        sets << CitarIdentificador(col) + QStringLiteral(" = ?");
    // The SET values come before the condition's values, matching the order of the placeholders in
    // the text. For example, column {nAnulado}, value {1} and a receipt key bind {1, cuit,
    // recibo}.
    bd.Ejecutar(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(CitarIdentificador(QString::fromLatin1(tabla)), sets.join(QStringLiteral(", ")), c.Sql()),
                valores + c.Parametros());
}

// nAnulado of the stored receipt (a Null one reads 0); an invalid value when it is not stored.
QVariant EstadoAuto(BaseDatos& bd, const CondicionFila& c) {
    // Because of COALESCE, a stored receipt always gives a valid value; only a missing receipt
    // gives an invalid one. The save and annul paths rely on that difference.
    return bd.ConsultarValor(QStringLiteral("SELECT COALESCE(nAnulado, 0) FROM SellAuto WHERE %1").arg(c.Sql()),
                             c.Parametros());
}

// Runs the unit on the save-and-retry path; its own outcome, or Fallo when it was given up.
ResultadoSello Unidad(BaseDatos& bd, const std::function<ResultadoSello()>& unidad, const AnteFalloBD& alFallar) {
    // The unit writes its outcome into `r`. If the retry path runs it again, the last run's
    // outcome is the one returned.
    ResultadoSello r = ResultadoSello::Fallo;
    if (!GrabarConReintento(bd, [&] { r = unidad(); }, alFallar))
        return ResultadoSello::Fallo;
    return r;
}

}  // namespace

CondicionFila ClaveEscritura::Condicion() const {
    CondicionFila c;
    // The order of the `Y` calls fixes both the SQL text and the order of the bound values.
    c.Y(QStringLiteral("nCuit"), cuit)
        .Y(QStringLiteral("nPeriRet"), periodo)
        .Y(QStringLiteral("cEscritura"), escritura)
        .Y(QStringLiteral("cFolio"), folio)
        .Y(QStringLiteral("nDia"), dia)
        .Y(QStringLiteral("nTipoOper"), static_cast<int>(tipoOper));
    return c;
}

CondicionFila ClaveAuto::Condicion() const {
    CondicionFila c;
    c.Y(QStringLiteral("nCuit"), cuit).Y(QStringLiteral("nRecibo"), recibo);
    return c;
}

CondicionFila ClaveVarios::Condicion() const {
    CondicionFila c;
    // An invalid `fecha` binds NULL, and "= NULL" matches no row in SQL, so such a key never finds
    // a stored stamp.
    c.Y(QStringLiteral("nCuit"), cuit)
        .Y(QStringLiteral("fFecSello"), FechaParaSQL(fecha))
        .Y(QStringLiteral("IdSello"), idSello)
        .Y(QStringLiteral("nSecuen"), secuencia);
    return c;
}

std::optional<FilaEscritura> LeerEscritura(BaseDatos& bd, const ClaveEscritura& clave) {
    const auto r = LeerFila(bd, "SellEscr", clave.Condicion());
    if (!r)
        return std::nullopt;
    FilaEscritura f;
    // The key is copied from the argument, not read back from the row.
    f.clave = clave;
    f.codNat = Texto(r->valor(0, QStringLiteral("cCodNat")));
    f.encuadre = Texto(r->valor(0, QStringLiteral("cEncuadre")));
    f.observ = Texto(r->valor(0, QStringLiteral("cObser")));
    f.otorgamiento = Fecha(r->valor(0, QStringLiteral("fOtorgam")));
    f.lugar = Texto(r->valor(0, QStringLiteral("cLugOtor")));
    f.impDoc = Monto(*r, "nImpDoc");
    f.monto = Monto(*r, "nMonto");
    // A null `nTipoCalc` reads as 0.
    f.tipoCalc = r->valor(0, QStringLiteral("nTipoCalc")).toInt();
    f.alicuota = Monto(*r, "nAlicuota");
    f.impuesto = Monto(*r, "nImpuesto");
    f.fojas = Monto(*r, "nFojas");
    f.totImpu = Monto(*r, "nTotImpu");
    return f;
}

std::optional<FilaAuto> LeerAuto(BaseDatos& bd, const ClaveAuto& clave) {
    const auto r = LeerFila(bd, "SellAuto", clave.Condicion());
    if (!r)
        return std::nullopt;
    FilaAuto f;
    f.clave = clave;
    f.otorgamiento = Fecha(r->valor(0, QStringLiteral("fOtorgam")));
    f.percepcion = Fecha(r->valor(0, QStringLiteral("fPercep")));
    f.dominio = Texto(r->valor(0, QStringLiteral("cDominio")));
    f.marca = Texto(r->valor(0, QStringLiteral("cMarca")));
    f.modelo = Texto(r->valor(0, QStringLiteral("cModelo")));
    f.tipo = Texto(r->valor(0, QStringLiteral("cTipo")));
    f.ano = r->valor(0, QStringLiteral("nAno")).toInt();
    f.observ = Texto(r->valor(0, QStringLiteral("cObserv")));
    f.impPact = Monto(*r, "nImpPact");
    f.tasacion = Monto(*r, "nTasacion");
    f.alicuota = Monto(*r, "nAlicuota");
    f.impuesto = Monto(*r, "nImpuesto");
    f.recargo = Monto(*r, "nRecargo");
    f.fojas = Monto(*r, "nFojas");
    f.totImpu = Monto(*r, "nTotImpu");
    // Any nonzero `nAnulado` reads as annulled and null reads as not annulled; the writes below
    // test for exactly 1.
    f.anulado = r->valor(0, QStringLiteral("nAnulado")).toInt() != 0;
    f.codNat = Texto(r->valor(0, QStringLiteral("cCodNat")));
    return f;
}

std::optional<FilaVarios> LeerVarios(BaseDatos& bd, const ClaveVarios& clave) {
    const auto r = LeerFila(bd, "SellVros", clave.Condicion());
    if (!r)
        return std::nullopt;
    FilaVarios f;
    f.clave = clave;
    f.codNat = Texto(r->valor(0, QStringLiteral("cCodNat")));
    f.encuadre = Texto(r->valor(0, QStringLiteral("cEncuadre")));
    f.apyNom = Texto(r->valor(0, QStringLiteral("cApyNom")));
    f.tipoDoc = r->valor(0, QStringLiteral("nTipoDoc")).toInt();
    // The document number is read as 64-bit.
    f.nroDoc = r->valor(0, QStringLiteral("nNroDoc")).toLongLong();
    f.monto = Monto(*r, "nMonto");
    f.tipoCalc = r->valor(0, QStringLiteral("nTipoCalc")).toInt();
    f.alicuota = Monto(*r, "nAlicuota");
    f.impuesto = Monto(*r, "nImpuesto");
    return f;
}

void GuardarEscritura(BaseDatos& bd, const FilaEscritura& f) {
    // Every operation kind except `Inmuebles` also writes `fOtorgam` and `cLugOtor`.
    const bool otras = f.clave.tipoOper != TipoOperacion::Inmuebles;
    const CondicionFila c = f.clave.Condicion();
    Transaccion t(bd);
    // The existence check runs inside the transaction and decides between UPDATE and INSERT.
    if (ExisteRegistro(bd, QStringLiteral("SellEscr"), c)) {
        QString sets = QStringLiteral("cCodNat = ?, cEncuadre = ?, cObser = ?, nImpDoc = ?, nFojas = ?, nMonto = ?, "
                                      "nTipoCalc = ?, nAlicuota = ?, nImpuesto = ?, nTotImpu = ?");
        // The values follow the order of `sets`; the optional date and place are appended after
        // them in both lists.
        QVariantList p{f.codNat, f.encuadre, f.observ, f.impDoc.ParaSQL(), f.fojas.ParaSQL(), f.monto.ParaSQL(),
                       f.tipoCalc, f.alicuota.ParaSQL(), f.impuesto.ParaSQL(), f.totImpu.ParaSQL()};
        if (otras) {
            sets += QStringLiteral(", fOtorgam = ?, cLugOtor = ?");
            p << FechaParaSQL(f.otorgamiento) << f.lugar;
        }
        // nTipoOper belongs to the key here: it is the row condition, never rewritten.
        bd.Ejecutar(QStringLiteral("UPDATE SellEscr SET %1 WHERE %2").arg(sets, c.Sql()), p + c.Parametros());
    } else {
        QString columnas = QStringLiteral("nCuit, nPeriRet, cEscritura, cFolio, nDia, cCodNat, cEncuadre, cObser");
        QVariantList p{f.clave.cuit, f.clave.periodo, f.clave.escritura, f.clave.folio, f.clave.dia,
                       f.codNat, f.encuadre, f.observ};
        if (otras) {
            columnas += QStringLiteral(", fOtorgam, cLugOtor");
            p << FechaParaSQL(f.otorgamiento) << f.lugar;
        }
        // Column order: five key columns, three texts, the optional date and place, then eight
        // amounts and codes ending with `nTipoOper`. That gives 16 columns for `Inmuebles` and 18
        // for the other kinds, and `p` is built in the same order.
        columnas += QStringLiteral(", nImpDoc, nMonto, nTipoCalc, nAlicuota, nImpuesto, nTotImpu, nFojas, nTipoOper");
        p << f.impDoc.ParaSQL() << f.monto.ParaSQL() << f.tipoCalc << f.alicuota.ParaSQL() << f.impuesto.ParaSQL()
          << f.totImpu.ParaSQL() << f.fojas.ParaSQL() << static_cast<int>(f.clave.tipoOper);
        QStringList marcas;
        // Placeholders are counted from `p`, so their number always equals the number of values,
        // for both column counts.
        for (int i = 0; i < p.size(); ++i)
            marcas << QStringLiteral("?");
        bd.Ejecutar(QStringLiteral("INSERT INTO SellEscr (%1) VALUES (%2)").arg(columnas, marcas.join(QStringLiteral(", "))), p);
    }
    ExigirUnaFila(bd);
    t.Confirmar();
}

bool BorrarEscritura(BaseDatos& bd, const ClaveEscritura& clave) {
    const CondicionFila c = clave.Condicion();
    Transaccion t(bd);
    // Returning before `Confirmar` leaves nothing written.
    if (!ExisteRegistro(bd, QStringLiteral("SellEscr"), c))
        return false;
    bd.Ejecutar(QStringLiteral("DELETE FROM SellEscr WHERE %1").arg(c.Sql()), c.Parametros());
    ExigirUnaFila(bd);
    t.Confirmar();
    return true;
}

std::optional<QString> RazonSocialAgenteSellos(BaseDatos& bd, qint64 cuit) {
    // The table name is quoted because it starts with a digit. Only contributors of kind 'D'
    // match.
    const Registros r = bd.Consultar(QStringLiteral("SELECT cRazSoc FROM \"0719Con\" WHERE nCuit = ? AND cTipoCont = 'D'"), {cuit});
    if (r.vacio())
        return std::nullopt;
    // A null `cRazSoc` gives an empty string, which is still a found row.
    return Texto(r.valor(0, 0));
}

int TipoSelloAgente(BaseDatos& bd, qint64 cuit) {
    // Both a missing row and a null `nSellTipo` give 0.
    return bd.ConsultarValor(QStringLiteral("SELECT nSellTipo FROM \"0719ParAgen\" WHERE nCuit = ?"), {cuit}).toInt();
}

std::optional<Naturaleza> LeerNaturaleza(BaseDatos& bd, const QString& codNat, TipoOperacion tipoOper) {
    const Registros r = bd.Consultar(QStringLiteral("SELECT nValor, nTipoCalc FROM SellNat WHERE cCodNat = ? AND nTipoOper = ?"),
                                     {codNat, static_cast<int>(tipoOper)});
    if (r.vacio())
        return std::nullopt;
    // Column 1 is `nTipoCalc` and column 0 is `nValor`, filled in the struct's member order.
    return Naturaleza{r.valor(0, 1).toInt(), Importe::DesdeValor(r.valor(0, 0))};
}

ResultadoSello GuardarAuto(BaseDatos& bd, const FilaAuto& f, const AnteFalloBD& alFallar) {
    const CondicionFila c = f.clave.Condicion();
    return Unidad(
        bd,
        [&] {
            const QVariant anulado = EstadoAuto(bd, c);
            // A missing receipt gives an invalid value, which `toInt` reads as 0, so it passes
            // this check and is inserted below.
            if (anulado.toInt() == 1)
                return ResultadoSello::Anulado;
            const QStringList columnas{QStringLiteral("fOtorgam"),  QStringLiteral("fPercep"),   QStringLiteral("cDominio"),
                                       QStringLiteral("cMarca"),    QStringLiteral("cModelo"),   QStringLiteral("cTipo"),
                                       QStringLiteral("nAno"),      QStringLiteral("cObserv"),   QStringLiteral("nImpPact"),
                                       QStringLiteral("nTasacion"), QStringLiteral("nAlicuota"), QStringLiteral("nImpuesto"),
                                       QStringLiteral("nRecargo"),  QStringLiteral("nFojas"),    QStringLiteral("nTotImpu"),
                                       QStringLiteral("nAnulado"),  QStringLiteral("cCodNat")};
            // The values are in the same order as `columns`; `nAnulado` is always written as 0,
            // which an update may do because an annulled receipt stopped at the check above.
            QVariantList valores{FechaParaSQL(f.otorgamiento), FechaParaSQL(f.percepcion), f.dominio, f.marca, f.modelo,
                                 f.tipo, f.ano, f.observ, f.impPact.ParaSQL(), f.tasacion.ParaSQL(),
                                 f.alicuota.ParaSQL(), f.impuesto.ParaSQL(), f.recargo.ParaSQL(), f.fojas.ParaSQL(),
                                 f.totImpu.ParaSQL(), 0, f.codNat};
            if (anulado.isValid()) {
                // A change stores the nature code trimmed; a new receipt keeps it as the list gives it.
                valores.last() = f.codNat.trimmed();
                Actualizar(bd, "SellAuto", columnas, valores, c);
            } else
                Insertar(bd, "SellAuto", QStringList{QStringLiteral("nCuit"), QStringLiteral("nRecibo")} + columnas,
                         QVariantList{f.clave.cuit, f.clave.recibo} + valores);
            ExigirUnaFila(bd);
            return ResultadoSello::Hecho;
        },
        alFallar);
}

ResultadoSello AnularAuto(BaseDatos& bd, const ClaveAuto& clave, const AnteFalloBD& alFallar) {
    const CondicionFila c = clave.Condicion();
    return Unidad(
        bd,
        [&] {
            const QVariant anulado = EstadoAuto(bd, c);
            // The checks come before the UPDATE, so annulling a missing or already annulled
            // receipt writes nothing.
            if (!anulado.isValid())
                return ResultadoSello::NoEncontrado;
            if (anulado.toInt() == 1)
                return ResultadoSello::Anulado;
            Actualizar(bd, "SellAuto", {QStringLiteral("nAnulado")}, {1}, c);
            ExigirUnaFila(bd);
            return ResultadoSello::Hecho;
        },
        alFallar);
}

ResultadoSello GuardarVarios(BaseDatos& bd, const FilaVarios& f, const AnteFalloBD& alFallar) {
    const CondicionFila c = f.clave.Condicion();
    return Unidad(
        bd,
        [&] {
            // The existence check and the write run in the same unit, so a retry checks again
            // before writing.
            if (ExisteRegistro(bd, QStringLiteral("SellVros"), c))
                Actualizar(bd, "SellVros",
                           {QStringLiteral("cCodNat"), QStringLiteral("cEncuadre"), QStringLiteral("nTipoDoc"),
                            QStringLiteral("nNroDoc"), QStringLiteral("cApyNom"), QStringLiteral("nMonto"),
                            QStringLiteral("nTipoCalc"), QStringLiteral("nAlicuota"), QStringLiteral("nImpuesto")},
                           {f.codNat, f.encuadre, f.tipoDoc, f.nroDoc, f.apyNom, f.monto.ParaSQL(), f.tipoCalc,
                            f.alicuota.ParaSQL(), f.impuesto.ParaSQL()},
                           c);
            else
                Insertar(bd, "SellVros",
                         {QStringLiteral("nCuit"), QStringLiteral("fFecSello"), QStringLiteral("IdSello"),
                          QStringLiteral("nSecuen"), QStringLiteral("cCodNat"), QStringLiteral("cEncuadre"),
                          QStringLiteral("cApyNom"), QStringLiteral("nTipoDoc"), QStringLiteral("nNroDoc"),
                          QStringLiteral("nMonto"), QStringLiteral("nTipoCalc"), QStringLiteral("nAlicuota"),
                          QStringLiteral("nImpuesto")},
                         {f.clave.cuit, FechaParaSQL(f.clave.fecha), f.clave.idSello, f.clave.secuencia, f.codNat,
                          f.encuadre, f.apyNom, f.tipoDoc, f.nroDoc, f.monto.ParaSQL(), f.tipoCalc,
                          f.alicuota.ParaSQL(), f.impuesto.ParaSQL()});
            ExigirUnaFila(bd);
            return ResultadoSello::Hecho;
        },
        alFallar);
}

ResultadoSello BorrarVarios(BaseDatos& bd, const ClaveVarios& clave, const AnteFalloBD& alFallar) {
    const CondicionFila c = clave.Condicion();
    return Unidad(
        bd,
        [&] {
            // A missing stamp returns without a statement; `ExigirUnaFila` checks only a DELETE
            // that actually ran.
            if (!ExisteRegistro(bd, QStringLiteral("SellVros"), c))
                return ResultadoSello::NoEncontrado;
            bd.Ejecutar(QStringLiteral("DELETE FROM SellVros WHERE %1").arg(c.Sql()), c.Parametros());
            ExigirUnaFila(bd);
            return ResultadoSello::Hecho;
        },
        alFallar);
}

int ProponerSecuencia(BaseDatos& bd, qint64 cuit, const QDate& fecha, const QString& idSello) {
    const QVariant v = bd.ConsultarValor(
        QStringLiteral("SELECT MAX(nSecuen) FROM SellVros WHERE nCuit = ? AND fFecSello = ? AND IdSello = ?"),
        {cuit, FechaParaSQL(fecha), idSello});
    // MAX over no rows gives NULL; stored sequences 0, 1 and 4 propose 5.
    return v.isNull() ? 0 : v.toInt() + 1;
}
