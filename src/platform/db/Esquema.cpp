/*
 * Builds new database files from a schema script split into named sections plus plain data
 * scripts. Secciones keeps the chosen sections' lines, and CrearBase runs them and then each data
 * script in one transaction on a freshly created, exclusively opened file. ArchivosDatos lists a
 * folder's scripts by name for that last step.
 */
#include "platform/db/Esquema.h"

#include "platform/db/BaseDatos.h"

#include <QDir>
#include <QFile>

namespace {
QString LeerTexto(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ExcepcionBD(ErrBD::ArchivoNoEncontrado, DescripcionErrorBD(ErrBD::ArchivoNoEncontrado, archivo));
    return QString::fromUtf8(f.readAll());
}
}   // namespace

QString Esquema::Secciones(const QString& archivoEsquema, const QStringList& secciones) {
    const QString marca = QStringLiteral("-- @seccion ");
    QString actual, r;
    // Marker lines themselves are dropped. Lines before the first marker belong to the empty name
    // and are kept only when secciones holds it.
    for (const QString& linea : LeerTexto(archivoEsquema).split(QLatin1Char('\n'))) {
        if (linea.startsWith(marca)) {
            actual = linea.mid(marca.size()).trimmed();
            continue;
        }
        if (secciones.contains(actual)) r += linea + QLatin1Char('\n');
    }
    return r;
}

void Esquema::CrearBase(const QString& ruta, const QString& clave, const QString& archivoEsquema,
                        const QStringList& secciones, const QStringList& archivosDatos) {
    // Read first, so a missing schema file throws 3024 before any database file is made.
    const QString ddl = Secciones(archivoEsquema, secciones);
    BaseDatos::Crear(ruta, clave);
    BaseDatos bd;
    bd.Abrir(ruta, clave, ModoApertura::Exclusivo);
    // Confirmar is reached only when every batch ran without throwing.
    Transaccion t(bd);
    bd.EjecutarLote(ddl);
    for (const auto& archivo : archivosDatos) bd.EjecutarLote(LeerTexto(archivo));
    t.Confirmar();
}

QStringList Esquema::ArchivosDatos(const QString& carpeta) {
    QStringList r;
    const QDir d(carpeta);
    for (const auto& n : d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) r << d.filePath(n);
    return r;
}
