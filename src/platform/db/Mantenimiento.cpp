// Maintenance on a file nobody else has open: password change, compaction and
// repair. Each holds the exclusive lock for its whole run, so another program
// that tries to open the file meanwhile is refused.
#include "platform/db/ArchivosSeguros.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Interno.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <limits>
#include <map>

using namespace BDInterno;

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
    // `truncado`: a file shorter than its header says is read as far as it goes
    // (the repair), instead of being refused at once as damaged.
    void Abrir(const QString& abs, const QString& clave, bool truncado = false) {
        if (!QFileInfo(abs).isFile()) Lanzar(ErrBD::ArchivoNoEncontrado, abs);
        const int r = TomarBloqueo(abs, true, bloqueo);
        if (r == -1) Lanzar(ErrBD::ArchivoEnUsoExclusivo, abs);
        if (r == -2) Lanzar(ErrBD::NoSePuedeAbrir, abs);
        if (sqlite3_open_v2(QFile::encodeName(abs).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            Lanzar(ErrBD::NoSePuedeAbrir, abs);
        Llavear(db, abs, clave);
        sqlite3_busy_timeout(db, EsperaBloqueo());
        sqlite3_extended_result_codes(db, 1);
        if (truncado) {
            // Whether the structure parses as it is; then the engine is told to
            // read past entries it cannot parse, so the rest can be rebuilt.
            esquemaLegible = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
            Exec("PRAGMA writable_schema = ON");
        }
        if (const long n = ProbarClave(db, abs, clave)) {
            if (n < 0) LanzarSqlite(db);
            throw ExcepcionBD({ErrorDeClave(n, abs)});
        }
        RegistrarFunciones(db);   // the schema may name the Spanish collation
        QuitarDiarioFrio(db, abs);
    }
    bool esquemaLegible = true;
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

// The rows of one damaged table that can still be read, found by rowid ranges:
// a read stops at the first page it cannot read, so each range is read from
// both ends and what lies between is split again, until the pages that cannot
// be read are fenced in. Reads run outside any transaction: after a damaged
// page the engine refuses every read until the reading statement is gone.
class LectorDaniado {
public:
    LectorDaniado(sqlite3* db, const QString& tabla) : db_(db), tabla_(CitarIdentificador(tabla)) {}

    // False when not even the ranges can be read (the table's first page is gone).
    bool Recuperar() {
        Rango(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        return !filas_.empty() || columnas_ > 0;
    }
    const std::map<qint64, QVariantList>& Filas() const { return filas_; }
    int Columnas() const { return columnas_; }

private:
    struct Tramo {
        bool leyo = false, completo = false;
        qint64 primero = 0, ultimo = 0;   // in reading order
    };

    Tramo Leer(qint64 desde, qint64 hasta, bool ascendente) {
        Tramo r;
        const QByteArray sql = (QStringLiteral("SELECT rowid, * FROM main.") + tabla_ +
                                QStringLiteral(" WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid ") +
                                QLatin1String(ascendente ? "ASC" : "DESC"))
                                   .toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return r;
        }
        sqlite3_bind_int64(st, 1, desde);
        sqlite3_bind_int64(st, 2, hasta);
        const int n = sqlite3_column_count(st);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            columnas_ = n - 1;
            const qint64 id = sqlite3_column_int64(st, 0);
            if (!r.leyo) r.primero = id;
            r.leyo = true;
            r.ultimo = id;
            if (filas_.count(id)) continue;
            QVariantList f;
            for (int i = 1; i < n; ++i) f << LeerColumna(st, i);
            filas_.emplace(id, std::move(f));
        }
        r.completo = rc == SQLITE_DONE;
        sqlite3_finalize(st);
        if (!r.leyo && !r.completo) ++fallidas_;
        return r;
    }

    void Rango(qint64 desde, qint64 hasta) {
        // Every unreadable range costs reads: past this many, what is left stays lost.
        if (desde > hasta || fallidas_ > kLecturasFallidas) return;
        const Tramo a = Leer(desde, hasta, true);
        if (a.completo) return;
        const qint64 d = a.leyo ? a.ultimo + 1 : desde;   // a.ultimo < hasta, or the read had been complete
        if (d > hasta) return;
        const Tramo b = Leer(d, hasta, false);
        if (b.completo) return;
        const qint64 h = b.leyo ? b.primero - 1 : hasta;
        if (d >= h) return;   // one rowid that reads from neither side
        const qint64 medio = d + qint64((quint64(h) - quint64(d)) / 2);
        Rango(d, medio);
        Rango(medio + 1, h);
    }

    static constexpr int kLecturasFallidas = 2000;
    sqlite3* db_;
    QString tabla_;
    std::map<qint64, QVariantList> filas_;
    int columnas_ = 0;
    int fallidas_ = 0;
};

// Copies the rows of one table that can still be read: all at once when the
// table is sound, else what the damaged reader finds, in rowid order. False
// when some were lost.
bool CopiarTabla(sqlite3* db, const QString& tabla) {
    const QString t = CitarIdentificador(tabla);
    const QByteArray todo = (QStringLiteral("INSERT INTO zrt_nueva.") + t + QStringLiteral(" SELECT * FROM main.") + t).toUtf8();
    if (sqlite3_exec(db, todo.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    sqlite3_exec(db, ("DELETE FROM zrt_nueva." + t).toUtf8().constData(), nullptr, nullptr, nullptr);

    LectorDaniado lector(db, tabla);
    if (!lector.Recuperar() || lector.Filas().empty()) return false;
    QStringList marcas;
    for (int i = 0; i < lector.Columnas(); ++i) marcas << QStringLiteral("?");
    const QByteArray ins = (QStringLiteral("INSERT OR IGNORE INTO zrt_nueva.") + t + QStringLiteral(" VALUES (") +
                            marcas.join(QLatin1Char(',')) + QLatin1Char(')'))
                               .toUtf8();
    sqlite3_stmt* escribe = nullptr;
    if (sqlite3_prepare_v2(db, ins.constData(), -1, &escribe, nullptr) != SQLITE_OK) {
        sqlite3_finalize(escribe);
        return false;
    }
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& [id, f] : lector.Filas()) {
        for (int i = 0; i < f.size(); ++i) Enlazar(escribe, i + 1, f.at(i));
        sqlite3_step(escribe);
        sqlite3_reset(escribe);
    }
    sqlite3_finalize(escribe);
    PuntoDeParada("reparacion: filas escritas");
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return false;
}

// The newest damaged copy of a file, dated; older ones of it go.
QString GuardarCopiaDaniada(const QString& abs) {
    const QFileInfo fi(abs);
    const QDir carpeta = fi.absoluteDir();
    const QString copia = carpeta.filePath(fi.fileName() + QLatin1Char('.') +
                                           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                                           QStringLiteral(".dañada"));
    DuplicarArchivo(abs, copia);
    const QString prefijo = fi.fileName() + QLatin1Char('.');
    for (const QString& otra : carpeta.entryList({prefijo + QStringLiteral("*dañada")}, QDir::Files | QDir::Hidden)) {
        const QString ruta = carpeta.filePath(otra);
        if (ruta != copia) QFile::remove(ruta);
    }
    return copia;
}
}   // namespace

QStringList BaseDatos::Reparar(const QString& ruta, const QString& clave, QString* copiaDaniada) {
    const QString abs = QFileInfo(ruta).absoluteFilePath();
    ConexionExclusiva c;
    c.Abrir(abs, clave, true);   // a wrong password stops here: 3031, and the file is left alone
    if (auto& g = GanchoMantenimiento()) g();

    bool sano = false;
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(c.db, "PRAGMA integrity_check(1)", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            sano = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
        sqlite3_finalize(st);
    }
    if (sano && c.esquemaLegible) {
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
    BorrarConDiario(tmp);   // a killed repair leaves its journal, which would be rolled into the fresh file
    BaseDatos::Crear(tmp, clave);
    QStringList perdido;
    try {
        // Tables first in the new file, then the rows, then indexes and views.
        // A table whose entry in the structure no longer parses is lost whole.
        QList<Objeto> tablas;
        {
            BaseDatos nueva;
            nueva.Abrir(tmp, clave, ModoApertura::Exclusivo);
            for (const auto& o : objetos) {
                if (o.tipo != QLatin1String("table")) continue;
                if (nueva.Ejecutar(o.sql, {}, false)) tablas << o;
                else perdido << o.nombre;
            }
        }
        c.AdjuntarNueva(tmp, clave);
        for (const auto& o : tablas)
            if (!CopiarTabla(c.db, o.nombre)) perdido << o.nombre;
        c.Exec("DETACH DATABASE zrt_nueva");
        {
            BaseDatos nueva;
            nueva.Abrir(tmp, clave, ModoApertura::Exclusivo);
            for (const auto& o : objetos)
                if (o.tipo != QLatin1String("table") && !nueva.Ejecutar(o.sql, {}, false))
                    perdido << o.nombre;
        }
    } catch (...) {
        BorrarConDiario(tmp);
        throw;
    }
    PuntoDeParada("reparacion: copia terminada");
    // The damaged file is kept beside the mended one: what could not be read
    // may still matter to whoever looks at it.
    const QString copia = GuardarCopiaDaniada(abs);
    if (copiaDaniada) *copiaDaniada = copia;
    PuntoDeParada("reparacion: copia dañada guardada");
    ReemplazarArchivo(tmp, abs);
    PuntoDeParada("reparacion: base reemplazada");
    QFile::remove(tmp + QStringLiteral(".ldb"));
    QuitarRevision(abs);   // the new file was built from what could be read
    return perdido;
}
