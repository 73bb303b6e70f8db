#pragma once
// One run of the withholding import, without widgets: every line is checked,
// the passing ones are staged in the scratch tables TmpINS (new rows) and
// TmpUPD (rows already stored), and only a file without a single rejected
// line is moved into its stamp table, all at once, in one transaction.
//   EventosImportacion ev{.agregarLog = ..., .mostrarError = ..., .avance = ...};
//   ResultadoImportacionSellos r = ImportarArchivo(bd, LayoutImportacion::Escribanos, bytes, hoy, ev);
//   GrabarLog(rutaResultados, r.log);
// The wizard drives it with its log box, its boxes and its progress bar; the
// tests and the benchmark call it directly.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "stamps/LineasImportacion.h"

class BaseDatos;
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

    // Drops TmpINS and TmpUPD when they exist.
    void EliminarTablas();
    // EliminarTablas, then both as empty copies of the target's columns (no key);
    // for various stamps also the saved query Sellos_01 over SellVros and TmpINS.
    void IniciarTablas();
    // Stages a passing line: a new key into TmpINS, a key stored before the run
    // into TmpUPD; a stamp always into TmpINS with its next sequence.
    void Preparar(ResultadoLinea& linea);
    // 0 for a new CUIT, stamp identification and date; else the highest
    // sequence stored or already staged + 1.
    int ProximaSecuencia(qint64 cuit, const QString& idSello, const QDate& fecha);

    struct Traspaso {
        long agregados = 0;
        long actualizados = 0;
    };
    // Every staged row into the target, in one transaction: rolled back whole on
    // any failure (rethrown). A key repeated within the file is 3022, whether
    // the key is new or stored; an update keeps a receipt's annulment.
    Traspaso TablasTemporalesATabla();

private:
    BaseDatos& bd_;
    LayoutImportacion layout_;
    // The statements of every line, made at its first line: the same text each
    // time, so the database layer prepares each once per run.
    QString buscar_, insertarNueva_, insertarGuardada_;
    bool Guardada(const CondicionFila& clave);
};

struct EventosImportacion {
    std::function<void(const QString&)> agregarLog;                                // one log line
    std::function<void(const QString& titulo, const QString& texto)> mostrarError;  // critical box
    std::function<void(qint64 valor)> avance;                                      // progress bar value
};

struct ResultadoImportacionSellos {
    long validas = 0;
    long rechazadas = 0;
    bool importado = false;   // the transfer committed
    QStringList log;          // every log line of the run, for Resultados.log
};

// Estimate of the number of lines: the file's length / the record-length constant.
qint64 EstimacionLineas(qint64 bytes, LayoutImportacion layout);

// The run of processing steps: staging tables, each line (numbered as read:
// 1, 2, 3, ...), the summary or the transfer, with their log lines.
ResultadoImportacionSellos ImportarArchivo(BaseDatos& bd, LayoutImportacion layout, const QByteArray& contenido,
                                     const QDate& hoy, const EventosImportacion& eventos);

// The log box's text after one more line: its last 1600 characters, the line and CR LF.
QString AgregarAlLog(const QString& caja, const QString& linea);
// Resultados.log: Windows-1252, each line ended by CR LF and one more CR LF at
// the end; replaces any earlier file. False when it cannot be written.
bool GrabarLog(const QString& ruta, const QStringList& lineas);
