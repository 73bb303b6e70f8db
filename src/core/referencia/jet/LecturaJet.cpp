#include "core/referencia/jet/LecturaJet.h"

#include "zrt_config.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtEndian>
#include <string>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>
#include <optional>
#include <type_traits>
#include <unordered_set>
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

// A data page's row offsets carry the row's state in their top bits (the
// format's own rules, not libmdb's reading of them, which takes them the other
// way round): a deleted row keeps its slot, whatever its length; a moved row's
// slot holds where the row lives now: its row number (one byte) and its page
// (three), little-endian.
constexpr quint16 MascaraDesplazamiento = 0x1fff;
constexpr quint16 FilaBorrada = 0x8000;
constexpr quint16 FilaMovida = 0x4000;
constexpr size_t LargoPuntero = 4;
// An Access 2010 calculated column keeps its result wrapped in a header of its
// own (the flag is in the column's second flag byte, Jet 4 and later).
constexpr int DesplazamientoBanderasExtra = 16;
constexpr unsigned char ColumnaCalculada = 0xc0;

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

// Jet 4 text is UTF-16 (little-endian), or "compressed" when it starts with
// FF FE: one byte a character (its high byte 0), a 0 byte switching to two
// bytes a character and back. Decoded here whole: libmdb's conversion takes it
// as UCS-2 and loses every character beyond the first 65536 (a surrogate pair).
QString TextoJet4(const unsigned char* p, size_t n) {
    std::u16string u;
    if (n >= 2 && p[0] == 0xff && p[1] == 0xfe) {
        bool comprimido = true;
        for (size_t i = 2; i < n;) {
            if (p[i] == 0) {
                comprimido = !comprimido;
                ++i;
            } else if (comprimido) {
                u += char16_t(p[i++]);
            } else if (i + 1 < n) {
                u += char16_t(p[i] | (p[i + 1] << 8));
                i += 2;
            } else {
                break;
            }
        }
    } else {
        for (size_t i = 0; i + 1 < n; i += 2) u += char16_t(p[i] | (p[i + 1] << 8));
    }
    return QString::fromStdU16String(u);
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

// The file open in libmdb: its catalogue read row by row and its own tables listed.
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
            LeerCatalogo();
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
        for (const MdbCatalogEntry& e : tablas_)
            r << QString::fromUtf8(e.object_name);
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

        // A column of a kind not decoded here (an OLE object, an attachment, a
        // multi-valued or a calculated one) is passed over: no type, its
        // values Null; the program refuses the table only if it reads it.
        const std::vector<int> calculadas = ColumnasCalculadas(t.get(), nombre);
        QStringList campos, tipos;
        std::vector<MdbColumn*> columnas(t->num_cols);
        std::vector<bool> leidas(t->num_cols);
        for (unsigned i = 0; i < t->num_cols; ++i) {
            MdbColumn* c = columnas[i] = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
            const bool calculada = std::find(calculadas.begin(), calculadas.end(), c->col_num) != calculadas.end();
            const QString tipo = calculada ? QString() : TipoSql(c->col_type);
            leidas[i] = !tipo.isEmpty();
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
                if (leidas[unsigned(f.colnum)])
                    fila[f.colnum] = Valor(columnas[f.colnum], f, nombre);
            }
            porFila(fila);
        });
    }

private:
    // libmdb's own catalogue read takes the row flags the other way round (a
    // deleted table would come back, a moved one would vanish) and passes over
    // rows it cannot read: the catalogue's rows are read here by the same walk
    // as every table's, and the file's own tables taken from them.
    void LeerCatalogo() {
        MdbCatalogEntry sistema {};
        sistema.mdb = mdb_;
        sistema.object_type = MDB_TABLE;
        sistema.table_pg = 2;   // the catalogue's own table always starts on page 2
        std::strcpy(sistema.object_name, "MSysObjects");
        const QString ilegible = QStringLiteral("No se puede leer la lista de tablas del archivo.");
        Tabla t(Api().mdb_read_table(&sistema));
        if (!t || !Api().mdb_read_columns(t.get()) || t->num_cols == 0 || t->columns->len != t->num_cols)
            ArchivoJetDaniado(ruta_, ilegible);
        // The columns by their place in the table's list, as the fields name them.
        const auto columna = [&](const char* nombre, int tipo) {
            for (unsigned i = 0; i < t->num_cols; ++i) {
                auto* c = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
                if (std::strcmp(c->name, nombre) == 0 && c->col_type == tipo)
                    return int(i);
            }
            ArchivoJetDaniado(ruta_, ilegible);
        };
        const int id = columna("Id", MDB_LONGINT), nombre = columna("Name", MDB_TEXT), tipo = columna("Type", MDB_INT),
                  banderas = columna("Flags", MDB_LONGINT);
        RecorrerFilas(t.get(), ilegible, [&](const std::vector<MdbField>& campos) {
            const auto valor = [&](int i) {
                for (const MdbField& f : campos)
                    if (f.colnum == i)
                        return Valor(static_cast<MdbColumn*>(g_ptr_array_index(t->columns, unsigned(i))), f,
                                     QStringLiteral("MSysObjects"));
                ArchivoJetDaniado(ruta_, ilegible);
            };
            // A table (type 1) that is neither the engine's (flags 0x80000002, or
            // a name Access keeps for itself) nor hidden.
            const QVariant n = valor(nombre);
            if ((valor(tipo).toLongLong() & 0x7f) != MDB_TABLE || (quint32(valor(banderas).toLongLong()) & 0x80000002u)
                || n.toString().startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
                return;
            const QByteArray texto = n.toString().toUtf8();
            const qint64 pagina = valor(id).toLongLong() & 0x00ffffff;
            if (texto.isEmpty() || texto.size() > MDB_MAX_OBJ_NAME || pagina <= 0 || pagina >= paginas_)
                ArchivoJetDaniado(ruta_, ilegible);
            MdbCatalogEntry e {};
            e.mdb = mdb_;
            e.object_type = MDB_TABLE;
            e.table_pg = static_cast<unsigned long>(pagina);
            std::memcpy(e.object_name, texto.constData(), size_t(texto.size()));
            tablas_.push_back(e);
        });
    }

    // The column numbers of the table's calculated columns, read from its
    // definition's column entries (libmdb does not keep that flag). The
    // definition may run over several pages: each further page adds what
    // follows its 8-byte head.
    std::vector<int> ColumnasCalculadas(MdbTableDef* t, const QString& nombre) {
        if (mdb_->f->jet_version == MDB_VER_JET3)
            return {};
        const QString ilegible = QStringLiteral("No se puede leer la estructura de la tabla %1.").arg(nombre);
        const auto tamanio = ssize_t(mdb_->fmt->pg_size);
        const size_t inicio = mdb_->fmt->tab_cols_start_offset + size_t(t->num_real_idxs) * mdb_->fmt->tab_ridx_entry_size;
        const size_t necesita = inicio + size_t(t->num_cols) * mdb_->fmt->tab_col_entry_size;
        QByteArray definicion;
        for (guint32 pagina = guint32(t->entry->table_pg), vistas = 0; size_t(definicion.size()) < necesita; ++vistas) {
            if (pagina == 0 || qint64(pagina) >= paginas_ || vistas >= paginas_ || Api().mdb_read_pg(mdb_, pagina) != tamanio
                || mdb_->pg_buf[0] != MDB_PAGE_TABLE)
                ArchivoJetDaniado(ruta_, ilegible);
            const auto* pg = reinterpret_cast<const char*>(mdb_->pg_buf);
            definicion += definicion.isEmpty() ? QByteArray(pg, tamanio) : QByteArray(pg + 8, tamanio - 8);
            pagina = qFromLittleEndian<quint32>(pg + 4);
        }
        std::vector<int> r;
        for (unsigned i = 0; i < t->num_cols; ++i) {
            const auto* c = reinterpret_cast<const unsigned char*>(definicion.constData()) + inicio
                            + size_t(i) * mdb_->fmt->tab_col_entry_size;
            if (c[DesplazamientoBanderasExtra] & ColumnaCalculada)
                r.push_back(c[mdb_->fmt->col_num_offset]);
        }
        return r;
    }

    // Every row the table's data pages hold, in the file's order, split into
    // its fields (still on the page buffer, where the values are read). The
    // count the table's header keeps is not trusted: it may be stale in a
    // sound file. A deleted row is passed over, a moved row is read where its
    // slot points; libmdb's own walk passes over a page or a row it cannot
    // read without saying so: this one refuses the file instead, with `ilegible`.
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
        const auto partir = [&](const Fila& f) {
            if (Api().mdb_crack_row(t, int(f.inicio), f.largo, campos.data()) < 0)
                ArchivoJetDaniado(ruta_, ilegible);
            porFila(campos);
        };
        for (guint32 pagina = 0;;) {
            const guint32 siguiente = Api().mdb_map_find_next(mdb_, t->usage_map, unsigned(t->map_sz), pagina);
            if (siguiente == 0)
                return;
            // A map of a kind not known, a page out of the file or one that cannot be read.
            if (siguiente == guint32(-1) || siguiente <= pagina || !LeerPaginaDeDatos(siguiente))
                ArchivoJetDaniado(ruta_, ilegible);
            pagina = siguiente;
            // A page the map names that is not this table's data page holds none
            // of its rows (libmdb passes over it too).
            if (!DeLaTabla(t))
                continue;
            const int filas = FilasDeLaPagina();
            if (filas < 0)
                ArchivoJetDaniado(ruta_, ilegible);
            for (int fila = 0; fila < filas; ++fila) {
                const std::optional<Fila> f = LeerFila(fila);
                if (!f)
                    ArchivoJetDaniado(ruta_, ilegible);
                if (f->estado & FilaBorrada)
                    continue;
                if (!(f->estado & FilaMovida)) {
                    partir(*f);
                    continue;
                }
                // Read where it moved to, then back to this page for the next slot.
                partir(FilaMovidaDe(t, *f, ilegible));
                if (!LeerPaginaDeDatos(pagina))
                    ArchivoJetDaniado(ruta_, ilegible);
            }
        }
    }

    // One slot of the page in the buffer: its flags and where its bytes lie.
    struct Fila {
        quint16 estado = 0;
        size_t inicio = 0;
        size_t largo = 0;
    };

    bool LeerPaginaDeDatos(guint32 pagina) {
        return pagina > 0 && qint64(pagina) < paginas_ && Api().mdb_read_pg(mdb_, pagina) == ssize_t(mdb_->fmt->pg_size);
    }

    bool DeLaTabla(MdbTableDef* t) const {
        return mdb_->pg_buf[0] == MDB_PAGE_DATA && qFromLittleEndian<quint32>(mdb_->pg_buf + 4) == quint32(t->entry->table_pg);
    }

    // The slots a page holds; -1 when its table of offsets does not fit the page.
    int FilasDeLaPagina(const unsigned char* pg) const {
        const int filas = qFromLittleEndian<quint16>(pg + mdb_->fmt->row_count_offset);
        return mdb_->fmt->row_count_offset + 2 + 2 * filas <= mdb_->fmt->pg_size ? filas : -1;
    }
    int FilasDeLaPagina() const { return FilasDeLaPagina(mdb_->pg_buf); }

    // Rows are laid from the page's end backwards: a row runs from its offset
    // to the offset of the one before it (the page's end for the first). A
    // deleted slot's bytes are never looked at; any other slot must lie whole
    // between the offsets table and the page's end, and hold a row (a moved
    // one, its pointer). The slot a moved row lands on (`destino`) is read
    // whatever its deleted flag.
    std::optional<Fila> LeerFila(const unsigned char* pg, int fila, bool destino) const {
        const size_t tamanio = size_t(mdb_->fmt->pg_size);
        const size_t tabla = mdb_->fmt->row_count_offset + 2;
        Fila f;
        f.estado = qFromLittleEndian<quint16>(pg + tabla + 2 * size_t(fila));
        if (destino)
            f.estado &= quint16(~FilaBorrada);
        if (f.estado & FilaBorrada)
            return f;
        f.inicio = f.estado & MascaraDesplazamiento;
        const size_t fin = fila == 0 ? tamanio : qFromLittleEndian<quint16>(pg + tabla + 2 * size_t(fila - 1)) & MascaraDesplazamiento;
        const size_t cabeza = tabla + 2 * size_t(FilasDeLaPagina(pg));
        if (f.inicio < cabeza || f.inicio >= fin || fin > tamanio)
            return std::nullopt;
        f.largo = fin - f.inicio;
        if ((f.estado & FilaMovida) && f.largo < LargoPuntero)
            return std::nullopt;
        return f;
    }
    std::optional<Fila> LeerFila(int fila, bool destino = false) const { return LeerFila(mdb_->pg_buf, fila, destino); }

    // A moved row, read on the page its slot points to (left in the buffer).
    // The slot it lands on is the row whatever its deleted flag (the engine
    // marks the moved copy so, for the page walk to pass over it); it may
    // point on again. A pointer that leads out of the table, to no row or round
    // in a loop refuses the file: the row is never silently dropped.
    Fila FilaMovidaDe(MdbTableDef* t, Fila f, const QString& ilegible) {
        std::vector<quint32> vistas;
        while (f.estado & FilaMovida) {
            const quint32 destino = qFromLittleEndian<quint32>(mdb_->pg_buf + f.inicio);
            if (std::find(vistas.begin(), vistas.end(), destino) != vistas.end())
                ArchivoJetDaniado(ruta_, ilegible);
            vistas.push_back(destino);
            const int fila = int(destino & 0xff);
            if (!LeerPaginaDeDatos(destino >> 8) || !DeLaTabla(t) || fila >= FilasDeLaPagina())
                ArchivoJetDaniado(ruta_, ilegible);
            const std::optional<Fila> llegada = LeerFila(fila, true);
            if (!llegada)
                ArchivoJetDaniado(ruta_, ilegible);
            f = *llegada;
        }
        return f;
    }

    MdbCatalogEntry* Buscar(const QString& nombre) {
        for (MdbCatalogEntry& e : tablas_)
            if (QString::fromUtf8(e.object_name).compare(nombre, Qt::CaseInsensitive) == 0)
                return &e;
        return nullptr;
    }

    // Text as the file keeps it, in a row or in a memo of any form: Jet 4's
    // UTF-16 or compressed form decoded here (TextoJet4), Jet 3's code page by libmdb.
    QString Texto(const unsigned char* p, size_t n) {
        if (mdb_->f->jet_version != MDB_VER_JET3)
            return TextoJet4(p, n);
        // libmdb writes no more UTF-8 than its buffer holds: three bytes a character at most.
        Api().mdb_set_bind_size(mdb_, std::max<size_t>(MDB_BIND_SIZE, n * 3 + 16));
        const QString t = TextoGlib(Api().mdb_col_to_string(mdb_, const_cast<unsigned char*>(p), 0, MDB_TEXT, int(n)));
        Api().mdb_set_bind_size(mdb_, MDB_BIND_SIZE);
        return t;
    }

    // A long value's bytes (a memo's), in whichever form its 12-byte head
    // gives in the top two bits of its first word (the low 30 are its
    // length): 0x80 the rest of the field, in the row; 0x40 the whole of one
    // row of a long-value page, which the head's second word points at (row
    // byte, then page); 0x00 a chain of such rows, each starting with the
    // pointer to the next (0 at the chain's end), the length's bytes in all.
    // A length beyond the file, a chain that comes back to a page it visited,
    // a pointer to no row of a long-value page or a head of another form
    // refuses the table at once: a damaged value never spins or asks for
    // memory the file cannot fill.
    QByteArray BytesLargos(const MdbField& f, const QString& tabla) {
        const QString ilegible = QStringLiteral("Fila ilegible en la tabla %1.").arg(tabla);
        const unsigned char* cabeza = mdb_->pg_buf + f.start;
        const quint32 palabra = qFromLittleEndian<quint32>(cabeza);
        const qint64 largo = palabra & 0x3fffffffu;
        if (largo > paginas_ * mdb_->fmt->pg_size)
            ArchivoJetDaniado(ruta_, ilegible);
        switch (palabra >> 30) {
        case 2:
            return QByteArray(reinterpret_cast<const char*>(cabeza) + MDB_MEMO_OVERHEAD, f.siz - MDB_MEMO_OVERHEAD);
        case 1:
            return FilaLarga(qFromLittleEndian<quint32>(cabeza + 4), ilegible);
        case 0: {
            QByteArray r;
            std::unordered_set<quint32> vistas;
            for (quint32 puntero = qFromLittleEndian<quint32>(cabeza + 4); r.size() < largo && puntero != 0;) {
                if (!vistas.insert(puntero >> 8).second)
                    ArchivoJetDaniado(ruta_, ilegible);
                const QByteArray trozo = FilaLarga(puntero, ilegible);
                if (trozo.size() < qsizetype(LargoPuntero))
                    ArchivoJetDaniado(ruta_, ilegible);
                puntero = qFromLittleEndian<quint32>(trozo.constData());
                r += trozo.mid(LargoPuntero, largo - r.size());
            }
            return r;
        }
        default:
            ArchivoJetDaniado(ruta_, ilegible);
        }
    }

    // The row a long-value pointer names (row byte, then page), read on its
    // page (libmdb's second buffer: the row being read stays where it is).
    QByteArray FilaLarga(quint32 puntero, const QString& ilegible) {
        const quint32 pagina = puntero >> 8;
        const int fila = int(puntero & 0xff);
        void* buf = nullptr;
        int inicio = 0;
        size_t largo = 0;
        if (pagina == 0 || qint64(pagina) >= paginas_ || Api().mdb_find_pg_row(mdb_, int(puntero), &buf, &inicio, &largo) != 0)
            ArchivoJetDaniado(ruta_, ilegible);
        const auto* pg = static_cast<const unsigned char*>(buf);
        if (pg[0] != MDB_PAGE_DATA || std::memcmp(pg + 4, "LVAL", 4) != 0 || fila >= FilasDeLaPagina(pg))
            ArchivoJetDaniado(ruta_, ilegible);
        const std::optional<Fila> f = LeerFila(pg, fila, true);
        if (!f)
            ArchivoJetDaniado(ruta_, ilegible);
        return QByteArray(reinterpret_cast<const char*>(pg) + f->inicio, qsizetype(f->largo));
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
            return QVariant(Texto(pg + f.start, size_t(f.siz)));
        case MDB_MEMO: {
            fuera(MDB_MEMO_OVERHEAD);
            const QByteArray b = BytesLargos(f, tabla);
            return QVariant(Texto(reinterpret_cast<const unsigned char*>(b.constData()), size_t(b.size())));
        }
        case MDB_REPID: {
            // As Access writes it: {8-4-4-4-12}, the first three groups little-endian.
            fuera(16);
            const unsigned char* u = pg + f.start;
            return QVariant(QUuid(qFromLittleEndian<quint32>(u), qFromLittleEndian<quint16>(u + 4),
                                  qFromLittleEndian<quint16>(u + 6), u[8], u[9], u[10], u[11], u[12], u[13], u[14], u[15])
                                .toString(QUuid::WithBraces)
                                .toUpper());
        }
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
    std::vector<MdbCatalogEntry> tablas_;
};

// The reading process's address space. Measured: every public Access test file
// and the sample, each table, reads within 50 MiB (nearly all of it the
// libraries mapped; under 9 MiB resident); ten times that, and a quarter of
// what a damaged file that loops once took on its way to the 30 s silence.
constexpr rlim_t kMemoriaLector = rlim_t(512) << 20;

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
    // It ends with the program's thread that waits for it. A program that was
    // gone before this could be asked (the libraries load first) left it to
    // another parent, and no signal would come: it ends at once instead.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], kJetPadre) == 0) {
        const long padre = std::strtol(argv[i + 1], nullptr, 10);
        if (padre <= 0 || ::getppid() != pid_t(padre))
            std::_Exit(4);
        i += 2;
    }
    // A damaged file can make libmdb grow a buffer without end: past this
    // bound an allocation fails and the process ends, which the program
    // reports as the damaged file, before the desktop suffers.
    rlimit memoria{};
    ::getrlimit(RLIMIT_AS, &memoria);
    memoria.rlim_max = memoria.rlim_max == RLIM_INFINITY ? kMemoriaLector : std::min<rlim_t>(memoria.rlim_max, kMemoriaLector);
    memoria.rlim_cur = memoria.rlim_max;
    ::setrlimit(RLIMIT_AS, &memoria);
    // Text comes out as UTF-8, whatever anyone asked libmdb for.
    ::setenv("MDBICONV", "UTF-8", 1);

    long pausa = 0;
    if (i + 1 < argc && std::strcmp(argv[i], kJetPausa) == 0) {
        pausa = std::strtol(argv[i + 1], nullptr, 10);
        i += 2;
    }
    const bool tablas = i + 2 == argc && std::strcmp(argv[i], kJetTablas) == 0;
    const bool tabla = i + 3 == argc && std::strcmp(argv[i], kJetTabla) == 0;
    if (!tablas && !tabla) {
        std::fprintf(stderr, "Uso: %s [%s PID] [%s MS] %s RUTA | %s NOMBRE RUTA\n", argv[0], kJetPadre, kJetPausa, kJetTablas,
                     kJetTabla);
        return 2;
    }
    {
        // Who is talking, first of all.
        Escritura w;
        w.Bloque(QByteArrayLiteral(ZRT_PROGRAMA_LECTOR_JET));
        w.Numero(kVersionTramas);
        Enviar(w, Trama::Lector);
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
