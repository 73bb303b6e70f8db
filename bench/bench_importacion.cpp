// The withholding import of a 100,000-line RETES file of new, valid deeds,
// through the import core (reading, both checks, staging and the one-transaction
// transfer, with its log) into a fresh database from the schema, beside the
// same rows inserted through the bare SQLCipher API in one transaction; and the
// re-import of the same file (every line an update) beside the bare updates;
// and a 40,000-line RETAV file of new stamps (four lines per stamp, so each
// key's sequence runs 0 to 3) beside the bare inserts of the same rows; and
// the imports' line reader on a file with no line end, against files a
// quarter of its size.
#include "DialogosBanco.h"
#include "Desnuda.h"
#include "Marco.h"
#include "zrt_bench_config.h"

#include "core/Globales.h"
#include "core/ayudantes/LectorLineas.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Esquema.h"
#include "stamps/ImportacionSellos.h"
#include "stamps/frmP151.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <tuple>

using marco::Medida;

namespace {
constexpr int kLineas = 100000;
constexpr qint64 kAgente = 20123456786;   // a notary agent, kind 1
const QDate kHoy(2025, 3, 31);

QString Clave() { return QString::fromLatin1(marco::Clave()); }

QByteArray Campo(qint64 n, int ancho) { return QByteArray::number(n).rightJustified(ancho, '0', true); }
QByteArray Texto(const QByteArray& t, int ancho) { return t.leftJustified(ancho, ' ', true); }

// Line i: a deed of its own number; 1.5 % of 1000.00 + i cents, rounded half to even.
QByteArray LineaRetes(int i) {
    const qint64 base = 100000 + i;                      // cents
    const qint64 por = base * 150;                        // ten-thousandths of a cent x 100
    qint64 impuesto = por / 10000, resto = por % 10000;   // in cents, and what is left
    if (resto > 5000 || (resto == 5000 && impuesto % 2)) ++impuesto;
    const qint64 fojas = 1200;
    QByteArray l;
    l += Campo(kAgente, 11);
    l += '1';
    l += QByteArray("202503") + Campo(1 + i % 28, 2);
    l += Campo(i, 6);                     // D: deed number
    l += Campo(1 + i % 997, 6);           // E: folio (never 0)
    l += Texto("N1", 10);                 // F: nature
    l += Texto("Ley impositiva art. 12", 50);
    l += QByteArray(8, ' ');              // H: no grant date (real estate)
    l += Texto("", 20);                   // I
    l += Campo(base, 11) + Campo(base, 11) + Campo(150, 6) + Campo(impuesto, 11);
    l += Texto("Sin observaciones", 50);
    l += '1';
    l += Campo(fojas, 11) + Campo(impuesto + fojas, 11);
    return l;
}

QByteArray ArchivoRetes(int desde = 0, int lineas = kLineas) {
    QByteArray a;
    a.reserve(qsizetype(lineas) * 234);
    for (int i = desde; i < desde + lineas; ++i) a += LineaRetes(i) + "\r\n";
    return a;
}

void Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(ruta));
        std::exit(2);
    }
}

// A fresh database from the schema with the agent and the nature the file needs.
void CrearBase(const QString& ruta, qint64 agente = kAgente, int tipoAgente = 1, const char* naturaleza = "N1",
               int tipoOper = 1) {
    const QDir datos(QStringLiteral(ZRT_BENCH_FUENTES) + QStringLiteral("/data"));
    Esquema::CrearBase(ruta, Clave(), datos.filePath(QStringLiteral("schema.sql")),
                       {Esquema::Usuario, Esquema::UltRet, Esquema::Imagen, Esquema::Referencia});
    BaseDatos bd;
    bd.Abrir(ruta, Clave());
    bd.Ejecutar(QStringLiteral("INSERT INTO \"0719Con\" (nCuit, cRazSoc, cTipoCont) VALUES (?, 'AGENTE', 'D')"),
                {agente});
    bd.Ejecutar(QStringLiteral("INSERT INTO \"0719ParAgen\" (nCuit, nSellTipo) VALUES (?, ?)"), {agente, tipoAgente});
    bd.Ejecutar(QStringLiteral("INSERT INTO SellNat (cCodNat, nTipoOper) VALUES (?, ?)"),
                {QString::fromLatin1(naturaleza), tipoOper});
}

struct Datos {
    QTemporaryDir dir;
    QByteArray archivo;
    QString plantilla, trabajo, conDatos;
    QList<double> segundosImportacion, segundosReimportacion;
    QString Ruta(const char* n) const { return QDir(dir.path()).filePath(QString::fromLatin1(n)); }
};

void Copiar(const QString& de, const QString& a) {
    QFile::remove(a);
    if (!QFile::copy(de, a)) {
        std::fprintf(stderr, "no se pudo copiar %s\n", qPrintable(de));
        std::exit(2);
    }
}

// One run of the import core; exits when the run did not import every line
// or did not add the rows expected.
double Importar(const QString& ruta, const QByteArray& archivo, LayoutImportacion layout, int lineas, int agregadas) {
    BaseDatos bd;
    bd.Abrir(ruta, Clave());
    ResultadoImportacionSellos r;
    const double s = marco::Cronometrar([&] { r = ImportarArchivo(bd, layout, archivo, kHoy, EventosImportacion{}); });
    const QString esperado = QStringLiteral("%1 registros agregados").arg(agregadas, 4, 10, QLatin1Char('0'));
    if (!r.importado || r.validas != lineas || !r.log.contains(esperado)) {
        std::fprintf(stderr, "la importación no importó el archivo: %s\n", qPrintable(r.log.mid(0, 5).join(" | ")));
        std::exit(2);
    }
    return s;
}
double Importar(const QString& ruta, const QByteArray& archivo, bool reimportacion) {
    return Importar(ruta, archivo, LayoutImportacion::Escribanos, kLineas, reimportacion ? 0 : kLineas);
}

// One run of the import core over a file on disk, read as it is processed,
// into the base already open; exits unless every line went in.
double ImportarDesdeArchivo(BaseDatos& bd, const QString& ruta, int lineas, bool reimportacion) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) std::exit(2);
    ResultadoImportacionSellos r;
    const double s = marco::Cronometrar(
        [&] { r = ImportarArchivo(bd, LayoutImportacion::Escribanos, archivo, kHoy, EventosImportacion{}); });
    const QString esperado = QStringLiteral("%1 registros %2")
                                 .arg(lineas, 4, 10, QLatin1Char('0'))
                                 .arg(reimportacion ? QStringLiteral("actualizados") : QStringLiteral("agregados"));
    if (!r.importado || r.validas != lineas || !r.log.contains(esperado)) {
        std::fprintf(stderr, "la importación no importó %s: %s\n", qPrintable(ruta), qPrintable(r.log.mid(0, 5).join(" | ")));
        std::exit(2);
    }
    return s;
}

// The same rows through the bare API: one prepared statement, one transaction.
double Desnuda(const QString& ruta, bool actualizar) {
    sqlite3* db = marco::AbrirDesnudaDerivada(ruta, marco::Clave());
    const char* sql =
        actualizar
            ? "UPDATE SellEscr SET cCodNat = ?6, cEncuadre = ?7, cObser = ?8, nImpDoc = ?9, nMonto = ?10, "
              "nTipoCalc = ?11, nAlicuota = ?12, nImpuesto = ?13, nFojas = ?14, nTotImpu = ?15 WHERE nCuit = ?1 "
              "AND nPeriRet = ?2 AND cEscritura = ?3 AND cFolio = ?4 AND nDia = ?5 AND nTipoOper = 1"
            : "INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, cCodNat, cEncuadre, cObser, "
              "nImpDoc, nMonto, nTipoCalc, nAlicuota, nImpuesto, nFojas, nTotImpu, nTipoOper) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, 1)";
    const double s = marco::Cronometrar([&] {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        for (int i = 0; i < kLineas; ++i) {
            const double base = (100000 + i) / 100.0;
            sqlite3_bind_int64(st, 1, kAgente);
            sqlite3_bind_int(st, 2, 202503);
            const QByteArray esc = Campo(i, 6), folio = Campo(1 + i % 997, 6);
            sqlite3_bind_text(st, 3, esc.constData(), int(esc.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, folio.constData(), int(folio.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 5, 1 + i % 28);
            sqlite3_bind_text(st, 6, "N1", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 7, "Ley impositiva art. 12", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 8, "Sin observaciones", -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 9, base);
            sqlite3_bind_double(st, 10, base);
            sqlite3_bind_int(st, 11, 1);
            sqlite3_bind_double(st, 12, 1.5);
            sqlite3_bind_double(st, 13, base * 0.015);
            sqlite3_bind_double(st, 14, 12.0);
            sqlite3_bind_double(st, 15, base * 0.015 + 12.0);
            marco::PasoDesnudo(db, st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_close_v2(db);
    return s;
}

// ---------------------------------------------------------------- various stamps
constexpr int kLineasRetav = 40000;
constexpr int kLineasPorSello = 4;
constexpr qint64 kAgenteVarios = 20123456727;   // kind 3

// Line i: stamp i / 4 of a day of its own; 1.5 % of 1000.00 + i cents, rounded half away from zero.
qint64 ImpuestoRetav(int i) {
    const qint64 por = (100000 + i) * 150;
    return por / 10000 + (por % 10000 >= 5000 ? 1 : 0);
}
QByteArray IdSello(int i) { return "S-" + QByteArray::number(i / kLineasPorSello); }
int DiaRetav(int i) { return 1 + (i / kLineasPorSello) % 28; }

QByteArray LineaRetav(int i) {
    QByteArray l;
    l += Campo(kAgenteVarios, 11);
    l += Texto(IdSello(i), 20);
    l += QByteArray("202503") + Campo(DiaRetav(i), 2);
    l += Texto("V1", 10);
    l += Texto("Ley impositiva art. 20", 50);
    l += '1';
    l += Campo(20000000 + i, 11);
    l += Texto("PEREZ JUAN", 25);
    l += Campo(100000 + i, 11);
    l += '1';
    l += Campo(150, 6) + Campo(ImpuestoRetav(i), 11);
    return l;
}

// The same rows, with the sequences the import gives them, through the bare API.
double DesnudaRetav(const QString& ruta) {
    sqlite3* db = marco::AbrirDesnudaDerivada(ruta, marco::Clave());
    const char* sql = "INSERT INTO SellVros (nCuit, IdSello, fFecSello, nSecuen, cCodNat, cEncuadre, cApyNom, nTipoDoc, "
                      "nNroDoc, nMonto, nTipoCalc, nAlicuota, nImpuesto) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)";
    const double s = marco::Cronometrar([&] {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        for (int i = 0; i < kLineasRetav; ++i) {
            const QByteArray id = IdSello(i);
            const QByteArray fecha = "2025-03-" + Campo(DiaRetav(i), 2);
            sqlite3_bind_int64(st, 1, kAgenteVarios);
            sqlite3_bind_text(st, 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, fecha.constData(), int(fecha.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 4, i % kLineasPorSello);
            sqlite3_bind_text(st, 5, "V1", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 6, "Ley impositiva art. 20", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 7, "PEREZ JUAN", -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 8, 1);
            sqlite3_bind_int64(st, 9, 20000000 + i);
            sqlite3_bind_double(st, 10, (100000 + i) / 100.0);
            sqlite3_bind_int(st, 11, 1);
            sqlite3_bind_double(st, 12, 1.5);
            sqlite3_bind_double(st, 13, ImpuestoRetav(i) / 100.0);
            marco::PasoDesnudo(db, st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_close_v2(db);
    return s;
}

struct DatosRetav {
    QTemporaryDir dir;
    QByteArray archivo;
    QString plantilla, trabajo;
};

void RegistrarImportacionRetav() {
    auto d = std::make_shared<DatosRetav>();
    marco::Registrar({
        QStringLiteral("importacion_retav_40k"),
        QStringLiteral("ImportarArchivo: 40.000 líneas RETAV nuevas (10.000 sellos de 4 líneas), base nueva"),
        QStringLiteral("INSERT de las mismas filas con sus secuencias con la API desnuda, una transacción"),
        [d] {
            if (!d->plantilla.isEmpty()) return;
            for (int i = 0; i < kLineasRetav; ++i) d->archivo += LineaRetav(i) + "\r\n";
            d->plantilla = QDir(d->dir.path()).filePath(QStringLiteral("plantilla-varios.mdb"));
            d->trabajo = QDir(d->dir.path()).filePath(QStringLiteral("trabajo-varios.mdb"));
            CrearBase(d->plantilla, kAgenteVarios, 3, "V1", 4);
        },
        [d] {
            Copiar(d->plantilla, d->trabajo);
            return Medida{Importar(d->trabajo, d->archivo, LayoutImportacion::Varios, kLineasRetav, kLineasRetav)};
        },
        [d] {
            Copiar(d->plantilla, d->trabajo);
            return Medida{DesnudaRetav(d->trabajo)};
        },
        3.0,
    });
}

// ---------------------------------------------------------------- the wizard

// The same 100,000-line file through the wizard's "&Procesar" (frmP151 on the
// offscreen platform: its bar, its log box and its turns between batches),
// beside the import core alone on the same file; both into a fresh copy of
// the base opened as the program's, before the timing.
void RegistrarVentanaImportacion(const std::shared_ptr<Datos>& d, const std::function<void()>& preparar) {
    const auto retes = [d] { return d->Ruta("RETES.TXT"); };
    marco::Registrar({
        QStringLiteral("ventana_importacion_retes_100k"),
        QStringLiteral("frmP151, \"&Procesar\": 100.000 líneas RETES nuevas, base nueva"),
        QStringLiteral("ImportarArchivo sobre el mismo archivo, la misma base"),
        [d, preparar, retes] {
            preparar();
            if (!QFileInfo::exists(retes())) Escribir(retes(), d->archivo);
        },
        [d, retes] {
            Copiar(d->plantilla, d->trabajo);
            BD().Abrir(d->trabajo, Clave());
            DialogosBanco& cajas = DialogosBanco::Instalar();
            double s = 0;
            {
                frmP151 v;
                v.show();
                v.findChild<QLineEdit*>(QStringLiteral("txtPath"))->setText(retes());
                v.findChild<QPushButton*>(QStringLiteral("cmdSiguiente"))->click();
                auto* procesar = v.findChild<QPushButton*>(QStringLiteral("cmdProcesar"));
                QCoreApplication::processEvents();
                s = marco::Cronometrar([&] { procesar->click(); });
            }
            const qint64 filas = BD().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM SellEscr")).toLongLong();
            BD().Cerrar();
            if (filas != kLineas || !cajas.textos.isEmpty()) {
                std::fprintf(stderr, "la ventana no importó el archivo (%lld filas): %s\n", filas,
                             qPrintable(cajas.textos.join(" | ")));
                std::exit(2);
            }
            return Medida{s};
        },
        [d, retes] {
            Copiar(d->plantilla, d->trabajo);
            BD().Abrir(d->trabajo, Clave());
            const double s = ImportarDesdeArchivo(BD(), retes(), kLineas, false);
            BD().Cerrar();
            return Medida{s};
        },
        1.1,
    });
}

// ---------------------------------------------------------------- growth to a million lines

constexpr int kMillon = 1000000;

struct DatosMillon {
    QTemporaryDir dir;
    QString plantilla, trabajo, millon;
    QStringList partes;   // the same million lines in ten files of 100,000
};

// A million lines in one file against the same lines in ten files of 100,000
// imported one after the other into one base: the same rows end in the same
// table, so the ratio is how far the import's cost per line grows with the
// file (1 is linear).
void RegistrarCrecimiento() {
    auto d = std::make_shared<DatosMillon>();
    marco::Registrar({
        QStringLiteral("importacion_retes_1m_sobre_10x100k"),
        QStringLiteral("ImportarArchivo: 1.000.000 de líneas RETES nuevas en un archivo, base nueva"),
        QStringLiteral("las mismas líneas en 10 archivos de 100.000, importados uno tras otro en una base nueva"),
        [d] {
            if (!d->plantilla.isEmpty()) return;
            const QDir dir(d->dir.path());
            d->plantilla = dir.filePath(QStringLiteral("plantilla.mdb"));
            d->trabajo = dir.filePath(QStringLiteral("trabajo.mdb"));
            d->millon = dir.filePath(QStringLiteral("RETES-1M.TXT"));
            CrearBase(d->plantilla);
            QFile millon(d->millon);
            if (!millon.open(QIODevice::WriteOnly)) std::exit(2);
            for (int p = 0; p < 10; ++p) {
                const QByteArray parte = ArchivoRetes(p * kLineas, kLineas);
                millon.write(parte);
                d->partes << dir.filePath(QStringLiteral("RETES-%1.TXT").arg(p));
                Escribir(d->partes.last(), parte);
            }
        },
        [d] {
            Copiar(d->plantilla, d->trabajo);
            BaseDatos bd;
            bd.Abrir(d->trabajo, Clave());
            return Medida{ImportarDesdeArchivo(bd, d->millon, kMillon, false)};
        },
        [d] {
            Copiar(d->plantilla, d->trabajo);
            BaseDatos bd;
            bd.Abrir(d->trabajo, Clave());
            double s = 0;
            for (const QString& parte : d->partes) s += ImportarDesdeArchivo(bd, parte, kLineas, false);
            return Medida{s};
        },
        1.2,
    });
    // The peak memory of one import and one re-import of 100,000 and of a
    // million lines, through the import core and through the wizard, each as a
    // user's run has it: a fresh process of its own that opens a base and a file
    // already on disk (made here, in this process) and imports.
    marco::RegistrarExtra(QStringLiteral("memoria_importacion_retes"), [] {
        for (const int lineas : {kLineas, kMillon}) {
            QTemporaryDir dir;
            const QString base = dir.filePath(QStringLiteral("base.mdb")), importada = dir.filePath("importada.mdb"),
                          trabajo = dir.filePath(QStringLiteral("trabajo.mdb")), ruta = dir.filePath("RETES.TXT");
            CrearBase(base);
            {
                QFile f(ruta);
                if (!f.open(QIODevice::WriteOnly)) std::exit(2);
                for (int desde = 0; desde < lineas; desde += kLineas)
                    f.write(ArchivoRetes(desde, std::min(kLineas, lineas - desde)));
            }
            Copiar(base, importada);
            {
                BaseDatos bd;
                bd.Abrir(importada, Clave());
                ImportarDesdeArchivo(bd, ruta, lineas, false);
            }
            const QString tamano = lineas >= kMillon ? QStringLiteral("1m") : QStringLiteral("%1k").arg(lineas / 1000);
            for (const auto& [nombre, via, reimportacion] :
                 {std::tuple{"importacion", "nucleo", false}, std::tuple{"reimportacion", "nucleo", true},
                  std::tuple{"ventana_importacion", "ventana", false}}) {
                Copiar(reimportacion ? importada : base, trabajo);
                QProcess p;
                p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                p.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--hijo-sellos"), QString::fromLatin1(via), trabajo, ruta,
                         QString::number(lineas), reimportacion ? QStringLiteral("1") : QStringLiteral("0")});
                p.waitForFinished(-1);
                if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
                    std::fprintf(stderr, "el proceso hijo de %s falló (%d)\n", nombre, p.exitCode());
                    std::exit(10);
                }
                marco::ImprimirMemoria(QStringLiteral("%1_retes_%2").arg(QLatin1String(nombre), tamano),
                                       p.readAllStandardOutput().trimmed().toDouble());
            }
        }
    });
}

// One file of 32 MiB with no line end against four of 8 MiB, each read to its
// end by the imports' one line reader: the ratio is how far the reader's cost
// grows with the length of a line (1 is linear; a reader that looks again at
// the line read so far at every piece it reads goes as the square: 4).
void RegistrarLectorSinFinDeLinea() {
    struct Datos {
        QTemporaryDir dir;
        QString grande;
        QStringList partes;
    };
    auto d = std::make_shared<Datos>();
    // Each side starts with the heap's free memory given back to the system:
    // a buffer of 8 MiB would else grow in pages the earlier figures already
    // touched, and one of 32 MiB (past the allocator's largest threshold) in
    // pages the system must hand over one by one, so the ratio would measure
    // the allocator, not the reader.
    const auto leer = [](const QString& ruta) {
        malloc_trim(0);
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) std::exit(2);
        LectorLineas lector(f);
        qint64 bytes = 0;
        for (QByteArray linea; lector.Siguiente(linea);) bytes += linea.size();
        if (lector.Fallo() || bytes != f.size()) std::exit(3);
    };
    marco::Registrar({
        QStringLiteral("lector_sin_fin_de_linea_32mib_sobre_4x8mib"),
        QStringLiteral("LectorLineas: un archivo de 32 MiB sin fin de línea, leído hasta el final"),
        QStringLiteral("el mismo lector sobre 4 archivos de 8 MiB sin fin de línea, uno tras otro"),
        [d] {
            if (!d->grande.isEmpty()) return;
            const QByteArray ocho(8 << 20, 'A');
            d->grande = QDir(d->dir.path()).filePath(QStringLiteral("grande.txt"));
            QFile g(d->grande);
            if (!g.open(QIODevice::WriteOnly)) std::exit(2);
            for (int i = 0; i < 4; ++i) {
                g.write(ocho);
                d->partes << QDir(d->dir.path()).filePath(QStringLiteral("parte%1.txt").arg(i));
                QFile p(d->partes.last());
                if (!p.open(QIODevice::WriteOnly)) std::exit(2);
                p.write(ocho);
            }
        },
        [d, leer] { return Medida{marco::Cronometrar([&] { leer(d->grande); })}; },
        [d, leer] {
            return Medida{marco::Cronometrar([&] {
                for (const QString& p : d->partes) leer(p);
            })};
        },
        1.2,
    });
}

double Mediana(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}
}   // namespace

void RegistrarImportacion() {
    RegistrarImportacionRetav();
    RegistrarLectorSinFinDeLinea();
    auto d = std::make_shared<Datos>();
    const std::function<void()> preparar = [d] {
        if (!d->plantilla.isEmpty()) return;
        d->archivo = ArchivoRetes();
        d->plantilla = d->Ruta("plantilla.mdb");
        d->trabajo = d->Ruta("trabajo.mdb");
        d->conDatos = d->Ruta("con-datos.mdb");
        CrearBase(d->plantilla);
        // The file imported once: the start of every re-import.
        Copiar(d->plantilla, d->conDatos);
        Importar(d->conDatos, d->archivo, false);
    };
    marco::Registrar({
        QStringLiteral("importacion_retes_100k"),
        QStringLiteral("ImportarArchivo: 100.000 líneas RETES nuevas, base nueva"),
        QStringLiteral("INSERT de las mismas filas con la API desnuda, una transacción"),
        preparar,
        [d] {
            Copiar(d->plantilla, d->trabajo);
            const double s = Importar(d->trabajo, d->archivo, false);
            d->segundosImportacion << s;
            return Medida{s};
        },
        [d] {
            Copiar(d->plantilla, d->trabajo);
            return Medida{Desnuda(d->trabajo, false)};
        },
        2.0,
    });
    marco::Registrar({
        QStringLiteral("reimportacion_retes_100k"),
        QStringLiteral("ImportarArchivo del mismo archivo: 100.000 actualizaciones"),
        QStringLiteral("UPDATE de las mismas filas por su clave con la API desnuda, una transacción"),
        preparar,
        [d] {
            Copiar(d->conDatos, d->trabajo);
            const double s = Importar(d->trabajo, d->archivo, true);
            d->segundosReimportacion << s;
            return Medida{s};
        },
        [d] {
            Copiar(d->conDatos, d->trabajo);
            return Medida{Desnuda(d->trabajo, true)};
        },
        2.0,
    });
    RegistrarVentanaImportacion(d, preparar);
    RegistrarCrecimiento();
    // Lines per second and wall time of the import's own runs above.
    marco::RegistrarExtra(QStringLiteral("lineas_importacion_retes"), [d] {
        for (auto [nombre, tiempos] : {std::pair{"importacion_retes_100k", &d->segundosImportacion},
                                       std::pair{"reimportacion_retes_100k", &d->segundosReimportacion}}) {
            if (tiempos->isEmpty()) continue;
            const double s = Mediana(*tiempos);
            std::printf("LINEAS %s %.0f lineas/s %.2f s\n", nombre, kLineas / s, s);
        }
    });
}

// The child: `--hijo-sellos <nucleo|ventana> <base> <file> <lines> <0|1: a re-import>`.
// Started as the program is (its application made), it opens the base and
// imports the file, through the import core or through frmP151's "&Procesar",
// and prints the MiB its peak adds to what it held once started.
int HijoImportacionSellos(int argc, char** argv) {
    if (argc < 7) return 2;
    QApplication app(argc, argv);
    const bool ventana = std::strcmp(argv[2], "ventana") == 0;
    const QString base = QString::fromLocal8Bit(argv[3]), ruta = QString::fromLocal8Bit(argv[4]);
    const int lineas = std::atoi(argv[5]);
    const bool reimportacion = std::strcmp(argv[6], "1") == 0;
    const double mib = marco::PicoMemoria([&] {
        if (!ventana) {
            BaseDatos bd;
            bd.Abrir(base, Clave());
            ImportarDesdeArchivo(bd, ruta, lineas, reimportacion);
            return;
        }
        BD().Abrir(base, Clave());
        DialogosBanco& cajas = DialogosBanco::Instalar();
        {
            frmP151 v;
            v.show();
            v.findChild<QLineEdit*>(QStringLiteral("txtPath"))->setText(ruta);
            v.findChild<QPushButton*>(QStringLiteral("cmdSiguiente"))->click();
            QCoreApplication::processEvents();
            v.findChild<QPushButton*>(QStringLiteral("cmdProcesar"))->click();
        }
        const qint64 filas = BD().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM SellEscr")).toLongLong();
        BD().Cerrar();
        if (filas != lineas || !cajas.textos.isEmpty()) {
            std::fprintf(stderr, "la ventana no importó el archivo (%lld filas): %s\n", filas,
                         qPrintable(cajas.textos.join(" | ")));
            std::exit(2);
        }
    });
    std::printf("%.1f\n", mib);
    return 0;
}

