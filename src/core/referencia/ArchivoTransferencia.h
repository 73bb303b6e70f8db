#pragma once
// The transfer database "TRANSF.MDB" with the agency's reference tables, read
// only. It comes in our own format (a plain SQLite file) or as the agency's
// desktop-engine (Jet) file; both are read through this one interface.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

struct TablaTransferida {
    QStringList campos;
    // Column types as SQL type names (INTEGER, REAL, TEXT, DATETIME, BLOB);
    // none ("") for a column of a kind the reader does not decode (an OLE
    // object, an attachment, a multi-valued or an Access 2010 calculated
    // column): passed over, its values Null, and refused only when read.
    QStringList tipos;
    QList<QVariantList> filas;
    QString tabla, archivo;    // whose columns these are, for the messages

    // The place of the column of that name (letter case ignored), -1 when the
    // table has none. The one road to a column's values: one of a kind not
    // decoded refuses the table there (TipoNoValido, naming column, table and
    // file), so a table is refused only for a column its reader takes.
    //   const int i = t.Columna("SBTCOSMEC");   // then fila.value(i)
    int Columna(const QString& nombre) const;
};

class ArchivoTransferencia {
public:
    virtual ~ArchivoTransferencia() = default;
    // Whether the file holds a table of that name (letter case ignored).
    virtual bool ExisteTabla(const QString& nombre) = 0;
    // The table's columns (campos and tipos, no rows) to alEmpezar, then every
    // row in the file's order to porFila: one row is in memory at a time,
    // whatever the table's size. Throws ExcepcionBD.
    virtual void Recorrer(const QString& nombre, const std::function<void(const TablaTransferida& columnas)>& alEmpezar,
                          const std::function<void(const QVariantList& fila)>& porFila) = 0;
    // The whole table, rows in the file's order. Throws ExcepcionBD.
    TablaTransferida Leer(const QString& nombre);

    // Opens the file without a password, recognising its format. Throws ExcepcionBD.
    static std::unique_ptr<ArchivoTransferencia> Abrir(const QString& ruta);
};

// SQL type name for a declared column type of the transfer file, from a fixed set.
QString TipoSqlNormalizado(const QString& declarado);
