#include "stamps/ImportacionSellos.h"

#include <optional>

#include "core/ayudantes/ResultadosImportacion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Sistema.h"
#include "stamps/RutinasSellos.h"

namespace {

// The staging tables are the connection's own temporary tables, in memory:
// two users importing at once never see, take or drop each other's rows, and
// staging writes nothing to the shared file.
const QString kEsquemaPaso = QStringLiteral("temp");
const QString kIns = QStringLiteral("TmpINS");
const QString kUpd = QStringLiteral("TmpUPD");
// Lines checked and staged per read transaction: between two batches the file
// is free for other users' saves and the window may answer.
constexpr qint64 kLineasPorLote = 100;

QString Paso(const QString& tabla) { return kEsquemaPaso + QLatin1Char('.') + CitarIdentificador(tabla); }

// What each target takes from a staged row: the staged columns in the order
// they are written, the key of the stored-row search, and the columns an
// update replaces.
struct Destino {
    QStringList columnas;
    QStringList clave;
    QStringList actualiza;
};

const Destino& DestinoDe(LayoutImportacion layout) {
    static const Destino escr{
        {"nCuit", "nPeriRet", "cEscritura", "cFolio", "nDia", "cCodNat", "cEncuadre", "fOtorgam", "cLugOtor",
         "nImpDoc", "nMonto", "nTipoCalc", "nAlicuota", "nImpuesto", "cObser", "nTipoOper", "nFojas", "nTotImpu"},
        {"nCuit", "nPeriRet", "cEscritura", "cFolio", "nDia", "nTipoOper"},
        {"cEscritura", "cCodNat", "cEncuadre", "fOtorgam", "cLugOtor", "nImpDoc", "nMonto", "nTipoCalc", "nAlicuota",
         "nImpuesto", "cObser", "nTipoOper", "nFojas", "nTotImpu"}};
    // nAnulado is not among the updated columns: a receipt annulled in the
    // editor stays annulled when a file brings it again.
    static const Destino autos{
        {"nCuit", "nRecibo", "fOtorgam", "fPercep", "cDominio", "cMarca", "cModelo", "cTipo", "nAno", "nImpPact",
         "nTasacion", "nAlicuota", "nImpuesto", "nRecargo", "cObserv", "nAnulado", "nFojas", "nTotImpu", "cCodNat"},
        {"nCuit", "nRecibo"},
        {"fOtorgam", "fPercep", "cDominio", "cMarca", "cModelo", "cTipo", "nAno", "nImpPact", "nTasacion",
         "nAlicuota", "nImpuesto", "nRecargo", "cObserv", "nFojas", "nTotImpu", "cCodNat"}};
    static const Destino varios{
        {"nCuit", "IdSello", "fFecSello", "nSecuen", "cCodNat", "cEncuadre", "cApyNom", "nTipoDoc", "nNroDoc",
         "nMonto", "nTipoCalc", "nAlicuota", "nImpuesto"},
        {"nCuit", "fFecSello", "IdSello", "nSecuen"},
        {}};
    switch (layout) {
    case LayoutImportacion::Escribanos: return escr;
    case LayoutImportacion::Automotores: return autos;
    case LayoutImportacion::Varios: break;
    }
    return varios;
}

QString Lista(const QStringList& columnas) {
    QStringList citadas;
    for (const QString& c : columnas) citadas << CitarIdentificador(c);
    return citadas.join(QStringLiteral(", "));
}

// The table's name as it goes into the statement (schema and quotes).
QString Insercion(const QString& tabla, const QStringList& columnas) {
    QStringList marcas;
    for (qsizetype i = 0; i < columnas.size(); ++i) marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabla, Lista(columnas), marcas.join(QStringLiteral(", ")));
}

QVariant FechaONull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

QVariantList Valores(const FilaEscritura& e) {
    return {e.clave.cuit, e.clave.periodo, e.clave.escritura, e.clave.folio, e.clave.dia, e.codNat, e.encuadre,
            FechaONull(e.otorgamiento), e.lugar, e.impDoc.ParaSQL(), e.monto.ParaSQL(), e.tipoCalc,
            e.alicuota.ParaSQL(), e.impuesto.ParaSQL(), e.observ, static_cast<int>(e.clave.tipoOper),
            e.fojas.ParaSQL(), e.totImpu.ParaSQL()};
}

QVariantList Valores(const FilaAuto& a) {
    return {a.clave.cuit, a.clave.recibo, FechaONull(a.otorgamiento), FechaONull(a.percepcion), a.dominio, a.marca,
            a.modelo, a.tipo, a.ano, a.impPact.ParaSQL(), a.tasacion.ParaSQL(), a.alicuota.ParaSQL(),
            a.impuesto.ParaSQL(), a.recargo.ParaSQL(), a.observ, a.anulado ? 1 : 0, a.fojas.ParaSQL(),
            a.totImpu.ParaSQL(), a.codNat};
}

QVariantList Valores(const FilaVarios& v) {
    return {v.clave.cuit, v.clave.idSello, FechaONull(v.clave.fecha), v.clave.secuencia, v.codNat, v.encuadre,
            v.apyNom, v.tipoDoc, v.nroDoc, v.monto.ParaSQL(), v.tipoCalc, v.alicuota.ParaSQL(),
            v.impuesto.ParaSQL()};
}

QString Guiones() { return QString(100, QLatin1Char('-')); }

}  // namespace

bool ConsultasBD::ExisteCuit(qint64 cuit) {
    auto it = cuits_.constFind(cuit);
    if (it != cuits_.constEnd()) return *it;
    const bool existe = !bd_.ConsultarValor(QStringLiteral("SELECT 1 FROM \"0719Con\" WHERE nCuit = ? AND cTipoCont = 'D'"),
                                            {cuit})
                             .isNull();
    cuits_.insert(cuit, existe);
    return existe;
}

bool ConsultasBD::EsAgenteSellos(qint64 cuit, int tipo) {
    auto it = tipos_.constFind(cuit);
    if (it == tipos_.constEnd()) {
        const QVariant v = bd_.ConsultarValor(QStringLiteral("SELECT nSellTipo FROM \"0719ParAgen\" WHERE nCuit = ?"), {cuit});
        // No row, or a Null kind, is no agent kind at all.
        it = tipos_.insert(cuit, v.isNull() ? -1 : v.toInt());
    }
    return *it == tipo;
}

bool ConsultasBD::ExisteNaturaleza(const QString& codNat, int tipoOper) {
    const QString clave = QString::number(tipoOper) + QLatin1Char('|') + codNat;
    auto it = naturalezas_.constFind(clave);
    if (it != naturalezas_.constEnd()) return *it;
    const bool existe =
        !bd_.ConsultarValor(QStringLiteral("SELECT 1 FROM SellNat WHERE cCodNat = ? AND nTipoOper = ?"), {codNat, tipoOper})
             .isNull();
    naturalezas_.insert(clave, existe);
    return existe;
}

void PreparacionImportacion::EliminarTablas() {
    for (const QString& t : {kIns, kUpd}) bd_.Ejecutar(QStringLiteral("DROP TABLE IF EXISTS ") + Paso(t));
}

void PreparacionImportacion::IniciarTablas() {
    EliminarTablas();
    secuencias_.clear();
    grupos_.clear();
    anulados_.clear();
    clasificadas_ = 0;
    const QString destino = QStringLiteral("main.") + CitarIdentificador(TablaDestino(layout_));
    // Copies of the target's columns, in order and with their types, without key or index.
    for (const QString& t : {kIns, kUpd})
        bd_.Ejecutar(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 WHERE 1 = 0").arg(Paso(t), destino));
}

int PreparacionImportacion::ProximaSecuencia(qint64 cuit, const QString& idSello, const QDate& fecha) {
    // The identification goes last, so no text of it can make two keys alike.
    const QString clave = QString::number(cuit) + QLatin1Char('|') + fecha.toString(Qt::ISODate) +
                          QLatin1Char('|') + idSello;
    auto it = secuencias_.find(clave);
    if (it == secuencias_.end()) {
        // Once per key and run: the rows staged since are counted here, not searched.
        const QVariant maximo = bd_.ConsultarValor(
            QStringLiteral("SELECT MAX(nSecuen) FROM main.SellVros WHERE nCuit = ? AND IdSello = ? AND fFecSello = ?"),
            {cuit, idSello, FechaONull(fecha)});
        it = secuencias_.insert(clave, maximo.isNull() ? 0 : maximo.toInt() + 1);
    }
    return (*it)++;
}

// Whether the target holds a row of the agent (deeds: of the agent and
// period), asked once per run: a group with none needs no search per line.
bool PreparacionImportacion::HayGuardadas(qint64 cuit, int periodo) {
    const QPair<qint64, int> grupo{cuit, periodo};
    auto it = grupos_.constFind(grupo);
    if (it != grupos_.constEnd()) return *it;
    const bool hay = !(layout_ == LayoutImportacion::Escribanos
                           ? bd_.ConsultarValor(QStringLiteral("SELECT 1 FROM main.SellEscr WHERE nCuit = ? AND "
                                                               "nPeriRet = ? LIMIT 1"),
                                                {cuit, periodo})
                           : bd_.ConsultarValor(QStringLiteral("SELECT 1 FROM main.SellAuto WHERE nCuit = ? LIMIT 1"),
                                                {cuit}))
                          .isNull();
    grupos_.insert(grupo, hay);
    return hay;
}

// A row of the key stored before the run (the staging tables are not
// searched): Null when there is none; else, for a receipt, whether it is annulled.
QVariant PreparacionImportacion::Guardada(const CondicionFila& clave) {
    if (buscar_.isEmpty())
        buscar_ = QStringLiteral("SELECT %1 FROM main.%2 WHERE %3 LIMIT 1")
                      .arg(layout_ == LayoutImportacion::Automotores ? QStringLiteral("COALESCE(nAnulado, 0)")
                                                                      : QStringLiteral("0"),
                           CitarIdentificador(TablaDestino(layout_)), clave.Sql());
    return bd_.ConsultarValor(buscar_, clave.Parametros());
}

void PreparacionImportacion::Preparar(ResultadoLinea& linea, qint64 numeroLinea) {
    if (insertarNueva_.isEmpty()) {
        const Destino& d = DestinoDe(layout_);
        insertarNueva_ = Insercion(Paso(kIns), d.columnas);
        insertarGuardada_ = Insercion(Paso(kUpd), d.columnas);
    }
    if (auto* e = std::get_if<FilaEscritura>(&linea.fila)) {
        // A deed of a group with stored rows is staged as a candidate, not
        // searched: the batch's end tells the stored from the new in one statement.
        const bool candidata = HayGuardadas(e->clave.cuit, e->clave.periodo);
        bd_.Ejecutar(candidata ? insertarGuardada_ : insertarNueva_, Valores(*e));
    } else if (auto* a = std::get_if<FilaAuto>(&linea.fila)) {
        const QVariant guardada = HayGuardadas(a->clave.cuit, 0) ? Guardada(a->clave.Condicion()) : QVariant();
        bd_.Ejecutar(guardada.isNull() ? insertarNueva_ : insertarGuardada_, Valores(*a));
        if (!guardada.isNull() && guardada.toInt() != 0) anulados_.append({numeroLinea, a->clave.recibo});
    } else if (auto* v = std::get_if<FilaVarios>(&linea.fila)) {
        v->clave.secuencia = ProximaSecuencia(v->clave.cuit, v->clave.idSello, v->clave.fecha);
        bd_.Ejecutar(insertarNueva_, Valores(*v));
    }
}

void PreparacionImportacion::CerrarLote() {
    if (layout_ != LayoutImportacion::Escribanos) return;
    const Destino& d = DestinoDe(layout_);
    QStringList igual;
    for (const QString& c : d.clave) igual << QStringLiteral("g.%1 = u.%1").arg(CitarIdentificador(c));
    const QString nueva = QStringLiteral("u.rowid > ? AND NOT EXISTS (SELECT 1 FROM main.SellEscr AS g WHERE %1)")
                              .arg(igual.join(QStringLiteral(" AND ")));
    bd_.Ejecutar(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 AS u WHERE %4")
                     .arg(Paso(kIns), Lista(d.columnas), Paso(kUpd), nueva),
                 {clasificadas_});
    bd_.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT u.rowid FROM %1 AS u WHERE %2)")
                     .arg(Paso(kUpd), nueva),
                 {clasificadas_});
    clasificadas_ = bd_.ConsultarValor(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM %1").arg(Paso(kUpd)))
                        .toLongLong();
}

PreparacionImportacion::Traspaso PreparacionImportacion::TablasTemporalesATabla() {
    const Destino& d = DestinoDe(layout_);
    const QString tabla = CitarIdentificador(TablaDestino(layout_));
    const QString destino = QStringLiteral("main.") + tabla;
    if (!d.actualiza.isEmpty()) {
        // A stored key twice in the file is the same fault as a new key twice:
        // the unique index fails (3022) and nothing moves, not the last line
        // winning. The update then finds each staged row through it. Made
        // before the file's write lock is taken.
        bd_.Ejecutar(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                         .arg(kEsquemaPaso + QStringLiteral(".\"TmpUPD_Clave\""), CitarIdentificador(kUpd),
                              Lista(d.clave)));
    }
    Traspaso t;
    Transaccion tr(bd_);
    bd_.Ejecutar(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(destino, Lista(d.columnas), Paso(kIns)));
    t.agregados = bd_.RecordsAffected();
    if (!d.actualiza.isEmpty()) {
        // One statement for every stored row the file brings: each gets the
        // columns of its staged row, found by the whole key. A key column among
        // them already holds the staged value (the rows matched on it), so it
        // is left out: the key index is not rewritten for nothing.
        QStringList condiciones, columnas;
        for (const QString& c : d.clave)
            condiciones << QStringLiteral("u.%1 = %2.%1").arg(CitarIdentificador(c), tabla);
        for (const QString& c : d.actualiza)
            if (!d.clave.contains(c)) columnas << c;
        bd_.Ejecutar(QStringLiteral("UPDATE %1 SET (%2) = (SELECT %2 FROM %3 AS u WHERE %4) "
                                    "WHERE (%5) IN (SELECT %5 FROM %3)")
                         .arg(destino, Lista(columnas), Paso(kUpd), condiciones.join(QStringLiteral(" AND ")),
                              Lista(d.clave)));
        t.actualizados = bd_.RecordsAffected();
        if (layout_ == LayoutImportacion::Escribanos) {
            // A stored deed that another user deleted since goes in again.
            QStringList distinta;
            for (const QString& c : d.clave)
                distinta << QStringLiteral("g.%1 = u.%1").arg(CitarIdentificador(c));
            bd_.Ejecutar(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 AS u "
                                        "WHERE NOT EXISTS (SELECT 1 FROM %1 AS g WHERE %4)")
                             .arg(destino, Lista(d.columnas), Paso(kUpd), distinta.join(QStringLiteral(" AND "))));
            t.agregados += bd_.RecordsAffected();
        }
    }
    tr.Confirmar();
    return t;
}

qint64 EstimacionLineas(qint64 bytes, LayoutImportacion layout) { return bytes / LongitudRegistro(layout); }

namespace {
bool EsBloqueo(const ExcepcionBD& e) {
    return e.numero() == ErrBD::BloqueadoEscritura || e.numero() == ErrBD::BloqueadoActualizacion;
}
}  // namespace

ResultadoImportacionSellos ImportarArchivo(BaseDatos& bd, LayoutImportacion layout, const QByteArray& contenido,
                                     const QDate& hoy, const EventosImportacion& ev) {
    ResultadoImportacionSellos r;
    auto log = [&](const QString& linea) {
        r.log << linea;
        if (ev.agregarLog) ev.agregarLog(linea);
    };
    auto error = [&](const QString& titulo, const QString& texto) {
        if (ev.mostrarError) ev.mostrarError(titulo, texto);
    };
    auto detener = [&] { return ev.detener && ev.detener(); };
    // Runs a step again while the user answers Retry to another user's lock;
    // any other failure is thrown on. False when the user gave up.
    auto conReintento = [&](const std::function<void()>& paso) {
        for (;;) {
            try {
                paso();
                return true;
            } catch (const ExcepcionBD& e) {
                if (!EsBloqueo(e) || !ev.anteBloqueo) throw;
                if (!ev.anteBloqueo(e)) return false;
            }
        }
    };
    PreparacionImportacion prep(bd, layout);
    try {
        if (!conReintento([&] { prep.EliminarTablas(); })) return r;
    } catch (const ExcepcionBD& e) {
        error(QStringLiteral("frmP151:EliminarTablas"), e.descripcion());
        return r;
    }
    try {
        if (!conReintento([&] { prep.IniciarTablas(); })) return r;
    } catch (const ExcepcionBD& e) {
        error(QStringLiteral("frmP151:IniciarTablas"), e.descripcion());
        return r;
    }

    const qint64 maximo = EstimacionLineas(contenido.size(), layout) + 1;
    qint64 barra = 1;
    if (ev.avance) ev.avance(barra);
    ConsultasBD consultas(bd);
    // Each batch of lines is one read transaction: staging writes only the
    // connection's own tables, so it neither waits for nor holds off another
    // user's save. It is closed before any box shows and between batches, so
    // no box and no other window ever holds the database.
    std::optional<Transaccion> lote;
    auto cerrarLote = [&] {
        if (!lote) return;
        prep.CerrarLote();
        lote->Confirmar();
        lote.reset();
    };
    qint64 numero = 0;
    for (const QByteArray& linea : PartirLineas(contenido)) {
        if (detener()) {
            r.detenido = true;
            break;
        }
        if (!lote) lote.emplace(bd, ModoTransaccion::Lectura);
        // Numbered as read: the progress bar's value stops at its maximum.
        ++numero;
        ResultadoLinea res = ProcesarLinea(layout, linea, consultas, hoy);
        if (res.estado == ResultadoLinea::Valida) {
            try {
                prep.Preparar(res, numero);
                ++r.validas;
            } catch (const ExcepcionBD& e) {
                res.estado = ResultadoLinea::ErrorEjecucion;
                res.numeroError = e.numero();
                res.descripcionError = e.descripcion();
            }
        }
        if (res.estado == ResultadoLinea::Rechazada) {
            log(NumeroLinea(numero) + res.mensaje);
            ++r.rechazadas;
        } else if (res.estado == ResultadoLinea::ErrorEjecucion) {
            const QString texto = TextoErrorLinea(layout, numero, res);
            cerrarLote();
            error(TituloErrorLinea(layout), texto);
            // The log accounts for every line the summary counts as rejected.
            log(NumeroLinea(numero) + QLatin1Char(' ') + texto);
            ++r.rechazadas;
        }
        if (barra < maximo) ++barra;
        if (ev.avance) ev.avance(barra);
        if (numero % kLineasPorLote == 0) {
            cerrarLote();
            if (ev.entreLotes) ev.entreLotes();
        }
    }
    cerrarLote();
    if (!r.detenido) {
        if (ev.entreLotes) ev.entreLotes();
        r.detenido = detener();
    }
    if (r.detenido) {
        // Nothing was moved: the staged rows go with their tables.
        try {
            prep.EliminarTablas();
        } catch (const ExcepcionBD&) {
        }
        log(Guiones());
        log(QStringLiteral("Procesamiento detenido: los registros no fueron incorporados a la Base de Datos."));
        log(Guiones());
        return r;
    }

    if (r.rechazadas > 0) {
        log(Guiones());
        log(QStringLiteral("Resultados de la Importación"));
        log(Guiones());
        log(QStringLiteral("%1  Registros Válidos").arg(r.validas, 5));
        log(QStringLiteral("%1  Registros Rechazados").arg(r.rechazadas, 5));
        log(QStringLiteral("%1  Total de Registros Procesados").arg(r.validas + r.rechazadas, 5));
        log(Guiones());
        log(QStringLiteral("No se pudo terminar la importación"));
        log(Guiones());
        return r;
    }
    log(Guiones());
    try {
        PreparacionImportacion::Traspaso t;
        if (conReintento([&] { t = prep.TablasTemporalesATabla(); })) {
            // An annulment made in the editor is final: the receipt is updated
            // and counted, and stays annulled.
            for (const PreparacionImportacion::ReciboAnulado& a : prep.RecibosAnulados())
                log(NumeroLinea(a.linea) + QStringLiteral(" Recibo %1 anulado: no se reactiva.").arg(a.recibo));
            log(NumeroLinea(t.agregados) + QStringLiteral(" registros agregados"));
            log(NumeroLinea(t.actualizados) + QStringLiteral(" registros actualizados"));
            r.importado = true;
            log(QStringLiteral("Importación terminada correctamente"));
        } else {
            log(QStringLiteral("No se pudo terminar la importación"));
        }
    } catch (const ExcepcionBD& e) {
        const QString texto = e.numero() == ErrBD::ClaveDuplicada
                                  ? QStringLiteral("%1: Existen registros duplicados en el archivo que intenta importar.")
                                        .arg(e.numero())
                                  : QStringLiteral("%1: %2").arg(e.numero()).arg(e.descripcion());
        error(QStringLiteral("frmP151:TablasTemporalesATabla"), texto);
        log(QStringLiteral("No se pudo terminar la importación"));
    }
    log(Guiones());
    return r;
}

QString AgregarAlLog(const QString& caja, const QString& linea) {
    return caja.right(1600) + linea + QStringLiteral("\r\n");
}

bool GrabarLog(const QString& ruta, const QStringList& lineas) {
    const QByteArray bytes = LineasWindows(lineas) + "\r\n";
    ArchivoReemplazo f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(bytes);
    return f.commit();
}
