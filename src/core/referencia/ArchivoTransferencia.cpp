/*
 * Recognises a transfer file as SQLite or Jet/ACE from its first bytes and reads its tables
 * through one interface. Recorrer first reports the column names and normalised types through one
 * callback, then passes every row to the second. Leer gathers both into a single TablaTransferida.
 * Columna finds a field by name and throws when that field has no type.
 */
#include "core/referencia/ArchivoTransferencia.h"

#include <QFile>

#include "core/referencia/LectorJet.h"
#include "platform/db/BaseDatos.h"

namespace {

// The SQLite reader opens the database read-only once, in the constructor, and keeps it for the
// object's lifetime.
class TransferenciaSqlite : public ArchivoTransferencia {
public:
    explicit TransferenciaSqlite(const QString& ruta) : ruta_(ruta) { bd_.Abrir(ruta, QString(), ModoApertura::SoloLectura); }

    bool ExisteTabla(const QString& nombre) override { return bd_.ExisteTabla(nombre); }

    void Recorrer(const QString& nombre, const std::function<void(const TablaTransferida&)>& alEmpezar,
                  const std::function<void(const QVariantList&)>& porFila) override {
        TablaTransferida t;
        t.tabla = nombre;
        t.archivo = ruta_;
        const Registros info =
            bd_.Consultar(QStringLiteral("PRAGMA table_info(") + CitarIdentificador(nombre) + QStringLiteral(")"));
        for (int i = 0; i < info.cantidad(); ++i) {
            t.campos << info.valor(i, QStringLiteral("name")).toString();
            t.tipos << TipoSqlNormalizado(info.valor(i, QStringLiteral("type")).toString());
        }
        if (t.campos.isEmpty())
            throw ExcepcionBD(ErrBD::TablaNoExiste, QStringLiteral("No se encontró la tabla '%1'.").arg(nombre));
        // Naming each column explicitly keeps row values in the same order as t.campos and
        // t.tipos.
        QString lista;
        for (const QString& c : t.campos)
            lista += (lista.isEmpty() ? QString() : QStringLiteral(", ")) + CitarIdentificador(c);
        // The column description reaches the caller before any row does, so it can resolve
        // positions with Columna first.
        alEmpezar(t);
        // rowid keeps the file's own order of the rows.
        bd_.Recorrer(QStringLiteral("SELECT ") + lista + QStringLiteral(" FROM ") + CitarIdentificador(nombre)
                         + QStringLiteral(" ORDER BY rowid"),
                     {}, [&](const QStringList&, const QVariantList& fila) {
                         porFila(fila);
                         return true;
                     });
    }

private:
    QString ruta_;
    BaseDatos bd_;
};

// Reads at most the first 32 bytes; a file that cannot be opened gives an empty array, which
// matches no signature, so Abrir throws.
QByteArray Cabecera(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(32);
}
}

// Case-insensitive search that returns the first matching index, or -1 when there is none. A
// matched field with an empty type throws TipoNoValido, including when tipos is shorter than
// campos, because value() then returns an empty string.
int TablaTransferida::Columna(const QString& nombre) const {
    for (int i = 0; i < campos.size(); ++i) {
        if (campos.at(i).compare(nombre, Qt::CaseInsensitive) != 0)
            continue;
        if (tipos.value(i).isEmpty())
            throw ExcepcionBD(ErrBD::TipoNoValido,
                              QStringLiteral("El campo %1 de la tabla %2 del archivo %3 es de un tipo que no se puede leer.")
                                  .arg(campos.at(i), tabla, archivo));
        return i;
    }
    return -1;
}

// Keeps the whole table in memory: the first callback copies the columns and the second appends
// each row.
TablaTransferida ArchivoTransferencia::Leer(const QString& nombre) {
    TablaTransferida t;
    Recorrer(
        nombre, [&](const TablaTransferida& columnas) { t = columnas; },
        [&](const QVariantList& fila) { t.filas << fila; });
    return t;
}

// Substring tests run in a fixed order and the first match wins: "DATETIME" has no "INT" and maps
// to DATETIME, while "POINT" contains "INT" and maps to INTEGER. An empty or unmatched declaration
// gives BLOB.
QString TipoSqlNormalizado(const QString& declarado) {
    const QString d = declarado.toUpper();
    if (d.contains(QLatin1String("INT")) || d.contains(QLatin1String("BOOL")) || d.contains(QLatin1String("BIT"))
        || d.contains(QLatin1String("BYTE")) || d.contains(QLatin1String("COUNTER")))
        return QStringLiteral("INTEGER");
    if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIME")))
        return QStringLiteral("DATETIME");
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")) || d.contains(QLatin1String("CLOB"))
        || d.contains(QLatin1String("MEMO")))
        return QStringLiteral("TEXT");
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB"))
        || d.contains(QLatin1String("CURR")) || d.contains(QLatin1String("NUM")) || d.contains(QLatin1String("DEC"))
        || d.contains(QLatin1String("SINGLE")))
        return QStringLiteral("REAL");
    return QStringLiteral("BLOB");
}

// Selects a reader from the header: the 16-byte SQLite signature with its trailing zero byte, or a
// Jet or ACE name at offset 4; any other header throws NoSePuedeAbrir.
std::unique_ptr<ArchivoTransferencia> ArchivoTransferencia::Abrir(const QString& ruta) {
    const QByteArray c = Cabecera(ruta);
    if (c.startsWith(QByteArray("SQLite format 3\0", 16)))
        return std::make_unique<TransferenciaSqlite>(ruta);
    if (c.mid(4, 15) == "Standard Jet DB" || c.mid(4, 15) == "Standard ACE DB")
        return AbrirTransferenciaJet(ruta);
    throw ExcepcionBD(ErrBD::NoSePuedeAbrir,
                      QStringLiteral("El archivo %1 no es una base de datos de transferencia reconocida.").arg(ruta));
}
