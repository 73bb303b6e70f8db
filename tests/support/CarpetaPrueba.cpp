#include "CarpetaPrueba.h"
#include <QDir>

void CarpetaPrueba::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    qputenv("ZRT_CARPETA_PROGRAMA", dir_.path().toUtf8());
    qputenv("ZRT_WININI", ruta("WIN.INI").toUtf8());
}

void CarpetaPrueba::TearDown() {
    qunsetenv("ZRT_CARPETA_PROGRAMA");
    qunsetenv("ZRT_WININI");
}

QString CarpetaPrueba::ruta(const QString& nombre) const {
    return QDir(dir_.path()).filePath(nombre);
}

QString CarpetaPrueba::carpetaFuentes() {
    return QString::fromUtf8(qgetenv("ZRT_CARPETA_FUENTES"));
}

QString CarpetaPrueba::carpetaBuild() {
    return QString::fromUtf8(qgetenv("ZRT_CARPETA_BUILD"));
}
