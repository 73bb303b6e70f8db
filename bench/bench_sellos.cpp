// The stamp agents' month at the sizes agents reach: the records file of one
// agent's month, the monthly return's computed lines, the taxpayer pick-list,
// and a period query on a file bigger than the library's page cache. Each
// beside a bare SQLCipher statement with the same key doing the same work.
#include "DialogosBanco.h"
#include "Desnuda.h"
#include "Marco.h"

#include "core/Globales.h"
#include "core/ayudantes/ArchivosWindows.h"
#include "core/ayudantes/Controles.h"
#include "platform/ui/Sistema.h"
#include "stamps/FrmP540.h"
#include "core/inicio/Claves.h"
#include "core/listas/frmPContribuyentes.h"
#include "platform/db/BaseDatos.h"
#include "stamps/ArchivoTabex.h"
#include "stamps/DeclaracionSellos.h"

// Defined before sqlite3.h so the SQLCipher header declares its keying calls; the bare connections
// must open the same encrypted files the program reads.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using marco::Medida;

namespace {
// The agent whose month is measured; the other agents are kAgente + a * 97 for a from 1, so their
// rows never share this agent's number.
constexpr qint64 kAgente = 20123456786;

// Opens a bare connection with the program's own database key and the given cache size, so both
// sides of every figure read one encrypted file.
sqlite3* AbrirDesnuda(const QString& ruta, int cacheKiB) {
    return marco::AbrirDesnuda(ruta, ClaveBaseDatos().toUtf8(), cacheKiB);
}

using marco::Exec;

// Callers never test for null: a statement that does not fit the template's schema prints the SQL
// and SQLite's message and ends the run with code 2, before any step on a null statement.
sqlite3_stmt* Preparar(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "SQL: %s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(2);
    }
    return st;
}

// A copy of the shipped template (its schema and indexes) filled by `llenar`
// once; kept in the data folder between runs.
QString Base(const QString& nombre, const std::function<void(sqlite3*)>& llenar) {
    // The ".lista" marker beside the database is written only after COMMIT and close, so a run
    // stopped while filling leaves no marker and the next run throws the half-filled copy away and
    // builds it again.
    const QString ruta = QDir(marco::CarpetaDatos()).filePath(nombre);
    const QString hecha = ruta + QStringLiteral(".lista");
    if (QFileInfo::exists(ruta) && QFileInfo::exists(hecha)) return ruta;
    // QFile::copy does not overwrite an existing file, so any leftover copy without its marker is
    // removed first.
    QFile::remove(ruta);
    std::printf("(creando %s una vez)\n", qPrintable(ruta));
    std::fflush(stdout);
    QFile::copy(marco::CarpetaBuild() + QStringLiteral("/data/ZRT-VEVED.mdb"), ruta);
    // The copy keeps the template's permissions, so owner read and write are set before SQLite
    // opens it for writing.
    QFile(ruta).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    sqlite3* db = AbrirDesnuda(ruta, 65536);
    // The whole fill runs as one transaction; without it every INSERT below would commit on its
    // own.
    Exec(db, "BEGIN");
    llenar(db);
    Exec(db, "COMMIT");
    sqlite3_close_v2(db);
    QFile(hecha).open(QIODevice::WriteOnly);
    return ruta;
}

// Zero-padded ISO text, so comparing the strings orders them as dates: Fecha(2024, 3, 1) gives
// "2024-03-01", which sorts below "2024-04-01"; the period statements compare dates this way.
QByteArray Fecha(int anio, int mes, int dia) {
    char b[32];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", anio, mes, dia);
    return b;
}

// `porMes` rows a month for the agent over `meses` months from month `desde`
// (0 is January 2023).
struct Meses {
    // The agent's number, the first month index, how many months, and how many rows each month
    // gets.
    qint64 cuit;
    int desde, meses, porMes;
};
// Month index to calendar: m = 14 gives 2023 + 14 / 12 = 2024 and 14 % 12 + 1 = 3, March 2024; m =
// 0 gives January 2023.
int Anio(int m) { return 2023 + m / 12; }
int Mes(int m) { return m % 12 + 1; }

// One prepared INSERT is rebound and reset for every row. The day is i % 28 + 1, so it stays in
// 1..28 and is valid in every month, and fOtorgam and fPercep carry the same date.
void LlenarAutos(sqlite3* db, const Meses& p) {
    sqlite3_stmt* st = Preparar(
        db, "INSERT INTO SellAuto (nCuit, nRecibo, fOtorgam, fPercep, cDominio, cMarca, cModelo, cTipo, nAno, cObserv, "
            "nImpPact, nTasacion, nAlicuota, nImpuesto, nRecargo, nFojas, nTotImpu, nAnulado, cCodNat) "
            "VALUES (?, ?, ?, ?, ?, 'VOLKSWAGEN', 'GOL TREND 1.6 5 PUERTAS', 'SEDÁN', 2019, ?, ?, ?, 1.5, ?, 0, 12.5, ?, ?, 'AU')");
    for (int m = p.desde; m < p.desde + p.meses; ++m)
        for (int i = 0; i < p.porMes; ++i) {
            // Unique within one agent while porMes stays under 1,000,000: m = 14, i = 0 gives
            // receipt 14000001.
            const int recibo = m * 1000000 + i + 1;
            const QByteArray f = Fecha(Anio(m), Mes(m), i % 28 + 1);
            char dominio[16], obs[32];
            std::snprintf(dominio, sizeof dominio, "AB%03dCD", i % 1000);
            std::snprintf(obs, sizeof obs, "Recibo número %d", recibo);
            // The tax is 1.5% of the agreed amount, rounded to cents: 1,000,000 × 1.5 = 1,500,000,
            // divided by 100 gives 15000.00.
            const double pacto = 1000000.0 + i, impuesto = std::round(pacto * 1.5) / 100;
            sqlite3_bind_int64(st, 1, p.cuit);
            sqlite3_bind_int(st, 2, recibo);
            sqlite3_bind_text(st, 3, f.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, f.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 5, dominio, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 6, obs, -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 7, pacto);
            sqlite3_bind_double(st, 8, pacto);
            sqlite3_bind_double(st, 9, impuesto);
            // The total adds the fixed 12.50 for pages to the tax.
            sqlite3_bind_double(st, 10, impuesto + 12.5);
            // Every 50th row is marked annulled, so 2,000 of a 100,000-row month drop out of the
            // automotive records and return statements.
            sqlite3_bind_int(st, 11, i % 50 == 0 ? 1 : 0);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    sqlite3_finalize(st);
}

// Fills the "varios" stamps in the same way. The stamp id repeats every month with the same i and
// the sequence is always 0, so rows differ by date and id.
void LlenarVarios(sqlite3* db, const Meses& p) {
    sqlite3_stmt* st = Preparar(
        db, "INSERT INTO SellVros (nCuit, fFecSello, IdSello, nSecuen, cCodNat, cEncuadre, cApyNom, nTipoDoc, nNroDoc, "
            "nMonto, nTipoCalc, nAlicuota, nImpuesto) VALUES (?, ?, ?, 0, 'CV', 'Ley impositiva art. 12', ?, 1, ?, ?, 1, 1.5, ?)");
    for (int m = p.desde; m < p.desde + p.meses; ++m)
        for (int i = 0; i < p.porMes; ++i) {
            const QByteArray f = Fecha(Anio(m), Mes(m), i % 28 + 1);
            char sello[24], nombre[32];
            std::snprintf(sello, sizeof sello, "M-%07d", i);
            std::snprintf(nombre, sizeof nombre, "PEÑA JUAN %d", i);
            const double monto = 1000.0 + i;
            sqlite3_bind_int64(st, 1, p.cuit);
            sqlite3_bind_text(st, 2, f.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, sello, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, nombre, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 5, 20000000 + i);
            sqlite3_bind_double(st, 6, monto);
            // 1.5% of the amount in cents: 1000 gives 15.00.
            sqlite3_bind_double(st, 7, std::round(monto * 1.5) / 100);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    sqlite3_finalize(st);
}

// Fills the notaries' deeds. The retention period is stored as yyyymm, and the folio wraps every
// 997 deeds.
void LlenarEscrituras(sqlite3* db, const Meses& p) {
    sqlite3_stmt* st = Preparar(
        db, "INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, cCodNat, cEncuadre, cObser, fOtorgam, "
            "cLugOtor, nImpDoc, nMonto, nTipoCalc, nAlicuota, nImpuesto, nFojas, nTotImpu, nTipoOper) "
            "VALUES (?, ?, ?, ?, ?, 'CV', 'Ley impositiva art. 12', 'Sin observaciones', ?, 'CÓRDOBA', ?, ?, 1, 1.5, ?, 12, ?, ?)");
    for (int m = p.desde; m < p.desde + p.meses; ++m)
        for (int i = 0; i < p.porMes; ++i) {
            const QByteArray f = Fecha(Anio(m), Mes(m), i % 28 + 1);
            char esc[16], fol[16];
            std::snprintf(esc, sizeof esc, "%06d", i);
            std::snprintf(fol, sizeof fol, "%06d", i % 997);
            const double monto = 1000.0 + i, impuesto = std::round(monto * 1.5) / 100;
            sqlite3_bind_int64(st, 1, p.cuit);
            // Period as yyyymm: March 2024 gives 202403, the value LigarPeriodo binds to ?2.
            sqlite3_bind_int(st, 2, Anio(m) * 100 + Mes(m));
            sqlite3_bind_text(st, 3, esc, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, fol, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 5, i % 28 + 1);
            sqlite3_bind_text(st, 6, f.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 7, monto);
            sqlite3_bind_double(st, 8, monto);
            sqlite3_bind_double(st, 9, impuesto);
            sqlite3_bind_double(st, 10, impuesto + 12);
            // The operation type alternates between 1 and 2, matching the two SellClas rows
            // BaseDeclaracion inserts, so the notaries' return groups into two lines.
            sqlite3_bind_int(st, 11, i % 2 + 1);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    sqlite3_finalize(st);
}

using Llenado = void (*)(sqlite3*, const Meses&);

// One kind of stamp agent: the letter that names its files and figures, the layout for the records
// writer, the return kind for LineasCalculadas, its fill function, and the two bare statements.
struct Tipo {
    const char* letra;
    LayoutTabex layout;
    TipoDeclaracion declaracion;
    Llenado llenar;
    // The bare statement of the records file and of the return (same key, same rows, same index).
    const char* filas;
    const char* suma;
};

// Order matters: FiguraVentanaTabex takes element 0, the notaries. Their statements select by
// nPeriRet (?2); the other two select a half-open date range ?3..?4. Return amounts are summed as
// whole ten-thousandths, so 15012.5 becomes 150125000 and the SUM adds integers. The automotive
// return also requires fPercep before the due date ?5 and, when ?6 is bound, on or after it.
const Tipo kTipos[] = {
    {"e", LayoutTabex::Escribanos, TipoDeclaracion::Escribano, LlenarEscrituras,
     "SELECT nCuit, cEscritura, cFolio, nDia, cCodNat, cEncuadre, fOtorgam, cLugOtor, nImpDoc, nMonto, nTipoCalc, "
     "nAlicuota, nImpuesto, cObser, nTipoOper, nFojas, nTotImpu FROM SellEscr WHERE nCuit = ?1 AND nPeriRet = ?2 "
     "ORDER BY nPeriRet, cEscritura, cFolio, nDia, nTipoOper",
     "SELECT e.nTipoOper AS nCod, (SELECT c.cDesClas FROM SellClas c WHERE c.nClasSell = e.nTipoOper LIMIT 1), "
     "SUM(CAST(ROUND(e.nTotImpu * 10000) AS INTEGER)) FROM SellEscr e WHERE e.nCuit = ?1 AND e.nPeriRet = ?2 "
     "GROUP BY e.nTipoOper UNION SELECT r.nClasSell, (SELECT c.cDesClas FROM SellClas c WHERE c.nClasSell = r.nClasSell "
     "LIMIT 1), SUM(CAST(ROUND(r.nImporte * 10000) AS INTEGER)) FROM DJSelRen r WHERE r.nCuit = ?1 AND r.nPeriRet = ?2 "
     "AND r.nSec = 0 AND r.nClasSell > 4 GROUP BY r.nClasSell ORDER BY nCod"},
    {"a", LayoutTabex::Automotores, TipoDeclaracion::Automotor, LlenarAutos,
     "SELECT nCuit, fOtorgam, nRecibo, cDominio, cMarca, cModelo, cTipo, nAno, nImpPact, nTasacion, nAlicuota, "
     "fPercep, nImpuesto, nRecargo, cObserv, nFojas, nTotImpu, cCodNat FROM SellAuto WHERE nCuit = ?1 AND "
     "fPercep >= ?3 AND fPercep < ?4 AND (nAnulado IS NULL OR nAnulado <> 1) ORDER BY nRecibo",
     "SELECT 3, 'Automotores', COALESCE(SUM(CAST(ROUND(nTotImpu * 10000) AS INTEGER)), 0) FROM SellAuto "
     "WHERE nCuit = ?1 AND fPercep >= ?3 AND fPercep < ?4 AND COALESCE(nAnulado, 0) <> 1 AND fPercep < ?5 "
     "AND (?6 IS NULL OR fPercep >= ?6)"},
    {"v", LayoutTabex::Varios, TipoDeclaracion::Varios, LlenarVarios,
     "SELECT nCuit, cCodNat, IdSello, fFecSello, nSecuen, cEncuadre, cApyNom, nTipoDoc, nNroDoc, nMonto, nTipoCalc, "
     "nAlicuota, nImpuesto FROM SellVros WHERE nCuit = ?1 AND fFecSello >= ?3 AND fFecSello < ?4 "
     "ORDER BY fFecSello, IdSello, nSecuen",
     "SELECT 4, 'Zeroze Varios', COALESCE(SUM(CAST(ROUND(nImpuesto * 10000) AS INTEGER)), 0) FROM SellVros "
     "WHERE nCuit = ?1 AND fFecSello >= ?3 AND fFecSello < ?4"},
};

// Binds the agent, the period, its month's range and the due dates the return's statement takes.
void LigarPeriodo(sqlite3_stmt* st, qint64 cuit, int anio, int mes, const char* vencimiento, const char* anterior) {
    // The end of the range is the first day of the next month; December rolls into the next year:
    // (2024, 12) gives "2025-01-01".
    const QByteArray desde = Fecha(anio, mes, 1), hasta = mes == 12 ? Fecha(anio + 1, 1, 1) : Fecha(anio, mes + 1, 1);
    // sqlite3_bind_parameter_count gives the highest index used, so one binder serves all the
    // statements: 2 for the notaries' ones, 4 for the date-range ones, 6 for the automotive
    // return.
    const int n = sqlite3_bind_parameter_count(st);
    sqlite3_bind_int64(st, 1, cuit);
    if (n >= 2) sqlite3_bind_int(st, 2, anio * 100 + mes);
    if (n >= 4) {
        sqlite3_bind_text(st, 3, desde.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, hasta.constData(), -1, SQLITE_TRANSIENT);
    }
    if (n >= 6) {
        sqlite3_bind_text(st, 5, vencimiento, -1, SQLITE_TRANSIENT);
        // A null "anterior" binds NULL, which makes "?6 IS NULL" true, so no lower bound applies.
        if (anterior) sqlite3_bind_text(st, 6, anterior, -1, SQLITE_TRANSIENT);
        else sqlite3_bind_null(st, 6);
    }
}

// The bare side of the records file: each value read as its type, each field
// written in its width (texts blank-filled, numbers zero-filled, amounts in cents).
qint64 TabexDesnudo(sqlite3* db, const Tipo& t, int anio, int mes) {
    // Lines are built and counted, never written; the byte total is what the caller checks, and 0
    // means the period returned no rows.
    sqlite3_stmt* st = Preparar(db, t.filas);
    LigarPeriodo(st, kAgente, anio, mes, nullptr, nullptr);
    const int n = sqlite3_column_count(st);
    qint64 bytes = 0;
    QByteArray linea;
    char campo[64];
    while (sqlite3_step(st) == SQLITE_ROW) {
        linea.clear();
        // Each line starts with the period as yyyymm, six characters, ahead of the fields.
        std::snprintf(campo, sizeof campo, "%04d%02d", anio, mes);
        linea += campo;
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            // Integers take 11 zero-filled digits; floats are multiplied by 100 and truncated, so
            // 15000.0 becomes "00001500000"; texts are padded or cut to 20 characters; NULL
            // becomes 8 blanks.
            case SQLITE_INTEGER: std::snprintf(campo, sizeof campo, "%011lld", sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT:
                std::snprintf(campo, sizeof campo, "%011lld", static_cast<long long>(sqlite3_column_double(st, c) * 100));
                break;
            case SQLITE_TEXT: std::snprintf(campo, sizeof campo, "%-20.20s", sqlite3_column_text(st, c)); break;
            default: std::snprintf(campo, sizeof campo, "%8s", ""); break;
            }
            linea += campo;
        }
        bytes += linea.size();
    }
    sqlite3_finalize(st);
    return bytes;
}

// One kept file per kind, for example tabex_e_100k.mdb.
QString BaseTabex(const Tipo& t) {
    return Base(QStringLiteral("tabex_%1_100k.mdb").arg(QLatin1String(t.letra)), [&t](sqlite3* db) {
        // March 2024 (month 14) holds the 100,000 rows; February and April a fifth as many;
        // other agents the months around them.
        t.llenar(db, {kAgente, 14, 1, 100000});
        // Months 13 and 15 (February and April 2024) lie on both sides of the measured month, so
        // the March selection must skip 40,000 of the agent's own rows.
        t.llenar(db, {kAgente, 13, 1, 20000});
        t.llenar(db, {kAgente, 15, 1, 20000});
        // Ten other agents from month 12 over four months, January to April 2024, 2,000 rows each:
        // 80,000 rows, for 220,000 in the file.
        for (int a = 1; a <= 10; ++a) t.llenar(db, {kAgente + a * 97, 12, 4, 2000});
    });
}

void FiguraTabex(const Tipo& t) {
    // The connections are held through shared pointers so the setup lambda and the two timed
    // lambdas, which are copied into the registration, all use the same ones; setup opens them.
    auto bd = std::make_shared<BaseDatos>();
    auto db = std::make_shared<sqlite3*>(nullptr);
    marco::Registrar({
        QStringLiteral("tabex_%1_100k").arg(QLatin1String(t.letra)),
        QStringLiteral("LineasTabexDe (lo que escribe frmP540) de un mes de 100.000 filas del agente"),
        QStringLiteral("la misma selección por índice con la API C, cada valor escrito en su ancho"),
        [&t, bd, db] {
            const QString ruta = BaseTabex(t);
            bd->Abrir(ruta, ClaveBaseDatos());
            *db = AbrirDesnuda(ruta, 65536);
        },
        [&t, bd] {
            return Medida{marco::Cronometrar([&] {
                const QList<QByteArray> l = LineasTabexDe(*bd, t.layout, kAgente, 2024, 3);
                // Fewer than 90,000 lines ends the run with code 6. The automotive month has
                // 98,000 rows once its 2,000 annulled receipts are dropped; the other two kinds
                // have 100,000.
                if (l.size() < 90000) std::exit(6);
            })};
        },
        [&t, db] {
            return Medida{marco::Cronometrar([&] {
                if (TabexDesnudo(*db, t, 2024, 3) == 0) std::exit(6);
            })};
        },
        1.5});
}

// ---------------------------------------------------------------- ventana_tabex_e_100k

// The notaries' month of 100,000 deeds through FrmP540's "&Generar" (its
// checks, its copying frame and bar, the temporary file and the copy into the
// chosen folder, on the offscreen platform), beside its writer alone: the same
// lines by LineasTabexDe, written to a temporary file and copied into the folder.
void FiguraVentanaTabex() {
    // Always the notaries' kind, the first entry of kTipos.
    const Tipo& t = kTipos[0];
    // Shared, so the folder lasts while either timed lambda can run and is deleted with its last
    // owner.
    auto destino = std::make_shared<QTemporaryDir>();
    // Computed once; both sides write to this same name in the same folder.
    const QString nombre = NombreArchivoTabex(t.layout, QStringLiteral("20-12345678-6"), 2024, 3);
    marco::Registrar({
        QStringLiteral("ventana_tabex_e_100k"),
        QStringLiteral("FrmP540, \"&Generar\": el archivo Tabex de un mes de 100.000 escrituras"),
        QStringLiteral("LineasTabexDe, las líneas a un archivo temporal y su copia en la carpeta"),
        [&t] {
            // Setup writes the agent, its single parameter row and the month's saved return into
            // the kept file before anything is timed.
            BaseDatos bd;
            bd.Abrir(BaseTabex(t), ClaveBaseDatos());
            // The agent's return of the month is saved: the window writes its file.
            bd.Ejecutar(QStringLiteral("INSERT OR IGNORE INTO \"0719Con\" (nCuit, cRazSoc, cTipoCont) VALUES (?, 'ESCRIBANIA', 'D')"),
                          {kAgente});
            // Deleted and inserted again, so the agent always has exactly one parameter row, even
            // on a file kept from earlier runs.
            bd.Ejecutar(QStringLiteral("DELETE FROM \"0719ParAgen\" WHERE nCuit = ?"), {kAgente});
            bd.Ejecutar(QStringLiteral("INSERT INTO \"0719ParAgen\" (nCuit, nSellTipo, nSellPeri, nSellCEst) VALUES (?, 1, 202403, 1)"),
                          {kAgente});
            bd.Ejecutar(QStringLiteral("INSERT OR IGNORE INTO DDJJSell (nCuit, nPeriRet, nSec, fVencim, nTotImpu, nPagCta, nOriginal) "
                                         "VALUES (?, 202403, 0, '2024-04-10', 0, 0, 0)"),
                          {kAgente});
        },
        [&t, destino, nombre] {
            // Opened before the timing, on both sides, as the program's database.
            BD().Abrir(BaseTabex(t), ClaveBaseDatos());
            // Its collected texts are printed if the window leaves no file of the expected size.
            DialogosBanco& cajas = DialogosBanco::Instalar();
            // Removed first, so the size check below sees only the file this run's window wrote.
            QFile::remove(QDir(destino->path()).filePath(nombre));
            double s = 0;
            {
                // Kept in its own block so the window is destroyed before the database is closed.
                FrmP540 v;
                v.show();
                if (!v.setCarpeta(destino->path())) std::exit(6);
                AsignarTextoMascara(v.findChild<QLineEdit*>(QStringLiteral("msknCuit")), QString::number(kAgente));
                AsignarTextoMascara(v.findChild<QLineEdit*>(QStringLiteral("mskAno")), QStringLiteral("2024"));
                AsignarTextoMascara(v.findChild<QLineEdit*>(QStringLiteral("mskMes")), QStringLiteral("03"));
                // Lets the window handle the typed fields before the timer starts; only
                // GeneroArchivo is timed.
                QCoreApplication::processEvents();
                s = marco::Cronometrar([&] { v.GeneroArchivo(); });
            }
            BD().Cerrar();
            // What the window says is its own to word: what is checked is the file it wrote.
            if (QFileInfo(QDir(destino->path()).filePath(nombre)).size() < 100000 * 232) {
                std::fprintf(stderr, "la ventana no generó el archivo: %s\n", qPrintable(cajas.textos.join(" | ")));
                std::exit(6);
            }
            return Medida{s};
        },
        [&t, destino, nombre] {
            // Opened outside the timer, as on the window's side.
            BD().Abrir(BaseTabex(t), ClaveBaseDatos());
            const Medida m{marco::Cronometrar([&] {
                const QList<QByteArray> lineas = LineasTabexDe(BD(), t.layout, kAgente, 2024, 3);
                const QString temporal = ObtenerArchivoTemporal(ObtenerCarpetaTemporal(), QStringLiteral("ZRT"));
                QFile archivo(temporal);
                if (lineas.size() < 90000 || !archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::exit(6);
                // Each line ends with CR LF.
                for (const QByteArray& l : lineas) archivo.write(l + "\r\n");
                archivo.close();
                QFile origen(temporal);
                ArchivoReemplazo copia(QDir(destino->path()).filePath(nombre));
                // The temporary file is read whole and copied through ArchivoReemplazo; a failed
                // open, a short write or a failed commit ends the run with code 6.
                if (!origen.open(QIODevice::ReadOnly) || !copia.open(QIODevice::WriteOnly) ||
                    copia.write(origen.readAll()) != origen.size() || !copia.commit())
                    std::exit(6);
                // The temporary file is removed inside the timing, so this cost counts on the
                // writer's side too.
                QFile::remove(temporal);
            })};
            BD().Cerrar();
            return m;
        },
        1.1});
}

// ---------------------------------------------------------------- declaracion_sellos_1m_{e,a,v}

// 1,000,000 rows: 50 agents, 20 months of 1,000 rows each; the return is computed
// for every month of one agent.
constexpr int kMesesDeclaracion = 20;
// 10 passes over 20 months: 200 computed returns per side each run.
constexpr int kPasadas = 10;   // each side computes the 20 months this many times a run

// 50 agents × 20 months × 1,000 rows = 1,000,000 rows, from January 2023 (month 0) to August 2024
// (month 19).
QString BaseDeclaracion(const Tipo& t) {
    return Base(QStringLiteral("declaracion_%1_1m.mdb").arg(QLatin1String(t.letra)), [&t](sqlite3* db) {
        for (int a = 0; a < 50; ++a) t.llenar(db, {kAgente + a * 97, 0, kMesesDeclaracion, 1000});
        // Class descriptions for the notaries' operation types 1 and 2, which their return reads
        // through its subquery.
        Exec(db, "INSERT INTO SellClas (nClasSell, cDesClas) VALUES (1, 'Inmuebles'), (2, 'No Inmuebles')");
        for (int m = 0; m < kMesesDeclaracion; ++m) {
            // Two due-date rows per period, for final digits 1 and 2: m = 14 gives (4, 12, 202403,
            // 1, '2024-03-15') and (4, 12, 202403, 2, '2024-03-28').
            const QByteArray sql = "INSERT INTO \"0719CalFis\" (ImpCod, CptoCod, CalPerFisc, CalUltDig, CalVtoPag) VALUES (4, 12, " +
                                   QByteArray::number(Anio(m) * 100 + Mes(m)) + ", 1, '" + Fecha(Anio(m), Mes(m), 15) +
                                   "'), (4, 12, " + QByteArray::number(Anio(m) * 100 + Mes(m)) + ", 2, '" +
                                   Fecha(Anio(m), Mes(m), 28) + "')";
            Exec(db, sql.constData());
        }
    });
}

void FiguraDeclaracion(const Tipo& t) {
    // Shared by the setup lambda and the timed lambdas, as in FiguraTabex.
    auto bd = std::make_shared<BaseDatos>();
    auto db = std::make_shared<sqlite3*>(nullptr);
    marco::Registrar({
        QStringLiteral("declaracion_sellos_1m_%1").arg(QLatin1String(t.letra)),
        QStringLiteral("LineasCalculadas de los 20 meses de un agente, 10 veces, 1M filas"),
        QStringLiteral("la misma sentencia por índice con la API C"),
        [&t, bd, db] {
            const QString ruta = BaseDeclaracion(t);
            bd->Abrir(ruta, ClaveBaseDatos());
            *db = AbrirDesnuda(ruta, 65536);
        },
        [&t, bd] {
            return Medida{marco::Cronometrar([&] {
                for (int k = 0; k < kPasadas * kMesesDeclaracion; ++k) {
                    // k cycles through the 20 months ten times.
                    const int m = k % kMesesDeclaracion;
                    const int periodo = Anio(m) * 100 + Mes(m);
                    // The date passed is day 28 of the month, the same due date the bare side
                    // binds to ?5.
                    const auto l = LineasCalculadas(*bd, t.declaracion, {kAgente, periodo, 2}, QDate(Anio(m), Mes(m), 28));
                    // An empty result ends the run with code 7.
                    if (l.isEmpty()) std::exit(7);
                }
            })};
        },
        [&t, db] {
            return Medida{marco::Cronometrar([&] {
                // Both statements are prepared once inside the timing and reset after each month.
                sqlite3_stmt* st = Preparar(*db, t.suma);
                // The due date before this one, as the program reads it first.
                sqlite3_stmt* anterior = Preparar(*db, "SELECT MIN(substr(CalVtoPag, 1, 10)) FROM \"0719CalFis\" "
                                                       "WHERE ImpCod = 4 AND CptoCod = 12 AND CalPerFisc = ? AND CalUltDig = ?");
                for (int k = 0; k < kPasadas * kMesesDeclaracion; ++k) {
                    const int m = k % kMesesDeclaracion;
                    const int periodo = Anio(m) * 100 + Mes(m);
                    QByteArray previo;
                    // Only the automotive return has a ?6 parameter, so only it looks up the
                    // earlier due date.
                    if (t.declaracion == TipoDeclaracion::Automotor) {
                        sqlite3_bind_int(anterior, 1, periodo);
                        sqlite3_bind_int(anterior, 2, 1);
                        // MIN returns NULL when the period has no rows; previo stays empty, and ?6
                        // is bound NULL. For 202403 with digit 1 it reads "2024-03-15".
                        if (sqlite3_step(anterior) == SQLITE_ROW && sqlite3_column_text(anterior, 0))
                            previo = reinterpret_cast<const char*>(sqlite3_column_text(anterior, 0));
                        sqlite3_reset(anterior);
                    }
                    const QByteArray vence = Fecha(Anio(m), Mes(m), 28);
                    LigarPeriodo(st, kAgente, Anio(m), Mes(m), vence.constData(), previo.isEmpty() ? nullptr : previo.constData());
                    qint64 suma = 0;
                    while (sqlite3_step(st) == SQLITE_ROW) suma += sqlite3_column_int64(st, 2) + sqlite3_column_bytes(st, 1);
                    sqlite3_reset(st);
                    if (suma == 0) std::exit(7);
                }
                sqlite3_finalize(anterior);
                sqlite3_finalize(st);
            })};
        },
        1.2});
}

// ---------------------------------------------------------------- lista_contribuyentes_500k

constexpr int kContribuyentes = 500000;

// 500,000 taxpayers with distinct numbers 20000000000 + i × 97, all of type 'D'.
QString BaseContribuyentes() {
    return Base(QStringLiteral("contribuyentes_500k.mdb"), [](sqlite3* db) {
        sqlite3_stmt* st = Preparar(
            db, "INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, "
                "cEstPostal, cTel, nCodLoc, cTipoCont) VALUES (?, ?, 10, 'SAN MARTÍN', ?, '2', 'B', 'CENTRO', '5000', "
                "'4223344', 5, 'D')");
        char razon[48];
        for (int i = 0; i < kContribuyentes; ++i) {
            // Names out of key order, as a registry's are.
            std::snprintf(razon, sizeof razon, "CONTRIBUYENTE NÚMERO %d S.R.L.", int((qint64(i) * 7919) % kContribuyentes));
            sqlite3_bind_int64(st, 1, 20000000000LL + qint64(i) * 97);
            sqlite3_bind_text(st, 2, razon, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, i % 9000);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    });
}

// Every row has type 'D', so the statement returns all 500,000 rows. The bare reads step it on the
// program's own connection, BD().handle(), so the sort runs with that connection's ESPANOL
// collation.
const char* const kListaDesnuda =
    "SELECT c.nCuit, c.cRazSoc FROM [0719Con] c WHERE c.cTipoCont='D' ORDER BY cRazSoc COLLATE ESPANOL";

// The setup of both list figures: the kept file opened as the program's database.
void AbrirContribuyentes() { BD().Abrir(BaseContribuyentes(), ClaveBaseDatos()); }

// Ours in both list figures: the pick-list's own load of every taxpayer.
Medida CargarLista() {
    // Built outside the timer; only Cargar is timed, and it must load exactly 500,000 rows or the
    // run ends with code 8.
    frmPContribuyentes lista;
    return Medida{marco::Cronometrar([&] {
        if (!lista.Cargar() || lista.CantidadFilas() != kContribuyentes) std::exit(8);
    })};
}

void FiguraLista() {
    marco::Registrar({
        QStringLiteral("lista_contribuyentes_500k"), QStringLiteral("frmPContribuyentes::Cargar, 500.000 contribuyentes"),
        QStringLiteral("la lectura desnuda de las dos columnas en el mismo orden (API C, misma conexión)"),
        AbrirContribuyentes, CargarLista,
        [] {
            return Medida{marco::Cronometrar([] {
                sqlite3_stmt* st = Preparar(BD().handle(), kListaDesnuda);
                qint64 n = 0;
                while (sqlite3_step(st) == SQLITE_ROW) n += sqlite3_column_int64(st, 0) != 0 && sqlite3_column_text(st, 1);
                sqlite3_finalize(st);
                if (n != kContribuyentes) std::exit(8);
            })};
        },
        1.1});
    // The same list against a bare read that also keeps both columns (the numbers in
    // one array, the names one after another in one buffer): what keeping 500,000
    // rows costs beside reading them.
    marco::Registrar({
        QStringLiteral("lista_contribuyentes_500k_guardada"), QStringLiteral("frmPContribuyentes::Cargar, 500.000 contribuyentes"),
        QStringLiteral("la lectura desnuda que guarda las dos columnas (un arreglo y un búfer de textos)"),
        AbrirContribuyentes, CargarLista,
        [] {
            // Declared outside the timer, so freeing the 500,000 kept entries is not timed.
            std::vector<qint64> cuits;
            std::string nombres;
            std::vector<quint32> finales;
            return Medida{marco::Cronometrar([&] {
                sqlite3_stmt* st = Preparar(BD().handle(), kListaDesnuda);
                while (sqlite3_step(st) == SQLITE_ROW) {
                    cuits.push_back(sqlite3_column_int64(st, 0));
                    nombres.append(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1));
                    // End offset of each name in the shared buffer: name k runs from finales[k-1]
                    // (0 for the first) to finales[k].
                    finales.push_back(quint32(nombres.size()));
                }
                sqlite3_finalize(st);
                if (cuits.size() != std::size_t(kContribuyentes)) std::exit(8);
            })};
        },
        1.1});
    // Memory figures rather than timings, taken on the program's connection.
    marco::RegistrarExtra(QStringLiteral("memoria_lista_500k"), [] {
        BD().Abrir(BaseContribuyentes(), ClaveBaseDatos());
        // Reads every name row once before either peak is taken.
        BD().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM [0719Con] WHERE cRazSoc > ''"));
        // The floor, first (each figure reads a heap the one before may have grown): the
        // same statement stepped with nothing kept, the memory of its sort.
        marco::ImprimirMemoria(QStringLiteral("lista_contribuyentes_500k_lectura_desnuda"), marco::PicoMemoria([] {
                                   sqlite3_stmt* st = Preparar(BD().handle(), kListaDesnuda);
                                   while (sqlite3_step(st) == SQLITE_ROW) {}
                                   sqlite3_finalize(st);
                               }));
        // Built outside the measured block; only Cargar's peak is recorded.
        frmPContribuyentes lista;
        marco::ImprimirMemoria(QStringLiteral("lista_contribuyentes_500k"), marco::PicoMemoria([&] {
                                   if (!lista.Cargar()) std::exit(8);
                               }));
        BD().Cerrar();
    });
}

// ---------------------------------------------------------------- consulta_periodo_100k

// A 100,000-receipt file (about 30 MiB, past the library's 2 MiB page cache):
// the period's totals by agent, a statement that reads every page, ten times.
QString BasePeriodo() {
    // 10 agents × 10 months (January to October 2023) × 1,000 receipts = 100,000 rows.
    return Base(QStringLiteral("periodo_100k.mdb"), [](sqlite3* db) {
        for (int a = 0; a < 10; ++a) LlenarAutos(db, {kAgente + a * 97, 0, 10, 1000});
    });
}

// The month is cut from the date text ("2023-03-05" gives "03"), so no index applies and every row
// is read; only March 2023 matches, giving one positive total for each of the 10 agents.
const char* const kPeriodo =
    "SELECT nCuit, SUM(nTotImpu) FROM SellAuto WHERE substr(fPercep, 6, 2) = '03' GROUP BY nCuit";

void FiguraPeriodo() {
    auto bd = std::make_shared<BaseDatos>();
    // Shared between setup and the timed lambdas, as in the other figures.
    auto db = std::make_shared<sqlite3*>(nullptr);
    marco::Registrar({
        QStringLiteral("consulta_periodo_100k"), QStringLiteral("la misma consulta de período, 10 veces, con la caché de apertura"),
        QStringLiteral("la misma consulta con la API C y una caché que guarda todo el archivo"),
        [bd, db] {
            const QString ruta = BasePeriodo();
            bd->Abrir(ruta, ClaveBaseDatos());
            *db = AbrirDesnuda(ruta, 1024 * 1024);
        },
        [bd] {
            return Medida{marco::Cronometrar([&] {
                for (int i = 0; i < 10; ++i)
                    if (bd->Consultar(QString::fromLatin1(kPeriodo)).cantidad() != 10) std::exit(9);
            })};
        },
        [db] {
            return Medida{marco::Cronometrar([&] {
                sqlite3_stmt* st = Preparar(*db, kPeriodo);
                for (int i = 0; i < 10; ++i) {
                    int n = 0;
                    while (sqlite3_step(st) == SQLITE_ROW) n += sqlite3_column_double(st, 1) > 0;
                    sqlite3_reset(st);
                    if (n != 10) std::exit(9);
                }
                sqlite3_finalize(st);
            })};
        },
        1.2});
}
}   // namespace

// Registers the figures in order: the three records files, the notaries' window, the three monthly
// returns, the two taxpayer lists with their memory figures, and the period query.
void RegistrarSellos() {
    for (const Tipo& t : kTipos) FiguraTabex(t);
    FiguraVentanaTabex();
    for (const Tipo& t : kTipos) FiguraDeclaracion(t);
    FiguraLista();
    FiguraPeriodo();
}
