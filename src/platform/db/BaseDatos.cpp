#include "platform/db/BaseDatos.h"

#include "platform/db/Interno.h"
#include "platform/db/ReglasConfirmacion.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace BDInterno;

// ---------------------------------------------------------------- values

int BDInterno::Enlazar(sqlite3_stmt* st, int i, const QVariant& v) {
    if (!v.isValid()) return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(st, i, v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QString: {
        const QString& s = *static_cast<const QString*>(v.constData());
        // Short plain-ASCII texts (codes, numbers, dates) skip a conversion buffer.
        if (s.size() <= 128) {
            char buf[128];
            const QChar* u = s.constData();
            int n = 0;
            for (; n < s.size() && u[n].unicode() < 0x80; ++n) buf[n] = char(u[n].unicode());
            if (n == s.size()) return sqlite3_bind_text(st, i, buf, n, SQLITE_TRANSIENT);
        }
        const QByteArray t = s.toUtf8();
        return sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid()) return sqlite3_bind_null(st, i);
        int anio = 0, mes = 0, dia = 0;
        d.getDate(&anio, &mes, &dia);
        // Written by hand: a format string is parsed again for every date, and
        // an import binds one or two per line.
        if (anio >= 1 && anio <= 9999) {
            char t[10] = {char('0' + anio / 1000), char('0' + anio / 100 % 10), char('0' + anio / 10 % 10),
                          char('0' + anio % 10), '-', char('0' + mes / 10), char('0' + mes % 10), '-',
                          char('0' + dia / 10), char('0' + dia % 10)};
            return sqlite3_bind_text(st, i, t, 10, SQLITE_TRANSIENT);
        }
        const QByteArray t = d.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        return sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        if (!d.isValid()) return sqlite3_bind_null(st, i);
        const QString f = d.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
        const QByteArray t = d.toString(f).toUtf8();
        return sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Nullptr:
        return sqlite3_bind_null(st, i);
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

QVariant BDInterno::LeerColumna(sqlite3_stmt* st, int c) {
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, c));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                          sqlite3_column_bytes(st, c)));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(st, c);
        return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, c)));
    }
    default:
        return QVariant();
    }
}

QString CitarIdentificador(const QString& nombre) {
    QString s = nombre;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString TextoCuit(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    qlonglong n = 0;
    bool ok = false;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        if (!std::isfinite(d)) return {};
        n = qlonglong(std::llround(d));
        ok = true;
    } else if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString t = v.toString().trimmed();
        n = t.toLongLong(&ok);
        if (!ok) {
            const double d = t.toDouble(&ok);   // "20123456786.0", "2.0123456786e+10"
            if (ok && std::isfinite(d)) n = qlonglong(std::llround(d));
            else return t;
        }
    } else {
        n = v.toLongLong(&ok);
        if (!ok) return v.toString();
    }
    if (n < 0) return QString::number(n);
    return QStringLiteral("%1").arg(n, 11, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------- Registros

int Registros::indice(const QString& campo) const {
    for (int i = 0; i < campos.size(); ++i)
        if (campos.at(i).compare(campo, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Registros::valor(int fila, const QString& campo) const {
    const int c = indice(campo);
    if (c < 0)
        throw ExcepcionBD(ErrBD::ElementoNoEncontrado, DescripcionErrorBD(ErrBD::ElementoNoEncontrado, campo));
    if (fila < 0 || fila >= filas.size())
        throw ExcepcionBD(ErrBD::SinRegistroActual, DescripcionErrorBD(ErrBD::SinRegistroActual));
    return filas.at(fila).at(c);
}

// ---------------------------------------------------------------- lock file

namespace {
// The engine's user count: a lock file beside the database, held with open
// file description locks (they conflict between two opens of one process too).
// Shared opens take a read lock, an exclusive open a write lock.
QString RutaBloqueo(const QString& rutaAbsoluta) {
    const QFileInfo fi(rutaAbsoluta);
    if (fi.suffix().compare(QStringLiteral("mdb"), Qt::CaseInsensitive) == 0)
        return fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".ldb");
    return rutaAbsoluta + QStringLiteral(".ldb");
}

}   // namespace

namespace {
// The lock file the descriptor holds is still the one under that name (not
// removed by the last user meanwhile).
bool MismoArchivo(int fd, const QByteArray& ruta) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::stat(ruta.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The one byte of the lock file every user locks.
struct flock Byte(short tipo) {
    struct flock fl {};
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    fl.l_pid = 0;
    return fl;
}

bool Bloquear(int fd, short tipo) {
    struct flock fl = Byte(tipo);
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// True when some other open holds a lock on the file.
bool BloqueadoPorOtro(int fd) {
    struct flock fl = Byte(F_WRLCK);
    return ::fcntl(fd, F_OFD_GETLK, &fl) != 0 || fl.l_type != F_UNLCK;
}
}   // namespace

int BDInterno::TomarBloqueo(const QString& rutaAbsoluta, bool exclusivo, BloqueoArchivo& bloqueo) {
    const QByteArray ruta = QFile::encodeName(RutaBloqueo(rutaAbsoluta));
    // The lock file gets the database's own rights, whatever this process's
    // umask: every user who may write the database may count himself in.
    struct stat base {};
    const mode_t modo = ::stat(QFile::encodeName(rutaAbsoluta).constData(), &base) == 0 ? (base.st_mode & 0666) : 0666;
    for (int intento = 0; intento < 50; ++intento) {
        bool soloLectura = false;
        int fd = ::open(ruta.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, modo);
            if (fd < 0 && errno == EEXIST)
                continue;
            if (fd >= 0)
                (void)::fchmod(fd, modo);
        } else if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            // Made by another user without rights for us (an older release did so):
            // a read lock through a read-only descriptor still counts us in.
            fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC);
            soloLectura = true;
        }
        if (fd < 0)
            return -2;
        if (soloLectura && exclusivo) {
            if (BloqueadoPorOtro(fd)) {
                ::close(fd);
                return -1;
            }
            // Nobody holds it: where the folder lets us, a fresh one with the right rights replaces it.
            const QByteArray carpeta = QFile::encodeName(QFileInfo(QFile::decodeName(ruta)).absolutePath());
            if (::access(carpeta.constData(), W_OK) == 0 && MismoArchivo(fd, ruta) && ::unlink(ruta.constData()) == 0) {
                ::close(fd);
                continue;
            }
        }
        if (!Bloquear(fd, exclusivo && !soloLectura ? F_WRLCK : F_RDLCK)) {
            const bool reemplazado = !MismoArchivo(fd, ruta);
            ::close(fd);
            // The last user may be removing it this very moment: look again shortly.
            if (reemplazado || intento < 3) {
                ::usleep(2000);
                continue;
            }
            return -1;
        }
        if (!MismoArchivo(fd, ruta)) {   // removed between our open and our lock: take the new one
            ::close(fd);
            continue;
        }
        bloqueo.fd = fd;
        bloqueo.ruta = ruta;
        return 0;
    }
    return -2;
}

void BDInterno::SoltarBloqueo(BloqueoArchivo& bloqueo) {
    if (bloqueo.fd < 0)
        return;
    // The last user removes the lock file, under a write lock: whoever opened
    // it meanwhile finds it replaced and takes the new one.
    if (Bloquear(bloqueo.fd, F_WRLCK) && MismoArchivo(bloqueo.fd, bloqueo.ruta))
        ::unlink(bloqueo.ruta.constData());
    ::close(bloqueo.fd);   // closing the description releases its lock
    bloqueo.fd = -1;
}

namespace {
// LEFT and RIGHT are join words to SQLite, so the engine's Left( and Right(
// are renamed to the functions registered for them; texts in quotes are left alone.
QByteArray TextoSql(const QString& sql) {
    QByteArray b = sql.toUtf8();
    if (!sql.contains(QLatin1String("left"), Qt::CaseInsensitive) &&
        !sql.contains(QLatin1String("right"), Qt::CaseInsensitive))
        return b;
    QByteArray r;
    r.reserve(b.size() + 16);
    const auto esLetra = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); };
    for (int i = 0; i < b.size();) {
        const char c = b.at(i);
        if (c == '\'' || c == '"' || c == '[' || c == '`') {
            const char cierre = c == '[' ? ']' : c;
            int j = i + 1;
            while (j < b.size() && b.at(j) != cierre) ++j;
            r += b.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (esLetra(c)) {
            int j = i;
            while (j < b.size() && esLetra(b.at(j))) ++j;
            const QByteArray palabra = b.mid(i, j - i);
            int k = j;
            while (k < b.size() && (b.at(k) == ' ' || b.at(k) == '\t')) ++k;
            const QByteArray baja = palabra.toLower();
            if (k < b.size() && b.at(k) == '(' && (baja == "left" || baja == "right"))
                r += baja == "left" ? "JetLeft" : "JetRight";
            else
                r += palabra;
            i = j;
            continue;
        }
        r += c;
        ++i;
    }
    return r;
}

bool EsEspacioOPuntoYComa(const char* p) {
    for (; *p; ++p)
        if (!(*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ';')) return false;
    return true;
}

QString SentenciaVista(const QString& nombre, const QString& sqlSelect,
                       QLatin1StringView crear = QLatin1StringView("CREATE VIEW ")) {
    QString cuerpo = sqlSelect.trimmed();
    while (cuerpo.endsWith(QLatin1Char(';'))) cuerpo.chop(1);
    return crear + CitarIdentificador(nombre) + QStringLiteral(" AS ") + cuerpo;
}
}   // namespace

// ---------------------------------------------------------------- BaseDatos

struct BaseDatos::Impl {
    sqlite3* db = nullptr;
    QString ruta;
    QString archivo;   // the file as the open was asked for it, named in a damaged-file message
    int unidas = 0;    // files attached to it
    ModoApertura modo = ModoApertura::Compartido;
    BloqueoArchivo bloqueo;
    long afectados = 0;
    int nivel = 0;   // transaction depth; inner levels are savepoints
    bool enReglas = false;   // the commit rules are running (their own statements obey none)
    QSet<QString> funcionesReglas;   // the rules' SQL functions this connection has
    // The rows written since the outermost transaction began into each table a
    // rule named, as the engine's update hook reports them, as ranges of
    // rowids: those inserted, those updated while the table had none inserted
    // yet, and those updated after.
    struct Seguida {
        QByteArray tabla;
        QList<QPair<qint64, qint64>> rangos;
        QList<QPair<qint64, qint64>> actualizadas, trasInsertar;
        void Vaciar() {
            rangos.clear();
            actualizadas.clear();
            trasInsertar.clear();
        }
    };
    QList<Seguida> seguidas;
    int ultimaSeguida = -1;     // the table of the last write, looked at first
    int versionSeguidas = -1;   // the rules' version `seguidas` names the tables of
    bool conGancho = false;     // the update hook is set on this connection
    // The password the file was opened with, for ComoEstaba's connections,
    // which read it with no busy wait (sinEspera).
    QString clave;
    bool sinEspera = false;
    // At the outermost transaction's start: the tables the rules name, none of their rows yet.
    void PrepararSeguidas();
    static void AlCambiarFila(void* impl, int operacion, const char* base, const char* tabla, sqlite3_int64 fila);

    // The commit rules' SQL functions this connection lacks, made on it (each
    // call finds its rule's function by name: a rule replaced needs nothing made again).
    void RegistrarFuncionesReglas(BaseDatos& bd);
    static void LlamarFuncionRegla(sqlite3_context* ctx, int argc, sqlite3_value** argv);
    QList<ErrorBD> errores;
    QHash<QString, sqlite3_stmt*> cache;
    // The statement run last, so that a loop running one text skips the hash.
    QString ultimaSql;
    sqlite3_stmt* ultimaSt = nullptr;

    [[noreturn]] void Fallar(UsoSentencia uso = UsoSentencia::General) {
        const int codigo = db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        ErrorBD e = TraducirErrorSqlite(codigo, msg, uso);
        // Damage is the file's: the message names it, as the open's own refusals
        // do (not while another file is attached: it may be that one's).
        if (e.numero == ErrBD::ArchivoDaniado && unidas == 0)
            e.descripcion = DescripcionErrorBD(ErrBD::ArchivoDaniado, archivo);
        // Damage met after the open: the next open of the file checks it and sends it to repair.
        if (!ruta.isEmpty() && e.numero == ErrBD::ArchivoDaniado)
            MarcarRevision(ruta);
        Fallar(e);
    }
    [[noreturn]] void Fallar(const ErrorBD& e) {
        errores = {e};
        throw ExcepcionBD(errores);
    }
    [[noreturn]] void Fallar(long numero, const QString& detalle) {
        Fallar(ErrorBD{numero, DescripcionErrorBD(numero, detalle)});
    }

    // Finalizes the cached statements. A statement still stepping (a Recorrer whose
    // callback runs this) is kept unless everything goes, at close.
    void VaciarCache(bool todas = false) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (!todas && sqlite3_stmt_busy(*it)) {
                ++it;
                continue;
            }
            sqlite3_finalize(*it);
            it = cache.erase(it);
        }
        ultimaSql.clear();
        ultimaSt = nullptr;
    }

    // A prepared statement: cached ones are reset when done, others finalized.
    struct Sentencia {
        sqlite3_stmt* st = nullptr;
        bool propia = false;
        ~Sentencia() {
            if (!st) return;
            if (propia) sqlite3_finalize(st);
            else sqlite3_reset(st);   // every parameter is bound again before the next run
        }
    };

    void RequerirAbierta() {
        if (!db) Fallar(ErrBD::ErrorGeneral, QStringLiteral("la base de datos no está abierta"));
    }

    // Prepares one statement of the text starting at *texto; *texto moves past it.
    // Returns false when only blanks remain.
    bool Preparar(const char*& texto, Sentencia& s, bool unica, const QString& sql) {
        if (unica) {
            auto it = cache.constFind(sql);
            if (it != cache.constEnd() && !sqlite3_stmt_busy(*it)) {
                s.st = *it;
                s.propia = false;
                texto = "";
                return true;
            }
        }
        const char* resto = nullptr;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, texto, -1, &st, &resto) != SQLITE_OK) Fallar();
        if (!st) {   // blanks or a comment only
            texto = "";
            return false;
        }
        const bool sola = resto == nullptr || EsEspacioOPuntoYComa(resto);
        texto = resto ? resto : "";
        s.st = st;
        s.propia = true;
        if (unica && sola && !cache.contains(sql)) {
            if (cache.size() >= 200) VaciarCache();
            cache.insert(sql, st);
            s.propia = false;
        }
        return true;
    }

    void EnlazarTodos(sqlite3_stmt* st, const QVariantList& params, int& siguiente) {
        const int n = sqlite3_bind_parameter_count(st);
        if (siguiente + n > params.size()) Fallar(ErrBD::FaltanParametros, QString::number(n));
        for (int i = 1; i <= n; ++i)
            if (Enlazar(st, i, params.at(siguiente++)) != SQLITE_OK) Fallar();
    }

    // Runs every statement of the text; the bound values are taken in order.
    void EjecutarTexto(const QString& sql, const QVariantList& params, UsoSentencia uso) {
        EjecutarTexto(sql, params.size(),
                      [&](sqlite3_stmt* st, int& siguiente) { EnlazarTodos(st, params, siguiente); }, uso);
    }

    // The same, each statement's values bound by enlazar(st, siguiente) from the
    // `siguiente`-th of `total` on.
    void EjecutarTexto(const QString& sql, qsizetype total, const std::function<void(sqlite3_stmt*, int&)>& enlazar,
                       UsoSentencia uso) {
        RequerirAbierta();
        // Fast path: a single statement already prepared, not in use.
        sqlite3_stmt* lista = nullptr;
        if (ultimaSt && sql.size() == ultimaSql.size() &&
            (sql.constData() == ultimaSql.constData() || sql == ultimaSql)) {
            lista = ultimaSt;
        } else if (auto it = cache.constFind(sql); it != cache.constEnd()) {
            lista = *it;
            ultimaSql = sql;
            ultimaSt = lista;
        }
        if (lista && !sqlite3_stmt_busy(lista)) {
            Sentencia s{lista, false};
            int siguiente = 0;
            enlazar(s.st, siguiente);
            if (siguiente != total) Fallar(ErrBD::FaltanParametros, QString::number(siguiente));
            int rc;
            while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {}
            if (rc != SQLITE_DONE) {
                ComprobarTransaccionPerdida();
                Fallar(uso);
            }
            afectados = sqlite3_changes(db);
            return;
        }
        const QByteArray utf8 = TextoSql(sql);
        const char* texto = utf8.constData();
        int siguiente = 0;
        long cambios = 0;
        bool primera = true;
        while (*texto) {
            Sentencia s;
            if (!Preparar(texto, s, primera, sql)) break;
            primera = false;
            enlazar(s.st, siguiente);
            int rc;
            while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {}
            if (rc != SQLITE_DONE) {
                ComprobarTransaccionPerdida();
                Fallar(uso);
            }
            cambios = sqlite3_changes(db);
        }
        if (siguiente != total)
            Fallar(ErrBD::FaltanParametros, QString::number(siguiente));
        afectados = cambios;
    }

    // SQLite rolls a transaction back by itself on some failures (disk full, I/O).
    void ComprobarTransaccionPerdida() {
        if (nivel > 0 && sqlite3_get_autocommit(db)) nivel = 0;
    }

    // Steps the statement, handing each row's statement to porFila(campos, st)
    // until it returns false or the rows end. A kept statement comes from the
    // cache and goes back to it; otherwise it is prepared for this read alone.
    template <typename PorFila>
    void RecorrerSentencia(const QString& sql, const QVariantList& params, bool guardada, PorFila&& porFila) {
        RequerirAbierta();
        Sentencia s;
        // A statement read before is taken from the cache without converting its text again.
        if (auto it = cache.constFind(sql); guardada && it != cache.constEnd() && !sqlite3_stmt_busy(*it)) {
            s.st = *it;
        } else {
            const QByteArray utf8 = TextoSql(sql);
            const char* texto = utf8.constData();
            if (!Preparar(texto, s, guardada, sql)) return;
        }
        int siguiente = 0;
        EnlazarTodos(s.st, params, siguiente);
        if (siguiente != params.size()) Fallar(ErrBD::FaltanParametros, QString::number(siguiente));
        const int n = sqlite3_column_count(s.st);
        QStringList campos;
        for (int c = 0; c < n; ++c) campos << QString::fromUtf8(sqlite3_column_name(s.st, c));
        int rc;
        while ((rc = sqlite3_step(s.st)) == SQLITE_ROW)
            if (!porFila(std::as_const(campos), s.st)) return;
        if (rc != SQLITE_DONE) Fallar();
    }

    void Recorrer(const QString& sql, const QVariantList& params,
                  const std::function<bool(const QStringList&, const QVariantList&)>& porFila) {
        // One row buffer for the whole read: a caller that keeps the row copies
        // it (shared until the next row is written in).
        QVariantList fila;
        RecorrerSentencia(sql, params, true, [&](const QStringList& campos, sqlite3_stmt* st) {
            const int n = int(campos.size());
            if (fila.size() != n) fila.resize(n);
            for (int c = 0; c < n; ++c) fila[c] = LeerColumna(st, c);
            return porFila(campos, std::as_const(fila));
        });
    }

    // Drops the view when it exists and creates it with this text, unless it
    // already holds exactly that: the file's (temporal false) or the
    // connection's temporary one. Every name is qualified with its schema: an
    // unqualified DROP would reach the file's view when there is no temporary one.
    bool RehacerVista(const QString& nombre, const QString& sqlSelect, bool temporal) {
        const QString sentencia = SentenciaVista(nombre, sqlSelect);
        const QString esquema = temporal ? QStringLiteral("temp.") : QStringLiteral("main.");
        // The engine keeps a view's statement as it was given, from its name on
        // (TEMP left out).
        QVariant guardada;
        Recorrer(QStringLiteral("SELECT sql FROM ") +
                     (temporal ? QStringLiteral("sqlite_temp_master") : QStringLiteral("main.sqlite_master")) +
                     QStringLiteral(" WHERE type = 'view' AND name = ?"),
                 {nombre}, [&](const QStringList&, const QVariantList& fila) {
                     guardada = fila.value(0);
                     return false;
                 });
        if (guardada.isValid() && guardada.toString() == sentencia) return false;
        if (guardada.isValid())
            EjecutarTexto(QStringLiteral("DROP VIEW ") + esquema + CitarIdentificador(nombre), {}, UsoSentencia::General);
        EjecutarTexto(temporal ? SentenciaVista(nombre, sqlSelect, QLatin1StringView("CREATE TEMP VIEW ")) : sentencia,
                      {}, UsoSentencia::General);
        return true;
    }

    void Cerrar() {
        VaciarCache(true);
        if (db) {
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close_v2(db);
        }
        db = nullptr;
        nivel = 0;
        funcionesReglas.clear();
        conGancho = false;
        for (Seguida& i : seguidas)
            i.Vaciar();
        unidas = 0;
        clave.fill(u'\0');
        clave.clear();
        SoltarBloqueo(bloqueo);
    }
};

BaseDatos::BaseDatos() : d_(std::make_unique<Impl>()) {}
BaseDatos::~BaseDatos() { d_->Cerrar(); }

namespace {
bool CabeceraSqliteLlana(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}
}   // namespace

namespace {
QString MarcaRevision(const QString& abs) { return abs + QStringLiteral(".revisar"); }

// The engine's own check of every page; false only on damage.
bool ArchivoSano(sqlite3* db) {
    bool sano = true;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr) == SQLITE_OK) {
        const int r = sqlite3_step(st);
        if (r == SQLITE_ROW) {
            sano = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
        } else if (r != SQLITE_DONE) {
            const int base = sqlite3_extended_errcode(db) & 0xff;
            sano = !(base == SQLITE_CORRUPT || base == SQLITE_NOTADB);
        }
    } else {
        const int base = sqlite3_extended_errcode(db) & 0xff;
        sano = !(base == SQLITE_CORRUPT || base == SQLITE_NOTADB);
    }
    sqlite3_finalize(st);
    return sano;
}
}   // namespace

// The mark is a file beside the database, so that it outlives the program and
// every user of a shared file sees it.
void BDInterno::MarcarRevision(const QString& abs) {
    QFile f(MarcaRevision(abs));
    if (f.open(QIODevice::WriteOnly)) f.close();
}
bool BDInterno::RevisionPendiente(const QString& abs) { return QFileInfo::exists(MarcaRevision(abs)); }
void BDInterno::QuitarRevision(const QString& abs) { QFile::remove(MarcaRevision(abs)); }

// The engine found a journal beside the file that is not hot (its header was
// zeroed, as a commit a kill cut short leaves it) when it first read the file:
// never rolled back, and never removed by the engine. Under its write lock no
// live writer can own it, and an exclusive open has no other user of the
// program, so it goes; a hot one was rolled back and removed by that read.
void BDInterno::QuitarDiarioFrio(sqlite3* db, const QString& abs) {
    const QString diario = abs + QStringLiteral("-journal");
    if (!QFileInfo::exists(diario)) return;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    QFile::remove(diario);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

ErrorBD BDInterno::ErrorDeClave(long numero, const QString& ruta) {
    if (numero == kCabeceraDaniada)
        return {ErrBD::ArchivoDaniado,
                QStringLiteral("La cabecera de la base de datos '%1' está dañada: la primera página del archivo no "
                               "puede leerse, y no por una contraseña incorrecta. El archivo no puede repararse.")
                    .arg(ruta)};
    return {numero, DescripcionErrorBD(numero, numero == ErrBD::ClaveIncorrecta ? QString() : ruta)};
}

long BDInterno::ProbarClave(sqlite3* db, const QString& abs, const QString& clave) {
    // The first page must decrypt before anything else is read. A failure here is
    // a wrong password, never damage: taking it for damage would send a good
    // file to repair.
    if (QFileInfo(abs).size() < 512) return ErrBD::ArchivoDaniado;
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK) return 0;
    const int base = sqlite3_extended_errcode(db) & 0xff;
    if (base == SQLITE_NOTADB) {
        // A plain file read without a key that still fails has a bad header.
        if (CabeceraSqliteLlana(abs) && clave.isEmpty()) return ErrBD::ArchivoDaniado;
        if (!CabeceraSqliteLlana(abs) && PrimeraPaginaDaniada(abs, clave)) return kCabeceraDaniada;
        return ErrBD::ClaveIncorrecta;
    }
    // A structure the engine cannot parse is damage too, whatever number the engine gives it.
    if (base == SQLITE_CORRUPT || EsquemaIlegible(QString::fromUtf8(sqlite3_errmsg(db)))) return ErrBD::ArchivoDaniado;
    // Another program holds the file's write lock beyond the busy wait: the file
    // still opens, and its reads report that lock (3260) until it is let go.
    if (base == SQLITE_BUSY || base == SQLITE_LOCKED) return 0;
    return -1;
}

void BaseDatos::Abrir(const QString& ruta, const QString& clave, ModoApertura modo) {
    Cerrar();
    d_->errores.clear();
    const QFileInfo fi(ruta);
    const QString abs = fi.absoluteFilePath();
    d_->archivo = ruta;
    if (!fi.exists() || !fi.isFile()) d_->Fallar(ErrBD::ArchivoNoEncontrado, ruta);

    // A file only read (a transfer file, perhaps on read-only media) is not
    // counted in: no lock file is made beside it.
    const bool soloLectura = modo == ModoApertura::SoloLectura;
    if (!soloLectura) {
        const int r = TomarBloqueo(abs, modo == ModoApertura::Exclusivo, d_->bloqueo);
        if (r == -1) d_->Fallar(ErrBD::ArchivoEnUsoExclusivo, ruta);
        if (r == -2) d_->Fallar(ErrBD::NoSePuedeAbrir, ruta);
    }

    try {
        const QByteArray nombre = QFile::encodeName(abs);
        if (sqlite3_open_v2(nombre.constData(), &d_->db, soloLectura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE,
                            nullptr) != SQLITE_OK)
            d_->Fallar(ErrBD::NoSePuedeAbrir, ruta);
        Llavear(d_->db, abs, clave);
        sqlite3_busy_timeout(d_->db, d_->sinEspera ? 0 : EsperaBloqueo());
        sqlite3_extended_result_codes(d_->db, 1);
        // SQLCipher encrypts the file's pages and its rollback journal, not the
        // temporary database nor the other transient files (sorts and
        // subqueries that spill, statement journals): those it writes as plain
        // files in the temporary folder when temporary storage is on disk. The
        // connection's temporary tables hold a print's taxpayer data, so all of
        // it stays in memory whatever default the library was built with.
        if (sqlite3_exec(d_->db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr) != SQLITE_OK) d_->Fallar();

        if (const long n = ProbarClave(d_->db, abs, clave)) {
            if (n < 0) d_->Fallar();
            d_->Fallar(ErrorDeClave(n, ruta));
        }
        // A page cache that holds the files agents keep (up to 64 MiB, taken as
        // pages are read): with the library's 2 MiB every query re-reads and
        // re-decrypts the pages of a bigger file. The pragma reads the schema, so
        // it comes once the key proved good, and not while another program's
        // write lock holds the file (it would wait for it again): that
        // connection keeps the library's cache, which is slower, not wrong.
        if (sqlite3_errcode(d_->db) == SQLITE_OK)
            sqlite3_exec(d_->db, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
        // The whole file is read only when the engine reported damage in it since
        // it was last found sound: an open costs the same whatever the file's size.
        if (RevisionPendiente(abs)) {
            if (!ArchivoSano(d_->db)) d_->Fallar(ErrBD::ArchivoDaniado, ruta);
            QuitarRevision(abs);
        }
        if (modo == ModoApertura::Exclusivo) QuitarDiarioFrio(d_->db, abs);

        RegistrarFunciones(d_->db);
        d_->ruta = abs;
        d_->modo = modo;
        d_->clave = clave;
    } catch (...) {
        const auto errores = d_->errores;
        d_->Cerrar();
        d_->errores = errores;
        throw;
    }
}

void BaseDatos::AnticiparClave(const QString& ruta, const QString& clave) {
    AnticiparLlave(QFileInfo(ruta).absoluteFilePath(), clave);
}

void BaseDatos::AnticiparBibliotecaCriptografica() { BDInterno::AnticiparBibliotecaCriptografica(); }

void BaseDatos::EsperarClavesAnticipadas() { EsperarSegundoPlano(); }

std::future<void> BaseDatos::EnSegundoPlano(std::function<void()> tarea) {
    return BDInterno::EnSegundoPlano(std::move(tarea));
}

namespace {
std::atomic<int> esperaBloqueo{2000};
}  // namespace

int BDInterno::EsperaBloqueo() { return esperaBloqueo.load(); }

void BaseDatos::FijarEsperaBloqueo(int milisegundos) { esperaBloqueo.store(milisegundos); }

void BaseDatos::Crear(const QString& ruta, const QString& clave) {
    if (QFileInfo::exists(ruta)) {
        const ErrorBD e{ErrBD::BaseYaExiste, DescripcionErrorBD(ErrBD::BaseYaExiste, ruta)};
        throw ExcepcionBD({e});
    }
    sqlite3* db = nullptr;
    const QByteArray nombre = QFile::encodeName(QFileInfo(ruta).absoluteFilePath());
    int rc = sqlite3_open_v2(nombre.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK && !clave.isEmpty()) {
        const QByteArray k = clave.toUtf8();
        rc = sqlite3_key(db, k.constData(), int(k.size()));
    }
    // Writing the header makes the file: an empty file would not carry the key.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const ErrorBD e = TraducirErrorSqlite(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_close_v2(db);
        throw ExcepcionBD({e});
    }
    sqlite3_close_v2(db);
}

void BaseDatos::Cerrar() { d_->Cerrar(); d_->ruta.clear(); }
bool BaseDatos::EstaAbierta() const { return d_->db != nullptr; }
QString BaseDatos::Ruta() const { return d_->ruta; }
ModoApertura BaseDatos::Modo() const { return d_->modo; }
sqlite3* BaseDatos::handle() const { return d_->db; }
QList<ErrorBD> BaseDatos::Errores() const { return d_->errores; }
long BaseDatos::RecordsAffected() const { return d_->afectados; }

namespace {

QList<ReglaConfirmacion>& Reglas() {
    static QList<ReglaConfirmacion> reglas;
    return reglas;
}

// An INSERT, UPDATE, DELETE or REPLACE (after blanks and comments): what writes rows.
bool EscribeFilas(const QString& sql) {
    qsizetype i = 0;
    const qsizetype n = sql.size();
    for (;;) {
        while (i < n && sql.at(i).isSpace()) ++i;
        if (sql.mid(i, 2) == QLatin1String("--")) {
            while (i < n && sql.at(i) != u'\n') ++i;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype fin = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fin < 0 ? n : fin + 2;
        } else {
            break;
        }
    }
    for (const char* clave : {"INSERT", "UPDATE", "DELETE", "REPLACE"}) {
        const QLatin1String k(clave);
        if (sql.mid(i, k.size()).compare(k, Qt::CaseInsensitive) == 0 &&
            (i + k.size() >= n || !sql.at(i + k.size()).isLetterOrNumber()))
            return true;
    }
    return false;
}

}  // namespace

namespace {

// One step of every rule, whose own statements obey none meanwhile.
void CorrerReglas(BaseDatos& bd, bool& enReglas, std::function<void(BaseDatos&)> ReglaConfirmacion::*paso) {
    if (Reglas().isEmpty())
        return;
    enReglas = true;
    try {
        for (const ReglaConfirmacion& r : Reglas())
            if (r.*paso) (r.*paso)(bd);
    } catch (...) {
        enReglas = false;
        throw;
    }
    enReglas = false;
}

}  // namespace

namespace {
// One rule function as one connection calls it.
struct LlamadaRegla {
    BaseDatos* bd;
    QString nombre;
};

// Changes whenever a rule is added or replaced: each connection reads the tables they name again.
int& VersionReglas() {
    static int version = 0;
    return version;
}
}  // namespace

void AgregarReglaConfirmacion(ReglaConfirmacion regla) {
    ++VersionReglas();
    for (ReglaConfirmacion& r : Reglas())
        if (r.nombre == regla.nombre) {
            r = std::move(regla);
            return;
        }
    Reglas().append(std::move(regla));
}

void BaseDatos::Impl::RegistrarFuncionesReglas(BaseDatos& bd) {
    for (const ReglaConfirmacion& r : Reglas())
        for (const FuncionRegla& f : r.funciones) {
            if (funcionesReglas.contains(f.nombre))
                continue;
            const QByteArray nombre = f.nombre.toUtf8();
            // Not deterministic: the engine calls it for every row, never once for all.
            if (sqlite3_create_function_v2(
                    db, nombre.constData(), f.argumentos, SQLITE_UTF8, new LlamadaRegla{&bd, f.nombre},
                    LlamarFuncionRegla, nullptr, nullptr, [](void* p) { delete static_cast<LlamadaRegla*>(p); }) != SQLITE_OK)
                Fallar();
            funcionesReglas.insert(f.nombre);
        }
}

void BaseDatos::Impl::PrepararSeguidas() {
    if (!conGancho) {
        sqlite3_update_hook(db, AlCambiarFila, this);
        conGancho = true;
    }
    if (versionSeguidas != VersionReglas()) {
        seguidas.clear();
        for (const ReglaConfirmacion& r : Reglas())
            for (const QString& t : r.seguidas)
                seguidas.append({t.toUtf8(), {}, {}, {}});
        ultimaSeguida = -1;
        versionSeguidas = VersionReglas();
    }
    for (Seguida& i : seguidas)
        i.Vaciar();
}

void BaseDatos::Impl::AlCambiarFila(void* impl, int operacion, const char* base, const char* tabla, sqlite3_int64 fila) {
    if ((operacion != SQLITE_INSERT && operacion != SQLITE_UPDATE) || std::strcmp(base, "main") != 0)
        return;
    Impl& d = *static_cast<Impl*>(impl);
    // Called for every row inserted or updated: an import's rows come into one table one after the other.
    int i = d.ultimaSeguida;
    if (i < 0 || qstricmp(d.seguidas.at(i).tabla.constData(), tabla) != 0) {
        i = -1;
        for (int j = 0; j < d.seguidas.size() && i < 0; ++j)
            if (qstricmp(d.seguidas.at(j).tabla.constData(), tabla) == 0)
                i = j;
        if (i < 0)
            return;
        d.ultimaSeguida = i;
    }
    Seguida& t = d.seguidas[i];
    QList<QPair<qint64, qint64>>& rangos =
        operacion == SQLITE_INSERT ? t.rangos : (t.rangos.isEmpty() ? t.actualizadas : t.trasInsertar);
    if (!rangos.isEmpty() && rangos.last().first <= fila && fila <= rangos.last().second)
        return;   // a row written again
    if (!rangos.isEmpty() && rangos.last().second + 1 == fila)
        rangos.last().second = fila;
    else
        rangos.append({fila, fila});
}

void BaseDatos::Impl::LlamarFuncionRegla(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* l = static_cast<const LlamadaRegla*>(sqlite3_user_data(ctx));
    const FuncionRegla* f = nullptr;
    for (const ReglaConfirmacion& r : Reglas())
        for (const FuncionRegla& g : r.funciones)
            if (g.nombre == l->nombre)
                f = &g;
    if (!f || !f->llamar)
        return sqlite3_result_null(ctx);
    Impl& d = *l->bd->d_;
    QVariantList argumentos;
    argumentos.reserve(argc);
    for (int i = 0; i < argc; ++i)
        argumentos << LeerValor(argv[i]);
    // The statement that called it is still the caller's: what it reads of it stays.
    const long afectados = d.afectados;
    const QList<ErrorBD> errores = d.errores;
    const bool enReglas = d.enReglas;
    d.enReglas = true;
    try {
        Devolver(ctx, f->llamar(*l->bd, argumentos));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "regla de confirmación", -1);
    }
    d.enReglas = enReglas;
    d.errores = errores;
    d.afectados = afectados;
}

namespace {

// Runs `escribir` (the statement `sql`), inside a unit of its own when it
// writes rows outside any transaction while rules are set.
template <typename Escribir>
void EscribirBajoReglas(BaseDatos& bd, const QString& sql, Escribir&& escribir) {
    if (Reglas().isEmpty() || bd.EnTransaccion() || bd.Modo() == ModoApertura::SoloLectura || !EscribeFilas(sql)) {
        escribir();
        return;
    }
    // Deferred, as the statement alone would take its lock: its own failure
    // keeps its own number.
    Transaccion t(bd, ModoTransaccion::Lectura);
    escribir();
    t.Confirmar();
}

}  // namespace

bool BaseDatos::Ejecutar(const QString& sql, const QVariantList& params, bool falloEnError) {
    try {
        EscribirBajoReglas(*this, sql, [&] { d_->EjecutarTexto(sql, params, UsoSentencia::General); });
        return true;
    } catch (const ExcepcionBD& e) {
        if (falloEnError) throw;
        qWarning().noquote() << "BaseDatos: error" << e.numero() << e.descripcion() << "en" << sql;
        return false;
    }
}

void BaseDatos::EjecutarActualizacionFila(const QString& sql, const QVariantList& params) {
    EscribirBajoReglas(*this, sql, [&] { d_->EjecutarTexto(sql, params, UsoSentencia::ActualizarFila); });
}

void BaseDatos::EjecutarLote(const QString& sql) { d_->EjecutarTexto(sql, {}, UsoSentencia::General); }

void BaseDatos::Ejecutar(const QString& sql, const FilaCruda& fila, const QList<int>& columnas) {
    EscribirBajoReglas(*this, sql, [&] { d_->EjecutarTexto(
        sql, columnas.size(),
        [&](sqlite3_stmt* st, int& siguiente) {
            const int n = sqlite3_bind_parameter_count(st);
            if (siguiente + n > columnas.size()) d_->Fallar(ErrBD::FaltanParametros, QString::number(n));
            // An engine value goes into the statement as it is: no QVariant, no text conversion.
            for (int i = 1; i <= n; ++i)
                if (sqlite3_bind_value(st, i, sqlite3_column_value(fila.st_, columnas.at(siguiente++))) != SQLITE_OK)
                    d_->Fallar();
        },
        UsoSentencia::General); });
}

Registros BaseDatos::Consultar(const QString& sql, const QVariantList& params) {
    Registros r;
    bool primera = true;
    d_->Recorrer(sql, params, [&](const QStringList& campos, const QVariantList& fila) {
        if (primera) {
            r.campos = campos;
            primera = false;
        }
        r.filas << fila;
        return true;
    });
    if (primera) {   // no row: the column names still come from the statement
        const QByteArray utf8 = TextoSql(sql);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(d_->db, utf8.constData(), -1, &st, nullptr) == SQLITE_OK && st) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                r.campos << QString::fromUtf8(sqlite3_column_name(st, c));
        }
        sqlite3_finalize(st);
    }
    return r;
}

QVariant BaseDatos::ConsultarValor(const QString& sql, const QVariantList& params) {
    QVariant v;
    d_->Recorrer(sql, params, [&](const QStringList&, const QVariantList& fila) {
        if (!fila.isEmpty()) v = fila.first();
        return false;
    });
    return v;
}

void BaseDatos::Recorrer(const QString& sql, const QVariantList& params,
                         const std::function<bool(const QStringList&, const QVariantList&)>& porFila) {
    d_->Recorrer(sql, params, porFila);
}

void BaseDatos::RecorrerCrudo(const QString& sql, const QVariantList& params,
                              const std::function<bool(const QStringList&, const FilaCruda&)>& porFila) {
    // Not kept: the engine runs a long read's sort about a quarter slower again
    // on a statement kept and reset than on one newly prepared (measured on a
    // 500,000-row list), and one preparation is nothing beside such a read.
    d_->RecorrerSentencia(sql, params, false,
                          [&](const QStringList& campos, sqlite3_stmt* st) { return porFila(campos, FilaCruda(st)); });
}

FilaCruda::Clase FilaCruda::ClaseDe(int columna) const {
    switch (sqlite3_column_type(st_, columna)) {
    case SQLITE_INTEGER: return Clase::Entero;
    case SQLITE_FLOAT: return Clase::Real;
    case SQLITE_TEXT: return Clase::Texto;
    case SQLITE_BLOB: return Clase::Binario;
    default: return Clase::Nulo;
    }
}

qint64 FilaCruda::Entero(int columna) const { return sqlite3_column_int64(st_, columna); }

double FilaCruda::Real(int columna) const { return sqlite3_column_double(st_, columna); }

QByteArrayView FilaCruda::Texto(int columna) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, columna));
    return QByteArrayView(p, p ? sqlite3_column_bytes(st_, columna) : 0);
}

QVariant FilaCruda::Valor(int columna) const { return BDInterno::LeerColumna(st_, columna); }

// ---------------------------------------------------------------- transactions

void BaseDatos::IniciarTransaccion(ModoTransaccion modo) {
    d_->RequerirAbierta();
    d_->ComprobarTransaccionPerdida();
    // IMMEDIATE takes the write lock now (after the busy wait), so two users never
    // both read and then deadlock on the upgrade.
    if (d_->nivel == 0 && !d_->enReglas && d_->modo != ModoApertura::SoloLectura && !Reglas().isEmpty()) {
        d_->RegistrarFuncionesReglas(*this);
        d_->PrepararSeguidas();
        CorrerReglas(*this, d_->enReglas, &ReglaConfirmacion::preparar);
    }
    if (d_->nivel == 0)
        d_->EjecutarTexto(modo == ModoTransaccion::Escritura ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"),
                          {}, UsoSentencia::General);
    else d_->EjecutarTexto(QStringLiteral("SAVEPOINT zrt_nivel%1").arg(d_->nivel + 1), {}, UsoSentencia::General);
    ++d_->nivel;
}

void BaseDatos::ConfirmarTransaccion() {
    d_->RequerirAbierta();
    d_->ComprobarTransaccionPerdida();
    if (d_->nivel == 0) d_->Fallar(ErrBD::SinTransaccion, {});
    // What the unit's last statement changed stays what the caller reads, whatever the rules ran.
    const long afectados = d_->afectados;
    // A refusal leaves the transaction open: the owner's guard rolls it back.
    if (d_->nivel == 1 && !d_->enReglas)
        CorrerReglas(*this, d_->enReglas, &ReglaConfirmacion::comprobar);
    if (d_->nivel == 1) d_->EjecutarTexto(QStringLiteral("COMMIT"), {}, UsoSentencia::General);
    else d_->EjecutarTexto(QStringLiteral("RELEASE zrt_nivel%1").arg(d_->nivel), {}, UsoSentencia::General);
    --d_->nivel;
    d_->afectados = afectados;
}

void BaseDatos::DeshacerTransaccion() {
    d_->RequerirAbierta();
    d_->ComprobarTransaccionPerdida();
    if (d_->nivel == 0) d_->Fallar(ErrBD::SinTransaccion, {});
    if (d_->nivel == 1) {
        d_->nivel = 0;
        d_->EjecutarTexto(QStringLiteral("ROLLBACK"), {}, UsoSentencia::General);
    } else {
        const QString nombre = QStringLiteral("zrt_nivel%1").arg(d_->nivel);
        --d_->nivel;
        d_->EjecutarTexto(QStringLiteral("ROLLBACK TO ") + nombre + QStringLiteral("; RELEASE ") + nombre, {},
                          UsoSentencia::General);
    }
}

QList<QPair<qint64, qint64>> BaseDatos::FilasInsertadas(const QString& tabla) const {
    const QByteArray nombre = tabla.toUtf8();
    for (const Impl::Seguida& i : d_->seguidas)
        if (qstricmp(i.tabla.constData(), nombre.constData()) == 0)
            return i.rangos;
    return {};
}

QList<QPair<qint64, qint64>> BaseDatos::FilasActualizadas(const QString& tabla, bool trasInsertar) const {
    const QByteArray nombre = tabla.toUtf8();
    for (const Impl::Seguida& i : d_->seguidas)
        if (qstricmp(i.tabla.constData(), nombre.constData()) == 0)
            return trasInsertar ? i.trasInsertar : i.actualizadas;
    return {};
}

std::shared_ptr<BaseDatos> BaseDatos::ComoEstaba() const {
    if (!d_->db || d_->ruta.isEmpty())
        return nullptr;
    const QString clave = d_->clave;
    const auto leer = [&clave](const QString& ruta, ModoApertura modo) -> std::shared_ptr<BaseDatos> {
        auto b = std::make_shared<BaseDatos>();
        b->d_->sinEspera = true;
        try {
            b->Abrir(ruta, clave, modo);
            // The first read takes the file's shared lock, which a unit that has
            // written pages to the file refuses.
            b->ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
            return b;
        } catch (...) {
            return nullptr;
        }
    };
    if (std::shared_ptr<BaseDatos> b = leer(d_->ruta, ModoApertura::SoloLectura))
        return b;
    const QString diario = d_->ruta + QStringLiteral("-journal");
    if (!QFileInfo::exists(diario))
        return nullptr;
    // The file holds pages of the open unit, its journal what they were: a copy
    // of both, opened, is rolled back by the engine to the last commit. Its
    // pages stay encrypted with the file's key; the copy goes with the connection.
    auto carpeta = std::make_shared<QTemporaryDir>();
    if (!carpeta->isValid())
        return nullptr;
    const QString copia = carpeta->filePath(QStringLiteral("previa.mdb"));
    if (!QFile::copy(d_->ruta, copia) || !QFile::copy(diario, copia + QStringLiteral("-journal")))
        return nullptr;
    std::shared_ptr<BaseDatos> b = leer(copia, ModoApertura::Compartido);
    if (!b)
        return nullptr;
    BaseDatos* lectura = b.get();
    return std::shared_ptr<BaseDatos>(lectura, [b, carpeta](BaseDatos*) mutable {
        b.reset();
        carpeta.reset();
    });
}

bool BaseDatos::EnTransaccion() const {
    return d_->db && d_->nivel > 0 && !sqlite3_get_autocommit(d_->db);
}

Transaccion::Transaccion(BaseDatos& bd, ModoTransaccion modo) : bd_(bd) {
    bd_.IniciarTransaccion(modo);
    activa_ = true;
}

Transaccion::~Transaccion() {
    if (!activa_) return;
    try {
        bd_.DeshacerTransaccion();
    } catch (...) {
        // nothing more can be done from a destructor; the engine already gave the error
    }
}

void Transaccion::Confirmar() {
    if (!activa_) return;
    bd_.ConfirmarTransaccion();
    activa_ = false;
}

// ---------------------------------------------------------------- saved queries and tables

void BaseDatos::CrearQuery(const QString& nombre, const QString& sqlSelect) {
    d_->EjecutarTexto(SentenciaVista(nombre, sqlSelect), {}, UsoSentencia::General);
}

bool BaseDatos::RehacerQuery(const QString& nombre, const QString& sqlSelect) {
    return d_->RehacerVista(nombre, sqlSelect, false);
}

bool BaseDatos::RehacerQueryTemporal(const QString& nombre, const QString& sqlSelect) {
    return d_->RehacerVista(nombre, sqlSelect, true);
}

bool BaseDatos::ExisteQuery(const QString& nombre) {
    // '=' on TEXT is binary here: the name must match exactly, letter case included.
    return ConsultarValor(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ?"), {nombre})
        .isValid();
}

void BaseDatos::BorrarQuery(const QString& nombre) {
    if (!ExisteQuery(nombre)) d_->Fallar(ErrBD::ElementoNoEncontrado, nombre);
    d_->EjecutarTexto(QStringLiteral("DROP VIEW ") + CitarIdentificador(nombre), {}, UsoSentencia::General);
}

bool BaseDatos::ExisteTabla(const QString& nombre) {
    return ConsultarValor(
               QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {nombre})
        .isValid();
}

QStringList BaseDatos::Tablas() {
    QStringList r;
    Recorrer(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                            "ESCAPE '\\' ORDER BY name"),
             {}, [&](const QStringList&, const QVariantList& f) {
                 r << f.first().toString();
                 return true;
             });
    return r;
}

QStringList BaseDatos::Campos(const QString& tabla) {
    QStringList r;
    Recorrer(QStringLiteral("PRAGMA table_info(") + CitarIdentificador(tabla) + QLatin1Char(')'), {},
             [&](const QStringList&, const QVariantList& f) {
                 r << f.at(1).toString();
                 return true;
             });
    if (r.isEmpty()) d_->Fallar(ErrBD::TablaNoExiste, tabla);
    return r;
}

bool BaseDatos::ExisteCampo(const QString& tabla, const QString& campo) {
    return Campos(tabla).contains(campo, Qt::CaseInsensitive);
}

// ---------------------------------------------------------------- attached files

void BaseDatos::Adjuntar(const QString& ruta, const QString& alias, const QString& clave) {
    d_->RequerirAbierta();
    d_->errores.clear();
    const QFileInfo fi(ruta);
    if (!fi.exists() || !fi.isFile()) d_->Fallar(ErrBD::ArchivoNoEncontrado, ruta);
    // An explicit empty KEY keeps a plain file plain; without it the main key would be used.
    const QByteArray sql =
        (QStringLiteral("ATTACH DATABASE ? AS ") + CitarIdentificador(alias) + QStringLiteral(" KEY ?")).toUtf8();
    const QByteArray archivo = QFile::encodeName(fi.absoluteFilePath()), k = clave.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(d_->db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) d_->Fallar();
    sqlite3_bind_text(st, 1, archivo.constData(), int(archivo.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    const bool unido = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    const QByteArray probe =
        (QStringLiteral("SELECT count(*) FROM ") + CitarIdentificador(alias) + QStringLiteral(".sqlite_master")).toUtf8();
    if (!unido || sqlite3_exec(d_->db, probe.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int codigo = sqlite3_extended_errcode(d_->db);
        const ErrorBD e = (codigo & 0xff) == SQLITE_NOTADB
                              ? ErrorBD{ErrBD::ClaveIncorrecta, DescripcionErrorBD(ErrBD::ClaveIncorrecta)}
                              : TraducirErrorSqlite(codigo, QString::fromUtf8(sqlite3_errmsg(d_->db)));
        if (unido) {
            ++d_->unidas;
            Separar(alias);
        }
        d_->Fallar(e.numero == ErrBD::ArchivoDaniado ? ErrorBD{e.numero, DescripcionErrorBD(e.numero, ruta)} : e);
    }
    ++d_->unidas;
}

void BaseDatos::Separar(const QString& alias) {
    d_->VaciarCache();   // statements naming the alias would keep it busy
    d_->EjecutarTexto(QStringLiteral("DETACH DATABASE ") + CitarIdentificador(alias), {}, UsoSentencia::General);
    if (d_->unidas > 0) --d_->unidas;
}
