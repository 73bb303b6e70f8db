#pragma once
// Small Jet 4 and Access 2010 files written page by page by the format (its
// public description, mdbtools' HACKING.md): a header page, one page of usage
// maps, the catalogue (MSysObjects, with the four columns the reader takes),
// and for each table its definition page and one data page, plus the
// long-value pages a test asks for. Each value is given as the bytes the
// file keeps, so a test writes exactly the form it means (a compressed text,
// a memo outside its row, a damaged pointer).
//   ArchivoJet a(ArchivoJet::Access2010);
//   const quint32 lval = a.PaginaLarga({Utf16(u"texto largo")});
//   a.Agregar({"NOTAS", {{"TEXTO", kMemo}}, {{MemoEnPagina(lval << 8, 22)}}});
//   a.Escribir(ruta);
#include <QByteArray>
#include <QString>
#include <vector>

namespace jet_prueba {

// Column kinds, as the format numbers them.
inline constexpr quint8 kEntero = 0x03, kLargo = 0x04, kMoneda = 0x05, kDoble = 0x07, kTexto = 0x0a, kOle = 0x0b, kMemo = 0x0c,
                        kComplejo = 0x12;

struct Columna {
    QString nombre;
    quint8 tipo = kTexto;
    bool calculada = false;   // an Access 2010 calculated column (its second flag byte)
};

struct Tabla {
    QString nombre;
    std::vector<Columna> columnas;
    // Each row's values as the file keeps them, in the columns' order; a null
    // QByteArray is Null.
    std::vector<std::vector<QByteArray>> filas;
};

class ArchivoJet {
public:
    enum Formato { Jet4, Access2010 };
    static constexpr int kPagina = 4096;

    explicit ArchivoJet(Formato formato);
    // A long-value page ("LVAL") holding these rows, at the next page: its
    // number (row i's pointer is page << 8 | i).
    quint32 PaginaLarga(const std::vector<QByteArray>& filas);
    // The page the next long-value page or table takes.
    quint32 SiguientePagina() const { return quint32(paginas_.size()); }
    // The table, its definition and its one data page at the next two pages:
    // the data page's number.
    quint32 Agregar(const Tabla& tabla);
    // The whole file.
    QByteArray Bytes() const;
    void Escribir(const QString& ruta) const;

    // Where a data page keeps row i's offset (and its flags), from the file's start.
    static qint64 DesplazamientoFila(quint32 pagina, int fila) { return qint64(pagina) * kPagina + 14 + 2 * fila; }

private:
    Formato formato_;
    std::vector<QByteArray> paginas_;
    struct Entrada {
        QString nombre;
        quint32 definicion, datos;
    };
    std::vector<Entrada> tablas_;
};

// Values as the file keeps them.
QByteArray Utf16(const QString& texto);
// Jet 4's compressed text: FF FE, then one byte a character, a 0 byte
// switching to two bytes a character (for those beyond U+00FF) and back.
QByteArray Comprimido(const QString& texto);
QByteArray Largo(qint32 v);
QByteArray Doble(double v);
// A memo's 12-byte head and, in its row, its bytes (0x80).
QByteArray MemoEnFila(const QByteArray& bytes);
// A memo kept in one row of a long-value page (0x40), or in a chain of them (0x00).
QByteArray MemoEnPagina(quint32 puntero, quint32 largo);
QByteArray MemoEnCadena(quint32 puntero, quint32 largo);
// A row of a chain: the pointer to the next row (0 at the end), then bytes.
QByteArray TrozoDeCadena(quint32 siguiente, const QByteArray& bytes);

}  // namespace jet_prueba
