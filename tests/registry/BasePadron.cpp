/*
 * Sets up the registry tests' base: the constructor hands a small catalogue script to the
 * window-test options, applied to each test database. Two helpers reshape that database per test:
 * one drops tables by name, the other inserts a minimal row for a CUIT into any table, reading the
 * table's columns first.
 */
#include "BasePadron.h"

#include "core/Globales.h"
#include "platform/db/BaseDatos.h"

namespace {
const char* Catalogo = R"(
INSERT INTO Categorias VALUES ('A', 'Agricultura');
INSERT INTO DivisionCategorias VALUES ('A', 11, 'Cultivos');
INSERT INTO [0719Rub] VALUES (111, 'Cultivo de cereales', 3.5, 11);
INSERT INTO [0719Rub] VALUES (112, 'Cultivo de hortalizas', NULL, 11);
INSERT INTO [0719Rub] VALUES (113, 'Cultivo de frutas', 2, 11);
INSERT INTO [0719Call] VALUES (10, 'SAN MARTIN');
INSERT INTO [0719Loca] VALUES (5, 'CAPITAL', 5000, 'CORDOBA');
)";
}

PruebaPadron::PruebaPadron() { opciones.sql = Catalogo; }

void PruebaPadron::QuitarTablas(const QStringList& tablas) {
    // Names are bracket-quoted because table names such as 0719Det begin with a digit.
    for (const QString& t : tablas) Sql("DROP TABLE [" + t + "]");
}

void PruebaPadron::InsertarFila(const QString& tabla, const QString& cuit) {
    // Every other required column gets a filler of its type.
    QStringList columnas{"nCuit"};
    QVariantList valores{QVariant(cuit.toLongLong())};
    const Registros info = BD().Consultar("PRAGMA table_info(" + CitarIdentificador(tabla) + ")");
    for (int i = 0; i < info.cantidad(); ++i) {
        const QString nombre = info.valor(i, "name").toString();
        // nCuit is already the first column, and columns that allow null are left out, so they
        // take their default or null.
        if (nombre.compare("nCuit", Qt::CaseInsensitive) == 0 || info.valor(i, "notnull").toInt() == 0) continue;
        columnas << nombre;
        // Any declared type containing TEXT gets "x", and every other type, INTEGER or REAL, gets
        // 1.
        valores << (info.valor(i, "type").toString().contains("TEXT", Qt::CaseInsensitive) ? QVariant("x")
                                                                                           : QVariant(1));
    }
    QStringList marcas;
    for (int i = 0; i < columnas.size(); ++i) marcas << "?";
    Sql("INSERT INTO " + CitarIdentificador(tabla) + " (" + columnas.join(", ") + ") VALUES (" + marcas.join(", ") +
            ")",
        valores);
}
