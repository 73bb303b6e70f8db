// Menu visibility by the four preference flags, and the flags read from 0719Pref.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "core/Globales.h"
#include "core/principal/FabricaVentanas.h"
#include "core/principal/MDIfrmPpal.h"
#include "platform/db/BaseDatos.h"
#include "DialogosPrueba.h"
#include "platform/ui/Regional.h"

namespace {

// Fixture for the menu tests: each test works in the folder that CarpetaPrueba provides, and opens
// the shared database when it needs one.
class PruebaMenues : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        // Fixed regional symbols, so the window does not depend on the host's locale.
        instalarFuenteRegional(std::make_unique<FuenteRegionalFija>(SimbolosRegionales{",", ".", ",", "."}));
    }
    void TearDown() override {
        // Closes a database left open by CrearBase or BD().Abrir before the base teardown runs, so
        // the shared database object does not stay open into the next test.
        if (BD().EstaAbierta())
            BD().Cerrar();
        CarpetaPrueba::TearDown();
    }
    // A keyed database file holding the given statements.
    void CrearBase(const QStringList& sentencias) {
        // The file lives in the test's own folder, under the name the program's database uses.
        const QString ruta = this->ruta("ZRT-VELTA.mdb");
        sqlite3* db = nullptr;
        // Writes through sqlite3 directly. QFile::encodeName gives the path in the local 8-bit
        // encoding that the C API takes.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
        QStringList todo{"PRAGMA key = 'clave';"};
        todo += sentencias;
        // Runs the statements in order. A failing statement stops the test, with its text in the
        // message.
        for (const QString& s : todo)
            ASSERT_EQ(sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
                << s.toStdString();
        // The direct connection closes before BD().Abrir, so the file is not held by two
        // connections.
        sqlite3_close(db);
        BD().Abrir(ruta, "clave");
    }
};

// Every item whose visibility the flags decide, plus some that are always shown.
const QStringList kObservados{
    "mnuSistema", "mnuContRes", "mnuForm2263", "mnuForm2275", "mnuActualizarDatosFijos",
    "mnuCalendarioFiscal", "mnuUtilidades", "mnuSalir", "mnuDeclaracionesJuradas",
    "mnuDDJJContribuyenteDirecto", "mnuDDJJRetencion", "mnuDatos", "mnuDatRet", "DatRet1", "mnuDatRet5",
    "mnuVolanteDePago", "mnuImpresiones", "mnuImpDDJJContribuyenteDirecto", "mnuImp2",
    "mnuImprimirDetalleSellos", "mnuImpVolantePago", "mnuGeneracionDeDatos", "mnuGenRetenciones",
    "mnuAyuda", "mnuAcercaDe", "mnuPopUp"};

// One row of the flag table. B, R, P and S go to ConfigurarMenues in that order, and the case
// names show them as lBoleta2044, lRetYPer, lPagCta and lSellos.
struct CasoBanderas {
    const char* nombre;
    bool B, R, P, S;
    QStringList ocultos;   // every observed item not listed here is visible
};

TEST_F(PruebaMenues, LasBanderasDecidenLosMenuesVisibles) {
    const QStringList siempreOcultos{"mnuDatos", "mnuPopUp"};
    // In the table these items are hidden only when no flag is set, so any single flag shows them.
    const QStringList deCualquiera{"mnuContRes", "mnuActualizarDatosFijos", "mnuCalendarioFiscal",
                                   "mnuUtilidades", "mnuImpresiones"};
    const CasoBanderas casos[] = {
        // With no flag the voucher entry stays: its menu "&Impresiones" is hidden.
        {"ninguna", false, false, false, false,
         deCualquiera + QStringList{"mnuDeclaracionesJuradas", "mnuGeneracionDeDatos"}},
        {"solo lPagCta", false, false, true, false,
         {"mnuDeclaracionesJuradas", "mnuImpDDJJContribuyenteDirecto", "mnuVolanteDePago",
          "mnuGeneracionDeDatos"}},
        // An empty "&Declaraciones Juradas".
        {"solo lSellos", false, false, false, true,
         {"mnuDDJJContribuyenteDirecto", "mnuDDJJRetencion", "mnuImpDDJJContribuyenteDirecto",
          "mnuVolanteDePago", "mnuGeneracionDeDatos"}},
        {"solo lBoleta2044", true, false, false, false, {"mnuDDJJRetencion", "mnuGeneracionDeDatos"}},
        {"solo lRetYPer", false, true, false, false,
         {"mnuDDJJContribuyenteDirecto", "mnuImpDDJJContribuyenteDirecto", "mnuVolanteDePago"}},
        {"todas", true, true, true, true, {}},
    };
    for (const CasoBanderas& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new window for each case, so the visibility left by the previous case cannot carry
        // over.
        MDIfrmPpal w(QStringList{});
        w.ConfigurarMenues(c.B, c.R, c.P, c.S);
        for (const QString& nombre : kObservados) {
            QAction* a = w.Accion(nombre);
            // Stops the case if an observed item does not exist, rather than dereferencing null.
            ASSERT_NE(a, nullptr) << nombre.toStdString();
            // For "solo lPagCta", mnuVolanteDePago is in the case's list and so must be hidden.
            // mnuDatos is expected hidden in every case through siempreOcultos.
            const bool oculto = c.ocultos.contains(nombre) || siempreOcultos.contains(nombre);
            EXPECT_EQ(a->isVisible(), !oculto) << nombre.toStdString();
        }
        // "Da&tos" is hidden but its items keep the state every item had before.
        EXPECT_TRUE(w.Accion("mnuDatClientesProveedores")->isVisible());
    }
}

TEST_F(PruebaMenues, ElArbolTieneSusTitulosYSeparadores) {
    MDIfrmPpal w(QStringList{});
    EXPECT_EQ(w.windowTitle(), "ZRT-Velta - IMPUESTO ZEROZE");
    EXPECT_EQ(w.Accion("mnuAyuda")->text(), "&A&yuda");
    EXPECT_EQ(w.Accion("mnuImpDDJJContribuyenteDirecto")->text(), "&DDJJ Contribuyente Directo ");
    // Captions of "&Impresiones" with the separators before the detail and voucher prints.
    QStringList impresiones;
    // The action's menu() is the submenu. Separators are recorded as "-" so the expected list also
    // checks where they sit.
    for (QAction* a : w.Accion("mnuImpresiones")->menu()->actions())
        impresiones << (a->isSeparator() ? QString("-") : a->text());
    EXPECT_EQ(impresiones, (QStringList{"&DDJJ Contribuyente Directo ", "DDJJ agente de &Retención de Zeroze", "-",
                                        "Detalle Agente de Retención &Sello", "-", "&Volante de Pago"}));
    QStringList ayuda;
    for (QAction* a : w.Accion("mnuAyuda")->menu()->actions())
        ayuda << (a->isSeparator() ? QString("-") : a->objectName());
    EXPECT_EQ(ayuda, (QStringList{"mnuContenido", "-", "mnuWeb", "-", "mnuAcercaDe"}));
}

// mnuForm2263 is enabled only while a factory for frmp110a is registered. The state is checked
// again when the Sistema menu is about to show.
TEST_F(PruebaMenues, UnItemSinVentanaRegistradaQuedaDeshabilitado) {
    QuitarFabricaVentana("frmp110a");
    MDIfrmPpal w(QStringList{});
    EXPECT_FALSE(w.Accion("mnuForm2263")->isEnabled());
    RegistrarVentana("frmp110a", [](QWidget*) { return new QWidget; });
    // Emitting the signal stands for opening the menu, without showing any popup.
    emit w.Accion("mnuSistema")->menu()->aboutToShow();   // opening the menu looks again
    EXPECT_TRUE(w.Accion("mnuForm2263")->isEnabled());
    // Unregisters the window so the registration does not reach later tests.
    QuitarFabricaVentana("frmp110a");
    // Items that open no window are always enabled.
    EXPECT_TRUE(w.Accion("mnuAcercaDe")->isEnabled());
}

TEST_F(PruebaMenues, LasVentanasDelNucleoQuedanDisponibles) {
    RegistrarVentanasNucleo();
    MDIfrmPpal w(QStringList{});
    EXPECT_TRUE(w.Accion("mnuCalendarioFiscal")->isEnabled());
    EXPECT_TRUE(w.Accion("mnuActualizarDatosFijos")->isEnabled());
    // The factories registered by RegistrarVentanasNucleo behind these two items are removed so
    // they do not reach later tests.
    QuitarFabricaVentana("frmP140");
    QuitarFabricaVentana("Frmp120");
}

// The first row (-1, 0, 0, -1) must give b true, r false, p false and s true. The starting values
// are the opposite of that, so a call that left them unchanged, or one that read the second row,
// would fail.
TEST_F(PruebaMenues, LeerParametrosCopiaLaPrimeraFila) {
    CrearBase({"CREATE TABLE [0719Pref] (lBoleta2044 INTEGER, lRetYPer INTEGER, lPagCta INTEGER, lSellos INTEGER);",
               "INSERT INTO [0719Pref] VALUES (-1, 0, 0, -1);", "INSERT INTO [0719Pref] VALUES (0, -1, -1, 0);"});
    MDIfrmPpal w(QStringList{});
    DialogosPrueba::instalar();   // any box fails the test
    bool b = false, r = true, p = true, s = false;
    w.LeerParametros(b, r, p, s);
    EXPECT_TRUE(b);
    EXPECT_FALSE(r);
    EXPECT_FALSE(p);
    EXPECT_TRUE(s);
}

// The sample database with reference data sets all four flags. Even so, mnuDatos stays hidden
// after ConfigurarMenues.
TEST_F(PruebaMenues, LaBaseDeMuestraMuestraTodosLosMenues) {
    OpcionesBasePrueba o;
    o.conReferencia = true;
    BD().Abrir(CrearBasePrueba(ruta("ZRT-VELTA.mdb"), o), ClaveBDPrueba());
    DialogosPrueba::instalar();
    MDIfrmPpal w(QStringList{});
    bool b = false, r = false, p = false, s = false;
    w.LeerParametros(b, r, p, s);   // an error box would fail the test
    EXPECT_TRUE(b && r && p && s);
    w.ConfigurarMenues(b, r, p, s);
    EXPECT_TRUE(w.Accion("mnuGenRetenciones")->isVisible());
    EXPECT_FALSE(w.Accion("mnuDatos")->isVisible());
}

// Each case must give exactly one error box. Flags read before the failure keep their new value,
// and the rest keep what they had.
TEST_F(PruebaMenues, LeerParametrosInformaElErrorYConservaLoNoLeido) {
    struct Caso {
        const char* nombre;
        QStringList sentencias;
        QString numero;
        // In "bandera Null", lBoleta2044 (-1) is read before the NULL in lRetYPer stops the
        // reading, so b ends true while r, p and s stay false.
        bool b;   // the first flag after the failure
    };
    const Caso casos[] = {
        {"sin tabla", {"CREATE TABLE Otra (x INTEGER);"}, "3078", false},
        {"sin fila", {"CREATE TABLE [0719Pref] (lBoleta2044, lRetYPer, lPagCta, lSellos);"}, "3021", false},
        {"bandera Null",
         {"CREATE TABLE [0719Pref] (lBoleta2044, lRetYPer, lPagCta, lSellos);",
          "INSERT INTO [0719Pref] VALUES (-1, NULL, -1, -1);"},
         "94", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Drops the previous case's database and file, so CrearBase starts from an empty file.
        if (BD().EstaAbierta())
            BD().Cerrar();
        QFile::remove(ruta("ZRT-VELTA.mdb"));
        CrearBase(c.sentencias);
        auto& d = DialogosPrueba::instalar();
        // One OK answer is queued for the one box expected.
        d.responder(vbOK);
        MDIfrmPpal w(QStringList{});
        bool b = false, r = false, p = false, s = false;
        w.LeerParametros(b, r, p, s);
        ASSERT_EQ(d.cajas.size(), 1);
        // The box text must start with the error number followed by "\r" and end with the
        // procedure's name.
        EXPECT_TRUE(d.cajas[0].texto.startsWith("Número de error: " + c.numero + "\r")) << d.cajas[0].texto.toStdString();
        EXPECT_TRUE(d.cajas[0].texto.endsWith("\r«LeerParámetros»"));
        EXPECT_EQ(d.cajas[0].titulo, "ZRT-Zeroze");
        EXPECT_EQ(b, c.b);
        EXPECT_FALSE(r);
        EXPECT_FALSE(p);
        EXPECT_FALSE(s);
    }
}

}  // namespace
