// Build-time tool: makes the shipped databases from the schema and the sample
// reference data.
//   zrt_crear_base plantilla <salida> <esquema> <carpeta datos>   (password from ZRT_CLAVE_BD)
//   zrt_crear_base transferencia <salida> <esquema> <carpeta datos> (no password)
#include "platform/db/BaseDatos.h"
#include "platform/db/Esquema.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 5 || (a[1] != QLatin1String("plantilla") && a[1] != QLatin1String("transferencia"))) {
        std::fprintf(stderr, "uso: zrt_crear_base plantilla|transferencia <salida> <esquema> <carpeta datos>\n");
        return 2;
    }
    const bool plantilla = a[1] == QLatin1String("plantilla");
    const QString salida = a[2], esquema = a[3], datos = a[4];
    // The password is a setting handed over by the build, never written here.
    const QString clave = plantilla ? QString::fromUtf8(qgetenv("ZRT_CLAVE_BD")) : QString();
    if (plantilla && clave.isEmpty()) {
        std::fprintf(stderr, "zrt_crear_base: falta ZRT_CLAVE_BD\n");
        return 2;
    }
    const QString tmp = salida + QStringLiteral(".nueva");
    QFile::remove(tmp);
    try {
        const QStringList secciones = plantilla ? QStringList{Esquema::Usuario, Esquema::Imagen, Esquema::Referencia}
                                                : QStringList{Esquema::Referencia};
        Esquema::CrearBase(tmp, clave, esquema, secciones, Esquema::ArchivosDatos(datos));
        if (!plantilla) {
            // The transfer file names the tax table in the plural.
            BaseDatos bd;
            bd.Abrir(tmp, clave, ModoApertura::Exclusivo);
            bd.Ejecutar(QStringLiteral("ALTER TABLE Impuesto RENAME TO Impuestos"));
        }
    } catch (const ExcepcionBD& e) {
        std::fprintf(stderr, "zrt_crear_base: %ld %s\n", e.numero(), e.descripcion().toUtf8().constData());
        QFile::remove(tmp);
        return 1;
    }
    QFile::remove(salida);
    if (!QFile::rename(tmp, salida)) return 1;
    QFile::remove(tmp + QStringLiteral(".ldb"));
    return 0;
}
