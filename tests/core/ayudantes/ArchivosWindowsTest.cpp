/*
 * Checks the Windows-style folder and temp-file helpers in a scratch folder: environment variables
 * set the Windows and system folders, the temp file is made empty with the given prefix, and
 * existence checks take wildcards.
 */
#include "CarpetaPrueba.h"
#include "core/ayudantes/ArchivosWindows.h"

#include <QFileInfo>
#include <type_traits>

class ArchivosWindows : public CarpetaPrueba {};

// Free space is counted wide: 2 GiB or more must not wrap into "no space".
static_assert(std::is_same_v<decltype(EspacioLibreDisco(QString())), qint64>);

TEST_F(ArchivosWindows, CarpetasYArchivoTemporal) {
    qputenv("ZRT_CARPETA_WINDOWS", ruta("Windows").toUtf8());
    // Given with a trailing slash, the system folder comes back without it.
    qputenv("ZRT_CARPETA_SISTEMA", ruta("Windows/System/").toUtf8());
    EXPECT_EQ(ObtenerCarpetaWindows(), ruta("Windows"));
    EXPECT_EQ(ObtenerCarpetaSistema(), ruta("Windows/System"));
    // Unset so later tests get the default folders.
    qunsetenv("ZRT_CARPETA_WINDOWS");
    qunsetenv("ZRT_CARPETA_SISTEMA");
    EXPECT_TRUE(ObtenerCarpetaTemporal().endsWith(QLatin1Char('/')));

    const QString t = ObtenerArchivoTemporal(dir_.path(), QStringLiteral("ZRT"));
    ASSERT_FALSE(t.isEmpty());
    EXPECT_TRUE(QFileInfo(t).fileName().startsWith(QStringLiteral("ZRT")));
    EXPECT_EQ(QFileInfo(t).size(), 0);
    EXPECT_TRUE(ExisteArchivo(t));
    // Matches the file just made with prefix "ZRT", so the pattern's case does not matter.
    EXPECT_TRUE(ExisteArchivo(ruta("zrt*.TMP")));
    EXPECT_FALSE(ExisteArchivo(ruta("PDF*")));
    EXPECT_GT(EspacioLibreDisco(dir_.path()), 0);
    // A folder that does not exist gives 0, not an error.
    EXPECT_EQ(EspacioLibreDisco(ruta("no/existe")), 0);
}
