#pragma once
// One run of the withholding import, without widgets: the file is read as its
// lines are checked, the passing ones are staged in the tables TmpINS (new
// rows) and TmpUPD (rows already stored) of the run's own staging file, and
// only a file without a single rejected line, in a run not stopped, is moved
// into its stamp table, all at once, in one transaction. The staging file is
// the connection's alone: a temporary file ZRT<hex>.tmp attached as
// "zrt_paso", encrypted with a key made for the run and kept nowhere, so the
// staged rows hold no memory past its page cache and no readable copy of them
// is left on the disk; every way out of a run detaches and removes it. A file
// the reader (LectorLineas) refuses is the run's box and stores nothing; a
// field holding a byte that is no text (TextoWindows1252.h) rejects its line,
// naming the field's reference and the byte.
//   EventosImportacion ev{.agregarLog = ..., .mostrarError = ..., .avance = ...};
//   QFile archivo(ruta); archivo.open(QIODevice::ReadOnly);
//   ResultadoImportacionSellos r = ImportarArchivo(bd, LayoutImportacion::Escribanos, archivo, hoy, ev);
//   GrabarLog(rutaResultados, r.log);
// The wizard drives it with its log box, its boxes and its progress bar; the
// tests and the benchmark call it directly.
#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

#include "stamps/LineasImportacion.h"

class BaseDatos;
class QIODevice;
class CondicionFila;
class ExcepcionBD;

// The line checks' questions answered from the database, each answer kept for
// the run, so a file of one agent asks the database once per question.
class ConsultasBD : public ConsultasImportacion {
public:
    explicit ConsultasBD(BaseDatos& bd) : bd_(bd) {}
    bool ExisteCuit(qint64 cuit) override;
    bool EsAgenteSellos(qint64 cuit, int tipo) override;
    bool ExisteNaturaleza(const QString& codNat, int tipoOper) override;

private:
    BaseDatos& bd_;
    QHash<qint64, bool> cuits_;
    QHash<qint64, int> tipos_;
    QHash<QString, bool> naturalezas_;
};

// The staging tables of one run and the transfer. Failures reach the caller as ExcepcionBD.
class PreparacionImportacion {
public:
    PreparacionImportacion(BaseDatos& bd, LayoutImportacion layout) : bd_(bd), layout_(layout) {}

    // Detaches this connection's staging file when it is attached, and removes it.
    void EliminarTablas();
    // EliminarTablas, then a new staging file with TmpINS and TmpUPD as empty
    // copies of the target's columns (no key). TmpUPD has the target's key as
    // a unique index (a stored key twice in the file is told at the transfer),
    // TmpINS of stamps an index by stamp (its sequences). Outside any transaction.
    void IniciarTablas();
    // Stages a passing line (its number as read): a new key into TmpINS, a key
    // stored before the run into TmpUPD; a stamp always into TmpINS with its
    // next sequence. A deed of an agent and period with stored rows goes into
    // TmpUPD unsearched, until CerrarLote tells it stored or new.
    void Preparar(ResultadoLinea& linea, qint64 numeroLinea = 0);
    // Ends a batch of staged lines, inside the read transaction that staged
    // them: the deeds staged unsearched whose key is not stored move to TmpINS.
    // The transfer inserts them with a plain insert, so a key another user
    // stores before it is 3022 and a full rollback, never an update.
    void CerrarLote();
    // The sequence of a stamp line, taken: 0 for a new CUIT, stamp
    // identification and date, else the highest stored or already staged + 1.
    // The lines of one stamp come together: the last key's next sequence is
    // kept, and only a key met anew is looked up, among the staged rows first,
    // so the stored highest is read once per key and run.
    int ProximaSecuencia(qint64 cuit, const QString& idSello, const QDate& fecha);

    struct Traspaso {
        long agregados = 0;
        long actualizados = 0;
    };
    // Every staged row into the target, in one transaction: rolled back whole on
    // any failure (rethrown). A key repeated within the file is 3022, whether
    // the key is new or stored; an update keeps a receipt's annulment. The
    // stored rows are updated one by one as TmpUPD is read, so the transfer
    // holds nothing per row either.
    Traspaso TablasTemporalesATabla();
    // Called inside the transfer's transaction, between two of its statements
    // (every few thousand rows): the rows moved so far of the rows to move.
    std::function<void(qint64 hechas, qint64 total)> enTurno;

    // A staged receipt whose stored row is annulled: the update keeps it so.
    struct ReciboAnulado {
        qint64 linea = 0;
        qint64 recibo = 0;
    };
    const QList<ReciboAnulado>& RecibosAnulados() const { return anulados_; }

private:
    BaseDatos& bd_;
    LayoutImportacion layout_;
    // The statements of every line, made at its first line: the same text each
    // time, so the database layer prepares each once per run.
    QString buscar_, insertarNueva_, insertarGuardada_;
    QString claveSecuencia_;   // the last stamp's CUIT, date and identification
    int secuencia_ = 0;        // and its next sequence
    QHash<QPair<qint64, int>, bool> grupos_;   // agents (and deed periods) with stored rows
    QList<ReciboAnulado> anulados_;
    qint64 clasificadas_ = 0;   // TmpUPD rows up to this rowid are known stored
    bool repetida_ = false;     // a key came twice into TmpUPD
    bool HayGuardadas(qint64 cuit, int periodo);
    QVariant Guardada(const CondicionFila& clave);
};

struct EventosImportacion {
    std::function<void(const QString&)> agregarLog;                                // one log line
    std::function<void(const QString& titulo, const QString& texto)> mostrarError;  // critical box
    std::function<void(qint64 valor)> avance;                                      // progress bar value
    // Asked before every line and before the transfer: true stops the run, and
    // nothing of the file is stored.
    std::function<bool()> detener;
    // Called between batches of lines and before the transfer, with no
    // transaction open: the window lets its events run.
    std::function<void()> entreLotes;
    // Another user's lock (3260, 3186) met when the staging tables are made or
    // at the transfer: true tries the step again, false gives the run up.
    // Without it the lock is reported as any other failure.
    std::function<bool(const ExcepcionBD&)> anteBloqueo;
    // Called as the staged rows move into their table, inside the transfer's
    // one transaction, from (0, total) to (total, total): the window draws its
    // bar and keeps painting, and lets nothing else reach the database.
    std::function<void(qint64 hechas, qint64 total)> traspaso;
};

struct ResultadoImportacionSellos {
    long validas = 0;
    long rechazadas = 0;
    bool importado = false;   // the transfer committed
    bool detenido = false;    // stopped by the user before the transfer
    QStringList log;          // every log line of the run, for Resultados.log
};

// Estimate of the number of lines: the file's length / the record-length constant.
qint64 EstimacionLineas(qint64 bytes, LayoutImportacion layout);

// The run of processing steps: staging tables, each line as it is read from
// the open file (numbered as read: 1, 2, 3, ...), the summary, the stop or
// the transfer, with their log lines. A read that fails half-way, a file that
// changed while it was read, or one in UTF-8 stores nothing: its box
// ("frmP151:Procesar") or its log line, and "No se pudo terminar la
// importación". No failure is thrown: one that ends the run (no room for the
// staging file in the program's temporary folder) is its box, naming the
// folder, and the run's log up to it.
// A transfer its commit refuses because a month it fills could not be declared
// (ImpresionesSellos.h) stores nothing: its box and the log name the month and the field.
ResultadoImportacionSellos ImportarArchivo(BaseDatos& bd, LayoutImportacion layout, QIODevice& archivo,
                                           const QDate& hoy, const EventosImportacion& eventos);
// The same over a file's bytes already in memory.
ResultadoImportacionSellos ImportarArchivo(BaseDatos& bd, LayoutImportacion layout, const QByteArray& contenido,
                                           const QDate& hoy, const EventosImportacion& eventos);

// The log box's text after one more line: its last 1600 characters, the line and CR LF.
QString AgregarAlLog(const QString& caja, const QString& linea);
// Resultados.log: Windows-1252, each line ended by CR LF and one more CR LF at
// the end; replaces any earlier file. False when it cannot be written.
bool GrabarLog(const QString& ruta, const QStringList& lineas);
