// The agents' withholding (RET) and perception (PER) imports of 100,000 valid
// lines, through the import core (reading, line checks, numbering against
// ULTRET, the one-transaction transfer and its log) into a fresh database from
// the schema, beside the same rows inserted through the bare SQLCipher API with
// one prepared statement in one transaction; both under the program's commit
// rules (bench/main.cpp), whose proof of the month is the import's; a unit
// writing 600 months beside one writing one (`unidad_600_meses`). The memory an import adds is
// measured in a fresh child process, from 25,000 to 800,000 lines: the import
// holds nothing per line, so what grows is the page cache, and it stops growing
// once the cache is full.
#include "Desnuda.h"
#include "Marco.h"
#include "zrt_bench_config.h"

#include "agents/ImportacionRetencionesPercepciones.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Esquema.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>

using marco::Medida;

namespace {
constexpr int kLineas = 100000;
constexpr qint64 kAgente = 20123456786;
const QDate kHoy(2025, 3, 31);

QString Clave() { return QString::fromLatin1(marco::Clave()); }

QByteArray Campo(qint64 n, int ancho) { return QByteArray::number(n).rightJustified(ancho, '0', true); }
QByteArray Texto(const QByteArray& t, int ancho) { return t.leftJustified(ancho, ' ', true); }

// 1000 valid CUITs of suppliers and clients, each line takes one in turn.
const QList<qint64>& Terceros() {
    static const QList<qint64> lista = [] {
        QList<qint64> l;
        static const int pesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
        for (qint64 k = 0; l.size() < 1000; ++k) {
            const QByteArray diez = "30" + Campo(10000000 + k * 7919, 8);
            int s = 0;
            for (int i = 0; i < 10; ++i) s += (diez[i] - '0') * pesos[i];
            const int r = s % 11;
            if (r == 1) continue;
            l << (diez + QByteArray::number(r == 0 ? 0 : 11 - r)).toLongLong();
        }
        return l;
    }();
    return lista;
}

// Line i's amounts in cents: a base, and what the concept's rate gives on it, halves away from zero.
qint64 Base(int i) { return 100000 + i % 50000; }
qint64 Retenido(int i) {
    const qint64 x = (Base(i) * 350 + 5000) / 10000;   // 3.50 %
    return (x * 110 + 50) / 100;                        // plus its 10 % additional
}
qint64 Percibido(int i) { return (Base(i) * 385 + 5000) / 10000; }   // 3.85 %, additional included
int Dia(int i) { return 1 + i % 28; }

// Withholding i: branch 1, sequence i + 1, 146 characters.
QByteArray LineaRet(int i) {
    QByteArray l;
    l += Campo(kAgente, 11) + Campo(1000001 + i, 8) + Campo(Terceros()[i % 1000], 11);
    l += Texto("PROVEEDOR " + QByteArray::number(i % 1000), 30) + Texto("SAN MARTIN 100", 50);
    l += Campo(Dia(i), 2) + "032025" + Campo(Retenido(i), 11) + "11" + Campo(Base(i), 11) + "0350";
    return l;
}

// Perception i: an invoice of its own number, 109 characters; of March 2025,
// or, over `meses` months, of month i % meses from January 1975.
QByteArray LineaPer(int i, int meses = 1) {
    const int m = i % meses;
    QByteArray l;
    l += Campo(kAgente, 11) + "1" + Campo(i + 1, 12) + Campo(Terceros()[i % 1000], 11) + "1" + Campo(20000000 + i, 8);
    l += Texto("CLIENTE " + QByteArray::number(i % 1000), 30) + Campo(Dia(i), 2);
    l += meses == 1 ? QByteArray("032025") : Campo(1 + m % 12, 2) + Campo(1975 + m / 12, 4);
    l += Campo(Percibido(i), 11) + "1" + Campo(Base(i), 11) + "0385";
    return l;
}

void EscribirArchivo(const QString& ruta, TipoImportacion tipo, int lineas, int meses = 1) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) std::exit(2);
    for (int i = 0; i < lineas; ++i)
        f.write((tipo == TipoImportacion::Retenciones ? LineaRet(i) : LineaPer(i, meses)) + "\r\n");
}

// A fresh database from the schema with the agent and the two concepts the files use.
void CrearBase(const QString& ruta) {
    const QDir datos(QStringLiteral(ZRT_BENCH_FUENTES) + QStringLiteral("/data"));
    Esquema::CrearBase(ruta, Clave(), datos.filePath(QStringLiteral("schema.sql")),
                       {Esquema::Usuario, Esquema::UltRet, Esquema::Imagen, Esquema::Referencia});
    BaseDatos bd;
    bd.Abrir(ruta, Clave());
    bd.Ejecutar(QStringLiteral("INSERT INTO \"0719Con\" (nCuit, cRazSoc, cTipoCont) VALUES (?, 'AGENTE SA', 'D')"),
                {kAgente});
    bd.Ejecutar(QStringLiteral("DELETE FROM \"0719Conceptos\""));
    bd.Ejecutar(QStringLiteral("INSERT INTO \"0719Conceptos\" VALUES ('R', 11, 'COMPRAS', 3.5)"));
    bd.Ejecutar(QStringLiteral("INSERT INTO \"0719Conceptos\" VALUES ('P', 1, 'VENTAS', 3.85)"));
}

void Copiar(const QString& de, const QString& a) {
    QFile::remove(a);
    if (!QFile::copy(de, a)) {
        std::fprintf(stderr, "no se pudo copiar %s\n", qPrintable(de));
        std::exit(2);
    }
}

// What one import adds in a fresh process (a heap grown by earlier figures
// would hide it), in MiB: its peak, the page cache's part, and the free space
// left between the heap's blocks.
struct Memoria {
    double total = 0, cache = 0, huecos = 0;
};

// One run of the import core; exits when it did not store every line.
// With `memoria`: the MiB the engine's page cache holds once the import is done
// (pages of the file it wrote, bounded by the cache's size, kept for the next
// query), and the MiB of the heap then free.
void Importar(BaseDatos& bd, const QString& archivo, TipoImportacion tipo, int lineas, Memoria* memoria = nullptr) {
    const ResultadoImportacionAgente r = ImportarArchivo(bd, archivo, tipo, kHoy);
    if (r.movidas != lineas || !r.error.isEmpty()) {
        std::fprintf(stderr, "la importación no guardó el archivo (%d filas): %s | %s\n", r.movidas,
                     qPrintable(r.error), qPrintable(r.lineasLog.mid(0, 6).join(QStringLiteral(" | "))));
        std::exit(2);
    }
    if (memoria) {
        int usada = 0, pico = 0;
        sqlite3_db_status(bd.handle(), SQLITE_DBSTATUS_CACHE_USED, &usada, &pico, 0);
        memoria->cache = usada / (1024.0 * 1024.0);
        memoria->huecos = double(mallinfo2().fordblks) / (1024.0 * 1024.0);
    }
}

// The base opened before the timing, as the reference's.
double Nuestra(const QString& base, const QString& archivo, TipoImportacion tipo) {
    BaseDatos bd;
    bd.Abrir(base, Clave(), ModoApertura::Exclusivo);
    return marco::Cronometrar([&] { Importar(bd, archivo, tipo, kLineas); });
}

void Texto(sqlite3_stmt* st, int i, const QByteArray& t) {
    sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

// The same rows through the bare API: one prepared statement, one transaction.
double Desnuda(const QString& ruta, TipoImportacion tipo) {
    sqlite3* db = marco::AbrirDesnudaDerivada(ruta, marco::Clave());
    const bool ret = tipo == TipoImportacion::Retenciones;
    const char* sql =
        ret ? "INSERT INTO \"0719Reten\" (nCuit, nRet, nCuit3, cRazSoc, cDomicilio, FecRet, nImpuesto, nAdicional, "
              "nCodConcepto, nValor, nCantUnit, nCodProd, FecPago, nImpEvo, nCheque, nImpCheq, cBanco, cLocaBco, "
              "FecChq, cCodComp, nCodAgru, nRecargo) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 11, ?9, 3.5, 0, '', 0, '0', 0, ' ', ' ', '', ' ', 0, 0)"
            : "INSERT INTO \"0719Percep\" (nCuit, cTipoComp, cComp, nCuit3, nTipDocum, nDocum, cRazSoc, FecPer, "
              "nImpuesto, nMontoImp, nAdicional, nCodConcepto, nAlicuota) "
              "VALUES (?1, '1', ?2, ?3, 1, ?4, ?5, ?6, ?7, ?8, ?9, 1, 3.85)";
    const double s = marco::Cronometrar([&] {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        for (int i = 0; i < kLineas; ++i) {
            const qint64 total = ret ? Retenido(i) : Percibido(i);
            const double impuesto = qRound64(total / 1.1) / 100.0, adicional = total / 100.0 - impuesto;
            const QByteArray fecha = "2025-03-" + Campo(Dia(i), 2);
            sqlite3_bind_int64(st, 1, kAgente);
            if (ret) {
                sqlite3_bind_int64(st, 2, 1000001 + i);
                sqlite3_bind_int64(st, 3, Terceros()[i % 1000]);
                Texto(st, 4, Texto("PROVEEDOR " + QByteArray::number(i % 1000), 30));
                Texto(st, 5, Texto("SAN MARTIN 100", 50));
                Texto(st, 6, fecha);
                sqlite3_bind_double(st, 7, impuesto);
                sqlite3_bind_double(st, 8, adicional);
                sqlite3_bind_double(st, 9, Base(i) / 100.0);
            } else {
                Texto(st, 2, Campo(i + 1, 12));
                sqlite3_bind_int64(st, 3, Terceros()[i % 1000]);
                sqlite3_bind_int64(st, 4, 20000000 + i);
                Texto(st, 5, "CLIENTE " + QByteArray::number(i % 1000));
                Texto(st, 6, fecha);
                sqlite3_bind_double(st, 7, impuesto);
                sqlite3_bind_double(st, 8, Base(i) / 100.0);
                sqlite3_bind_double(st, 9, adicional);
            }
            marco::PasoDesnudo(db, st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_close_v2(db);
    return s;
}

struct Datos {
    QTemporaryDir dir;
    QString plantilla, trabajo, ret, per, meses;   // meses: the perceptions over 600 months
    QString Ruta(const char* n) const { return QDir(dir.path()).filePath(QString::fromLatin1(n)); }
};

void Figura(const std::shared_ptr<Datos>& d, const char* nombre, TipoImportacion tipo, const QString& nuestra,
            const QString& referencia) {
    const auto preparar = [d] {
        if (!d->plantilla.isEmpty()) return;
        d->plantilla = d->Ruta("plantilla.mdb");
        d->trabajo = d->Ruta("trabajo.mdb");
        d->ret = d->Ruta("Ret.txt");
        d->per = d->Ruta("Per.txt");
        CrearBase(d->plantilla);
        EscribirArchivo(d->ret, TipoImportacion::Retenciones, kLineas);
        EscribirArchivo(d->per, TipoImportacion::Percepciones, kLineas);
    };
    marco::Registrar({
        QString::fromLatin1(nombre), nuestra, referencia, preparar,
        [d, tipo] {
            Copiar(d->plantilla, d->trabajo);
            return Medida{Nuestra(d->trabajo, tipo == TipoImportacion::Retenciones ? d->ret : d->per, tipo)};
        },
        [d, tipo] {
            Copiar(d->plantilla, d->trabajo);
            return Medida{Desnuda(d->trabajo, tipo)};
        },
        1.8,
    });
}

// `unidad_600_meses`: the perception import of 100,000 lines whose line i is
// of month i % 600 (from January 1975), each line a month other than the last
// one's, so no note is spared and the commit proves 600 months; beside the
// same lines all in one month, the import of `importacion_per_100k`.
void FiguraMeses(const std::shared_ptr<Datos>& d) {
    marco::Registrar({
        QStringLiteral("unidad_600_meses"),
        QStringLiteral("ImportarArchivo: 100.000 percepciones en 600 meses, cada una de otro mes que la anterior"),
        QStringLiteral("las mismas líneas en un mes"),
        [d] {
            if (!d->plantilla.isEmpty()) return;
            d->plantilla = d->Ruta("plantilla.mdb");
            d->trabajo = d->Ruta("trabajo.mdb");
            d->meses = d->Ruta("Per600.txt");
            d->per = d->Ruta("Per.txt");
            CrearBase(d->plantilla);
            EscribirArchivo(d->meses, TipoImportacion::Percepciones, kLineas, 600);
            EscribirArchivo(d->per, TipoImportacion::Percepciones, kLineas);
        },
        [d] {
            Copiar(d->plantilla, d->trabajo);
            return Medida{Nuestra(d->trabajo, d->meses, TipoImportacion::Percepciones)};
        },
        [d] {
            Copiar(d->plantilla, d->trabajo);
            return Medida{Nuestra(d->trabajo, d->per, TipoImportacion::Percepciones)};
        },
        2.0,
    });
}

Memoria MemoriaHijo(const char* tipo, int lineas) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--hijo-agentes"), QString::fromLatin1(tipo), QString::number(lineas)});
    p.waitForFinished(600000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "el proceso hijo de la importación %s falló (%d)\n", tipo, p.exitCode());
        std::exit(10);
    }
    const QList<QByteArray> cifras = p.readAllStandardOutput().trimmed().split(' ');
    return {cifras.value(0).toDouble(), cifras.value(1).toDouble(), cifras.value(2).toDouble()};
}
}   // namespace

void RegistrarImportacionAgentes() {
    auto d = std::make_shared<Datos>();
    Figura(d, "importacion_ret_100k", TipoImportacion::Retenciones,
           QStringLiteral("ImportarArchivo: 100.000 retenciones (Ret), base nueva"),
           QStringLiteral("INSERT de las mismas filas en 0719Reten con la API desnuda, una transacción"));
    Figura(d, "importacion_per_100k", TipoImportacion::Percepciones,
           QStringLiteral("ImportarArchivo: 100.000 percepciones (Per), base nueva"),
           QStringLiteral("INSERT de las mismas filas en 0719Percep con la API desnuda, una transacción"));
    FiguraMeses(std::make_shared<Datos>());
    marco::RegistrarExtra(QStringLiteral("memoria_importacion_agentes"), [] {
        // The cache (64 MiB of pages) fills at some 300,000 to 400,000 lines: the last two sizes are past it.
        for (const char* tipo : {"ret", "per"})
            for (const int lineas : {25000, kLineas, 4 * kLineas, 8 * kLineas}) {
                // The whole growth; without the page cache; and of the rest, the heap's free space.
                const Memoria m = MemoriaHijo(tipo, lineas);
                const QString nombre = QStringLiteral("importacion_%1_%2k").arg(QLatin1String(tipo)).arg(lineas / 1000);
                marco::ImprimirMemoria(nombre, m.total);
                marco::ImprimirMemoria(nombre + QStringLiteral("_sin_cache"), m.total - m.cache);
                marco::ImprimirMemoria(nombre + QStringLiteral("_huecos"), m.huecos);
            }
    });
}

// The child: makes its base and file, then prints the MiB one import adds, its
// page cache's, and how much of the heap is free space between blocks in use
// once the import is done (the cache's pages keep the heap from shrinking).
int HijoImportacionAgentes(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const TipoImportacion tipo = std::strcmp(argv[2], "ret") == 0 ? TipoImportacion::Retenciones
                                                                  : TipoImportacion::Percepciones;
    const int lineas = argc > 3 ? std::atoi(argv[3]) : kLineas;
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("base.mdb")), archivo = dir.filePath(QStringLiteral("Archivo.txt"));
    CrearBase(base);
    EscribirArchivo(archivo, tipo, lineas);
    Memoria m;
    const double libreAntes = double(mallinfo2().fordblks) / (1024.0 * 1024.0);
    m.total = marco::PicoMemoria([&] {
        BaseDatos bd;
        bd.Abrir(base, Clave(), ModoApertura::Exclusivo);
        Importar(bd, archivo, tipo, lineas, &m);
    });
    std::printf("%.1f %.1f %.1f\n", m.total, m.cache, m.huecos - libreAntes);
    return 0;
}
