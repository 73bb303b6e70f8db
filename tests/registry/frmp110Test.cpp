// The taxpayer maintenance window driven as a user would, offscreen.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QSignalSpy>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "BasePadron.h"
#include "BasePrueba.h"
#include "LetraPrueba.h"
#include "core/Globales.h"
#include "core/listas/ListaSeleccion.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/principal/frmSplash.h"
#include "core/principal/FabricaVentanas.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/CajaMascara.h"
#include "DialogosPrueba.h"
#include "registry/Padron.h"
#include "registry/SelectorActividades.h"
#include "registry/frmp110.h"

namespace {

const QString TextoDuplicado =
    QStringLiteral("La información ya existe o fue dada de alta por otro usuario.\rImposible terminar transacción.");

}  // namespace

class Frmp110 : public PruebaPadron {
protected:
    void SetUp() override {
        PruebaPadron::SetUp();
        // Every box is recorded; the tests check which ones were shown.
        dialogos->responderSiempre(vbOK);
        ventana = std::make_unique<frmp110>();
        ASSERT_TRUE(MostrarActiva(ventana.get()));
        ventana->AlActivarse();
        sel = ventana->selector();
    }
    void TearDown() override {
        ventana.reset();
        PruebaPadron::TearDown();
    }
    template <class T = QWidget>
    T* w(const char* nombre) {
        return Control<T>(ventana.get(), nombre);
    }
    void BuscarCuit(const QString& cuit) { Escribir(w<QLineEdit>("MECuit"), cuit); }
    void RegistrarContribuyente(const QString& cuit, const QString& tipo = "D") {
        Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, "
            "cEstPostal, cTel, nCodLoc, cTipoCont) VALUES (?, 'PEREZ JUAN', 10, 'SAN MARTIN', 12, ' ', ' ', ' ', '', '', "
            "5, ?)",
            {QVariant(cuit.toLongLong()), tipo});
    }
    bool Habilitado(const char* nombre) { return w(nombre)->isEnabled(); }
    void CompletarDomicilio() {
        Escribir(w<QLineEdit>("TxtRazon"), "gomez ana");
        Escribir(w<QLineEdit>("MECodCalle"), "10");
        Escribir(w<QLineEdit>("MELoca"), "5");
    }

    // A registered taxpayer with one activity is looked up; then another user,
    // on a connection of its own, runs `sql` on the file.
    void BuscadoYLuegoOtroUsuario(const char* sql) {
        RegistrarContribuyente(CuitA);
        InsertarFila("0719Det", CuitA);
        Sql("UPDATE [0719Det] SET nCodRubro = 111");
        BuscarCuit(CuitA);
        BaseDatos otro;
        otro.Abrir(rutaBase, ClaveBDPrueba());
        otro.Ejecutar(sql);
    }

    std::unique_ptr<frmp110> ventana;
    SelectorActividades* sel = nullptr;
};

struct CasoBusqueda {
    const char* nombre;
    const char* tipoGuardado;   // "" = not stored
    bool agregar;
    bool modificarYEliminar;
};

class Frmp110Busqueda : public Frmp110, public ::testing::WithParamInterface<CasoBusqueda> {};

TEST_P(Frmp110Busqueda, HabilitaLosBotonesSegunElRegistro) {
    const CasoBusqueda c = GetParam();
    if (*c.tipoGuardado) RegistrarContribuyente(CuitA, c.tipoGuardado);
    EXPECT_FALSE(Habilitado("MELoca"));
    BuscarCuit(CuitA);
    EXPECT_TRUE(dialogos->cajas.isEmpty());
    EXPECT_EQ(Habilitado("CmdAgregar"), c.agregar);
    EXPECT_EQ(Habilitado("CmdModificar"), c.modificarYEliminar);
    EXPECT_EQ(Habilitado("CmdEliminar"), c.modificarYEliminar);
    EXPECT_TRUE(Habilitado("MELoca"));
    EXPECT_EQ(w<QLabel>("LblLoca")->text(), c.modificarYEliminar ? "CAPITAL" : "");
    EXPECT_EQ(w<QLabel>("LblProvincia")->text(), c.modificarYEliminar ? "CORDOBA" : "");
    // Entering the CUIT box again returns to the idle buttons.
    w<QLineEdit>("MECuit")->setFocus();
    EXPECT_FALSE(Habilitado("CmdAgregar") || Habilitado("CmdModificar") || Habilitado("CmdEliminar"));
}

INSTANTIATE_TEST_SUITE_P(Casos, Frmp110Busqueda,
                         ::testing::Values(CasoBusqueda{"Registrado", "D", false, true},
                                           CasoBusqueda{"Nuevo", "", true, false},
                                           CasoBusqueda{"SoloClienteOProveedor", "I", true, false}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(Frmp110, CuitInvalidoSeInformaYVuelveAlCampo) {
    BuscarCuit("20123456780");
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "C.U.I.T. inválido.");
    EXPECT_EQ(dialogos->cajas[0].titulo, "Error");
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
    EXPECT_EQ(QApplication::focusWidget(), w("MECuit"));
    EXPECT_FALSE(Habilitado("CmdAgregar"));
}

// Entered with a click, the street and locality code boxes select their "0":
// the first key typed replaces it.
TEST_F(Frmp110, LosCodigosDeCalleYLocalidadSeleccionanSuTextoAlEntrarConUnClic) {
    BuscarCuit(CuitA);
    Escribir(w<QLineEdit>("MECodCalle"), "777");
    Escribir(w<QLineEdit>("MELoca"), "999");
    for (const char* caja : {"MECodCalle", "MELoca"}) {
        QLineEdit* e = w<QLineEdit>(caja);
        ASSERT_EQ(e->text(), "0") << caja;
        w<QLineEdit>("TxtRazon")->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
        QApplication::processEvents();
        QTest::keyClicks(e, "1");
        EXPECT_EQ(e->text(), "1") << caja;
    }
}

TEST_F(Frmp110, CodigosDeCalleYLocalidadInexistentesPasanACeroYLaLocalidadSeRechaza) {
    BuscarCuit(CuitA);
    Escribir(w<QLineEdit>("TxtRazon"), "GOMEZ");
    Escribir(w<QLineEdit>("lblCalle"), "CALLE NUEVA");
    Escribir(w<QLineEdit>("MECodCalle"), "777");
    Escribir(w<QLineEdit>("MELoca"), "999");
    EXPECT_EQ(w<QLineEdit>("MECodCalle")->text(), "0");
    EXPECT_EQ(w<QLineEdit>("lblCalle")->text(), "CALLE NUEVA");
    EXPECT_EQ(w<QLineEdit>("MELoca")->text(), "0");
    EXPECT_TRUE(dialogos->cajas.isEmpty());
    w<QTabBar>("tbs110")->setCurrentIndex(1);
    EXPECT_FALSE(ventana->ValidarTodo());
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "Ingrese Código de Localidad");
    EXPECT_EQ(w<QTabBar>("tbs110")->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w("MELoca"));
}

// A rate typed with the comma of a Spanish keyboard is the rate typed.
TEST_F(Frmp110, LaComaTecleadaEnLaAlicuotaEsElSeparadorDecimal) {
    BuscarCuit(CuitA);
    CompletarDomicilio();
    w<QTabBar>("tbs110")->setCurrentIndex(1);
    Escribir(sel->msknCodRubro(0), "111");
    Escribir(sel->txtAlicuota(0), "3,5");
    EXPECT_EQ(sel->txtAlicuota(0)->text(), "3,50");
    Escribir(sel->txtAlicuota(0), "2,5,7");   // a second separator is refused
    EXPECT_EQ(sel->txtAlicuota(0)->text(), "2,57");
}

TEST_F(Frmp110, AltaConTresActividadesYModificacionQueQuitaLaDelMedio) {
    BuscarCuit(CuitA);
    CompletarDomicilio();
    EXPECT_EQ(w<QLineEdit>("TxtRazon")->text(), "GOMEZ ANA");
    EXPECT_EQ(w<QLineEdit>("lblCalle")->text(), "SAN MARTIN");
    w<QTabBar>("tbs110")->setCurrentIndex(1);
    Escribir(sel->msknCodRubro(0), "111");
    EXPECT_EQ(sel->lblcNomRubro(0)->text(), "Cultivo de cereales");
    EXPECT_EQ(sel->txtAlicuota(0)->text(), "3,5");   // entered: plain number for editing
    QTest::keyClick(sel->txtAlicuota(0), Qt::Key_Tab);
    EXPECT_EQ(sel->txtAlicuota(0)->text(), "3,50");
    // The second activity is picked from the tree.
    QTreeWidgetItem* division = sel->tvwCategorias()->topLevelItem(0)->child(0)->child(0);
    QTreeWidgetItem* hortalizas = division->child(1);
    ASSERT_EQ(hortalizas->text(0), "Cultivo de hortalizas");
    emit sel->tvwCategorias()->itemClicked(hortalizas, 0);
    emit sel->tvwCategorias()->itemDoubleClicked(hortalizas, 0);
    EXPECT_EQ(sel->msknCodRubro(1)->text(), "112");
    EXPECT_EQ(sel->txtAlicuota(1)->text(), "0,00");
    Escribir(sel->txtAlicuota(1), "7.25");
    EXPECT_EQ(sel->txtAlicuota(1)->text(), "7,25");
    Escribir(sel->msknCodRubro(2), "113");
    dialogos->responder(vbNo);
    QTest::mouseClick(w<QPushButton>("CmdAgregar"), Qt::LeftButton);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "¿Desea confeccionar el formulario de Inicio de Actividades?");
    EXPECT_EQ(dialogos->cajas[0].titulo, "Confirmación");
    EXPECT_FALSE(Habilitado("CmdAgregar"));
    EXPECT_EQ(w<QLineEdit>("TxtRazon")->text(), "GOMEZ ANA");
    EXPECT_TRUE(w<QLineEdit>("MELoca")->text().isEmpty());
    const Registros d = BD().Consultar("SELECT nRubro, nCodRubro, nAlicuota FROM [0719Det] ORDER BY nRubro");
    ASSERT_EQ(d.cantidad(), 3);
    const QList<QPair<qlonglong, double>> esperado{{111, 3.5}, {112, 7.25}, {113, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.valor(i, 0).toLongLong(), i + 1);
        EXPECT_EQ(d.valor(i, 1).toLongLong(), esperado[i].first);
        EXPECT_DOUBLE_EQ(d.valor(i, 2).toDouble(), esperado[i].second);
    }

    // Meanwhile the general regime issues its returns.
    Sql("UPDATE [0719ParAgen] SET nPeriRet = 32024, nCodEstR = 1, nPeriPer = 22024, nCodEstP = 1");
    BuscarCuit(CuitA);
    ASSERT_TRUE(Habilitado("CmdModificar"));
    EXPECT_EQ(sel->msknCodRubro(1)->text(), "112");
    EXPECT_EQ(sel->txtAlicuota(1)->text(), "7,25");
    QTest::mouseClick(sel->cmdRow(1), Qt::RightButton);
    ASSERT_TRUE(sel->mnuEliminarRubro()->isEnabled());
    sel->mnuEliminarRubro()->trigger();
    sel->mnuPopup()->close();
    EXPECT_EQ(sel->msknCodRubro(1)->text(), "113");
    EXPECT_TRUE(sel->msknCodRubro(9)->text().isEmpty());
    QTest::mouseClick(w<QPushButton>("CmdModificar"), Qt::LeftButton);
    EXPECT_EQ(dialogos->cajas.size(), 1);
    const Registros d2 = BD().Consultar("SELECT nRubro, nCodRubro FROM [0719Det] ORDER BY nRubro");
    ASSERT_EQ(d2.cantidad(), 2);
    EXPECT_EQ(d2.valor(1, 0).toLongLong(), 2);
    EXPECT_EQ(d2.valor(1, 1).toLongLong(), 113);
    const Registros p = BD().Consultar("SELECT nPeriRet, nCodEstR, nPeriPer, nCodEstP FROM [0719ParAgen]");
    EXPECT_EQ(p.valor(0, 0).toLongLong(), 32024);
    EXPECT_EQ(p.valor(0, 1).toLongLong(), 0);
    EXPECT_EQ(p.valor(0, 2).toLongLong(), 22024);
    EXPECT_EQ(p.valor(0, 3).toLongLong(), 0);
    EXPECT_TRUE(Habilitado("CmdModificar"));
}

TEST_F(Frmp110, PasarPorUnCodigoSinCambiarloConservaLaAlicuotaYLasActividadesFueraDelCatalogo) {
    RegistrarContribuyente(CuitA);
    Sql("INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro, nAlicuota) VALUES (?, 111, 1, 9), (?, 999, 2, 4.5)",
        {QVariant(qlonglong(20123456786)), QVariant(qlonglong(20123456786))});
    BuscarCuit(CuitA);
    w<QTabBar>("tbs110")->setCurrentIndex(1);
    EXPECT_EQ(sel->msknCodRubro(1)->text(), "999");
    EXPECT_TRUE(sel->lblcNomRubro(1)->text().isEmpty());
    sel->msknCodRubro(0)->setFocus();
    QTest::keyClick(sel->msknCodRubro(0), Qt::Key_Tab);
    QTest::keyClick(sel->txtAlicuota(0), Qt::Key_Tab);
    EXPECT_EQ(sel->txtAlicuota(0)->text(), "9,00");
    // The unknown code passes unchanged too; a changed code takes the catalogue's rate.
    sel->msknCodRubro(1)->setFocus();
    QTest::keyClick(sel->msknCodRubro(1), Qt::Key_Tab);
    EXPECT_EQ(sel->msknCodRubro(1)->text(), "999");
    Escribir(sel->txtAlicuota(1), "6");
    Escribir(sel->msknCodRubro(1), "113");
    QTest::keyClick(sel->txtAlicuota(1), Qt::Key_Tab);
    EXPECT_EQ(sel->txtAlicuota(1)->text(), "2,00");
    Escribir(sel->msknCodRubro(2), "999");   // not in the catalogue: refused
    EXPECT_TRUE(sel->msknCodRubro(2)->text().isEmpty());
    QTest::mouseClick(w<QPushButton>("CmdModificar"), Qt::LeftButton);
    EXPECT_TRUE(dialogos->cajas.isEmpty());
    const Registros d = BD().Consultar("SELECT nCodRubro, nAlicuota FROM [0719Det] ORDER BY nRubro");
    ASSERT_EQ(d.cantidad(), 2);
    EXPECT_DOUBLE_EQ(d.valor(0, 1).toDouble(), 9.0);
    EXPECT_EQ(d.valor(1, 0).toLongLong(), 113);
}

TEST_F(Frmp110, AlicuotaFueraDeRangoSeInformaYQuedaEnLaCaja) {
    BuscarCuit(CuitA);
    w<QTabBar>("tbs110")->setCurrentIndex(1);
    Escribir(sel->msknCodRubro(0), "111");
    Escribir(sel->txtAlicuota(0), "100");
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "Alicuota errónea.");
    EXPECT_EQ(sel->txtAlicuota(0)->text(), "100,00");
    EXPECT_EQ(QApplication::focusWidget(), sel->txtAlicuota(0));
    Escribir(sel->txtAlicuota(0), "-99.99");   // the key filter drops the minus sign
    EXPECT_EQ(sel->txtAlicuota(0)->text(), "99,99");
    EXPECT_EQ(dialogos->cajas.size(), 1);
}

TEST_F(Frmp110, ClaveDuplicadaAlGrabarReintentaYCancelaSinSeguirConLosPasos) {
    RegistrarContribuyente(CuitA, "I");
    BuscarCuit(CuitA);
    CompletarDomicilio();
    w<QTabBar>("tbs110")->setCurrentIndex(1);
    Escribir(sel->msknCodRubro(0), "111");
    dialogos->responder(vbRetry).responder(vbCancel);
    QTest::mouseClick(w<QPushButton>("CmdAgregar"), Qt::LeftButton);
    ASSERT_EQ(dialogos->cajas.size(), 2) << dialogos->cajas.value(0).texto.toStdString();
    for (const CajaRegistrada& c : dialogos->cajas) {
        EXPECT_EQ(c.texto, TextoDuplicado);
        EXPECT_EQ(c.titulo, "Atención");
        EXPECT_EQ(c.botones, Botones::ReintentarCancelar);
    }
    EXPECT_EQ(Cantidad("0719ParAgen") + Cantidad("0719Det") + Cantidad("InicioActiv"), 0);
    EXPECT_EQ(BD().ConsultarValor("SELECT cTipoCont FROM [0719Con]").toString(), "I");
    // Nothing was saved: the data stay on screen for another try.
    EXPECT_EQ(w<QLineEdit>("MELoca")->text(), "5");
    EXPECT_TRUE(Habilitado("CmdAgregar"));
}

TEST_F(Frmp110, EliminarPideConfirmacionYVaciaLaVentana) {
    RegistrarContribuyente(CuitA);
    InsertarFila("0719Det", CuitA);
    BuscarCuit(CuitA);
    dialogos->responder(vbYes);
    QTest::mouseClick(w<QPushButton>("CmdEliminar"), Qt::LeftButton);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto,
              "El contribuyente (PEREZ JUAN) será eliminado.\r\r¿Está seguro que desea eliminarlo?");
    EXPECT_EQ(Cantidad("0719Con") + Cantidad("0719Det"), 0);
    EXPECT_TRUE(w<QLineEdit>("MECuit")->text().remove('-').trimmed().isEmpty());
    EXPECT_TRUE(w<QLineEdit>("TxtRazon")->text().isEmpty());
    EXPECT_FALSE(Habilitado("CmdModificar") || Habilitado("CmdEliminar"));
}

TEST_F(Frmp110, LasRespuestasDeLasListasLleganAlCerrarseLaLista) {
    RegistrarContribuyente(CuitA);
    auto responder = [] { AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* lista) { lista->Responder(); }); };
    responder();
    QTest::mousePress(w<QToolButton>("cmdSeleccionar"), Qt::LeftButton);
    QTest::mouseRelease(w<QToolButton>("cmdSeleccionar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(w<CajaMascara>("MECuit")->digitos(), CuitA);
    EXPECT_TRUE(Habilitado("CmdModificar"));
    EXPECT_EQ(w<QLabel>("LblLoca")->text(), "CAPITAL");

    Sql("INSERT INTO [0719Loca] VALUES (6, 'ALTA GRACIA', 5186, 'CORDOBA')");   // first of the list
    w<QLineEdit>("MELoca")->setFocus();
    responder();
    QTest::keyClick(w<QLineEdit>("MELoca"), Qt::Key_L, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(w<QLineEdit>("MELoca")->text(), "6");
    EXPECT_EQ(w<QLabel>("LblLoca")->text(), "ALTA GRACIA");
    EXPECT_EQ(w<QLabel>("lblPostal")->text(), "5186");
    EXPECT_TRUE(dialogos->cajas.isEmpty());
}

TEST_F(Frmp110, CambiarElCuitConUnContribuyenteALaVistaVaciaDomicilioYActividadesPeroNoElNombre) {
    RegistrarContribuyente(CuitA);
    InsertarFila("0719Det", CuitA);
    BuscarCuit(CuitA);
    ASSERT_FALSE(sel->msknCodRubro(0)->text().isEmpty());
    w<QLineEdit>("MECuit")->setFocus();
    QTest::keyClick(w<QLineEdit>("MECuit"), Qt::Key_Backspace);
    EXPECT_EQ(w<QLineEdit>("TxtRazon")->text(), "PEREZ JUAN");
    EXPECT_TRUE(w<QLineEdit>("lblCalle")->text().isEmpty());
    EXPECT_TRUE(w<QLabel>("LblLoca")->text().isEmpty());
    EXPECT_TRUE(sel->msknCodRubro(0)->text().isEmpty());
}

TEST_F(Frmp110, LaAyudaAbreElContextoDeLaVentana) {
    QTest::mouseClick(w<QPushButton>("CmdAyuda"), Qt::LeftButton);
    QTest::keyClick(ventana.get(), Qt::Key_F1);
    ASSERT_EQ(ayudaPrueba->pedidos.size(), 2);
    for (const PedidoAyuda& p : ayudaPrueba->pedidos) {
        EXPECT_EQ(p.contexto, 2);
        EXPECT_EQ(p.archivo, ArchivoAyuda());
    }
}

TEST_F(Frmp110, TrasUnAltaElSiCierraLaVentanaYAbreElInicioDeActividades) {
    VentanaFalsa frmp110a;
    RegistrarVentana(QStringLiteral("frmp110a"), frmp110a.fabrica());
    BuscarCuit(CuitA);
    CompletarDomicilio();
    w<QTabBar>("tbs110")->setCurrentIndex(1);
    Escribir(sel->msknCodRubro(0), "111");
    dialogos->responder(vbYes);
    QTest::mouseClick(w<QPushButton>("CmdAgregar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QuitarFabricaVentana(QStringLiteral("frmp110a"));
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_EQ(frmp110a.cargas, 1);
    EXPECT_EQ(Cantidad("0719Con"), 1);
}

TEST_F(PruebaPadron, LaVentanaSeRegistraPorSuNombre) {
    RegistrarVentanasPadron();
    std::unique_ptr<QWidget> v(CrearVentana(QStringLiteral("frmp110"), nullptr));
    ASSERT_NE(v, nullptr);
    EXPECT_NE(qobject_cast<frmp110*>(v.get()), nullptr);
    EXPECT_EQ(v->windowTitle(), "Contribuyentes");
    QuitarFabricaVentana(QStringLiteral("frmp110"));
}

namespace {

// Records whether the control was painted red at some point.
class VigiaRojo : public QObject {
public:
    explicit VigiaRojo(QWidget* w) : w_(w) { w->installEventFilter(this); }
    bool rojo = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == w_ && e->type() == QEvent::PaletteChange && w_->palette().color(QPalette::Base) == QColor(255, 0, 0))
            rojo = true;
        return false;
    }

private:
    QWidget* w_;
};

struct CasoValidacion {
    const char* nombre;
    const char* razon;
    const char* calle;
    const char* localidad;
    int filaActividad;    // -1 = no activity
    const char* mensaje;
    Icono icono;
    const char* titulo;   // "" = the application's title
    int pestana;          // -1 = the tab stays as it was
    const char* campo;    // "" = the first activity row's code box
};

}  // namespace

class Frmp110Validacion : public Frmp110, public ::testing::WithParamInterface<CasoValidacion> {};

TEST_P(Frmp110Validacion, LaPrimeraComprobacionQueFallaInformaYResaltaSuCampo) {
    const CasoValidacion c = GetParam();
    BuscarCuit(CuitA);
    Escribir(w<QLineEdit>("TxtRazon"), c.razon);
    Escribir(w<QLineEdit>("MELoca"), c.localidad);
    Escribir(w<QLineEdit>("lblCalle"), c.calle);
    if (c.filaActividad >= 0) {
        ASSERT_TRUE(sel->AsignarRubro(111, c.filaActividad));
    }
    w<QTabBar>("tbs110")->setCurrentIndex(1);
    QWidget* campo = *c.campo ? w(c.campo) : static_cast<QWidget*>(sel->msknCodRubro(0));
    VigiaRojo vigia(campo);
    EXPECT_FALSE(ventana->ValidarTodo());
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, c.mensaje);
    EXPECT_EQ(dialogos->cajas[0].icono, c.icono);
    EXPECT_EQ(dialogos->cajas[0].titulo, *c.titulo ? QString(c.titulo) : TituloAplicacion());
    EXPECT_EQ(w<QTabBar>("tbs110")->currentIndex(), c.pestana < 0 ? 1 : c.pestana);
    EXPECT_EQ(QApplication::focusWidget(), campo);
    EXPECT_TRUE(vigia.rojo);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Frmp110Validacion,
    ::testing::Values(
        CasoValidacion{"SinNombre", " ", "MITRE", "5", 0, "Ingrese Nombre o Razón Social", Icono::Ninguno, "", -1,
                       "TxtRazon"},
        CasoValidacion{"SinCalle", "GOMEZ", " ", "5", 0, "Ingrese nombre de Calle", Icono::Critico, "Error", 0,
                       "lblCalle"},
        CasoValidacion{"SinLocalidad", "GOMEZ", "MITRE", "", 0, "Ingrese Código de Localidad", Icono::Critico, "Error",
                       0, "MELoca"},
        CasoValidacion{"ActividadesDesdeLaSegundaFila", "GOMEZ", "MITRE", "5", 1, "Ingrese Actividades.",
                       Icono::Critico, "Error", 1, ""},
        // An input that fails two checks shows only the first of them.
        CasoValidacion{"SinNombreNiCalle", " ", " ", "5", 0, "Ingrese Nombre o Razón Social", Icono::Ninguno, "",
                       -1, "TxtRazon"},
        CasoValidacion{"SinCalleNiLocalidad", "GOMEZ", " ", "", 0, "Ingrese nombre de Calle", Icono::Critico,
                       "Error", 0, "lblCalle"},
        CasoValidacion{"SinLocalidadNiActividades", "GOMEZ", "MITRE", "", -1, "Ingrese Código de Localidad",
                       Icono::Critico, "Error", 0, "MELoca"}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(Frmp110, AltaConFilasSalteadasNumeraSinHuecosYGuardaLosVaciosComoCorresponde) {
    BuscarCuit(CuitA);
    CompletarDomicilio();
    Escribir(w<QLineEdit>("MEPiso"), "  ");
    for (int fila : {0, 2, 3}) ASSERT_TRUE(sel->AsignarRubro(111 + (fila == 0 ? 0 : fila - 1), fila));
    dialogos->responder(vbNo);
    QTest::mouseClick(w<QPushButton>("CmdAgregar"), Qt::LeftButton);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    const Registros d = BD().Consultar("SELECT nRubro, nCodRubro FROM [0719Det] ORDER BY nRubro");
    ASSERT_EQ(d.cantidad(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.valor(i, 0).toLongLong(), i + 1);
        EXPECT_EQ(d.valor(i, 1).toLongLong(), 111 + i);
    }
    const Registros c = BD().Consultar("SELECT cPisoDom, cDeptoDom, cBarrioDom, cEstPostal, cTel, nCodCalle, "
                                       "cNomCalle, nNroDom, nCodLoc FROM [0719Con]");
    ASSERT_EQ(c.cantidad(), 1);
    const QVariantList esperado{" ", " ", " ", "", "", 10, "SAN MARTIN", 0, 5};
    for (int i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(c.valor(0, i).toString(), esperado[i].toString()) << c.campos[i].toStdString();
    EXPECT_FALSE(c.valor(0, "cEstPostal").isNull());
    EXPECT_FALSE(c.valor(0, "cTel").isNull());
    EXPECT_EQ(Cantidad("InicioActiv", "nCuit = 20123456786"), 1);
}

TEST_F(Frmp110, ElArbolSeArmaEnLaPrimeraActivacionUnaSolaVez) {
    frmp110 otra;
    QTreeWidgetItem* raiz = otra.selector()->tvwCategorias()->topLevelItem(0);
    ASSERT_NE(raiz, nullptr);
    EXPECT_EQ(raiz->childCount(), 0);
    otra.AlActivarse();
    otra.AlActivarse();
    EXPECT_EQ(raiz->childCount(), 1);
    EXPECT_EQ(raiz->child(0)->childCount(), 1);
    EXPECT_TRUE(otra.findChild<QWidget*>("prgActividades")->isHidden());
}

TEST_F(Frmp110, SalirDelCodigoDeCalleHaciaSalirNoLoBusca) {
    BuscarCuit(CuitA);
    QLineEdit* calle = w<QLineEdit>("MECodCalle");
    calle->setFocus();
    QTest::keyClicks(calle, "777");
    QTest::mouseClick(w<QPushButton>("CmdSalir"), Qt::LeftButton);
    EXPECT_EQ(calle->text(), "777");
    EXPECT_FALSE(ventana->isVisible());
}

TEST_F(Frmp110, UnErrorAlLeerLosPeriodosSeInformaYLaBusquedaSigue) {
    RegistrarContribuyente(CuitA);
    QuitarTablas({"0719ParAgen"});
    BuscarCuit(CuitA);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    const CajaRegistrada& c = dialogos->cajas[0];
    EXPECT_TRUE(c.texto.startsWith("Error ")) << c.texto.toStdString();
    EXPECT_TRUE(c.texto.endsWith(",\r" + c.texto.section('\r', 1, 1) + "\rParAgen_Forma")) << c.texto.toStdString();
    EXPECT_EQ(c.icono, Icono::Ninguno);
    EXPECT_EQ(c.titulo, TituloAplicacion());
    EXPECT_TRUE(Habilitado("CmdModificar"));
    EXPECT_EQ(w<QLabel>("LblLoca")->text(), "CAPITAL");
}

TEST_F(Frmp110, UnaEliminacionQueFallaSeInformaYDejaTodoComoEstaba) {
    RegistrarContribuyente(CuitA);
    InsertarFila("0719Det", CuitA);
    InsertarFila("ContSocio", CuitA);
    // Not a lock: the engine fails the statement outright.
    Sql("CREATE TRIGGER falla BEFORE DELETE ON ContSocio BEGIN DELETE FROM TablaQueNoEsta; END");
    BuscarCuit(CuitA);
    dialogos->responder(vbYes).responder(vbOK);
    QTest::mouseClick(w<QPushButton>("CmdEliminar"), Qt::LeftButton);
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_TRUE(dialogos->cajas[1].texto.startsWith("Error Nº: ")) << dialogos->cajas[1].texto.toStdString();
    EXPECT_EQ(dialogos->cajas[1].titulo, "Contribuyentes");
    EXPECT_EQ(dialogos->cajas[1].icono, Icono::Critico);
    EXPECT_EQ(Cantidad("0719Con") + Cantidad("0719Det") + Cantidad("ContSocio"), 3);
    EXPECT_EQ(w<CajaMascara>("MECuit")->digitos(), CuitA);
    EXPECT_EQ(w<QLineEdit>("TxtRazon")->text(), "PEREZ JUAN");
    EXPECT_TRUE(Habilitado("CmdEliminar"));
    EXPECT_TRUE(w<QStatusBar>("sbr110")->currentMessage().isEmpty());
}

TEST_F(Frmp110, UnaListaCerradaSinRespuestaNoDejaPendienteLaBusqueda) {
    RegistrarContribuyente(CuitA);
    AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* lista) { lista->reject(); });
    QTest::keyClick(w<QLineEdit>("TxtRazon"), Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ventana->AlActivarse();
    EXPECT_TRUE(w<CajaMascara>("MECuit")->digitos().isEmpty());
    // An answer of a list opened elsewhere fills the boxes but looks nothing up.
    {
        frmPContribuyentes otra;
        otra.show();
        ASSERT_TRUE(otra.Cargar());
        otra.Responder();
    }
    ventana->AlActivarse();
    EXPECT_EQ(w<CajaMascara>("MECuit")->digitos(), CuitA);
    EXPECT_FALSE(Habilitado("CmdModificar"));
}

// Another user changed the taxpayer after the look-up: the save asks; Cancel
// writes nothing and shows the stored row, on which the edit can be redone.
TEST_F(Frmp110, CambioDeOtroUsuarioCanceladoMuestraLaFilaGuardadaYLaSiguienteGrabacionEscribe) {
    BuscadoYLuegoOtroUsuario("UPDATE [0719Con] SET cRazSoc = 'OTRO NOMBRE', nNroDom = 99");
    Escribir(w<QLineEdit>("TxtRazon"), "gomez ana");
    dialogos->responder(vbCancel);
    QTest::mouseClick(w<QPushButton>("CmdModificar"), Qt::LeftButton);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "La información ha sido cambiada por otro usuario.");
    EXPECT_EQ(dialogos->cajas[0].titulo, "Atención");
    EXPECT_EQ(dialogos->cajas[0].botones, Botones::ReintentarCancelar);
    EXPECT_EQ(BD().ConsultarValor("SELECT cRazSoc FROM [0719Con]").toString(), "OTRO NOMBRE");
    EXPECT_EQ(w<QLineEdit>("TxtRazon")->text(), "OTRO NOMBRE");
    EXPECT_EQ(w<QLineEdit>("MENro")->text().trimmed(), "99");

    Escribir(w<QLineEdit>("TxtRazon"), "gomez ana");
    QTest::mouseClick(w<QPushButton>("CmdModificar"), Qt::LeftButton);
    EXPECT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(BD().ConsultarValor("SELECT cRazSoc FROM [0719Con]").toString(), "GOMEZ ANA");
    // A second save from the same screen is not taken for another user's change.
    Escribir(w<QLineEdit>("TxtBarrio"), "CENTRO");
    QTest::mouseClick(w<QPushButton>("CmdModificar"), Qt::LeftButton);
    EXPECT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(BD().ConsultarValor("SELECT cBarrioDom FROM [0719Con]").toString(), "CENTRO");
}

// A taxpayer deleted by another user is not created again by a modify: the
// user is told, the edit stays on screen and adding it again is left to the user.
TEST_F(Frmp110, ContribuyenteEliminadoPorOtroNoSeVuelveACrear) {
    BuscadoYLuegoOtroUsuario("DELETE FROM [0719Con]");
    Escribir(w<QLineEdit>("TxtRazon"), "gomez ana");
    QTest::mouseClick(w<QPushButton>("CmdModificar"), Qt::LeftButton);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "Otro usuario eliminó este contribuyente: los cambios no se grabaron.");
    EXPECT_EQ(Cantidad("0719Con"), 0);
    EXPECT_EQ(w<QLineEdit>("TxtRazon")->text(), "GOMEZ ANA");
    EXPECT_TRUE(Habilitado("CmdAgregar"));
    EXPECT_FALSE(Habilitado("CmdModificar") || Habilitado("CmdEliminar"));
}

struct CasoAtajo {
    const char* nombre;
    Qt::Key tecla;
    const char* lista;   // the pick-list window it opens
    const char* caja;    // where the focus is when the keys are pressed
};

class Frmp110Atajos : public Frmp110, public ::testing::WithParamInterface<CasoAtajo> {};

// Ctrl+C and Ctrl+A are a box's copy and select-all: the window takes them first.
TEST_P(Frmp110Atajos, CtrlMasLetraAbreSuListaDesdeCualquierCaja) {
    const CasoAtajo c = GetParam();
    RegistrarContribuyente(CuitA);
    BuscarCuit(CuitA);
    QLineEdit* caja = w<QLineEdit>(c.caja);
    caja->setFocus();
    const QString texto = caja->text();
    QString abierta;
    AlAbrirseModal<ListaSeleccion>([&abierta](ListaSeleccion* lista) {
        abierta = lista->objectName();
        lista->reject();
    });
    QTest::keyClick(caja, c.tecla, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(abierta, c.lista);
    if (c.tecla != Qt::Key_C) {
        EXPECT_EQ(caja->text(), texto);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Frmp110Atajos,
                         ::testing::Values(CasoAtajo{"CtrlCEnElNombre", Qt::Key_C, "frmPContribuyentes", "TxtRazon"},
                                           CasoAtajo{"CtrlAEnElBarrio", Qt::Key_A, "frmPCalles", "TxtBarrio"},
                                           CasoAtajo{"CtrlLEnLaCalle", Qt::Key_L, "frmPLocalidades", "lblCalle"}),
                         [](const auto& i) { return std::string(i.param.nombre); });

namespace {

// Presses a button as a screen reader does: its accessible "Press" action, which clicks it
// without the mouse and without moving the focus first.
void PulsarComoLectorDePantalla(QAbstractButton* boton) {
    QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(boton);
    ASSERT_NE(ai, nullptr);
    ASSERT_NE(ai->actionInterface(), nullptr);
    QSignalSpy clic(boton, &QAbstractButton::clicked);
    ai->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(clic.count() > 0 || clic.wait(2000));
    QCoreApplication::processEvents();
}

}  // namespace

// A screen reader's "Agregar" left the focus where it was; the page switch of
// the validation then moved it through the CUIT box, whose look-up cleared the window.
TEST_F(Frmp110, PasarPorElCuitSinCambiarloNoLoBuscaDeNuevo) {
    BuscarCuit(CuitA);
    CompletarDomicilio();
    // The focus crosses the CUIT box (a disabled page, a message) and goes on.
    w<QLineEdit>("MECuit")->setFocus();
    EXPECT_FALSE(Habilitado("CmdAgregar"));
    w<QLineEdit>("TxtRazon")->setFocus();
    EXPECT_EQ(w<QLineEdit>("lblCalle")->text(), "SAN MARTIN");
    EXPECT_EQ(w<QLineEdit>("MELoca")->text(), "5");
    EXPECT_EQ(w<QLabel>("LblLoca")->text(), "CAPITAL");
    EXPECT_TRUE(Habilitado("CmdAgregar"));
    // A CUIT typed again is looked up again.
    BuscarCuit(CuitA);
    EXPECT_TRUE(w<QLineEdit>("lblCalle")->text().isEmpty());
}

TEST_F(Frmp110, UnBotonPulsadoSinElFocoCorreAntesElPasoDeSalidaDeLaCaja) {
    RegistrarContribuyente(CuitA);
    InsertarFila("0719Det", CuitA);
    BuscarCuit(CuitA);
    QLineEdit* loca = w<QLineEdit>("MELoca");
    loca->setFocus();
    loca->selectAll();
    QTest::keyClicks(loca, "999");   // not in the table: leaving the box makes it 0
    PulsarComoLectorDePantalla(w<QPushButton>("CmdModificar"));
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "Ingrese Código de Localidad");
    EXPECT_EQ(BD().ConsultarValor("SELECT nCodLoc FROM [0719Con]").toLongLong(), 5);
}

TEST_F(Frmp110, UnClicEnModificarNoGrabaCuandoLaSalidaDeLaCajaDevolvioElFoco) {
    RegistrarContribuyente(CuitA);
    Sql("INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro, nAlicuota) VALUES (?, 111, 1, 3)",
        {QVariant(qlonglong(20123456786))});
    BuscarCuit(CuitA);
    w<QTabBar>("tbs110")->setCurrentIndex(1);
    QLineEdit* alicuota = sel->txtAlicuota(0);
    alicuota->setFocus();
    alicuota->selectAll();
    QTest::keyClicks(alicuota, "100");
    // The press takes the focus; the rate's check refuses it and puts the focus back.
    QTest::mouseClick(w<QPushButton>("CmdModificar"), Qt::LeftButton);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "Alicuota errónea.");
    EXPECT_EQ(QApplication::focusWidget(), alicuota);
    EXPECT_DOUBLE_EQ(BD().ConsultarValor("SELECT nAlicuota FROM [0719Det]").toDouble(), 3.0);
}

TEST_F(Frmp110, UnErrorDeLaBaseAlBuscarLaLocalidadSeMuestraYElCodigoQueda) {
    RegistrarContribuyente(CuitA);
    Sql("ALTER TABLE [0719Loca] RENAME TO LocaAparte");
    BuscarCuit(CuitA);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_TRUE(dialogos->cajas[0].texto.startsWith("Error Nº: ")) << dialogos->cajas[0].texto.toStdString();
    EXPECT_EQ(dialogos->cajas[0].titulo, "Contribuyentes");
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
    EXPECT_TRUE(Habilitado("CmdModificar"));
    // Leaving the box: the same error, and the code is not turned into 0.
    Escribir(w<QLineEdit>("MELoca"), "7");
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_TRUE(dialogos->cajas[1].texto.startsWith("Error Nº: "));
    EXPECT_EQ(w<QLineEdit>("MELoca")->text(), "7");
}

TEST_F(Frmp110, CadaCajaSeLlamaComoSuRotuloYElRotuloLlevaASuCaja) {
    const QList<QPair<const char*, QString>> cajas{{"MECuit", "C.U.I.T."},     {"TxtRazon", "Razón Social"},
                                                   {"MECodCalle", "Calle"},    {"MENro", "Número"},
                                                   {"txtcTelR", "Teléfono"},   {"MELoca", "Localidad"},
                                                   {"LblProvincia", "Provincia"}};
    for (const auto& [nombre, rotulo] : cajas) {
        QWidget* caja = w(nombre);
        if (qobject_cast<QLabel*>(caja)) {
            // A value label is read as the value it shows; its caption describes it.
            EXPECT_EQ(caja->accessibleName(), QString()) << nombre;
            EXPECT_EQ(caja->accessibleDescription(), rotulo) << nombre;
        } else {
            EXPECT_EQ(caja->accessibleName(), rotulo) << nombre;
        }
        QLabel* etiqueta = nullptr;
        for (QLabel* l : ventana->findChildren<QLabel*>())
            if (l->buddy() == caja) etiqueta = l;
        ASSERT_NE(etiqueta, nullptr) << nombre;
        EXPECT_EQ(etiqueta->text(), rotulo);
    }
    // 9225 twips wide; at least 5850 high, as high as its pages ask (the activity grid under the tree).
    EXPECT_EQ(ventana->width(), 615);
    EXPECT_GE(ventana->height(), 390);
}

// A taxpayer with twelve stored activities: the grid shows the first ten and
// says so once; "&Modificar" rewrites those ten and leaves the other two as
// they were stored (position and declared base included).
TEST_F(Frmp110, MasDeDiezActividadesLasNoMostradasQuedanComoEstaban) {
    RegistrarContribuyente(CuitA);
    const QVariant cuit(QString(CuitA).toLongLong());
    for (int i = 1; i <= 12; ++i)
        Sql("INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro, nAlicuota, nMontoImp) VALUES (?, ?, ?, 1, ?)",
            {cuit, 200 + i, i, i > 10 ? 50 : 0});
    BuscarCuit(CuitA);
    const QString aviso = "El contribuyente tiene más de 10 actividades; se muestran las 10 primeras.";
    ASSERT_EQ(Textos(), QStringList{aviso});
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Informacion);
    EXPECT_EQ(dialogos->cajas[0].titulo, ventana->windowTitle());
    EXPECT_EQ(sel->msknCodRubro(9)->text(), "210");

    QTest::mouseClick(w<QPushButton>("CmdModificar"), Qt::LeftButton);
    EXPECT_EQ(Textos(), QStringList{aviso});
    EXPECT_EQ(Cantidad("0719Det"), 12);
    EXPECT_EQ(Cantidad("0719Det", "nCodRubro IN (211, 212) AND nMontoImp = 50 AND nRubro = nCodRubro - 200"), 2);

    // A row taken out of the ten goes; the two never shown stay.
    sel->EliminarFilaActividad(0);
    QTest::mouseClick(w<QPushButton>("CmdModificar"), Qt::LeftButton);
    EXPECT_EQ(Cantidad("0719Det"), 11);
    EXPECT_EQ(Cantidad("0719Det", "nCodRubro = 201"), 0);
    EXPECT_EQ(Cantidad("0719Det", "nCodRubro IN (211, 212) AND nMontoImp = 50"), 2);
}

// With a font that makes its pages taller than the smallest supported screen
// (1024 x 768) leaves, the window stops at that bound.
TEST_F(Frmp110, ConLetraGrandeLaVentanaNoPasaDeLaPantallaMasChica) {
    const LetraPrueba grande(30);
    frmp110 otra;
    ASSERT_TRUE(MostrarActiva(&otra));
    // 16 px of frame borders; 80 px of caption, lower border and task bar.
    EXPECT_EQ(otra.height(), 768 - 80);
    EXPECT_LE(otra.width(), 1024 - 16);
}

// The "Actividades" page gives its grid the room the window has: most of its
// ten rows show under the tree, and nothing is left empty below the buttons.
TEST_F(Frmp110, LaGrillaDeActividadesTomaElEspacioDeLaVentana) {
    w<QTabBar>("tbs110")->setCurrentIndex(1);
    QApplication::processEvents();
    auto* area = ventana->findChild<QWidget*>("picActividades")->parentWidget();
    int vistas = 0;
    for (QLabel* l : ventana->findChildren<QLabel*>("lblcNomRubro"))
        if (l->mapTo(area, QPoint(0, l->height())).y() <= area->height())
            ++vistas;
    EXPECT_GE(vistas, 8) << "filas visibles de " << SelectorActividades::CantidadFilas;
    EXPECT_LE(ventana->frameGeometry().height(), 768);
}
