#include "stamps/MembreteSellos.h"

#include <QtGlobal>

QImage LogoZRT() {
    // The picture lives in the library's resources; a static library registers them on first use.
    Q_INIT_RESOURCE(sellos);
    return QImage(QStringLiteral(":/sellos/logo_zrt.png"));
}

QString NombreAgenciaZRT() {
    return QStringLiteral("ADMINISTRACIÓN DE RECAUDACIÓN ZRT");
}

QString ProvinciaAgenciaZRT() {
    return QStringLiteral("PROVINCIA DE ZEROZE");
}
