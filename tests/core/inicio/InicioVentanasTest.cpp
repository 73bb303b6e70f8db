// Start-up with the program's own windows: splash, main window, flags and font.
#include <QApplication>
#include <QDir>
#include <QFile>

#include "BasesInicio.h"
#include "CarpetaPrueba.h"
#include "core/Globales.h"
#include "core/inicio/Inicio.h"
#include "core/principal/MDIfrmPpal.h"
#include "core/principal/frmSplash.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "DialogosPrueba.h"
#include "platform/ui/Ini.h"
#include "platform/ui/Regional.h"

namespace {
class InicioVentanas : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        qputenv("ZRT_CARPETA_FONTS", ruta("fonts").toUtf8());
        instalarFuenteRegional(std::make_unique<FuenteRegionalFija>(SimbolosRegionales{",", ".", ",", "."}));
        AyudaPrueba::instalar();
        QFile::copy(carpetaBuild() + "/programa/Code128.ttf", ruta("Code128.ttf"));
        // The PDF-file printer stands in for an installed printer.
        QDir(dir_.path()).mkdir("pdf");
        EscribirIni("ZRT-ZEROZE", "ImpresoraPDF", ruta("pdf"));
    }
    void TearDown() override {
        delete VentanaPrincipal();
        BD().Cerrar();
        instalarFuenteRegional(nullptr);
        qunsetenv("ZRT_CARPETA_FONTS");
        CarpetaPrueba::TearDown();
    }
};

TEST_F(InicioVentanas, PrimerArranqueMuestraLaVentanaPrincipal) {
    CrearBase(ruta("ZRT-VEVED.mdb"), ClaveActual(), EsquemaPlantilla());
    auto& dialogos = DialogosPrueba::instalar();
    dialogos.responder(vbYes);
    ASSERT_TRUE(Main(EntornoInicio::Real()));
    EXPECT_EQ(dialogos.cajas.size(), 1);
    ASSERT_NE(VentanaPrincipal(), nullptr);
    EXPECT_TRUE(VentanaPrincipal()->isVisible());
    EXPECT_FALSE(SplashCargado());
    EXPECT_TRUE(QFile::exists(ruta("ZRT-VELTA.mdb")));
    EXPECT_TRUE(QFile::exists(ruta("fonts/Code128.ttf")));
    EXPECT_EQ(LeerIni("ZRT-ZEROZE", "Path", ""), QDir::cleanPath(dir_.path()));
}

// The main window is built while the key is derived: a start whose open then
// fails leaves none of it behind, shown or hidden.
TEST_F(InicioVentanas, UnaAperturaFallidaNoDejaLaVentanaPreparada) {
    CrearBase(ruta("ZRT-VELTA.mdb"), QStringLiteral("otra clave"), EsquemaPlantilla());
    EscribirIni("ZRT-ZEROZE", "Path", dir_.path());
    auto& dialogos = DialogosPrueba::instalar();
    dialogos.responder(vbOK);
    EXPECT_FALSE(Main(EntornoInicio::Real()));
    EXPECT_EQ(dialogos.cajas.size(), 1);
    EXPECT_EQ(VentanaPrincipal(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<MDIfrmPpal*>(w), nullptr);
}
}  // namespace

namespace {
// The shipped template, as the build lays it out in the program folder: the
// first start turns it into the database, the second goes straight through.
TEST_F(InicioVentanas, PlantillaDelProgramaPrimerYSegundoArranque) {
    const QString enviada = carpetaBuild() + "/data/ZRT-VEVED.mdb";
    if (!QFile::exists(enviada))
        GTEST_SKIP() << "falta " << enviada.toStdString() << " (objetivo zrt_bases)";
    ASSERT_TRUE(QFile::copy(enviada, ruta("ZRT-VEVED.mdb")));
    auto& dialogos = DialogosPrueba::instalar();
    dialogos.responder(vbYes);
    ASSERT_TRUE(Main(EntornoInicio::Real()));
    EXPECT_EQ(dialogos.cajas.size(), 1);
    EXPECT_TRUE(BD().ExisteTabla("ULTRET"));
    EXPECT_FALSE(QFile::exists(ruta("ZRT-VEVED.mdb")));

    delete VentanaPrincipal();
    dialogos.cajas.clear();
    ASSERT_TRUE(Main(EntornoInicio::Real()));
    EXPECT_TRUE(dialogos.cajas.isEmpty());
    EXPECT_TRUE(VentanaPrincipal()->isVisible());
}
}  // namespace
