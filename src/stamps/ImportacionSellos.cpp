#include "stamps/ImportacionSellos.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QRandomGenerator>
#include <optional>

#include "core/ayudantes/ArchivosWindows.h"
#include "core/ayudantes/ResultadosImportacion.h"
#include "core/ayudantes/TextoWindows1252.h"
#include "core/impresion/PreparacionImpresion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Sistema.h"
#include "stamps/RutinasSellos.h"

// How a run goes (what it is: the header).
// - The file is read as it is processed (LectorLineas), never whole first. The
//   staging file keeps its journal in memory, no sync, an exclusive lock and a
//   4 MiB page cache: a batch's cost does not grow with the rows staged before
//   it, and the memory stays flat past the page caches.
// - Lines are checked and staged in batches (kLineasPorLote), each one read transaction
//   (ModoTransaccion::Lectura). Between batches no transaction is open and the
//   wizard lets its events run, which is where "&Detener" is heard; every
//   other button is off during a run, so clicks on them are dropped, and a run
//   never starts inside another.
// - The stored-row search is skipped for an agent (and, for deeds, a period)
//   with no stored row, asked once per run. A deed of an agent and period with
//   stored rows is staged in TmpUPD unsearched, and the end of its batch, in
//   the same read transaction, moves those with no stored row to TmpINS
//   (INSERT ... WHERE NOT EXISTS, then the DELETE, run only when some moved):
//   one statement per batch tells the stored from the new. Receipts are still
//   searched per line, for the annulled-receipt log line.
// - TmpUPD has the target's key as a unique index: a stored key twice in the
//   file is not staged twice, and the transfer refuses the file (3022) before
//   it takes the write lock. What was staged as new goes in with INSERT OR
//   ROLLBACK ... SELECT: a key another user stores between staging and
//   transfer, or a new key twice, is 3022 and a full rollback, never an update
//   of that user's row.
// - A stamp's next sequence follows the last key's (a stamp's lines come
//   together); a key met anew takes the highest staged, through TmpINS's index
//   by stamp, else one MAX of the stored rows.
// - The stored rows are updated one by one as TmpUPD is read, in the same
//   write transaction (a deed another user deleted since goes in again). A
//   lock met when the tables are made or at the transfer is answered by
//   ErrorDeBloqueo (Retry runs the step again). A read of the file that fails
//   half-way, or a file that changed while it was read, stores nothing (the
//   reader's message).
// - The transfer moves TmpINS by ranges of kFilasPorTurno rowids and calls
//   EventosImportacion::traspaso every kFilasPorTurno rows, inside its one
//   transaction: the wizard moves its bar over the rows and lets the window
//   paint (events without user input; clicks wait and reach buttons still off).
// - ImportarArchivo throws nothing: a failure that ends the run (no room for
//   the staging file: 3026 naming the program's temporary folder) is one box
//   after the staging file is gone, and the run's log up to it goes to
//   Resultados.log.

namespace {

// The staging tables live in a file of the connection's own, attached under
// this name: two users importing at once never see, take or drop each other's
// rows, staging writes nothing to the shared file, and the staged rows go to
// the disk past a bounded page cache instead of growing in memory.
const QString kEsquemaPaso = QStringLiteral("zrt_paso");
const QString kIns = QStringLiteral("TmpINS");
const QString kUpd = QStringLiteral("TmpUPD");
// The staging file's page cache: the pages its appends and look-ups reuse.
constexpr int kCachePasoKiB = 4096;
// Its page: each staged row is written once and read once, and every page
// written or read pays a fixed part of its encryption (a random IV, the HMAC's
// set-up) besides its bytes: pages four times the shared file's cost less
// (a re-import of 100,000 deeds, some 5 %).
constexpr int kPaginaPaso = 16384;
// Lines checked and staged per read transaction: between two batches the file
// is free for other users' saves and the window may answer. A thousand lines
// take some 15 ms here, so a batch's end (the staging file's commit, the
// search for the batch's new deeds) costs little beside its lines.
constexpr qint64 kLineasPorLote = 1000;
// Staged rows moved between two turns of the transfer: some 10 ms of its work.
constexpr qint64 kFilasPorTurno = 5000;

QString Paso(const QString& tabla) {
    return CitarIdentificador(kEsquemaPaso) + QLatin1Char('.') + CitarIdentificador(tabla);
}

// A raw key of 32 random bytes for one staging file: the engine takes it as it
// is (no derivation), and nothing keeps it once the run is over.
QString LlaveDelPaso() {
    quint32 bytes[8];
    QRandomGenerator::system()->fillRange(bytes);
    return QStringLiteral("x'%1'").arg(
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex()));
}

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
QString Insercion(const QString& verbo, const QString& tabla, const QStringList& columnas) {
    QStringList marcas;
    for (qsizetype i = 0; i < columnas.size(); ++i) marcas << QStringLiteral("?");
    return QStringLiteral("%1 %2 (%3) VALUES (%4)").arg(verbo, tabla, Lista(columnas), marcas.join(QStringLiteral(", ")));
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
    QString archivo;
    bool adjunto = false;
    bd_.Recorrer(QStringLiteral("PRAGMA database_list"), {}, [&](const QStringList&, const QVariantList& fila) {
        if (fila.value(1).toString() != kEsquemaPaso) return true;
        adjunto = true;
        archivo = fila.value(2).toString();
        return false;
    });
    if (!adjunto) return;
    bd_.Separar(kEsquemaPaso);
    if (!archivo.isEmpty()) QFile::remove(archivo);
}

void PreparacionImportacion::IniciarTablas() {
    EliminarTablas();
    claveSecuencia_.clear();
    secuencia_ = 0;
    grupos_.clear();
    anulados_.clear();
    clasificadas_ = 0;
    repetida_ = false;
    const QString carpeta = ObtenerCarpetaTemporal();
    const QString archivo = ObtenerArchivoTemporal(carpeta, QStringLiteral("ZRT"));
    if (archivo.isEmpty())
        throw ExcepcionBD(ErrBD::NoSePuedeAbrir,
                          QStringLiteral("No se pudo crear el archivo temporal de la importación en %1.").arg(carpeta));
    try {
        bd_.Adjuntar(archivo, kEsquemaPaso, LlaveDelPaso());
    } catch (const ExcepcionBD&) {
        QFile::remove(archivo);
        throw;
    }
    const QString esquema = CitarIdentificador(kEsquemaPaso);
    bd_.Ejecutar(QStringLiteral("PRAGMA %1.cipher_page_size = %2").arg(esquema).arg(kPaginaPaso));
    // Its rows are worth nothing once the run is over: no wait for the disk at
    // each batch, the journal of a batch in memory (a batch rolled back still
    // leaves the earlier ones), and no other connection ever opens it.
    for (const char* pragma : {"journal_mode = MEMORY", "synchronous = OFF", "locking_mode = EXCLUSIVE"})
        bd_.Ejecutar(QStringLiteral("PRAGMA %1.%2").arg(esquema, QLatin1String(pragma)));
    bd_.Ejecutar(QStringLiteral("PRAGMA %1.cache_size = -%2").arg(esquema).arg(kCachePasoKiB));
    const QString destino = QStringLiteral("main.") + CitarIdentificador(TablaDestino(layout_));
    // Copies of the target's columns, in order and with their types, without key or index.
    for (const QString& t : {kIns, kUpd})
        bd_.Ejecutar(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 WHERE 1 = 0").arg(Paso(t), destino));
    const Destino& d = DestinoDe(layout_);
    // A stored key twice in the file is the same fault as a new key twice: the
    // second is refused here and the transfer fails (3022) with nothing moved,
    // not the last line winning. The updates find each staged row by it.
    if (!d.actualiza.isEmpty())
        bd_.Ejecutar(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                         .arg(Paso(QStringLiteral("TmpUPD_Clave")), CitarIdentificador(kUpd), Lista(d.clave)));
    // The highest sequence staged of a stamp, found without reading the others.
    if (layout_ == LayoutImportacion::Varios)
        bd_.Ejecutar(QStringLiteral("CREATE INDEX %1 ON %2 (\"nCuit\", \"IdSello\", \"fFecSello\", \"nSecuen\")")
                         .arg(Paso(QStringLiteral("TmpINS_Sello")), CitarIdentificador(kIns)));
}

int PreparacionImportacion::ProximaSecuencia(qint64 cuit, const QString& idSello, const QDate& fecha) {
    // The identification goes last, so no text of it can make two keys alike.
    const QString clave = QString::number(cuit) + QLatin1Char('|') + fecha.toString(Qt::ISODate) +
                          QLatin1Char('|') + idSello;
    if (clave != claveSecuencia_) {
        const QVariantList parametros{cuit, idSello, FechaONull(fecha)};
        // A key staged earlier in the file goes on from its staged highest,
        // which is at least the stored one; a key new to the run from the stored one.
        QVariant maximo = bd_.ConsultarValor(
            QStringLiteral("SELECT MAX(nSecuen) FROM %1 WHERE nCuit = ? AND IdSello = ? AND fFecSello = ?")
                .arg(Paso(kIns)),
            parametros);
        if (maximo.isNull())
            maximo = bd_.ConsultarValor(
                QStringLiteral("SELECT MAX(nSecuen) FROM main.SellVros WHERE nCuit = ? AND IdSello = ? AND fFecSello = ?"),
                parametros);
        claveSecuencia_ = clave;
        secuencia_ = maximo.isNull() ? 0 : maximo.toInt() + 1;
    }
    return secuencia_++;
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
        insertarNueva_ = Insercion(QStringLiteral("INSERT INTO"), Paso(kIns), d.columnas);
        insertarGuardada_ = Insercion(QStringLiteral("INSERT OR IGNORE INTO"), Paso(kUpd), d.columnas);
    }
    // A key already in TmpUPD is not staged twice; the transfer tells it.
    const auto guardar = [this](const QVariantList& valores) {
        bd_.Ejecutar(insertarGuardada_, valores);
        if (bd_.RecordsAffected() == 0) repetida_ = true;
    };
    if (auto* e = std::get_if<FilaEscritura>(&linea.fila)) {
        // A deed of a group with stored rows is staged as a candidate, not
        // searched: the batch's end tells the stored from the new in one statement.
        if (HayGuardadas(e->clave.cuit, e->clave.periodo))
            guardar(Valores(*e));
        else
            bd_.Ejecutar(insertarNueva_, Valores(*e));
    } else if (auto* a = std::get_if<FilaAuto>(&linea.fila)) {
        const QVariant guardada = HayGuardadas(a->clave.cuit, 0) ? Guardada(a->clave.Condicion()) : QVariant();
        if (guardada.isNull())
            bd_.Ejecutar(insertarNueva_, Valores(*a));
        else
            guardar(Valores(*a));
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
    // None new (a file imported again): the batch's rows were searched once, not twice.
    if (bd_.RecordsAffected() > 0)
        bd_.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT u.rowid FROM %1 AS u WHERE %2)")
                         .arg(Paso(kUpd), nueva),
                     {clasificadas_});
    clasificadas_ = bd_.ConsultarValor(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM %1").arg(Paso(kUpd)))
                        .toLongLong();
}

PreparacionImportacion::Traspaso PreparacionImportacion::TablasTemporalesATabla() {
    if (repetida_)
        throw ExcepcionBD(ErrBD::ClaveDuplicada, QStringLiteral("Existen registros duplicados en el archivo."));
    const Destino& d = DestinoDe(layout_);
    const QString tabla = CitarIdentificador(TablaDestino(layout_));
    const QString destino = QStringLiteral("main.") + tabla;
    Traspaso t;
    // The rows to move, for the bar: the staged rowids (TmpUPD's few gaps aside).
    const auto ultimaFila = [this](const QString& tabla) {
        return bd_.ConsultarValor(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM %1").arg(Paso(tabla))).toLongLong();
    };
    const qint64 nuevas = ultimaFila(kIns);
    const qint64 total = nuevas + (d.actualiza.isEmpty() ? 0 : ultimaFila(kUpd));
    qint64 hechas = 0;
    const auto turno = [&](qint64 filas) {
        hechas += filas;
        if (enTurno && total > 0) enTurno(hechas, total);
    };
    Transaccion tr(bd_);
    turno(0);
    // A new key twice, or one another user stored since, ends the whole
    // transaction at once: the engine keeps no statement journal of it. The
    // rows go in by ranges of rowids, in their order, with a turn between two
    // statements, so the window is drawn while a million rows move.
    const QString insertar = QStringLiteral("INSERT OR ROLLBACK INTO %1 (%2) SELECT %2 FROM %3 WHERE rowid > ? AND rowid <= ?")
                                 .arg(destino, Lista(d.columnas), Paso(kIns));
    for (qint64 desde = 0; desde < nuevas; desde += kFilasPorTurno) {
        bd_.Ejecutar(insertar, {desde, desde + kFilasPorTurno});
        t.agregados += bd_.RecordsAffected();
        turno(std::min(kFilasPorTurno, nuevas - desde));
    }
    if (!d.actualiza.isEmpty()) {
        // Each stored row the file brings gets the columns of its staged row,
        // found by the whole key, as TmpUPD is read. A key column among them
        // already holds the staged value (the rows matched on it), so it is
        // left out: the key index is not rewritten for nothing, and a deed's
        // update, setting neither its taxpayer nor its period, runs none of
        // the print watch's triggers. Like the insert, a failure ends the
        // whole transaction: where a trigger runs (a receipt's date is set),
        // the engine would otherwise keep (and encrypt) a statement journal
        // of every row.
        QStringList asignaciones, condiciones;
        QList<int> posiciones;   // of each bound value in the staged row
        for (const QString& c : d.actualiza)
            if (!d.clave.contains(c)) {
                asignaciones << QStringLiteral("%1 = ?").arg(CitarIdentificador(c));
                posiciones << int(d.columnas.indexOf(c));
            }
        for (const QString& c : d.clave) {
            condiciones << QStringLiteral("%1 = ?").arg(CitarIdentificador(c));
            posiciones << int(d.columnas.indexOf(c));
        }
        const QString actualizar = QStringLiteral("UPDATE OR ROLLBACK %1 SET %2 WHERE %3")
                                       .arg(destino, asignaciones.join(QStringLiteral(", ")),
                                            condiciones.join(QStringLiteral(" AND ")));
        // A stored deed that another user deleted since goes in again.
        const QString reponer = layout_ == LayoutImportacion::Escribanos
                                    ? Insercion(QStringLiteral("INSERT OR ROLLBACK INTO"), destino, d.columnas)
                                    : QString();
        QList<int> todas;
        for (int i = 0; i < d.columnas.size(); ++i) todas << i;
        qint64 leidas = 0;
        // Each staged value goes to the target as the engine holds it.
        bd_.RecorrerCrudo(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(Lista(d.columnas), Paso(kUpd)), {},
                          [&](const QStringList&, const FilaCruda& fila) {
                              bd_.Ejecutar(actualizar, fila, posiciones);
                              if (bd_.RecordsAffected() > 0) {
                                  t.actualizados += bd_.RecordsAffected();
                              } else if (!reponer.isEmpty()) {
                                  bd_.Ejecutar(reponer, fila, todas);
                                  ++t.agregados;
                              }
                              if (++leidas % kFilasPorTurno == 0) turno(kFilasPorTurno);
                              return true;
                          });
    }
    tr.Confirmar();
    if (enTurno && total > 0) enTurno(total, total);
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
    QBuffer archivo;
    archivo.setData(contenido);
    archivo.open(QIODevice::ReadOnly);
    return ImportarArchivo(bd, layout, archivo, hoy, ev);
}

namespace {

// A failure of the staging file: one of the disk it is on names the folder,
// the program's own temporary one, which the user can empty or move.
QString DescripcionFalloPaso(const ExcepcionBD& e) {
    if (e.numero() != ErrBD::DiscoLleno) return e.descripcion();
    return QStringLiteral("No hay espacio suficiente en el disco de la carpeta temporal del programa (%1), donde "
                          "se preparan los registros del archivo.")
        .arg(QDir::toNativeSeparators(ObtenerCarpetaTemporal()));
}

void Correr(BaseDatos& bd, LayoutImportacion layout, QIODevice& archivo, const QDate& hoy,
            const EventosImportacion& ev, ResultadoImportacionSellos& r);

}  // namespace

ResultadoImportacionSellos ImportarArchivo(BaseDatos& bd, LayoutImportacion layout, QIODevice& archivo,
                                           const QDate& hoy, const EventosImportacion& ev) {
    ResultadoImportacionSellos r;
    try {
        Correr(bd, layout, archivo, hoy, ev, r);
    } catch (const ExcepcionBD& e) {
        // A failure that ends the run where it stands (the staging file's
        // disk full), told once the staging file is gone: the log keeps what
        // the run said before it.
        if (ev.mostrarError)
            ev.mostrarError(QStringLiteral("frmP151:Procesar"),
                            QStringLiteral("%1 - %2").arg(e.numero()).arg(DescripcionFalloPaso(e)));
        r.importado = false;
        r.log << QStringLiteral("No se pudo terminar la importación");
        if (ev.agregarLog) ev.agregarLog(r.log.last());
    }
    return r;
}

namespace {

void Correr(BaseDatos& bd, LayoutImportacion layout, QIODevice& archivo, const QDate& hoy,
            const EventosImportacion& ev, ResultadoImportacionSellos& r) {
    // The file as it is at the start of the run: what is stored is that file, whole.
    LectorLineas lector(archivo);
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
    prep.enTurno = ev.traspaso;
    // Whatever way the run ends (a failure thrown on included), once its
    // batch is rolled back the staging file is detached and removed.
    struct Limpieza {
        PreparacionImportacion& prep;
        ~Limpieza() {
            try {
                prep.EliminarTablas();
            } catch (const ExcepcionBD&) {
            }
        }
    } limpieza{prep};
    try {
        if (!conReintento([&] { prep.EliminarTablas(); })) return;
    } catch (const ExcepcionBD& e) {
        error(QStringLiteral("frmP151:EliminarTablas"), e.descripcion());
        return;
    }
    try {
        if (!conReintento([&] { prep.IniciarTablas(); })) return;
    } catch (const ExcepcionBD& e) {
        error(QStringLiteral("frmP151:IniciarTablas"), DescripcionFalloPaso(e));
        return;
    }

    const qint64 maximo = EstimacionLineas(archivo.size(), layout) + 1;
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
    for (QByteArray linea; lector.Siguiente(linea);) {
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
                // No room for the staged rows is no fault of the line: the run ends.
                if (e.numero() == ErrBD::DiscoLleno) throw;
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
    if (lector.Fallo()) {
        // Part of the file, or a file that changed as it was read, is not the
        // file: nothing is moved.
        error(QStringLiteral("frmP151:Procesar"), lector.Error());
        log(Guiones());
        log(QStringLiteral("No se pudo terminar la importación"));
        log(Guiones());
        return;
    }
    if (!r.detenido) {
        if (ev.entreLotes) ev.entreLotes();
        r.detenido = detener();
    }
    if (r.detenido) {
        // Nothing was moved: the staged rows go with their file.
        log(Guiones());
        log(QStringLiteral("Procesamiento detenido: los registros no fueron incorporados a la Base de Datos."));
        log(Guiones());
        return;
    }

    // Its letters are two bytes each, read as two other characters: the file
    // is not the agency's text, whatever its lines passed.
    const bool utf8 = lector.EnUtf8();
    if (utf8) log(MensajeArchivoUtf8);
    if (r.rechazadas > 0 || utf8) {
        log(Guiones());
        log(QStringLiteral("Resultados de la Importación"));
        log(Guiones());
        log(QStringLiteral("%1  Registros Válidos").arg(r.validas, 5));
        log(QStringLiteral("%1  Registros Rechazados").arg(r.rechazadas, 5));
        log(QStringLiteral("%1  Total de Registros Procesados").arg(r.validas + r.rechazadas, 5));
        log(Guiones());
        log(QStringLiteral("No se pudo terminar la importación"));
        log(Guiones());
        return;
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
    } catch (const RechazoImpresion& e) {
        // A month the file fills whose return could not print (ImpresionesSellos.h):
        // the transfer is rolled back whole, and the log says which month and field.
        error(QStringLiteral("frmP151:TablasTemporalesATabla"), e.descripcion());
        for (const QString& linea : e.descripcion().split(u'\r'))
            log(linea);
        log(QStringLiteral("No se pudo terminar la importación"));
    } catch (const ExcepcionBD& e) {
        const QString texto = e.numero() == ErrBD::ClaveDuplicada
                                  ? QStringLiteral("%1: Existen registros duplicados en el archivo que intenta importar.")
                                        .arg(e.numero())
                                  : QStringLiteral("%1: %2").arg(e.numero()).arg(e.descripcion());
        error(QStringLiteral("frmP151:TablasTemporalesATabla"), texto);
        log(QStringLiteral("No se pudo terminar la importación"));
    }
    log(Guiones());
    return;
}

}  // namespace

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
