// 100,000 deed rows (the SellEscr layout) inserted in one transaction, through
// the database layer and through the bare SQLite C API, on the same kind of
// encrypted file. Run: build/bench/bench_basedatos
#include "platform/db/BaseDatos.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
constexpr int kFilas = 100000;
const char* const kClave = "clave-de-banco";   // any key: both sides pay the same encryption

const char* const kTabla =
    "CREATE TABLE SellEscr (nCuit INTEGER NOT NULL, nPeriRet INTEGER NOT NULL, cEscritura TEXT NOT NULL, "
    "cFolio TEXT NOT NULL, nDia INTEGER NOT NULL, cCodNat TEXT, cEncuadre TEXT, cObser TEXT, fOtorgam TEXT, "
    "cLugOtor TEXT, nImpDoc REAL, nMonto REAL, nTipoCalc INTEGER, nAlicuota REAL, nImpuesto REAL, nFojas REAL, "
    "nTotImpu REAL, nTipoOper INTEGER NOT NULL, "
    "CONSTRAINT PK_SellEscr PRIMARY KEY (nCuit, nPeriRet, cEscritura, cFolio, nDia, nTipoOper))";
const char* const kInsert =
    "INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, cCodNat, cEncuadre, cObser, fOtorgam, "
    "cLugOtor, nImpDoc, nMonto, nTipoCalc, nAlicuota, nImpuesto, nFojas, nTotImpu, nTipoOper) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

QString Escritura(int i) { return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')); }

void ConCapa(benchmark::State& estado) {
    for (auto _ : estado) {
        estado.PauseTiming();
        QTemporaryDir dir;
        const QString ruta = QDir(dir.path()).filePath(QStringLiteral("capa.mdb"));
        BaseDatos::Crear(ruta, QString::fromLatin1(kClave));
        BaseDatos bd;
        bd.Abrir(ruta, QString::fromLatin1(kClave), ModoApertura::Exclusivo);
        bd.Ejecutar(QString::fromLatin1(kTabla));
        const QString sql = QString::fromLatin1(kInsert);
        const QString nat = QStringLiteral("101"), enc = QStringLiteral("Ley impositiva art. 12"),
                      obs = QStringLiteral("Sin observaciones"), fecha = QStringLiteral("2025-03-07"),
                      lugar = QStringLiteral("CÓRDOBA");
        estado.ResumeTiming();
        Transaccion t(bd);
        for (int i = 0; i < kFilas; ++i) {
            const double monto = 1000.0 + i;
            bd.Ejecutar(sql, {qlonglong(20123456786), 202503, Escritura(i), Escritura(i % 997), (i % 28) + 1, nat, enc,
                              obs, fecha, lugar, monto, monto, 1, 1.5, monto * 0.015, 12.0, monto * 0.015 + 12.0,
                              1});
        }
        t.Confirmar();
    }
    estado.SetItemsProcessed(estado.iterations() * kFilas);
}

void ApiDesnuda(benchmark::State& estado) {
    for (auto _ : estado) {
        estado.PauseTiming();
        QTemporaryDir dir;
        const QByteArray ruta = QFile::encodeName(QDir(dir.path()).filePath(QStringLiteral("api.mdb")));
        sqlite3* db = nullptr;
        sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_key(db, kClave, int(strlen(kClave)));
        sqlite3_exec(db, kTabla, nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kInsert, -1, &st, nullptr);
        estado.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        char esc[8], fol[8];
        for (int i = 0; i < kFilas; ++i) {
            const double monto = 1000.0 + i;
            snprintf(esc, sizeof esc, "%06d", i);
            snprintf(fol, sizeof fol, "%06d", i % 997);
            sqlite3_bind_int64(st, 1, 20123456786LL);
            sqlite3_bind_int(st, 2, 202503);
            sqlite3_bind_text(st, 3, esc, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, fol, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 5, (i % 28) + 1);
            sqlite3_bind_text(st, 6, "101", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 7, "Ley impositiva art. 12", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 8, "Sin observaciones", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 9, "2025-03-07", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 10, "C\xc3\x93RDOBA", -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 11, monto);
            sqlite3_bind_double(st, 12, monto);
            sqlite3_bind_int(st, 13, 1);
            sqlite3_bind_double(st, 14, 1.5);
            sqlite3_bind_double(st, 15, monto * 0.015);
            sqlite3_bind_double(st, 16, 12.0);
            sqlite3_bind_double(st, 17, monto * 0.015 + 12.0);
            sqlite3_bind_int(st, 18, 1);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        estado.PauseTiming();
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
        estado.ResumeTiming();
    }
    estado.SetItemsProcessed(estado.iterations() * kFilas);
}
}   // namespace

BENCHMARK(ConCapa)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ApiDesnuda)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
