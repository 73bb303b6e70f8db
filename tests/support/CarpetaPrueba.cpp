/*
 * Fixture that gives each test its own temporary folder. SetUp points the program folder, WIN.INI
 * and the temporary folder at it through environment variables, and TearDown unsets them. It also
 * lists the damaged copies a repair leaves beside a file.
 */
#include "CarpetaPrueba.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

void CarpetaPrueba::SetUp() {
    // A failed assertion returns from SetUp before any variable can point into a folder that was
    // never made.
    ASSERT_TRUE(dir_.isValid());
    qputenv("ZRT_CARPETA_PROGRAMA", dir_.path().toUtf8());
    qputenv("ZRT_WININI", ruta("WIN.INI").toUtf8());
    qputenv("ZRT_CARPETA_TEMPORAL", ruta("temporal").toUtf8());
}

void CarpetaPrueba::TearDown() {
    // The variables are removed rather than restored, so any value they had before the test is
    // lost.
    qunsetenv("ZRT_CARPETA_PROGRAMA");
    qunsetenv("ZRT_WININI");
    qunsetenv("ZRT_CARPETA_TEMPORAL");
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

QStringList CarpetaPrueba::CopiasDaniadas(const QString& archivo) {
    const QFileInfo fi(archivo);
    const QRegularExpression fecha(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(fi.fileName()) + QStringLiteral("\\.\\d{8}-\\d{6}\\.dañada")));
    QStringList copias;
    for (const QString& f : fi.absoluteDir().entryList(QDir::Files | QDir::Hidden))
        if (f.startsWith(fi.fileName() + QLatin1Char('.')) && f.contains(QStringLiteral("dañada"))) copias << f;
    for (const QString& f : std::as_const(copias))
        EXPECT_TRUE(fecha.match(f).hasMatch()) << f.toStdString();
    return copias;
}
