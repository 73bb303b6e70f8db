// The clients' and providers' window driven as a user would, offscreen.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "DialogosPrueba.h"
#include "RelojPrueba.h"
#include "PruebaVentana.h"
#include "agents/Agentes.h"
#include "agents/frmp301.h"
#include "core/Globales.h"
#include "core/listas/ListaSeleccion.h"
#include "core/principal/FabricaVentanas.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"

namespace {

constexpr const char* Cuit = "20123456786";

class Frmp301 : public PruebaVentana {
protected:
    Frmp301() {
        opciones.sql = "INSERT INTO [0719Call] VALUES (10, 'SAN MARTIN');"
                       "INSERT INTO [0719Loca] VALUES (5, 'CAPITAL', 5000, 'CORDOBA');";
    }
    void Abrir(const QString& tag = "CP") {
        RegistrarVentanasAgentes();
        ventana.reset(static_cast<frmp301*>(CrearVentana("frmp301", nullptr)));
        ASSERT_NE(ventana, nullptr);
        if (!tag.isEmpty()) ventana->setProperty("Tag", tag);
        ASSERT_TRUE(MostrarActiva(ventana.get()));
        ventana->AlActivarse();
    }
    void TearDown() override {
        ventana.reset();
        PruebaVentana::TearDown();
    }
    template <class T = QWidget>
    T* w(const char* nombre) {
        return Control<T>(ventana.get(), nombre);
    }
    bool Habilitado(const char* nombre) { return w(nombre)->isEnabled(); }
    void Cliente(const char* barrio = "CENTRO") {
        Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, "
            "nCodLoc, cTipoCont) VALUES (?, 'PEREZ JUAN', 10, 'SAN MARTIN', 12, '1', 'B', ?, 5, 'I')",
            {QVariant(QString(Cuit).toLongLong()), barrio});
    }
    std::unique_ptr<frmp301> ventana;
};

TEST_F(Frmp301, AltaDeUnClienteConCalleSinCodigo) {
    Abrir();
    EXPECT_EQ(ventana->windowTitle(), "Clientes/Proveedores");
    EXPECT_FALSE(Habilitado("MELoca"));
    Escribir(w<QLineEdit>("MECuit"), Cuit);
    EXPECT_TRUE(Habilitado("CmdAgregar"));
    EXPECT_FALSE(Habilitado("CmdModificar"));
    EXPECT_TRUE(Habilitado("MELoca"));
    Escribir(w<QLineEdit>("TxtRazon"), "GOMEZ ANA");
    // An empty street code becomes 0 and the name is typed by hand.
    Escribir(w<QLineEdit>("MECodCalle"), "");
    EXPECT_EQ(w<QLineEdit>("MECodCalle")->text(), "0");
    EXPECT_EQ(QApplication::focusWidget(), w("lblCalle"));
    Escribir(w<QLineEdit>("lblCalle"), "CAMINO VIEJO");
    Escribir(w<QLineEdit>("MELoca"), "5");
    EXPECT_EQ(w<QLabel>("LblLoca")->text(), "CAPITAL");
    EXPECT_EQ(w<QLabel>("lblPostal")->text(), "5000");
    EXPECT_EQ(w<QLabel>("LblProvincia")->text(), "CORDOBA");
    dialogos->responder(vbOK);
    QTest::mouseClick(w<QPushButton>("CmdAgregar"), Qt::LeftButton);
    EXPECT_EQ(Textos(), QStringList{"Alta Realizada"});
    const Registros r = BD().Consultar("SELECT cRazSoc, nCodCalle, cNomCalle, cBarrioDom, nCodLoc, cTipoCont FROM [0719Con]");
    ASSERT_EQ(r.cantidad(), 1);
    EXPECT_EQ(r.valor(0, "cRazSoc").toString(), "GOMEZ ANA");
    EXPECT_EQ(r.valor(0, "nCodCalle").toLongLong(), 0);
    EXPECT_EQ(r.valor(0, "cNomCalle").toString(), "CAMINO VIEJO");
    EXPECT_EQ(r.valor(0, "cBarrioDom").toString(), " ");
    EXPECT_EQ(r.valor(0, "nCodLoc").toLongLong(), 5);
    EXPECT_EQ(r.valor(0, "cTipoCont").toString(), "I");
    EXPECT_EQ(w<QTableView>("DBGrid1")->model()->rowCount(), 1);
    EXPECT_TRUE(w<QLineEdit>("TxtRazon")->text().isEmpty());
    EXPECT_FALSE(Habilitado("CmdAgregar"));
    EXPECT_EQ(QApplication::focusWidget(), w("CmdSalir"));
}

struct CasoCuitVentana {
    const char* nombre;
    const char* tecleado;
    const char* mensaje;
};

class Frmp301Cuit : public Frmp301, public ::testing::WithParamInterface<CasoCuitVentana> {};

TEST_P(Frmp301Cuit, UnCuitRechazadoDaSuMensajeYVuelveAlCampo) {
    Abrir();
    dialogos->responder(vbOK);
    Escribir(w<QLineEdit>("MECuit"), GetParam().tecleado);
    EXPECT_EQ(Textos(), QStringList{GetParam().mensaje});
    EXPECT_EQ(dialogos->cajas.at(0).titulo, TituloAplicacion());
    EXPECT_EQ(QApplication::focusWidget(), w("MECuit"));
    EXPECT_FALSE(Habilitado("CmdAgregar"));
}

INSTANTIATE_TEST_SUITE_P(Casos, Frmp301Cuit,
                         ::testing::Values(CasoCuitVentana{"Vacio", "", "Ingrese Nro.Correcto"},
                                           CasoCuitVentana{"OnceCeros", "00000000000", "Ingrese Nro.Correcto"},
                                           CasoCuitVentana{"DigitoErroneo", "20123456780", "dígito erróneo"}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(Frmp301, ElCuitVacioQuedaEnCero) {
    Abrir();
    dialogos->responder(vbOK);
    Escribir(w<QLineEdit>("MECuit"), "");
    EXPECT_EQ(w<CajaMascara>("MECuit")->digitos(), "0");
}

TEST_F(Frmp301, ElegidoDeLaListaSeModificaConservandoElBarrioYSeElimina) {
    Cliente();
    Sql("INSERT INTO [0719Bol] (nCuit) VALUES (20123456786)");
    Sql("INSERT INTO [0719Det] (nCuit, nRubro, nCodRubro) VALUES (20123456786, 1, 111)");
    Abrir();
    auto* grilla = w<QTableView>("DBGrid1");
    ASSERT_EQ(grilla->model()->rowCount(), 1);
    EXPECT_EQ(grilla->model()->index(0, 0).data().toString(), Cuit);
    grilla->setFocus();
    grilla->setCurrentIndex(grilla->model()->index(0, 1));
    QTest::keyClick(grilla, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w("MECuit"));
    EXPECT_EQ(w<QLineEdit>("TxtRazon")->text(), "PEREZ JUAN");
    EXPECT_EQ(w<QLineEdit>("TxtBarrio")->text(), "CENTRO");
    EXPECT_EQ(w<QLabel>("LblLoca")->text(), "CAPITAL");
    EXPECT_TRUE(Habilitado("MELoca"));
    QTest::keyClick(w("MECuit"), Qt::Key_Tab);
    ASSERT_TRUE(Habilitado("CmdModificar"));
    EXPECT_TRUE(Habilitado("CmdEliminar"));
    Escribir(w<QLineEdit>("TxtRazon"), "PEREZ JUANA");
    dialogos->responder(vbOK);
    QTest::mouseClick(w<QPushButton>("CmdModificar"), Qt::LeftButton);
    EXPECT_EQ(Textos(), QStringList{"Modificación Realizada"});
    EXPECT_EQ(BD().ConsultarValor("SELECT cRazSoc FROM [0719Con]").toString(), "PEREZ JUANA");
    EXPECT_EQ(BD().ConsultarValor("SELECT cBarrioDom FROM [0719Con]").toString(), "CENTRO");
    EXPECT_EQ(grilla->model()->index(0, 1).data().toString(), "PEREZ JUANA");
    EXPECT_EQ(w<QLineEdit>("TxtRazon")->text(), "PEREZ JUANA");

    // The deletion asks nothing.
    QTest::mouseClick(w<QPushButton>("CmdEliminar"), Qt::LeftButton);
    EXPECT_EQ(dialogos->cajas.size(), 1);
    for (const char* t : {"0719Con", "0719Bol", "0719Det"}) EXPECT_EQ(Cantidad(t), 0) << t;
    EXPECT_EQ(grilla->model()->rowCount(), 0);
    EXPECT_TRUE(w<QLineEdit>("TxtRazon")->text().isEmpty());
    EXPECT_FALSE(Habilitado("CmdEliminar") || Habilitado("CmdModificar") || Habilitado("CmdAgregar"));
}

TEST_F(Frmp301, ConLaListaVaciaElegirAvisaQueNoHayContribuyentes) {
    Abrir();
    dialogos->responder(vbOK);
    QTest::keyClick(w("DBGrid1"), Qt::Key_Return);
    EXPECT_EQ(Textos(), QStringList{"No Existen Contribuyentes"});
    EXPECT_EQ(QApplication::focusWidget(), w("MECuit"));
}

TEST_F(Frmp301, SinLaEtiquetaCPNoCargaNada) {
    Cliente();
    Abrir(QString());
    EXPECT_NE(ventana->windowTitle(), "Clientes/Proveedores");
    EXPECT_EQ(w<QTableView>("DBGrid1")->model()->rowCount(), 0);
}

TEST_F(Frmp301, UnCuitDeContribuyenteRegistradoOfreceAltaYElAltaEsDuplicado) {
    Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'REGISTRADO', 'D')");
    Abrir();
    Escribir(w<QLineEdit>("MECuit"), Cuit);
    ASSERT_TRUE(Habilitado("CmdAgregar"));
    Escribir(w<QLineEdit>("TxtRazon"), "OTRO");
    Escribir(w<QLineEdit>("MECodCalle"), "10");
    EXPECT_EQ(w<QLineEdit>("lblCalle")->text(), "SAN MARTIN");
    Escribir(w<QLineEdit>("MELoca"), "5");
    dialogos->responder(vbCancel);
    QTest::mouseClick(w<QPushButton>("CmdAgregar"), Qt::LeftButton);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto,
              "La información ya existe o fue dada de alta por otro usuario.\rImposible terminar transacción.");
    EXPECT_EQ(dialogos->cajas[0].titulo, "Atención");
    // Nothing was written and the typed client stays for another try.
    EXPECT_EQ(BD().ConsultarValor("SELECT cRazSoc FROM [0719Con]").toString(), "REGISTRADO");
    EXPECT_EQ(w<QLineEdit>("TxtRazon")->text(), "OTRO");
}

struct CasoValidacion {
    const char* nombre;
    const char* razon;
    const char* calle;
    const char* localidad;
    const char* mensaje;
    const char* foco;
};

class Frmp301Validar : public Frmp301, public ::testing::WithParamInterface<CasoValidacion> {};

TEST_P(Frmp301Validar, ElPrimerCampoQueFallaDaSuMensaje) {
    const CasoValidacion c = GetParam();
    Abrir();
    Escribir(w<QLineEdit>("MECuit"), Cuit);
    w<QLineEdit>("TxtRazon")->setText(c.razon);
    w<QLineEdit>("lblCalle")->setText(c.calle);
    w<QLineEdit>("MELoca")->setText(c.localidad);
    dialogos->responder(vbOK);
    const int esperado = relojPrueba->esperado;
    EXPECT_FALSE(ventana->ValidarTodo());
    EXPECT_EQ(Textos(), QStringList{c.mensaje});
    EXPECT_EQ(QApplication::focusWidget(), w(c.foco));
    // The focus only: the field is not flashed.
    EXPECT_EQ(relojPrueba->esperado, esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Frmp301Validar,
    ::testing::Values(CasoValidacion{"SinNombre", "  ", "X", "5", "Ingrese Nombre o Razón Social", "TxtRazon"},
                      CasoValidacion{"SinCalle", "A", " ", "5", "Ingrese nombre de Calle", "lblCalle"},
                      CasoValidacion{"LocalidadCero", "A", "X", "0", "Ingrese Código de Localidad", "MELoca"}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(Frmp301, UnaLocalidadInexistenteAbreSuListaYLaRespuestaLlegaAlActivarse) {
    Abrir();
    Escribir(w<QLineEdit>("MECuit"), Cuit);
    AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* lista) { lista->Responder(); });
    Escribir(w<QLineEdit>("MELoca"), "999");
    ventana->AlActivarse();
    EXPECT_EQ(w<QLineEdit>("MELoca")->text().trimmed(), "5");
    EXPECT_EQ(w<QLabel>("LblLoca")->text(), "CAPITAL");
}

}  // namespace
