// Maintenance on a file nobody else has open: password change, compaction and
// repair. Each holds the exclusive lock for its whole run, so another program
// that tries to open the file meanwhile is refused.
#include "platform/db/BaseDatos.h"
#include "platform/db/Interno.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace bdinterno;

namespace {
[[noreturn]] void Lanzar(long numero, const QString& detalle = {}) {
    throw ExcepcionBD(numero, DescripcionErrorBD(numero, detalle));
}

[[noreturn]] void LanzarSqlite(sqlite3* db) {
    throw ExcepcionBD({TraducirErrorSqlite(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)))});
}

// rename(2) replaces the target in one step: readers see the old file or the new one.
void Reemplazar(const QString& nuevo, const QString& destino) {
    if (std::rename(QFile::encodeName(nuevo).constData(), QFile::encodeName(destino).constData()) != 0)
        Lanzar(ErrBD::ErrorDisco);
}

// Owns a raw connection and the exclusive lock (repair must read a file that
// the normal open refuses as damaged).
struct ConexionExclusiva {
    sqlite3* db = nullptr;
    BloqueoArchivo bloqueo;
    ~ConexionExclusiva() {
        if (db) sqlite3_close_v2(db);
        SoltarBloqueo(bloqueo);
    }
    void Abrir(const QString& abs, const QString& clave) {
        if (!QFileInfo(abs).isFile()) Lanzar(ErrBD::ArchivoNoEncontrado, abs);
        const int r = TomarBloqueo(abs, true, bloqueo);
        if (r == -1) Lanzar(ErrBD::ArchivoEnUsoExclusivo, abs);
        if (r == -2) Lanzar(ErrBD::NoSePuedeAbrir, abs);
        if (sqlite3_open_v2(QFile::encodeName(abs).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            Lanzar(ErrBD::NoSePuedeAbrir, abs);
        if (!clave.isEmpty()) {
            const QByteArray k = clave.toUtf8();
            sqlite3_key(db, k.constData(), int(k.size()));
        }
        sqlite3_busy_timeout(db, 2000);
        sqlite3_extended_result_codes(db, 1);
        if (const long n = ProbarClave(db, abs, clave)) {
            if (n < 0) LanzarSqlite(db);
            Lanzar(n, n == ErrBD::ClaveIncorrecta ? QString() : abs);
        }
        RegistrarFunciones(db);   // the schema may name the Spanish collation
    }
    void Exec(const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) LanzarSqlite(db);
    }
    // The fresh file the data is copied into, as zrt_nueva.
    void AdjuntarNueva(const QString& ruta, const QString& clave) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS zrt_nueva KEY ?", -1, &st, nullptr) != SQLITE_OK)
            LanzarSqlite(db);
        const QByteArray t = QFile::encodeName(ruta), k = clave.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) LanzarSqlite(db);
    }
};
}   // namespace

void BaseDatos::CambiarClave(const QString& ruta, const QString& claveVieja, const QString& claveNueva) {
    const QString abs = QFileInfo(ruta).absoluteFilePath();
    ConexionExclusiva c;
    c.Abrir(abs, claveVieja);
    if (auto& g = GanchoMantenimiento()) g();
    if (!claveVieja.isEmpty() && !claveNueva.isEmpty()) {
        const QByteArray k = claveNueva.toUtf8();
        if (sqlite3_rekey(c.db, k.constData(), int(k.size())) != SQLITE_OK) LanzarSqlite(c.db);
        return;
    }
    // Adding or removing the encryption needs a copy: export into a fresh file, then swap.
    const QString tmp = abs + QStringLiteral(".clave");
    QFile::remove(tmp);
    BaseDatos::Crear(tmp, claveNueva);   // the open above cannot create files
    c.AdjuntarNueva(tmp, claveNueva);
    try {
        c.Exec("SELECT sqlcipher_export('zrt_nueva')");
        c.Exec("DETACH DATABASE zrt_nueva");
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
    Reemplazar(tmp, abs);
}

void BaseDatos::Compactar(const QString& ruta, const QString& clave) {
    // VACUUM rebuilds the file in place inside one transaction: atomic, and it
    // keeps the password. No copy ever replaces the file by hand.
    const QString abs = QFileInfo(ruta).absoluteFilePath();
    ConexionExclusiva c;
    c.Abrir(abs, clave);
    if (auto& g = GanchoMantenimiento()) g();
    c.Exec("VACUUM");
}

namespace {
struct Objeto {
    QString tipo, nombre, sql;
};

// Copies the rows of one table that can still be read: all at once when the
// table is sound, else row by row from the front and then from the back, so
// only the rows of the damaged pages are lost. False when some were lost.
// Reads run outside any transaction: after a damaged page the engine refuses
// every read until the reading statement is gone.
bool CopiarTabla(sqlite3* db, const QString& tabla) {
    const QString t = CitarIdentificador(tabla);
    const QByteArray todo = (QStringLiteral("INSERT INTO zrt_nueva.") + t + QStringLiteral(" SELECT * FROM main.") + t).toUtf8();
    if (sqlite3_exec(db, todo.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;

    bool completo = true;
    for (const char* orden : {"ASC", "DESC"}) {
        QList<QVariantList> filas;
        sqlite3_stmt* lee = nullptr;
        const QByteArray sel =
            (QStringLiteral("SELECT * FROM main.") + t + QStringLiteral(" ORDER BY rowid ") + QLatin1String(orden)).toUtf8();
        if (sqlite3_prepare_v2(db, sel.constData(), -1, &lee, nullptr) != SQLITE_OK) {
            sqlite3_finalize(lee);
            return false;
        }
        const int n = sqlite3_column_count(lee);
        int rc;
        while ((rc = sqlite3_step(lee)) == SQLITE_ROW) {
            QVariantList f;
            for (int i = 0; i < n; ++i) f << LeerColumna(lee, i);
            filas << f;
        }
        completo = rc == SQLITE_DONE;
        sqlite3_finalize(lee);

        QStringList marcas;
        for (int i = 0; i < n; ++i) marcas << QStringLiteral("?");
        const QByteArray ins = (QStringLiteral("INSERT OR IGNORE INTO zrt_nueva.") + t + QStringLiteral(" VALUES (") +
                                marcas.join(QLatin1Char(',')) + QLatin1Char(')'))
                                   .toUtf8();
        sqlite3_stmt* escribe = nullptr;
        if (sqlite3_prepare_v2(db, ins.constData(), -1, &escribe, nullptr) != SQLITE_OK) {
            sqlite3_finalize(escribe);
            return false;
        }
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& f : std::as_const(filas)) {
            for (int i = 0; i < n; ++i) Enlazar(escribe, i + 1, f.at(i));
            sqlite3_step(escribe);
            sqlite3_reset(escribe);
        }
        sqlite3_finalize(escribe);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (completo) break;   // the second pass is only for rows past a damaged page
    }
    return completo;
}
}   // namespace

QStringList BaseDatos::Reparar(const QString& ruta, const QString& clave) {
    const QString abs = QFileInfo(ruta).absoluteFilePath();
    ConexionExclusiva c;
    c.Abrir(abs, clave);   // a wrong password stops here: 3031, and the file is left alone
    if (auto& g = GanchoMantenimiento()) g();

    bool sano = false;
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(c.db, "PRAGMA integrity_check(1)", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            sano = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
        sqlite3_finalize(st);
    }
    if (sano) {
        QuitarRevision(abs);
        return {};
    }

    // The structure must be readable, or there is nothing to rebuild from.
    QList<Objeto> objetos;
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(c.db,
                               "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                               -1, &st, nullptr) != SQLITE_OK)
            Lanzar(ErrBD::ArchivoDaniado, abs);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            objetos << Objeto{QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)))};
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) Lanzar(ErrBD::ArchivoDaniado, abs);
    }

    const QString tmp = abs + QStringLiteral(".reparada");
    QFile::remove(tmp);
    BaseDatos::Crear(tmp, clave);
    QStringList perdido;
    try {
        // Tables first in the new file, then the rows, then indexes and views.
        {
            BaseDatos nueva;
            nueva.Abrir(tmp, clave, ModoApertura::Exclusivo);
            for (const auto& o : objetos)
                if (o.tipo == QLatin1String("table")) nueva.EjecutarLote(o.sql);
        }
        c.AdjuntarNueva(tmp, clave);
        for (const auto& o : objetos)
            if (o.tipo == QLatin1String("table") && !CopiarTabla(c.db, o.nombre)) perdido << o.nombre;
        c.Exec("DETACH DATABASE zrt_nueva");
        {
            BaseDatos nueva;
            nueva.Abrir(tmp, clave, ModoApertura::Exclusivo);
            for (const auto& o : objetos)
                if (o.tipo != QLatin1String("table") && !nueva.Ejecutar(o.sql, {}, false))
                    perdido << o.nombre;
        }
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
    // The damaged file is kept beside the mended one: what could not be read
    // may still matter to whoever looks at it.
    const QString copia = abs + QStringLiteral(".dañada");
    QFile::remove(copia);
    QFile::copy(abs, copia);
    Reemplazar(tmp, abs);
    QFile::remove(tmp + QStringLiteral(".ldb"));
    QuitarRevision(abs);   // the new file was built from what could be read
    return perdido;
}
