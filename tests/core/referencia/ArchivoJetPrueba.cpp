/*
 * Builds a small Jet or ACE database file in memory for tests, made of fixed-size pages: a header,
 * a page of usage maps, the catalogue's definition and data pages, then a definition page and one
 * data page for each table. Agregar appends a table's two pages and records its entry, and
 * PaginaLarga appends long-value pages. Bytes fills the first four pages last, from the tables
 * added so far, and joins all pages; Escribir saves that result to disk. Definicion lays out both
 * a table's definition page and its rows from the same column order, so the two agree on offsets.
 * The free helpers encode column values: UTF-16 and compressed text, longs, doubles and memo
 * heads.
 */
#include "ArchivoJetPrueba.h"

#include <QFile>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>

namespace jet_prueba {

namespace {

// Every page built here has this size, and Bytes concatenates them, so page n starts at n *
// kPagina.
constexpr int kPagina = ArchivoJet::kPagina;

// Multi-byte fields are written little-endian at a byte offset; b must already be large enough to
// hold them.
void Poner16(QByteArray& b, qsizetype en, quint16 v) { qToLittleEndian(v, b.data() + en); }
void Poner32(QByteArray& b, qsizetype en, quint32 v) { qToLittleEndian(v, b.data() + en); }
QByteArray Bytes16(quint16 v) {
    QByteArray b(2, '\0');
    Poner16(b, 0, v);
    return b;
}

// The page head's first bytes are encoded with RC4 under a key the format fixes.
void Rc4(const unsigned char* clave, int largoClave, char* datos, int largo) {
    unsigned char s[256];
    for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
    // Key schedule: permutes s using the key repeated over its 256 positions.
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + clave[i % largoClave]) & 0xff;
        std::swap(s[i], s[j]);
    }
    // Each data byte is XORed with the next keystream byte, so running it again on the result
    // restores the data.
    for (int n = 0, i = 0, j = 0; n < largo; ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        datos[n] = char(datos[n] ^ s[(s[i] + s[j]) & 0xff]);
    }
}

QByteArray Cabecera(ArchivoJet::Formato formato) {
    QByteArray p(kPagina, '\0');
    p[1] = 1;
    // Copying 15 bytes leaves out each string's terminating null.
    std::memcpy(p.data() + 4, formato == ArchivoJet::Jet4 ? "Standard Jet DB" : "Standard ACE DB", 15);
    p[0x14] = formato == ArchivoJet::Jet4 ? 0x01 : 0x03;
    Poner16(p, 0x3c, 1252);     // code page; the database key at 0x3e stays 0: pages not encoded
    Poner16(p, 0x6e, 0x0409);   // sort order
    const unsigned char clave[] = {0xc7, 0xda, 0x39, 0x6b};
    // Only the 128 bytes from 0x18 are encoded; the code page at 0x3c and sort order at 0x6e lie
    // inside that range, ending at 0x98, so they are stored encoded.
    Rc4(clave, 4, p.data() + 0x18, 128);
    return p;
}

// A data page (or a long-value page, `tabla` "LVAL") holding the rows, laid
// from the page's end backwards.
QByteArray PaginaDeFilas(const QByteArray& tabla, const std::vector<QByteArray>& filas) {
    QByteArray p(kPagina, '\0');
    p[0] = 1;
    p[1] = 1;
    // The four bytes after the head name the owner: "LVAL" for long values, or a definition page
    // number from Bytes32.
    std::memcpy(p.data() + 4, tabla.constData(), 4);
    Poner16(p, 12, quint16(filas.size()));
    int fin = kPagina;
    // Rows are placed from the page's end downwards, the first highest: rows of 10 and 20 bytes
    // start at kPagina − 10 and kPagina − 30.
    for (size_t i = 0; i < filas.size(); ++i) {
        fin -= int(filas[i].size());
        // The offsets table starts at byte 14, two bytes per row, so the rows must stay above it;
        // on overflow the test fails and a partly filled page is returned.
        if (fin < 14 + 2 * int(filas.size())) {
            ADD_FAILURE() << "las filas no caben en una página";
            return p;
        }
        std::memcpy(p.data() + fin, filas[i].constData(), size_t(filas[i].size()));
        Poner16(p, 14 + 2 * qsizetype(i), quint16(fin));
    }
    // Free space is what lies between the end of the offsets table and the lowest row.
    Poner16(p, 2, quint16(fin - 14 - 2 * int(filas.size())));
    return p;
}

QByteArray Bytes32(quint32 n) {
    QByteArray b(4, '\0');
    Poner32(b, 0, n);
    return b;
}

// Text, memo and OLE columns are variable-length; every other type is fixed.
bool Fija(quint8 tipo) { return tipo != kTexto && tipo != kMemo && tipo != kOle; }
// Money and double take 8 bytes, entero 2, and any other fixed type 4.
quint16 TamanoFijo(quint8 tipo) {
    switch (tipo) {
    case kMoneda:
    case kDoble: return 8;
    case kEntero: return 2;
    default: return 4;   // long, attachment (its id)
    }
}

// The table's definition page and a row builder in the table's layout: the
// fixed columns first at their offsets, then the variable ones, their
// offsets from the end (last first), their count and the null mask.
struct Definicion {
    std::vector<Columna> columnas;
    // For variable or computed columns the entry is 0 and unused.
    std::vector<quint16> fijo;       // a fixed column's offset, after the column count
    // -1 marks a fixed column.
    std::vector<int> variable;       // a variable column's place among the variable ones
    int largoFijo = 0, variables = 0;

    // Computed columns count as variable even if their type is fixed; e.g. long, text and entero
    // give fijo 0, 0, 4, variable -1, 0, -1, largoFijo 6 and variables 1.
    explicit Definicion(std::vector<Columna> c) : columnas(std::move(c)) {
        for (const Columna& col : columnas) {
            fijo.push_back(Fija(col.tipo) && !col.calculada ? quint16(largoFijo) : 0);
            variable.push_back(Fija(col.tipo) && !col.calculada ? -1 : variables);
            if (Fija(col.tipo) && !col.calculada)
                largoFijo += TamanoFijo(col.tipo);
            else
                ++variables;
        }
    }

    QByteArray Pagina(bool sistema, quint32 mapa, qint32 filas) const {
        QByteArray p(kPagina, '\0');
        p[0] = 2;
        p[1] = 1;
        Poner32(p, 16, quint32(filas));
        p[40] = sistema ? 0x53 : 0x4e;
        Poner16(p, 41, quint16(columnas.size()));
        Poner16(p, 43, quint16(variables));
        Poner16(p, 45, quint16(columnas.size()));
        Poner32(p, 55, mapa);   // the rows of its data pages' map, and of its free-space map
        Poner32(p, 59, mapa);
        // Column descriptors start at byte 63, 25 bytes each, and the names follow them.
        qsizetype en = 63;
        for (size_t i = 0; i < columnas.size(); ++i) {
            const Columna& c = columnas[i];
            const bool fija = variable[i] < 0;
            p[en] = char(c.tipo);
            Poner16(p, en + 5, quint16(i));
            Poner16(p, en + 7, quint16(fija ? 0 : variable[i]));
            Poner16(p, en + 9, quint16(i));
            if (c.tipo == kTexto || c.tipo == kMemo) Poner16(p, en + 11, 0x0409);
            p[en + 15] = char(fija ? 0x03 : 0x02);
            p[en + 16] = char(c.calculada ? 0xc0 : 0x00);
            Poner16(p, en + 21, fijo[i]);
            // Fixed columns store their size, text 510 and other variable columns 0.
            Poner16(p, en + 23, quint16(fija ? TamanoFijo(c.tipo) : c.tipo == kTexto ? 510 : 0));
            en += 25;
        }
        for (const Columna& c : columnas) {
            // Each name is a two-byte byte length followed by its UTF-16 bytes, with no
            // terminator.
            const QByteArray nombre = Utf16(c.nombre);
            Poner16(p, en, quint16(nombre.size()));
            std::memcpy(p.data() + en + 2, nombre.constData(), size_t(nombre.size()));
            en += 2 + nombre.size();
        }
        // The byte count from offset 8 to the end of the names.
        Poner32(p, 8, quint32(en - 8));
        Poner16(p, 2, quint16(kPagina - en - 8));
        return p;
    }

    QByteArray Fila(const std::vector<QByteArray>& valores) const {
        // One value per column is required; a null QByteArray marks a null column and leaves its
        // mask bit clear.
        EXPECT_EQ(valores.size(), columnas.size());
        QByteArray r = Bytes16(quint16(columnas.size()));
        QByteArray fijos(largoFijo, '\0');
        // One bit per column, rounded up: 9 columns need 2 bytes.
        QByteArray mascara((qsizetype(columnas.size()) + 7) / 8, '\0');
        for (size_t i = 0; i < columnas.size(); ++i) {
            if (valores[i].isNull()) continue;
            mascara[qsizetype(i / 8)] = char(mascara[qsizetype(i / 8)] | (1 << (i % 8)));
            // Fixed values are copied at their offset using the type's size, so each value must
            // have at least that many bytes.
            if (variable[i] < 0) std::memcpy(fijos.data() + fijo[i], valores[i].constData(), size_t(TamanoFijo(columnas[i].tipo)));
        }
        r += fijos;
        // desde records where each variable value begins, null ones included, so a null variable
        // column ends up with zero length.
        std::vector<quint16> desde(static_cast<size_t>(variables));
        for (size_t i = 0; i < columnas.size(); ++i) {
            if (variable[i] < 0) continue;
            desde[size_t(variable[i])] = quint16(r.size());
            if (!valores[i].isNull()) r += valores[i];
        }
        r += Bytes16(quint16(r.size()));   // where the variable columns end
        // Offsets go last variable first, then the count and the mask; e.g. largoFijo 6 and one
        // 4-byte text give the text at 8, then 12, 8, 1.
        for (int v = variables - 1; v >= 0; --v) r += Bytes16(desde[size_t(v)]);
        r += Bytes16(quint16(variables));
        r += mascara;
        return r;
    }
};

}  // namespace

// Four placeholder pages are reserved and filled by Bytes, so the first added table starts at page
// 4.
ArchivoJet::ArchivoJet(Formato formato) : formato_(formato) {
    // Header, usage maps, the catalogue's definition and its data: laid out by Bytes().
    paginas_.resize(4);
}

// Returns the new page's number.
quint32 ArchivoJet::PaginaLarga(const std::vector<QByteArray>& filas) {
    paginas_.push_back(PaginaDeFilas("LVAL", filas));
    return quint32(paginas_.size() - 1);
}

// Returns the data page's number; the table's definition page is the one before it.
quint32 ArchivoJet::Agregar(const Tabla& tabla) {
    const quint32 definicion = quint32(paginas_.size());
    const Definicion d(tabla.columnas);
    // Row 0 of the maps' page is the catalogue's map, row k + 1 table k's.
    paginas_.push_back(d.Pagina(false, (1u << 8) | quint32(tablas_.size() + 1), qint32(tabla.filas.size())));
    std::vector<QByteArray> filas;
    for (const std::vector<QByteArray>& f : tabla.filas) filas.push_back(d.Fila(f));
    // The data page names its definition page as its owner.
    paginas_.push_back(PaginaDeFilas(Bytes32(definicion), filas));
    tablas_.push_back({tabla.nombre, definicion, definicion + 1});
    return definicion + 1;
}

QByteArray ArchivoJet::Bytes() const {
    // Works on a copy so Bytes stays const and can run again after more tables are added.
    std::vector<QByteArray> p = paginas_;
    p[0] = Cabecera(formato_);
    // Each map: kind 0 (a bitmap in the row), from page 0, the one data page's bit set.
    const auto mapa = [&](quint32 datos) {
        // Five bytes precede the bitmap, then one bit per page in the file: with 6 pages, one
        // bitmap byte.
        QByteArray m(5 + qsizetype(p.size() + 7) / 8, '\0');
        // Only the table's single data page is marked; datos must be below the page count.
        m[qsizetype(5 + datos / 8)] = char(1 << (datos % 8));
        return m;
    };
    // Page 3 holds the catalogue's rows, and its map is row 0.
    std::vector<QByteArray> mapas{mapa(3)};
    for (const Entrada& e : tablas_) mapas.push_back(mapa(e.datos));
    p[1] = PaginaDeFilas(Bytes32(0), mapas);
    const Definicion catalogo({{"Id", kLargo}, {"Name", kTexto}, {"Type", kEntero}, {"Flags", kLargo}});
    // The catalogue refers to row 0 of the maps page for its usage maps.
    p[2] = catalogo.Pagina(true, 1u << 8, qint32(tablas_.size()));
    std::vector<QByteArray> filas;
    for (const Entrada& e : tablas_) {
        const QByteArray tipo("\x01\x00", 2);   // a table
        filas.push_back(catalogo.Fila({Largo(qint32(e.definicion)), Utf16(e.nombre), tipo, Largo(0)}));
    }
    // The catalogue's data page is owned by definition page 2.
    p[3] = PaginaDeFilas(Bytes32(2), filas);
    QByteArray todo;
    for (const QByteArray& pagina : p) todo += pagina;
    return todo;
}

void ArchivoJet::Escribir(const QString& ruta) const {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    f.write(Bytes());
}

QByteArray Utf16(const QString& texto) {
    // Raw UTF-16 code units in host byte order, two bytes each, with no terminator.
    return QByteArray(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2);
}

// Starts with bytes FF FE; characters 1..0xff take one byte and others two, and each switch
// between modes inserts a zero byte, so "a€" gives FF FE 61 00 AC 20.
QByteArray Comprimido(const QString& texto) {
    QByteArray b("\xff\xfe", 2);
    bool comprimido = true;
    for (const QChar c : texto) {
        // A zero character counts as wide, so it is stored in two-byte mode.
        const bool uno = c.unicode() > 0 && c.unicode() <= 0xff;
        if (uno != comprimido) {
            b += '\0';
            comprimido = uno;
        }
        if (uno)
            b += char(c.unicode());
        else
            b += Bytes16(c.unicode());
    }
    return b;
}

QByteArray Largo(qint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Doble(double v) {
    QByteArray b(8, '\0');
    // The double's bytes are copied in host byte order.
    std::memcpy(b.data(), &v, 8);
    return b;
}

namespace {
// The 12-byte memo head: a length word with flag bits, a pointer, and four zero bytes.
QByteArray CabezaMemo(quint32 palabra, quint32 puntero) {
    QByteArray b(12, '\0');
    Poner32(b, 0, palabra);
    Poner32(b, 4, puntero);
    return b;
}
}  // namespace

// The top bit is set on the length, the pointer is 0 and the bytes follow the head inside the row.
QByteArray MemoEnFila(const QByteArray& bytes) { return CabezaMemo(0x80000000u | quint32(bytes.size()), 0) + bytes; }
// Bit 0x40000000 is set on the length instead, with the given pointer.
QByteArray MemoEnPagina(quint32 puntero, quint32 largo) { return CabezaMemo(0x40000000u | largo, puntero); }
// No flag bit: the bare length with the pointer to the first piece.
QByteArray MemoEnCadena(quint32 puntero, quint32 largo) { return CabezaMemo(largo, puntero); }
// Each piece starts with the four-byte link to the next one.
QByteArray TrozoDeCadena(quint32 siguiente, const QByteArray& bytes) { return Bytes32(siguiente) + bytes; }

}  // namespace jet_prueba
