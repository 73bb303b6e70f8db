/*
 * Makes the database files and settings the tests use. The password and the source folder come
 * from environment variables. A database is built from data/schema.sql with the sections the
 * options pick, plus the reference data files when asked for.
 */
#include "BasePrueba.h"

#include "platform/db/ErroresBD.h"
#include "platform/db/Esquema.h"
#include "zrt_config.h"

#include <QDir>

QString ClaveBDPrueba() {
    // An unset variable and an empty one both fall back to the compiled-in default.
    const QByteArray v = qgetenv("ZRT_CLAVE_BD");
    return v.isEmpty() ? QStringLiteral(ZRT_CLAVE_BD_PREDETERMINADA) : QString::fromUtf8(v);
}

QString CarpetaFuentesPrueba() { return QString::fromUtf8(qgetenv("ZRT_CARPETA_FUENTES")); }

QString CrearBasePrueba(const QString& ruta, const OpcionesBasePrueba& opciones) {
    const QDir datos(CarpetaFuentesPrueba() + QStringLiteral("/data"));
    QStringList secciones{Esquema::Usuario, Esquema::Imagen, Esquema::Referencia};
    if (opciones.conUltRet) secciones << Esquema::UltRet;
    const QStringList archivos =
        opciones.conReferencia ? Esquema::ArchivosDatos(datos.filePath(QStringLiteral("referencia"))) : QStringList{};
    Esquema::CrearBase(ruta, ClaveBDPrueba(), datos.filePath(QStringLiteral("schema.sql")), secciones, archivos);
    return ruta;
}

// Only ExcepcionBD is caught here; any other exception f throws reaches the caller.
long NumeroDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const ExcepcionBD& e) {
        return e.numero();
    }
    return 0;
}
