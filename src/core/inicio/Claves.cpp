/*
 * Returns each database password from its environment variable, or from the build's default when
 * that variable is unset or empty.
 */
#include "core/inicio/Claves.h"

#include <QByteArray>

#include "zrt_config.h"

namespace {
QString Ajuste(const char* variable, const char* predeterminado) {
    const QByteArray v = qgetenv(variable);
    // Both the variable's bytes and the default are decoded as UTF-8.
    return v.isEmpty() ? QString::fromUtf8(predeterminado) : QString::fromUtf8(v);
}
}  // namespace

QString ClaveBaseDatos() {
    return Ajuste("ZRT_CLAVE_BD", ZRT_CLAVE_BD_PREDETERMINADA);
}

QString ClaveBaseDatosAnterior() {
    return Ajuste("ZRT_CLAVE_BD_ANTERIOR", ZRT_CLAVE_BD_ANTERIOR_PREDETERMINADA);
}
