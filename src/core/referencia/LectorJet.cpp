#include "core/referencia/LectorJet.h"

#include "zrt_config.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

// libmdb pulls in glib; it stays inside this file.
#include <mdbtools.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <optional>
#include <type_traits>

#include "platform/db/ErroresBD.h"

namespace {

// The functions of libmdb this reader calls. The library is loaded the first
// time a Jet file is read, not at every start of the program: few starts read one.
struct Mdb {
    decltype(&mdb_open) open;
    decltype(&mdb_close) close;
    decltype(&mdb_read_catalog) read_catalog;
    decltype(&mdb_is_user_table) is_user_table;
    decltype(&mdb_free_tabledef) free_tabledef;
    decltype(&mdb_read_table) read_table;
    decltype(&mdb_read_columns) read_columns;
    decltype(&mdb_rewind_table) rewind_table;
    decltype(&mdb_fetch_row) fetch_row;
    decltype(&mdb_find_row) find_row;
    decltype(&mdb_crack_row) crack_row;
    decltype(&mdb_numeric_to_string) numeric_to_string;
    decltype(&mdb_col_to_string) col_to_string;
    decltype(&mdb_set_bind_size) set_bind_size;
    decltype(&mdb_uuid_to_string) uuid_to_string;
    decltype(&g_free) free;   // glib's, which libmdb brings
};

// The library's name with its ABI version; the development link when only that is there.
constexpr const char* kBibliotecaMdb = ZRT_BIBLIOTECA_JET;

std::optional<Mdb> CargarMdb() {
    void* h = dlopen(kBibliotecaMdb, RTLD_NOW | RTLD_LOCAL);
    if (!h)
        h = dlopen(ZRT_BIBLIOTECA_JET_DESARROLLO, RTLD_NOW | RTLD_LOCAL);
    if (!h)
        return std::nullopt;
    Mdb m{};
    bool completa = true;
    const auto funcion = [&](auto& f, const char* nombre) {
        f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(h, nombre));
        completa = completa && f;
    };
    funcion(m.open, "mdb_open");
    funcion(m.close, "mdb_close");
    funcion(m.read_catalog, "mdb_read_catalog");
    funcion(m.is_user_table, "mdb_is_user_table");
    funcion(m.free_tabledef, "mdb_free_tabledef");
    funcion(m.read_table, "mdb_read_table");
    funcion(m.read_columns, "mdb_read_columns");
    funcion(m.rewind_table, "mdb_rewind_table");
    funcion(m.fetch_row, "mdb_fetch_row");
    funcion(m.find_row, "mdb_find_row");
    funcion(m.crack_row, "mdb_crack_row");
    funcion(m.numeric_to_string, "mdb_numeric_to_string");
    funcion(m.col_to_string, "mdb_col_to_string");
    funcion(m.set_bind_size, "mdb_set_bind_size");
    funcion(m.uuid_to_string, "mdb_uuid_to_string");
    funcion(m.free, "g_free");
    if (!completa)
        return std::nullopt;   // the handle stays: a half-usable library is not unloaded under anyone
    return m;
}

// The loaded library; a file that needs it when it cannot load is refused as unreadable.
const Mdb& Api(const QString& ruta = {}) {
    static const std::optional<Mdb> api = CargarMdb();
    if (!api)
        throw ExcepcionBD(ErrBD::NoSePuedeAbrir,
                          QStringLiteral("No se puede leer el archivo %1: falta la biblioteca %2 del sistema.")
                              .arg(ruta, QString::fromLatin1(kBibliotecaMdb)));
    return *api;
}

constexpr int MascaraDesplazamiento = 0x1fff;   // row offsets carry flags in their top bits

[[noreturn]] void Daniado(const QString& ruta, const QString& detalle = {}) {
    QString d = QStringLiteral("El archivo %1 está dañado o incompleto y no se puede leer.").arg(ruta);
    if (!detalle.isEmpty())
        d += u'\r' + detalle;
    throw ExcepcionBD(ErrBD::ArchivoDaniado, d);
}

QString TipoSql(int tipo) {
    switch (tipo) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return QStringLiteral("INTEGER");
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return QStringLiteral("REAL");
    case MDB_DATETIME:
        return QStringLiteral("DATETIME");
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_REPID:
        return QStringLiteral("TEXT");
    case MDB_BINARY:
        return QStringLiteral("BLOB");
    default:   // OLE objects, attachments and multi-valued fields have no place in a reference table
        return {};
    }
}

// The text functions of libmdb hand back glib strings.
QString TextoGlib(char* s) {
    const QString t = QString::fromUtf8(s ? s : "");
    Api().free(s);
    return t;
}

struct BorrarTabla {
    void operator()(MdbTableDef* t) const { Api().free_tabledef(t); }
};
using Tabla = std::unique_ptr<MdbTableDef, BorrarTabla>;

class TransferenciaJet : public ArchivoTransferencia {
public:
    explicit TransferenciaJet(const QString& ruta) : ruta_(ruta) {
        const QFileInfo info(ruta);
        if (!info.isFile() || !info.isReadable())
            throw ExcepcionBD(ErrBD::NoSePuedeAbrir,
                              QStringLiteral("No se puede abrir el archivo %1: no existe o no se puede leer.").arg(ruta));
        {
            Api(ruta);   // the library loaded, or the file refused before anything changes
            // Text must come out as UTF-8 whatever the user's environment asks libmdb for.
            const QByteArray previo = qgetenv("MDBICONV");
            const bool habia = qEnvironmentVariableIsSet("MDBICONV");
            qputenv("MDBICONV", "UTF-8");
            mdb_ = Api().open(QFile::encodeName(ruta).constData(), MDB_NOFLAGS);
            if (habia)
                qputenv("MDBICONV", previo);
            else
                qunsetenv("MDBICONV");
        }
        if (!mdb_)
            Daniado(ruta_);
        try {
            // A file cut short is not a whole number of pages; libmdb would just stop early.
            if (mdb_->fmt->pg_size <= 0 || info.size() % mdb_->fmt->pg_size != 0 || info.size() < 2 * mdb_->fmt->pg_size)
                Daniado(ruta_);
            ComprobarCatalogo();
            if (!Api().read_catalog(mdb_, MDB_TABLE))
                Daniado(ruta_);
            for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
                auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
                if (Api().is_user_table(e))
                    tablas_.push_back(e);
            }
        } catch (...) {
            Api().close(mdb_);
            throw;
        }
    }

    ~TransferenciaJet() override { Api().close(mdb_); }

    QStringList Tablas() const {
        QStringList r;
        for (MdbCatalogEntry* e : tablas_)
            r << QString::fromUtf8(e->object_name);
        return r;
    }

    bool ExisteTabla(const QString& nombre) override { return Buscar(nombre) != nullptr; }

    void Recorrer(const QString& nombre, const std::function<void(const TablaTransferida&)>& alEmpezar,
                  const std::function<void(const QVariantList&)>& porFila) override {
        MdbCatalogEntry* e = Buscar(nombre);
        if (!e)
            throw ExcepcionBD(ErrBD::TablaNoExiste, QStringLiteral("No se encontró la tabla '%1'.").arg(nombre));
        Tabla t(Api().read_table(e));
        if (!t || !Api().read_columns(t.get()) || t->num_cols == 0 || t->columns->len != t->num_cols)
            Daniado(ruta_, QStringLiteral("No se puede leer la estructura de la tabla %1.").arg(nombre));

        TablaTransferida r;
        std::vector<MdbColumn*> columnas(t->num_cols);
        for (unsigned i = 0; i < t->num_cols; ++i) {
            MdbColumn* c = columnas[i] = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
            const QString tipo = TipoSql(c->col_type);
            if (tipo.isEmpty())
                throw ExcepcionBD(ErrBD::TipoNoValido,
                                  QStringLiteral("El campo %1 de la tabla %2 del archivo %3 es de un tipo que no se puede leer.")
                                      .arg(QString::fromUtf8(c->name), nombre, ruta_));
            r.campos << QString::fromUtf8(c->name);
            r.tipos << tipo;
        }

        alEmpezar(r);
        qsizetype leidas = 0;
        Api().rewind_table(t.get());
        std::vector<MdbField> campos(t->num_cols);
        while (Api().fetch_row(t.get())) {
            // The row just read is still on the page buffer; split it again to see its nulls.
            int inicio = 0;
            size_t largo = 0;
            if (Api().find_row(mdb_, int(t->cur_row) - 1, &inicio, &largo) != 0)
                Daniado(ruta_, QStringLiteral("Fila ilegible en la tabla %1.").arg(nombre));
            inicio &= MascaraDesplazamiento;
            const int n = Api().crack_row(t.get(), inicio, largo, campos.data());
            if (n < 0)
                Daniado(ruta_, QStringLiteral("Fila ilegible en la tabla %1.").arg(nombre));
            QVariantList fila;
            fila.resize(qsizetype(t->num_cols));
            for (unsigned i = 0; i < t->num_cols; ++i) {
                const MdbField& f = campos[i];
                if (f.colnum < 0 || unsigned(f.colnum) >= t->num_cols)
                    Daniado(ruta_, QStringLiteral("Fila ilegible en la tabla %1.").arg(nombre));
                fila[f.colnum] = Valor(columnas[f.colnum], f, nombre);
            }
            porFila(fila);
            ++leidas;
        }
        // libmdb skips a page it cannot read without saying so: a short count means damage.
        if (qsizetype(t->num_rows) != leidas)
            Daniado(ruta_, QStringLiteral("La tabla %1 debería tener %2 filas y se leyeron %3.")
                               .arg(nombre)
                               .arg(t->num_rows)
                               .arg(leidas));
    }

private:
    // libmdb passes over a catalogue it cannot read (it only complains on
    // standard error), so its tables would just seem absent: read it once
    // ourselves, every row of it, before its list is trusted.
    void ComprobarCatalogo() {
        MdbCatalogEntry sistema {};
        sistema.mdb = mdb_;
        sistema.object_type = MDB_TABLE;
        sistema.table_pg = 2;   // the catalogue's own table always starts on page 2
        std::strcpy(sistema.object_name, "MSysObjects");
        const QString ilegible = QStringLiteral("No se puede leer la lista de tablas del archivo.");
        Tabla t(Api().read_table(&sistema));
        if (!t || !Api().read_columns(t.get()) || t->num_cols == 0)
            Daniado(ruta_, ilegible);
        Api().rewind_table(t.get());
        unsigned long leidas = 0;
        while (Api().fetch_row(t.get()))
            ++leidas;
        if (leidas != t->num_rows)
            Daniado(ruta_, ilegible);
    }

    MdbCatalogEntry* Buscar(const QString& nombre) const {
        for (MdbCatalogEntry* e : tablas_)
            if (QString::fromUtf8(e->object_name).compare(nombre, Qt::CaseInsensitive) == 0)
                return e;
        return nullptr;
    }

    QVariant Valor(MdbColumn* c, const MdbField& f, const QString& tabla) {
        // A yes/no field keeps its value in the null bit and is never null.
        if (c->col_type == MDB_BOOL)
            return QVariant(!f.is_null);
        if (f.is_null)
            return QVariant();
        const auto* pg = mdb_->pg_buf;
        const int tamanio = int(mdb_->fmt->pg_size);
        const auto fuera = [&](int necesita) {
            if (f.start < 0 || f.siz < necesita || f.start + f.siz > tamanio)
                Daniado(ruta_, QStringLiteral("Valor ilegible en el campo %1 de la tabla %2.")
                                   .arg(QString::fromUtf8(c->name), tabla));
        };
        switch (c->col_type) {
        case MDB_BYTE:
            fuera(1);
            return QVariant(qlonglong(pg[f.start]));
        case MDB_INT:
            fuera(2);
            return QVariant(qlonglong(qFromLittleEndian<qint16>(pg + f.start)));
        case MDB_LONGINT:
            fuera(4);
            return QVariant(qlonglong(qFromLittleEndian<qint32>(pg + f.start)));
        case MDB_MONEY:
            // Currency is a count of ten-thousandths.
            fuera(8);
            return QVariant(double(qFromLittleEndian<qint64>(pg + f.start)) / 10000.0);
        case MDB_FLOAT: {
            fuera(4);
            float v;
            std::memcpy(&v, pg + f.start, 4);
            // Through its shortest decimal form, so a single 0.1 becomes 0.1 and not 0.100000001.
            char texto[32];
            const auto fin = std::to_chars(texto, texto + sizeof texto, v).ptr;
            double d = double(v);
            std::from_chars(texto, fin, d);
            return QVariant(d);
        }
        case MDB_DOUBLE: {
            fuera(8);
            double v;
            std::memcpy(&v, pg + f.start, 8);
            return QVariant(v);
        }
        case MDB_DATETIME: {
            fuera(8);
            double v;
            std::memcpy(&v, pg + f.start, 8);
            const QVariant r = FechaJet(v);
            if (!r.isValid())
                Daniado(ruta_, QStringLiteral("Fecha no válida en el campo %1 de la tabla %2.")
                                   .arg(QString::fromUtf8(c->name), tabla));
            return r;
        }
        case MDB_NUMERIC: {
            fuera(17);
            bool bien = false;
            const double d = TextoGlib(Api().numeric_to_string(mdb_, f.start, c->col_scale, c->col_prec)).toDouble(&bien);
            if (!bien)
                Daniado(ruta_, QStringLiteral("Valor ilegible en el campo %1 de la tabla %2.")
                                   .arg(QString::fromUtf8(c->name), tabla));
            return QVariant(d);
        }
        case MDB_TEXT:
            fuera(0);
            return QVariant(TextoGlib(Api().col_to_string(mdb_, mdb_->pg_buf, f.start, MDB_TEXT, f.siz)));
        case MDB_MEMO: {
            fuera(MDB_MEMO_OVERHEAD);
            // libmdb cuts a memo at its buffer size; make room for the whole text in UTF-8.
            const quint32 bytes = qFromLittleEndian<quint32>(pg + f.start) & 0x3fffffffu;
            Api().set_bind_size(mdb_, std::max<size_t>(MDB_BIND_SIZE, size_t(bytes) * 2 + 16));
            const QString t = TextoGlib(Api().col_to_string(mdb_, mdb_->pg_buf, f.start, MDB_MEMO, f.siz));
            Api().set_bind_size(mdb_, MDB_BIND_SIZE);
            return QVariant(t);
        }
        case MDB_REPID:
            fuera(16);
            return QVariant(TextoGlib(Api().uuid_to_string(mdb_->pg_buf, f.start)));
        case MDB_BINARY:
            fuera(0);
            return QVariant(QByteArray(reinterpret_cast<const char*>(pg + f.start), f.siz));
        default:
            return QVariant();
        }
    }

    QString ruta_;
    MdbHandle* mdb_ = nullptr;
    std::vector<MdbCatalogEntry*> tablas_;
};

// ------------------------------------------------------------------ the reading process
//
// libmdb trusts the file's pointers: a damaged file can make it read through a
// null or wild pointer, and the program would die with it. Every read of a Jet
// file therefore runs in a child process of the program (fork, no exec: the
// library is already loaded and nothing is started anew), whose rows come back
// through a pipe; the program's own memory, windows and open database never
// meet libmdb. A child that dies, is killed or stays silent is a damaged file.

int& EsperaHijo() {
    static int ms = 30000;   // a diskette's slowest page is well under a second
    return ms;
}

std::function<void()>& PasoPrevioHijo() {
    static std::function<void()> paso;
    return paso;
}

// What the child sends: one byte of kind, four of length, then the payload.
enum class Trama : char { Tablas = 1, Columnas, Fila, Fin, Error };
enum class Dato : char { Nulo, Logico, Entero, Real, Texto, Bytes, Fecha, FechaHora };
constexpr quint32 kTramaMaxima = 512u << 20;

// The payload is written and read by hand, without Qt's streams: the child
// runs only plain code between the fork and its end.
struct Escritura {
    QByteArray b;
    void Byte(char c) { b.append(c); }
    void Numero(qint64 v) {
        char x[8];
        qToLittleEndian(v, x);
        b.append(x, 8);
    }
    void Bloque(const QByteArray& d) {
        Numero(d.size());
        b.append(d);
    }
    void Lista(const QStringList& l) {
        Numero(l.size());
        for (const QString& s : l) Bloque(s.toUtf8());
    }
    void Valor(const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::UnknownType: Byte(char(Dato::Nulo)); return;
        case QMetaType::Bool: Byte(char(Dato::Logico)); Byte(v.toBool() ? 1 : 0); return;
        case QMetaType::LongLong: Byte(char(Dato::Entero)); Numero(v.toLongLong()); return;
        case QMetaType::Double: {
            Byte(char(Dato::Real));
            const double d = v.toDouble();
            qint64 bits;
            std::memcpy(&bits, &d, 8);
            Numero(bits);
            return;
        }
        case QMetaType::QByteArray: Byte(char(Dato::Bytes)); Bloque(v.toByteArray()); return;
        case QMetaType::QDate: Byte(char(Dato::Fecha)); Numero(v.toDate().toJulianDay()); return;
        case QMetaType::QDateTime: {
            // The reader's date-times are wall-clock values kept in UTC.
            const QDateTime t = v.toDateTime();
            Byte(char(Dato::FechaHora));
            Numero(t.date().toJulianDay());
            Numero(t.time().msecsSinceStartOfDay());
            return;
        }
        default: Byte(char(Dato::Texto)); Bloque(v.toString().toUtf8()); return;
        }
    }
};

struct Lectura {
    const QByteArray& b;
    qsizetype i = 0;
    bool bien = true;
    bool Hay(qsizetype n) {
        bien = bien && n >= 0 && i + n <= b.size();
        return bien;
    }
    char Byte() { return Hay(1) ? b.at(i++) : char(0); }
    qint64 Numero() {
        if (!Hay(8)) return 0;
        const qint64 v = qFromLittleEndian<qint64>(b.constData() + i);
        i += 8;
        return v;
    }
    QByteArray Bloque() {
        const qint64 n = Numero();
        if (!Hay(n)) return {};
        const QByteArray d = b.mid(i, n);
        i += n;
        return d;
    }
    QStringList Lista() {
        QStringList l;
        for (qint64 n = Numero(); bien && n > 0; --n) l << QString::fromUtf8(Bloque());
        return l;
    }
    QVariant Valor() {
        switch (Dato(Byte())) {
        case Dato::Nulo: return {};
        case Dato::Logico: return QVariant(Byte() != 0);
        case Dato::Entero: return QVariant(qlonglong(Numero()));
        case Dato::Real: {
            const qint64 bits = Numero();
            double d;
            std::memcpy(&d, &bits, 8);
            return QVariant(d);
        }
        case Dato::Texto: return QVariant(QString::fromUtf8(Bloque()));
        case Dato::Bytes: return QVariant(Bloque());
        case Dato::Fecha: return QVariant(QDate::fromJulianDay(Numero()));
        case Dato::FechaHora: {
            const QDate d = QDate::fromJulianDay(Numero());
            return QVariant(QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(Numero())), Qt::UTC));
        }
        }
        bien = false;
        return {};
    }
};

// The child's end of the pipe.
class Canal {
public:
    explicit Canal(int fd) : fd_(fd) {}
    void Enviar(Trama t, const QByteArray& datos = {}) {
        char cabeza[5] = {char(t)};
        qToLittleEndian(quint32(datos.size()), cabeza + 1);
        Escribir(cabeza, 5);
        Escribir(datos.constData(), datos.size());
    }

private:
    void Escribir(const char* p, qsizetype n) {
        while (n > 0) {
            const ssize_t w = ::write(fd_, p, size_t(n));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) _exit(3);   // the program stopped listening
            p += w;
            n -= w;
        }
    }
    int fd_;
};

// The program's end: one child running one reading of the file.
class Hijo {
public:
    Hijo(const QString& ruta, const std::function<void(Canal&)>& trabajo) : ruta_(ruta) {
        int tubo[2];
        if (::pipe2(tubo, O_CLOEXEC) != 0)
            throw ExcepcionBD(ErrBD::NoSePuedeAbrir, QStringLiteral("No se puede leer el archivo %1.").arg(ruta));
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(tubo[0]);
            Trabajar(tubo[1], trabajo);
        }
        ::close(tubo[1]);
        fd_ = tubo[0];
        if (pid_ < 0) {
            ::close(fd_);
            throw ExcepcionBD(ErrBD::NoSePuedeAbrir, QStringLiteral("No se puede leer el archivo %1.").arg(ruta));
        }
    }

    ~Hijo() { Terminar(); }
    Hijo(const Hijo&) = delete;
    Hijo& operator=(const Hijo&) = delete;

    // The next frame; a child that ended, was killed or kept silent past the wait is a damaged file.
    std::pair<Trama, QByteArray> Siguiente() {
        for (;;) {
            if (pendiente_.size() >= 5) {
                const quint32 largo = qFromLittleEndian<quint32>(pendiente_.constData() + 1);
                if (largo > kTramaMaxima)
                    Fallo(QStringLiteral("La lectura del archivo devolvió datos ilegibles."));
                if (pendiente_.size() >= qsizetype(5 + largo)) {
                    const Trama t = Trama(pendiente_.at(0));
                    QByteArray datos = pendiente_.mid(5, largo);
                    pendiente_.remove(0, 5 + largo);
                    return {t, datos};
                }
            }
            pollfd p{fd_, POLLIN, 0};
            const int r = ::poll(&p, 1, EsperaHijo());
            if (r < 0 && errno == EINTR) continue;
            if (r == 0)
                Fallo(QStringLiteral("La lectura del archivo no respondió a tiempo."));
            char buf[65536];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                Fallo(QStringLiteral("La lectura del archivo se interrumpió."));
            pendiente_.append(buf, n);
        }
    }

    // The child's reading is over: it is reaped.
    void Terminar() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        pid_ = -1;
    }

private:
    [[noreturn]] void Fallo(const QString& detalle) {
        Terminar();
        Daniado(ruta_, detalle);
    }

    // The child: the program's own handlers would act for it on a crash; the
    // system's end the child instead, and it ends with the program too.
    [[noreturn]] static void Trabajar(int fd, const std::function<void(Canal&)>& trabajo) {
        for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGPIPE, SIGTERM, SIGINT, SIGALRM})
            ::signal(s, SIG_DFL);
        sigset_t todas;
        sigemptyset(&todas);
        ::sigprocmask(SIG_SETMASK, &todas, nullptr);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        Canal c(fd);
        try {
            if (PasoPrevioHijo())
                PasoPrevioHijo()();
            trabajo(c);
            c.Enviar(Trama::Fin);
        } catch (const ExcepcionBD& e) {
            Escritura w;
            w.Numero(e.numero());
            w.Bloque(e.descripcion().toUtf8());
            c.Enviar(Trama::Error, w.b);
        } catch (...) {
        }
        // No exit handlers, no static destructors: they are the program's.
        _exit(0);
    }

    QString ruta_;
    pid_t pid_ = -1;
    int fd_ = -1;
    QByteArray pendiente_;
};

// The Jet file as the program sees it: the catalogue read at the open and every
// table read afterwards, each by a child of its own.
class TransferenciaJetAislada : public ArchivoTransferencia {
public:
    explicit TransferenciaJetAislada(const QString& ruta) : ruta_(ruta) {
        const QFileInfo info(ruta);
        if (!info.isFile() || !info.isReadable())
            throw ExcepcionBD(ErrBD::NoSePuedeAbrir,
                              QStringLiteral("No se puede abrir el archivo %1: no existe o no se puede leer.").arg(ruta));
        Api(ruta);   // loaded here, once: every child has it already
        Hijo h(ruta, [&](Canal& c) {
            Escritura w;
            w.Lista(TransferenciaJet(ruta).Tablas());
            c.Enviar(Trama::Tablas, w.b);
        });
        for (;;) {
            auto [t, datos] = h.Siguiente();
            Lectura l{datos};
            if (t == Trama::Tablas) {
                tablas_ = l.Lista();
                if (!l.bien)
                    break;
            } else if (t == Trama::Fin) {
                return;
            } else {
                Responder(t, l);
                break;
            }
        }
        Daniado(ruta_, QStringLiteral("La lectura del archivo devolvió datos ilegibles."));
    }

    QStringList Tablas() const { return tablas_; }

    bool ExisteTabla(const QString& nombre) override { return tablas_.contains(nombre, Qt::CaseInsensitive); }

    void Recorrer(const QString& nombre, const std::function<void(const TablaTransferida&)>& alEmpezar,
                  const std::function<void(const QVariantList&)>& porFila) override {
        if (!ExisteTabla(nombre))
            throw ExcepcionBD(ErrBD::TablaNoExiste, QStringLiteral("No se encontró la tabla '%1'.").arg(nombre));
        Hijo h(ruta_, [&](Canal& c) {
            TransferenciaJet(ruta_).Recorrer(
                nombre,
                [&](const TablaTransferida& t) {
                    Escritura w;
                    w.Lista(t.campos);
                    w.Lista(t.tipos);
                    c.Enviar(Trama::Columnas, w.b);
                },
                [&](const QVariantList& fila) {
                    Escritura w;
                    w.Numero(fila.size());
                    for (const QVariant& v : fila) w.Valor(v);
                    c.Enviar(Trama::Fila, w.b);
                });
        });
        bool empezada = false;
        for (;;) {
            auto [t, datos] = h.Siguiente();
            Lectura l{datos};
            if (t == Trama::Columnas && !empezada) {
                TablaTransferida r;
                r.campos = l.Lista();
                r.tipos = l.Lista();
                if (!l.bien)
                    break;
                empezada = true;
                alEmpezar(r);
            } else if (t == Trama::Fila && empezada) {
                QVariantList fila;
                for (qint64 n = l.Numero(); l.bien && n > 0; --n) fila << l.Valor();
                if (!l.bien)
                    break;
                porFila(fila);
            } else if (t == Trama::Fin && empezada) {
                return;
            } else {
                Responder(t, l);
                break;
            }
        }
        h.Terminar();
        Daniado(ruta_, QStringLiteral("La lectura del archivo devolvió datos ilegibles."));
    }

private:
    // The child's own refusal, as it gave it.
    void Responder(Trama t, Lectura& l) {
        if (t != Trama::Error)
            return;
        const long numero = long(l.Numero());
        const QString descripcion = QString::fromUtf8(l.Bloque());
        if (l.bien)
            throw ExcepcionBD(numero, descripcion);
    }

    QString ruta_;
    QStringList tablas_;
};

}

QVariant FechaJet(double valor) {
    // The engine's own limits: 1/1/100 to 31/12/9999.
    if (!std::isfinite(valor) || valor < -657434.0 || valor >= 2958466.0)
        return {};
    const double dias = std::trunc(valor);
    qint64 segundos = std::llround(std::fabs(valor - dias) * 86400.0);
    QDate fecha = QDate(1899, 12, 30).addDays(qint64(dias));
    if (segundos >= 86400) {
        fecha = fecha.addDays(1);
        segundos = 0;
    }
    if (segundos == 0)
        return QVariant(fecha);
    // A wall-clock value with no zone: UTC keeps local daylight-saving gaps from moving it.
    return QVariant(QDateTime(fecha, QTime(0, 0).addSecs(int(segundos)), Qt::UTC));
}

std::unique_ptr<ArchivoTransferencia> AbrirTransferenciaJet(const QString& ruta) {
    return std::make_unique<TransferenciaJetAislada>(ruta);
}

QStringList TablasJet(const QString& ruta) {
    return TransferenciaJetAislada(ruta).Tablas();
}

void FijarEsperaLectorJet(int milisegundos) {
    EsperaHijo() = milisegundos;
}

void FijarPasoPrevioLectorJet(std::function<void()> paso) {
    PasoPrevioHijo() = std::move(paso);
}
