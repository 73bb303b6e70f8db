#include "core/referencia/jet/LecturaJet.h"

#include "zrt_config.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

// libmdb pulls in glib; it stays inside this file.
#include <mdbtools.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <cerrno>

#include "core/referencia/jet/TramasJet.h"
#include "platform/db/ErroresBD.h"

namespace {

// The functions of libmdb this reading calls, by their own names. The library
// is loaded by the reading process only, never by the program.
struct Mdb {
#define ZRT_PUNTERO_JET(nombre) decltype(&::nombre) nombre = nullptr;
    ZRT_FUNCIONES_JET(ZRT_PUNTERO_JET)
#undef ZRT_PUNTERO_JET
};

std::optional<Mdb> CargarMdb() {
    // The library's name with its ABI version; the development link when only that is there.
    void* h = dlopen(ZRT_BIBLIOTECA_JET, RTLD_NOW | RTLD_LOCAL);
    if (!h)
        h = dlopen(ZRT_BIBLIOTECA_JET_DESARROLLO, RTLD_NOW | RTLD_LOCAL);
    if (!h)
        return std::nullopt;
    Mdb m;
    bool completa = true;
#define ZRT_BUSCAR_JET(nombre)                                                  \
    m.nombre = reinterpret_cast<decltype(m.nombre)>(dlsym(h, #nombre)); \
    completa = completa && m.nombre;
    ZRT_FUNCIONES_JET(ZRT_BUSCAR_JET)
#undef ZRT_BUSCAR_JET
    if (!completa)
        return std::nullopt;
    return m;
}

// The loaded library; a file that needs it when it cannot load is refused as unreadable.
const Mdb& Api(const QString& ruta = {}) {
    static const std::optional<Mdb> api = CargarMdb();
    if (!api)
        throw ExcepcionBD(ErrBD::NoSePuedeAbrir,
                          QStringLiteral("No se puede leer el archivo %1: falta la biblioteca %2 del sistema.")
                              .arg(ruta, QString::fromLatin1(ZRT_BIBLIOTECA_JET)));
    return *api;
}

constexpr int MascaraDesplazamiento = 0x1fff;   // row offsets carry flags in their top bits
constexpr int FilaBorrada = 0x4000;            // the flag libmdb takes for a deleted row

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
    Api().g_free(s);
    return t;
}

struct BorrarTabla {
    void operator()(MdbTableDef* t) const { Api().mdb_free_tabledef(t); }
};
using Tabla = std::unique_ptr<MdbTableDef, BorrarTabla>;

// The file open in libmdb: its catalogue checked and its own tables listed.
class TransferenciaJet {
public:
    explicit TransferenciaJet(const QString& ruta) : ruta_(ruta) {
        ComprobarArchivoJet(ruta);
        const QFileInfo info(ruta);
        // The reading process's environment asks libmdb for UTF-8 text.
        mdb_ = Api(ruta).mdb_open(QFile::encodeName(ruta).constData(), MDB_NOFLAGS);
        if (!mdb_)
            ArchivoJetDaniado(ruta_);
        try {
            // A file cut short is not a whole number of pages; libmdb would just stop early.
            if (mdb_->fmt->pg_size <= 0 || info.size() % mdb_->fmt->pg_size != 0 || info.size() < 2 * mdb_->fmt->pg_size)
                ArchivoJetDaniado(ruta_);
            paginas_ = info.size() / mdb_->fmt->pg_size;
            ComprobarCatalogo();
            if (!Api().mdb_read_catalog(mdb_, MDB_TABLE))
                ArchivoJetDaniado(ruta_);
            for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
                auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
                if (Api().mdb_is_user_table(e))
                    tablas_.push_back(e);
            }
        } catch (...) {
            Api().mdb_close(mdb_);
            throw;
        }
    }

    ~TransferenciaJet() { Api().mdb_close(mdb_); }
    TransferenciaJet(const TransferenciaJet&) = delete;
    TransferenciaJet& operator=(const TransferenciaJet&) = delete;

    QStringList Tablas() const {
        QStringList r;
        for (MdbCatalogEntry* e : tablas_)
            r << QString::fromUtf8(e->object_name);
        return r;
    }

    // The table's column names and SQL types to alEmpezar, then each row to porFila.
    void Recorrer(const QString& nombre, const std::function<void(const QStringList&, const QStringList&)>& alEmpezar,
                  const std::function<void(const QVariantList&)>& porFila) {
        MdbCatalogEntry* e = Buscar(nombre);
        if (!e)
            throw ExcepcionBD(ErrBD::TablaNoExiste, QStringLiteral("No se encontró la tabla '%1'.").arg(nombre));
        Tabla t(Api().mdb_read_table(e));
        if (!t || !Api().mdb_read_columns(t.get()) || t->num_cols == 0 || t->columns->len != t->num_cols)
            ArchivoJetDaniado(ruta_, QStringLiteral("No se puede leer la estructura de la tabla %1.").arg(nombre));

        QStringList campos, tipos;
        std::vector<MdbColumn*> columnas(t->num_cols);
        for (unsigned i = 0; i < t->num_cols; ++i) {
            MdbColumn* c = columnas[i] = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
            const QString tipo = TipoSql(c->col_type);
            if (tipo.isEmpty())
                throw ExcepcionBD(ErrBD::TipoNoValido,
                                  QStringLiteral("El campo %1 de la tabla %2 del archivo %3 es de un tipo que no se puede leer.")
                                      .arg(QString::fromUtf8(c->name), nombre, ruta_));
            campos << QString::fromUtf8(c->name);
            tipos << tipo;
        }

        alEmpezar(campos, tipos);
        const QString ilegible = QStringLiteral("Fila ilegible en la tabla %1.").arg(nombre);
        RecorrerFilas(t.get(), ilegible, [&](const std::vector<MdbField>& campos) {
            QVariantList fila;
            fila.resize(qsizetype(t->num_cols));
            for (unsigned i = 0; i < t->num_cols; ++i) {
                const MdbField& f = campos[i];
                if (f.colnum < 0 || unsigned(f.colnum) >= t->num_cols)
                    ArchivoJetDaniado(ruta_, ilegible);
                fila[f.colnum] = Valor(columnas[f.colnum], f, nombre);
            }
            porFila(fila);
        });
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
        Tabla t(Api().mdb_read_table(&sistema));
        if (!t || !Api().mdb_read_columns(t.get()) || t->num_cols == 0)
            ArchivoJetDaniado(ruta_, ilegible);
        RecorrerFilas(t.get(), ilegible, [](const std::vector<MdbField>&) {});
    }

    // Every row the table's data pages hold, in the file's order, split into
    // its fields (still on the page buffer, where the values are read). The
    // count the table's header keeps is not trusted: it may be stale in a
    // sound file. libmdb's own walk passes over a page or a row it cannot read
    // without saying so; this one refuses the file instead, with `ilegible`.
    void RecorrerFilas(MdbTableDef* t, const QString& ilegible,
                       const std::function<void(const std::vector<MdbField>&)>& porFila) {
        const auto tamanio = ssize_t(mdb_->fmt->pg_size);
        // libmdb takes the map of the table's data pages from where the
        // table's definition points without saying when it cannot read it (a
        // file cut short): a map it did not read would make the table seem empty.
        if (!t->usage_map || t->map_sz < 1 || Api().mdb_read_pg(mdb_, t->entry->table_pg) != tamanio)
            ArchivoJetDaniado(ruta_, ilegible);
        // The map is a row of another page (its number above the row's byte).
        const quint32 filaMapa = qFromLittleEndian<quint32>(mdb_->pg_buf + mdb_->fmt->tab_usage_map_offset);
        void* mapa = nullptr;
        int inicioMapa = 0;
        size_t largoMapa = 0;
        if (qint64(filaMapa >> 8) >= paginas_
            || Api().mdb_find_pg_row(mdb_, int(filaMapa), &mapa, &inicioMapa, &largoMapa) != 0
            || largoMapa != t->map_sz || std::memcmp(static_cast<char*>(mapa) + inicioMapa, t->usage_map, largoMapa) != 0)
            ArchivoJetDaniado(ruta_, ilegible);
        std::vector<MdbField> campos(t->num_cols);
        for (guint32 pagina = 0;;) {
            const guint32 siguiente = Api().mdb_map_find_next(mdb_, t->usage_map, unsigned(t->map_sz), pagina);
            if (siguiente == 0)
                return;
            // A map of a kind not known, a page out of the file or one that cannot be read.
            if (siguiente == guint32(-1) || siguiente <= pagina || qint64(siguiente) >= paginas_
                || Api().mdb_read_pg(mdb_, siguiente) != tamanio)
                ArchivoJetDaniado(ruta_, ilegible);
            pagina = siguiente;
            const unsigned char* pg = mdb_->pg_buf;
            // A page the map names that is not this table's data page holds none
            // of its rows (libmdb passes over it too).
            if (pg[0] != MDB_PAGE_DATA || qFromLittleEndian<quint32>(pg + 4) != quint32(t->entry->table_pg))
                continue;
            const int filas = qFromLittleEndian<quint16>(pg + mdb_->fmt->row_count_offset);
            for (int fila = 0; fila < filas; ++fila) {
                int inicio = 0;
                size_t largo = 0;
                if (Api().mdb_find_row(mdb_, fila, &inicio, &largo) != 0 || largo == 0)
                    ArchivoJetDaniado(ruta_, ilegible);
                if (inicio & FilaBorrada)
                    continue;
                if (Api().mdb_crack_row(t, inicio & MascaraDesplazamiento, largo, campos.data()) < 0)
                    ArchivoJetDaniado(ruta_, ilegible);
                porFila(campos);
            }
        }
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
                ArchivoJetDaniado(ruta_, QStringLiteral("Valor ilegible en el campo %1 de la tabla %2.")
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
                ArchivoJetDaniado(ruta_, QStringLiteral("Fecha no válida en el campo %1 de la tabla %2.")
                                   .arg(QString::fromUtf8(c->name), tabla));
            return r;
        }
        case MDB_NUMERIC: {
            fuera(17);
            bool bien = false;
            const double d = TextoGlib(Api().mdb_numeric_to_string(mdb_, f.start, c->col_scale, c->col_prec)).toDouble(&bien);
            if (!bien)
                ArchivoJetDaniado(ruta_, QStringLiteral("Valor ilegible en el campo %1 de la tabla %2.")
                                   .arg(QString::fromUtf8(c->name), tabla));
            return QVariant(d);
        }
        case MDB_TEXT:
            fuera(0);
            return QVariant(TextoGlib(Api().mdb_col_to_string(mdb_, mdb_->pg_buf, f.start, MDB_TEXT, f.siz)));
        case MDB_MEMO: {
            fuera(MDB_MEMO_OVERHEAD);
            // libmdb cuts a memo at its buffer size; make room for the whole text in UTF-8.
            const quint32 bytes = qFromLittleEndian<quint32>(pg + f.start) & 0x3fffffffu;
            Api().mdb_set_bind_size(mdb_, std::max<size_t>(MDB_BIND_SIZE, size_t(bytes) * 2 + 16));
            const QString t = TextoGlib(Api().mdb_col_to_string(mdb_, mdb_->pg_buf, f.start, MDB_MEMO, f.siz));
            Api().mdb_set_bind_size(mdb_, MDB_BIND_SIZE);
            return QVariant(t);
        }
        case MDB_REPID:
            fuera(16);
            return QVariant(TextoGlib(Api().mdb_uuid_to_string(mdb_->pg_buf, f.start)));
        case MDB_BINARY:
            fuera(0);
            return QVariant(QByteArray(reinterpret_cast<const char*>(pg + f.start), f.siz));
        default:
            return QVariant();
        }
    }

    QString ruta_;
    qint64 paginas_ = 0;
    MdbHandle* mdb_ = nullptr;
    std::vector<MdbCatalogEntry*> tablas_;
};

// The frames, whole, on the output; a program that stopped listening ends this process.
void Enviar(const Escritura& w, Trama t) {
    const QByteArray b = w.Trama(t);
    for (qsizetype hecho = 0; hecho < b.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, b.constData() + hecho, size_t(b.size() - hecho));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            std::_Exit(3);
        hecho += n;
    }
}

}   // namespace

void ComprobarArchivoJet(const QString& ruta) {
    const QFileInfo info(ruta);
    if (!info.isFile() || !info.isReadable())
        throw ExcepcionBD(ErrBD::NoSePuedeAbrir,
                          QStringLiteral("No se puede abrir el archivo %1: no existe o no se puede leer.").arg(ruta));
}

[[noreturn]] void ArchivoJetDaniado(const QString& ruta, const QString& detalle) {
    QString d = QStringLiteral("El archivo %1 está dañado o incompleto y no se puede leer.").arg(ruta);
    if (!detalle.isEmpty())
        d += u'\r' + detalle;
    throw ExcepcionBD(ErrBD::ArchivoDaniado, d);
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

int LeerJetEnSalida(int argc, char** argv) {
    // A crash here is the file's damage, which the program reports: no core
    // file is written, and the process cannot be read by another.
    const rlimit sinVolcado{0, 0};
    ::setrlimit(RLIMIT_CORE, &sinVolcado);
    ::prctl(PR_SET_DUMPABLE, 0);
    // It ends with the program's thread that waits for it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Text comes out as UTF-8, whatever anyone asked libmdb for.
    ::setenv("MDBICONV", "UTF-8", 1);

    int i = 1;
    long pausa = 0;
    if (i + 1 < argc && std::strcmp(argv[i], kJetPausa) == 0) {
        pausa = std::strtol(argv[i + 1], nullptr, 10);
        i += 2;
    }
    const bool tablas = i + 2 == argc && std::strcmp(argv[i], kJetTablas) == 0;
    const bool tabla = i + 3 == argc && std::strcmp(argv[i], kJetTabla) == 0;
    if (!tablas && !tabla) {
        std::fprintf(stderr, "Uso: %s [%s MS] %s RUTA | %s NOMBRE RUTA\n", argv[0], kJetPausa, kJetTablas, kJetTabla);
        return 2;
    }
    const QString ruta = QFile::decodeName(argv[argc - 1]);
    if (pausa > 0) {
        timespec t{pausa / 1000, (pausa % 1000) * 1000000};
        while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
        }
    }
    try {
        if (tablas) {
            Escritura w;
            w.Lista(TransferenciaJet(ruta).Tablas());
            Enviar(w, Trama::Tablas);
        } else {
            TransferenciaJet(ruta).Recorrer(
                QString::fromUtf8(argv[i + 1]),
                [](const QStringList& campos, const QStringList& tipos) {
                    Escritura w;
                    w.Lista(campos);
                    w.Lista(tipos);
                    Enviar(w, Trama::Columnas);
                },
                [](const QVariantList& fila) {
                    Escritura w;
                    w.Numero(fila.size());
                    for (const QVariant& v : fila) w.Valor(v);
                    Enviar(w, Trama::Fila);
                });
        }
        Enviar(Escritura{}, Trama::Fin);
    } catch (const ExcepcionBD& e) {
        Escritura w;
        w.Numero(e.numero());
        w.Bloque(e.descripcion().toUtf8());
        Enviar(w, Trama::Error);
    }
    return 0;
}
