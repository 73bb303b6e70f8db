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
    QStringList tipos;         // column types as SQL type names (INTEGER, REAL, TEXT, DATETIME, BLOB)
    QList<QVariantList> filas;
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
