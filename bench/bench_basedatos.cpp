// The database layer beside the bare SQLCipher C API with the same key: bulk
// insert, open of a big file, a large read, the Spanish sort and the taxpayer
// save; and the memory of the reads and of the reference reload.
#include "Desnuda.h"
#include "Marco.h"

#include "core/Globales.h"
#include "core/inicio/Claves.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/referencia/ArchivoTransferencia.h"
#include "core/referencia/RecargaReferencia.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Esquema.h"
#include "zrt_bench_config.h"
#include "registry/Contribuyentes.h"

#define SQLITE_HAS_CODEC 1
#include <openssl/evp.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

using marco::Medida;

namespace {
// The same count is used for the insert, the read file and the memory check, which exits with code
// 3 when Consultar returns a different number of rows.
constexpr int kFilas = 100000;

// Eighteen placeholders. Both sides bind them in this order with the same values.
const char* const kInsert =
    "INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, cCodNat, cEncuadre, cObser, fOtorgam, "
    "cLugOtor, nImpDoc, nMonto, nTipoCalc, nAlicuota, nImpuesto, nFojas, nTotImpu, nTipoOper) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The layer takes the key as a QString while the bare side passes marco::Clave()'s bytes, so both
// sides open with the same key.
QString Clave() { return QString::fromLatin1(marco::Clave()); }

// A new file of the program's own tables: the deeds' table is watched at every
// commit (the month's return proved), and that proof reads its neighbours.
void CrearBaseEsquema(const QString& ruta) {
    // ZRT_BENCH_FUENTES comes from the generated config header. The file is built from schema.sql
    // plus the four Esquema parts listed.
    const QDir datos(QStringLiteral(ZRT_BENCH_FUENTES) + QStringLiteral("/data"));
    Esquema::CrearBase(ruta, Clave(), datos.filePath(QStringLiteral("schema.sql")),
                       {Esquema::Usuario, Esquema::UltRet, Esquema::Imagen, Esquema::Referencia});
}
// Six digits, zero-padded: 42 gives "000042". The insert loops use i % 997 for the folio column,
// so folio numbers repeat every 997 rows.
QString Escritura(int i) { return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')); }

// A bare keyed connection, as a program using SQLCipher directly would open it.
// With the same page cache the layer opens with.
sqlite3* AbrirDesnuda(const QString& ruta, const QByteArray& clave, bool crear = false) {
    // The library reads a negative cache_size as KiB, so 65536 gives a 64 MiB page cache.
    return marco::AbrirDesnuda(ruta, clave, 65536, crear);
}

using marco::Exec;

// 100k deed rows through the layer, in one transaction.
void InsertarConCapa(BaseDatos& bd, int filas) {
    const QString sql = QString::fromLatin1(kInsert);
    const QString nat = QStringLiteral("101"), enc = QStringLiteral("Ley impositiva art. 12"),
                  obs = QStringLiteral("Sin observaciones"), fecha = QStringLiteral("2025-03-07"),
                  lugar = QStringLiteral("CÓRDOBA");
    // All rows go in as one transaction, committed by Confirmar.
    Transaccion t(bd);
    for (int i = 0; i < filas; ++i) {
        const double monto = 1000.0 + i;
        // The CUIT is cast to qlonglong so it is carried as a 64-bit integer, matching
        // sqlite3_bind_int64 on the bare side.
        bd.Ejecutar(sql, {qlonglong(20123456786), 202503, Escritura(i), Escritura(i % 997), (i % 28) + 1, nat, enc,
                          obs, fecha, lugar, monto, monto, 1, 1.5, monto * 0.015, 12.0, monto * 0.015 + 12.0, 1});
    }
    t.Confirmar();
}

// The statement is prepared once and, for each row, bound, stepped and reset. BEGIN IMMEDIATE
// takes the write lock before the first insert.
void InsertarDesnuda(sqlite3* db, int filas) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kInsert, -1, &st, nullptr);
    Exec(db, "BEGIN IMMEDIATE");
    // Eight bytes hold six digits plus the terminator, which is enough since i stays below 100000.
    char esc[8], fol[8];
    for (int i = 0; i < filas; ++i) {
        const double monto = 1000.0 + i;
        std::snprintf(esc, sizeof esc, "%06d", i);
        std::snprintf(fol, sizeof fol, "%06d", i % 997);
        sqlite3_bind_int64(st, 1, 20123456786LL);
        sqlite3_bind_int(st, 2, 202503);
        // SQLITE_TRANSIENT makes SQLite copy esc and fol, which are overwritten on the next row.
        // The literals below outlive the statement, so SQLITE_STATIC is enough for them.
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
    Exec(db, "COMMIT");
    sqlite3_finalize(st);
}

// ---------------------------------------------------------------- insercion_100k

void FiguraInsercion() {
    // Both lambdas share the temporary folder and the counter. Each run therefore gets a new file
    // name, and the numbers interleave between the two sides (capa1, api2, capa3, ...).
    auto dir = std::make_shared<QTemporaryDir>();
    auto n = std::make_shared<int>(0);
    marco::Registrar({
        QStringLiteral("insercion_100k"), QStringLiteral("BaseDatos::Ejecutar en una Transaccion"),
        QStringLiteral("sqlite3_bind/step con la misma clave"), {},
        [dir, n] {
            const QString ruta = QDir(dir->path()).filePath(QStringLiteral("capa%1.mdb").arg(++*n));
            // Creating the schema and opening the file happen outside Cronometrar; only the insert
            // is timed.
            CrearBaseEsquema(ruta);
            BaseDatos bd;
            bd.Abrir(ruta, Clave(), ModoApertura::Exclusivo);
            Medida m{marco::Cronometrar([&] { InsertarConCapa(bd, kFilas); })};
            bd.Cerrar();
            // Each run's file is closed and deleted, so every run starts from an empty table.
            QFile::remove(ruta);
            return m;
        },
        [dir, n] {
            const QString ruta = QDir(dir->path()).filePath(QStringLiteral("api%1.mdb").arg(++*n));
            CrearBaseEsquema(ruta);   // the same file on both sides
            sqlite3* db = AbrirDesnuda(ruta, marco::Clave());
            Medida m{marco::Cronometrar([&] { InsertarDesnuda(db, kFilas); })};
            sqlite3_close_v2(db);
            QFile::remove(ruta);
            return m;
        },
        1.3});
}

// ---------------------------------------------------------------- apertura_200mib

QString ArchivoGrande() { return QDir(marco::CarpetaDatos()).filePath(QStringLiteral("apertura_200mib.mdb")); }

// The file is kept in the data folder and rebuilt only when it is smaller than 200 MiB. The rows'
// text alone is 230000 × 900 = 207,000,000 bytes, about 197 MiB, before the integer columns, the
// index and page overhead are added.
void PrepararArchivoGrande() {
    const QString ruta = ArchivoGrande();
    if (QFileInfo(ruta).size() >= 200LL * 1024 * 1024) return;
    QFile::remove(ruta);
    std::printf("(creando %s una vez)\n", qPrintable(ruta));
    // The layer creates the keyed file, and a bare connection then fills it with the table, its
    // index and the rows.
    BaseDatos::Crear(ruta, Clave());
    sqlite3* db = AbrirDesnuda(ruta, marco::Clave());
    Exec(db, "CREATE TABLE Historia (n INTEGER PRIMARY KEY, cuit INTEGER, texto TEXT)");
    Exec(db, "CREATE INDEX IX_Historia ON Historia (cuit)");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Historia (cuit, texto) VALUES (?, ?)", -1, &st, nullptr);
    Exec(db, "BEGIN");
    QByteArray texto(900, 'x');
    auto* azar = QRandomGenerator::global();
    for (int i = 0; i < 230000; ++i) {
        // Each row gets new random letters A to Z. Its cuit falls between 20000000000 and
        // 20099999998, since bounded(99999999) returns at most 99999998.
        for (char& c : texto) c = char('A' + azar->bounded(26));
        sqlite3_bind_int64(st, 1, 20000000000LL + azar->bounded(99999999));
        // SQLITE_STATIC is enough here: the buffer is only rewritten on the next iteration, after
        // step has stored the row and reset has run.
        sqlite3_bind_text(st, 2, texto.constData(), int(texto.size()), SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    Exec(db, "COMMIT");
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
}

// SQLCipher's raw-key form of `clave` for the file at `ruta`: PBKDF2-HMAC-SHA1 of
// the file's 16-byte salt, 64000 rounds, as the library itself derives it.
QByteArray LlaveCruda(const QString& ruta, const QByteArray& clave) {
    QFile f(ruta);
    // Exits with code 2 if the file cannot be opened, or if the read below finds fewer than 16
    // bytes.
    if (!f.open(QIODevice::ReadOnly)) std::exit(2);
    const QByteArray sal = f.read(16);
    unsigned char llave[32];
    if (sal.size() != 16 ||
        PKCS5_PBKDF2_HMAC_SHA1(clave.constData(), int(clave.size()),
                               reinterpret_cast<const unsigned char*>(sal.constData()), 16, 64000,
                               int(sizeof llave), llave) != 1)
        std::exit(2);
    // The result has the form x'<64 hex digits>' (32 bytes). SQLCipher uses a key in this form as
    // the raw key and skips the password derivation.
    return "x'" + QByteArray(reinterpret_cast<const char*>(llave), int(sizeof llave)).toHex() + "'";
}

void FiguraApertura() {
    constexpr int kVeces = 20;
    marco::Registrar({
        QStringLiteral("apertura_200mib"), QStringLiteral("BaseDatos::Abrir + Cerrar, 20 veces"),
        QStringLiteral("sqlite3_open_v2 + sqlite3_key (llave ya derivada) + primera lectura + cierre, 20 veces"), PrepararArchivoGrande,
        [] {
            return Medida{marco::Cronometrar([] {
                for (int i = 0; i < kVeces; ++i) {
                    BaseDatos bd;
                    // Each open uses the layer's default mode, and each pass ends with Cerrar,
                    // twenty times within one timing.
                    bd.Abrir(ArchivoGrande(), Clave());
                    bd.Cerrar();
                }
            })};
        },
        [] {
            // The program keeps each file's derived key in memory for the run, so a
            // bare program that did the same is the fair reference: it derives once,
            // outside the timing, and opens with the raw key.
            const QByteArray llave = LlaveCruda(ArchivoGrande(), marco::Clave());
            return Medida{marco::Cronometrar([&] {
                for (int i = 0; i < kVeces; ++i) {
                    // The raw-key text is passed as the key, so each of the 20 opens skips the
                    // derivation.
                    sqlite3* db = AbrirDesnuda(ArchivoGrande(), llave);
                    // The key is only tried when a page is read: read the first one, as any use would.
                    Exec(db, "SELECT count(*) FROM sqlite_master");
                    sqlite3_close_v2(db);
                }
            })};
        },
        1.2});
}

// ---------------------------------------------------------------- lectura_100k

QString ArchivoLectura() { return QDir(marco::CarpetaDatos()).filePath(QStringLiteral("lectura_100k.mdb")); }

void PrepararLectura() {
    const QString ruta = ArchivoLectura();
    // Only the file's existence is checked. A file left from an earlier run is reused whatever its
    // contents.
    if (QFileInfo::exists(ruta)) return;
    CrearBaseEsquema(ruta);
    BaseDatos bd;
    bd.Abrir(ruta, Clave(), ModoApertura::Exclusivo);
    InsertarConCapa(bd, kFilas);
    // Some Nulls, as real rows have.
    bd.Ejecutar(QStringLiteral("UPDATE SellEscr SET cObser = NULL, nFojas = NULL WHERE nDia % 3 = 0"));
}

const char* const kLectura = "SELECT * FROM SellEscr";

// Every value of every row reaches the caller, as a listing or export would use it.
qint64 LeerConCapa(BaseDatos& bd) {
    // The count of valid values is returned so that every value of every row is touched.
    qint64 suma = 0;
    bd.Recorrer(QString::fromLatin1(kLectura), {}, [&](const QStringList&, const QVariantList& fila) {
        for (const QVariant& v : fila) suma += v.isValid() ? 1 : 0;
        return true;
    });
    return suma;
}

qint64 LeerDesnuda(sqlite3* db) {
    qint64 suma = 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kLectura, -1, &st, nullptr);
    // The column count is read once from the prepared statement and used for every row.
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            // Each value is read through the accessor of its stored type. NULLs and blobs fall to
            // default and add nothing.
            case SQLITE_INTEGER: suma += sqlite3_column_int64(st, c) != 0; break;
            case SQLITE_FLOAT: suma += sqlite3_column_double(st, c) != 0; break;
            // sqlite3_column_text also materialises the text, so the string is really produced.
            case SQLITE_TEXT: suma += sqlite3_column_bytes(st, c) >= 0 && sqlite3_column_text(st, c); break;
            default: break;
            }
        }
    sqlite3_finalize(st);
    return suma;
}

// The bare loop that builds the same rows the layer gives: a QVariant per value
// (Null apart), a list per row, handed to the caller.
qint64 LeerDesnudaEnVariantes(sqlite3* db) {
    qint64 suma = 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kLectura, -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        QVariantList fila;
        fila.reserve(n);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: fila << QVariant(qlonglong(sqlite3_column_int64(st, c))); break;
            case SQLITE_FLOAT: fila << QVariant(sqlite3_column_double(st, c)); break;
            case SQLITE_TEXT:
                fila << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                   sqlite3_column_bytes(st, c)));
                break;
            // NULLs (and any blob) become an invalid QVariant, which the count below skips.
            default: fila << QVariant(); break;
            }
        }
        for (const QVariant& v : fila) suma += v.isValid() ? 1 : 0;
    }
    sqlite3_finalize(st);
    return suma;
}

void FiguraLectura() {
    // Both figures share these two connections. The second figure's preparation opens them only
    // when the layer's connection is closed, as happens when a name filter selects that figure
    // alone.
    auto bd = std::make_shared<BaseDatos>();
    auto db = std::make_shared<sqlite3*>(nullptr);
    marco::Registrar({
        QStringLiteral("lectura_100k"), QStringLiteral("BaseDatos::Recorrer, 100k filas de 18 columnas"),
        QStringLiteral("bucle sqlite3_step leyendo cada columna"),
        [bd, db] {
            PrepararLectura();
            // Opening, and the key derivation with it, happens here in preparation. Every round
            // reuses the same two open connections.
            bd->Abrir(ArchivoLectura(), Clave());
            *db = AbrirDesnuda(ArchivoLectura(), marco::Clave());
        },
        [bd] { return Medida{marco::Cronometrar([&] { LeerConCapa(*bd); })}; },
        [db] { return Medida{marco::Cronometrar([&] { LeerDesnuda(*db); })}; },
        1.5});
    marco::Registrar({
        QStringLiteral("lectura_100k_variantes"), QStringLiteral("BaseDatos::Recorrer, 100k filas de 18 columnas"),
        QStringLiteral("bucle sqlite3_step que arma las mismas filas de QVariant"),
        [bd, db] {
            if (!bd->EstaAbierta()) {
                PrepararLectura();
                bd->Abrir(ArchivoLectura(), Clave());
                *db = AbrirDesnuda(ArchivoLectura(), marco::Clave());
            }
        },
        [bd] { return Medida{marco::Cronometrar([&] { LeerConCapa(*bd); })}; },
        [db] { return Medida{marco::Cronometrar([&] { LeerDesnudaEnVariantes(*db); })}; },
        1.2});
    // Runs in its own child process. The first peak is the row-by-row walk; the second holds the
    // whole result of Consultar at once.
    marco::RegistrarExtra(QStringLiteral("memoria_lectura"), [] {
        PrepararLectura();
        BaseDatos bd;
        bd.Abrir(ArchivoLectura(), Clave());
        LeerConCapa(bd);   // caches warm before the peak is taken
        marco::ImprimirMemoria(QStringLiteral("lectura_100k"), marco::PicoMemoria([&] { LeerConCapa(bd); }));
        marco::ImprimirMemoria(QStringLiteral("lectura_100k_instantanea"), marco::PicoMemoria([&] {
                                   const Registros r = bd.Consultar(QString::fromLatin1(kLectura));
                                   if (r.cantidad() != kFilas) std::exit(3);
                               }));
    });
}

// ---------------------------------------------------------------- orden_espanol

// 36k street names: upper case, with accents, Ñ and blanks, as the street list has them.
void PrepararCalles(BaseDatos& bd) {
    bd.Ejecutar(QStringLiteral("CREATE TABLE Calles (nCodCalle INTEGER PRIMARY KEY, cNomCalle TEXT)"));
    const QStringList nombres{
        QStringLiteral("SAN MARTÍN"), QStringLiteral("BELGRANO"), QStringLiteral("PEÑALOZA"),
        QStringLiteral("AV. COLÓN"), QStringLiteral("RIVADAVIA"), QStringLiteral("JOSÉ HERNÁNDEZ"),
        QStringLiteral("MUÑECAS"), QStringLiteral("ÁLVAREZ THOMAS"), QStringLiteral("ITUZAINGÓ"),
        QStringLiteral("GÜEMES"), QStringLiteral("NUÑEZ"), QStringLiteral("DEL VALLE IBERLUCEA"),
        QStringLiteral("ENTRE RÍOS"), QStringLiteral("LAPRIDA"), QStringLiteral("ESPAÑA"),
        QStringLiteral("CATAMARCA"), QStringLiteral("OBISPO TREJO"), QStringLiteral("DEÁN FUNES"),
        QStringLiteral("PASAJE LÓPEZ"), QStringLiteral("SARMIENTO")};
    Transaccion t(bd);
    auto* azar = QRandomGenerator::global();
    for (int i = 1; i <= 36000; ++i) {
        // Two rows in every three join two random names, every fifth row is lowercased, and a
        // number from 0 to 4999 is added before the cut to 22 characters. For i = 5: "san martín
        // belgrano" plus " 1234" is 24 characters, cut to "san martín belgrano 12".
        QString n = nombres.at(int(azar->bounded(nombres.size())));
        if (i % 3) n += QLatin1Char(' ') + nombres.at(int(azar->bounded(nombres.size())));
        if (i % 5 == 0) n = n.toLower();
        n += QStringLiteral(" %1").arg(azar->bounded(5000));
        bd.Ejecutar(QStringLiteral("INSERT INTO Calles VALUES (?, ?)"), {i, n.left(22)});
    }
    t.Confirmar();
}

// Sums the byte length of the second column (cNomCalle), so the text of every sorted row is read.
qint64 Ordenar(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    qint64 n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) n += sqlite3_column_bytes(st, 1);
    sqlite3_finalize(st);
    return n;
}

// Both sides query the same table through the same layer connection (handle()), so the ESPANOL
// collation is available and the collation is the only difference.
void FiguraOrden() {
    auto dir = std::make_shared<QTemporaryDir>();
    auto bd = std::make_shared<BaseDatos>();
    marco::Registrar({
        QStringLiteral("orden_espanol"), QStringLiteral("ORDER BY cNomCalle COLLATE ESPANOL, 36k calles"),
        QStringLiteral("ORDER BY cNomCalle COLLATE NOCASE (el orden sin mayúsculas de SQLite)"),
        [dir, bd] {
            const QString ruta = QDir(dir->path()).filePath(QStringLiteral("calles.mdb"));
            BaseDatos::Crear(ruta, Clave());
            bd->Abrir(ruta, Clave());
            PrepararCalles(*bd);
        },
        [bd] {
            return Medida{marco::Cronometrar([&] {
                Ordenar(bd->handle(), "SELECT nCodCalle, cNomCalle FROM Calles ORDER BY cNomCalle COLLATE ESPANOL");
            })};
        },
        [bd] {
            return Medida{marco::Cronometrar(
                [&] { Ordenar(bd->handle(), "SELECT nCodCalle, cNomCalle FROM Calles ORDER BY cNomCalle COLLATE NOCASE"); })};
        },
        2.0});
}

// ---------------------------------------------------------------- grabar_contribuyente

constexpr int kGrabaciones = 20;
const qlonglong kCuit = 20123456786;

// Every save writes these same values, so each save after the one in preparation rewrites the row
// unchanged.
DatosContribuyente Contribuyente() {
    DatosContribuyente d;
    d.cuit = QString::number(kCuit);
    d.razonSocial = QStringLiteral("PEÑA JUAN CARLOS");
    d.codCalle = 0;
    d.nomCalle = QStringLiteral("SAN MARTÍN");
    d.nroDom = 1234;
    d.barrio = QStringLiteral("CENTRO");
    d.estPostal = QStringLiteral("5000");
    d.tel = QStringLiteral("4221234");
    d.codLoc = 1;
    return d;
}

QList<ActividadContribuyente> Actividades() {
    QList<ActividadContribuyente> a;
    // Five activities with codes 11111 to 11115, each at rate 3.5.
    for (int i = 0; i < 5; ++i) a.append({qlonglong(11111 + i), 3.5, {}});
    return a;
}

// The statements of one save, in one bare transaction.
void GrabarDesnuda(sqlite3* db) {
    const DatosContribuyente d = Contribuyente();
    const QByteArray raz = d.razonSocial.toUtf8(), calle = d.nomCalle.toUtf8(), barrio = d.barrio.toUtf8(),
                     postal = d.estPostal.toUtf8(), tel = d.tel.toUtf8();
    // Each statement prepared once for the connection and reset after use, as
    // the layer caches its prepared statements.
    static QHash<QByteArray, sqlite3_stmt*> preparadas;
    auto preparar = [db](const char* sql) {
        sqlite3_stmt*& st = preparadas[QByteArray(sql) + QByteArray::number(quintptr(db))];
        // A failed prepare exits with code 2.
        if (!st && sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
            std::exit(2);
        }
        return st;
    };
    auto correr = [](sqlite3_stmt* st) {
        sqlite3_step(st);
        sqlite3_reset(st);
        // Clearing the bindings keeps one use's values from carrying into the next.
        sqlite3_clear_bindings(st);
    };
    Exec(db, "BEGIN IMMEDIATE");
    // The check that the stored row is still the one read, before the first write.
    sqlite3_stmt* st = preparar(
        "SELECT nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, cEstPostal, cTel, "
        "nCodLoc FROM [0719Con] WHERE nCuit = ? AND cTipoCont = ?");
    sqlite3_bind_int64(st, 1, kCuit);
    sqlite3_bind_text(st, 2, "D", -1, SQLITE_STATIC);
    qint64 leidos = 0;
    // Sums the bytes of every column of the matching row. A sum of 0 means the row was not found,
    // and the benchmark exits with code 4.
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) leidos += sqlite3_column_bytes(st, c);
    sqlite3_reset(st);
    if (leidos == 0) std::exit(4);
    st = preparar(
        "UPDATE [0719Con] SET cRazSoc = ?, nNroDom = ?, cBarrioDom = ?, cEstPostal = ?, cTel = ?, cPisoDom = ?, "
        "nCodCalle = ?, cDeptoDom = ?, nCodLoc = ?, cTipoCont = ?, cNomCalle = ? WHERE nCuit = ? AND cTipoCont = ?");
    sqlite3_bind_text(st, 1, raz.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_int64(st, 2, d.nroDom);
    sqlite3_bind_text(st, 3, barrio.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 4, postal.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 5, tel.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 6, " ", -1, SQLITE_STATIC);
    sqlite3_bind_int64(st, 7, d.codCalle);
    sqlite3_bind_text(st, 8, " ", -1, SQLITE_STATIC);
    sqlite3_bind_int64(st, 9, d.codLoc);
    sqlite3_bind_text(st, 10, "D", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 11, calle.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_int64(st, 12, kCuit);
    sqlite3_bind_text(st, 13, "D", -1, SQLITE_STATIC);
    correr(st);
    st = preparar(
        "UPDATE [0719ParAgen] SET nCodEstR = 0, nCodEstP = 0, nCodEstPC = 0, nCorrePCta = 0, nPeriPCta = 0, "
        "nPeriRet = IFNULL(nPeriRet, 0), nPeriPer = IFNULL(nPeriPer, 0) WHERE nCuit = ?");
    sqlite3_bind_int64(st, 1, kCuit);
    correr(st);
    // The activities are replaced in full: every row for the CUIT is deleted, then the five are
    // inserted numbered 1 to 5.
    st = preparar("DELETE FROM [0719Det] WHERE nCuit = ?");
    sqlite3_bind_int64(st, 1, kCuit);
    correr(st);
    int n = 0;
    for (const ActividadContribuyente& a : Actividades()) {
        st = preparar("INSERT INTO [0719Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES (?, ?, ?, ?)");
        sqlite3_bind_int64(st, 1, kCuit);
        sqlite3_bind_int(st, 2, ++n);
        sqlite3_bind_int64(st, 3, a.codRubro);
        sqlite3_bind_double(st, 4, a.alicuota);
        correr(st);
    }
    // Adds the InicioActiv row only when no row for this CUIT exists yet; the same CUIT is bound
    // to both placeholders.
    st = preparar("INSERT INTO InicioActiv (nCuit) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM InicioActiv WHERE nCuit = ?)");
    sqlite3_bind_int64(st, 1, kCuit);
    sqlite3_bind_int64(st, 2, kCuit);
    correr(st);
    Exec(db, "COMMIT");
}

void FiguraGrabar() {
    auto dir = std::make_shared<QTemporaryDir>();
    auto bd = std::make_shared<BaseDatos>();
    auto leido = std::make_shared<DatosContribuyente>();
    auto db = std::make_shared<sqlite3*>(nullptr);
    marco::Registrar({
        QStringLiteral("grabar_contribuyente"), QStringLiteral("GrabarContribuyente (modificación, 5 actividades), 20 veces"),
        QStringLiteral("las mismas sentencias preparadas una vez (comprobación incluida) en una transacción desnuda, 20 veces"),
        [dir, bd, db, leido] {
            // The shipped database is copied under the program's file name and opened with the
            // program's own key.
            const QString ruta = QDir(dir->path()).filePath(QStringLiteral("ZRT-VELTA.mdb"));
            QFile::copy(marco::CarpetaBuild() + QStringLiteral("/data/ZRT-VEVED.mdb"), ruta);
            bd->Abrir(ruta, ClaveBaseDatos());
            // The first save passes no previous reading; it stores the taxpayer and fills leido.
            // The timed saves then pass that reading, as an edit of a loaded record does. Any
            // result other than Grabado exits with code 4.
            if (GrabarContribuyente(*bd, Contribuyente(), std::nullopt, Actividades(), {}, leido.get()) !=
                ResultadoGrabacion::Grabado)
                std::exit(4);
            *db = AbrirDesnuda(ruta, ClaveBaseDatos().toUtf8());
            // The bare connection opens the same file as the layer's. The busy timeout makes it
            // wait up to 2000 ms for the other connection's lock instead of failing at once.
            sqlite3_busy_timeout(*db, 2000);
        },
        [bd, leido] {
            return Medida{marco::Cronometrar([&] {
                for (int i = 0; i < kGrabaciones; ++i)
                    if (GrabarContribuyente(*bd, Contribuyente(), *leido, Actividades(), {}) != ResultadoGrabacion::Grabado)
                        std::exit(4);
            })};
        },
        [db] {
            return Medida{marco::Cronometrar([&] {
                for (int i = 0; i < kGrabaciones; ++i) GrabarDesnuda(*db);
            })};
        },
        1.3});
}

// ---------------------------------------------------------------- list memory

// The taxpayer pick-list over 50k taxpayers: the list keeps the values its grid
// and answer use; beside it, the whole rows as a snapshot would hold them.
void MemoriaLista() {
    QTemporaryDir dir;
    const QString base = QDir(dir.path()).filePath(QStringLiteral("ZRT-VELTA.mdb"));
    QFile::copy(marco::CarpetaBuild() + QStringLiteral("/data/ZRT-VEVED.mdb"), base);
    // QFile::copy keeps the source's permissions, so the copy is made readable and writable by its
    // owner.
    QFile(base).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    BD().Abrir(base, ClaveBaseDatos());
    {
        Transaccion t(BD());
        // 50000 rows with distinct CUITs (20000000000 + i × 97) and a numbered company name, all
        // committed in one transaction.
        for (int i = 0; i < 50000; ++i)
            BD().Ejecutar(QStringLiteral("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, "
                                         "cDeptoDom, cBarrioDom, cEstPostal, cTel, nCodLoc, cTipoCont) VALUES "
                                         "(?, ?, 10, 'SAN MARTÍN', ?, '2', 'B', 'CENTRO', '5000', '4223344', 5, 'D')"),
                          {qlonglong(20000000000LL + i * 97), QStringLiteral("CONTRIBUYENTE NÚMERO %1 S.R.L.").arg(i), i});
        t.Confirmar();
    }
    // The file's pages in the engine's cache before the peaks are taken.
    BD().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM [0719Con] WHERE cRazSoc > ''"));
    double pico = 0;
    {
        // The list is built outside the measured lambda and destroyed before the second
        // measurement, so only Cargar's growth is counted. A load that fails, or returns other
        // than 50000 rows, exits with code 5.
        frmPContribuyentes lista;
        pico = marco::PicoMemoria([&] {
            if (!lista.Cargar() || lista.CantidadFilas() != 50000) std::exit(5);
        });
    }
    marco::ImprimirMemoria(QStringLiteral("lista_contribuyentes_50k"), pico);
    // The same taxpayers as whole rows, sorted with ESPANOL and held at once.
    marco::ImprimirMemoria(QStringLiteral("lista_contribuyentes_50k_instantanea"), marco::PicoMemoria([&] {
                               const Registros r = BD().Consultar(QStringLiteral(
                                   "SELECT DISTINCT c.* FROM [0719Con] c WHERE c.cTipoCont='D' ORDER BY cRazSoc COLLATE ESPANOL"));
                               if (r.cantidad() != 50000) std::exit(5);
                           }));
    BD().Cerrar();
}

// ---------------------------------------------------------------- reload memory

// A transfer file whose street table has 200k rows: the reload's peak must not grow with it.
void MemoriaRecarga() {
    QTemporaryDir dir;
    const QString transf = QDir(dir.path()).filePath(QStringLiteral("TRANSF.MDB"));
    const QString base = QDir(dir.path()).filePath(QStringLiteral("ZRT-VELTA.mdb"));
    QFile::copy(marco::CarpetaBuild() + QStringLiteral("/data/ZRT-VEVED.mdb"), base);
    {
        // The transfer file is created and filled with its own connection, which is closed when
        // this block ends, before the reload opens it.
        BaseDatos::Crear(transf, {});
        BaseDatos t;
        t.Abrir(transf, {});
        t.Ejecutar(QStringLiteral("CREATE TABLE \"0719Call\" (nCodCalle INT NOT NULL, cNomCalle TEXT)"));
        Transaccion tx(t);
        for (int i = 1; i <= 200000; ++i)
            t.Ejecutar(QStringLiteral("INSERT INTO \"0719Call\" VALUES (?, ?)"),
                       {i, QStringLiteral("CALLE NÚMERO %1").arg(i)});
        tx.Confirmar();
    }
    BD().Abrir(base, ClaveBaseDatos());
    double pico = 0;
    {
        auto archivo = ArchivoTransferencia::Abrir(transf);
        RecargaReferencia r(*archivo, BD());
        // Only ProcesoMDB over the 200000-row street table is inside the peak; a failure exits
        // with code 5.
        pico = marco::PicoMemoria([&] {
            if (!r.ProcesoMDB(QStringLiteral("0719Call"), 1)) std::exit(5);
        });
    }
    BD().Cerrar();
    marco::ImprimirMemoria(QStringLiteral("recarga_200k_filas"), pico);
}
}   // namespace

// Figures run in this order. The extras run afterwards, each in its own child process, in the
// order they were registered: memoria_lectura (added in FiguraLectura), memoria_recarga, then
// memoria_lista.
void RegistrarBaseDatos() {
    FiguraInsercion();
    FiguraApertura();
    FiguraLectura();
    FiguraOrden();
    FiguraGrabar();
    marco::RegistrarExtra(QStringLiteral("memoria_recarga"), MemoriaRecarga);
    marco::RegistrarExtra(QStringLiteral("memoria_lista"), MemoriaLista);
}
