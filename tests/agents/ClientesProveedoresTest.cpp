// The clients' and providers' domain on a database file of the test's own.
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "agents/ClientesProveedores.h"
#include "platform/db/BaseDatos.h"

namespace {

struct CasoCuit {
    const char* nombre;
    const char* digitos;
    CuitCliente esperado;
};

class ValidaCuitCliente : public ::testing::TestWithParam<CasoCuit> {};

TEST_P(ValidaCuitCliente, DaElResultadoDelCaso) {
    EXPECT_EQ(ValidaCuit(GetParam().digitos), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ValidaCuitCliente,
    ::testing::Values(CasoCuit{"Valido", "20123456786", CuitCliente::Valido},
                      CasoCuit{"DigitoErroneo", "20123456780", CuitCliente::DigitoErroneo},
                      CasoCuit{"UnCero", "0", CuitCliente::Corto},
                      CasoCuit{"NueveDigitos", "201234567", CuitCliente::Corto},
                      // Ten digits: the missing eleventh counts as 0.
                      CasoCuit{"DiezDigitosVerificadorCero", "1000000003", CuitCliente::Valido},
                      // First check value 10: the "23" form gives 9.
                      CasoCuit{"DiezAceptadoPorLaFormaVeintitres", "20000006009", CuitCliente::Valido},
                      CasoCuit{"DiezYLaFormaVeintitresOtroDigito", "20000006001", CuitCliente::DigitoErroneo},
                      // The "23" form gives 10 again: refused.
                      CasoCuit{"DiezDosVeces", "23000000061", CuitCliente::DigitoErroneo}),
    [](const auto& i) { return std::string(i.param.nombre); });

class ClientesProveedores : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        ruta_ = CrearBasePrueba(ruta("base.mdb"));
        bd.Abrir(ruta_, ClaveBDPrueba());
    }
    void TearDown() override {
        bd.Cerrar();
        CarpetaPrueba::TearDown();
    }
    DatosClienteProveedor Cliente() const {
        DatosClienteProveedor d;
        d.cuit = "20123456786";
        d.razonSocial = "PEREZ JUAN";
        d.nroDom = 12;
        d.nomCalle = "SIN CODIGO";
        d.codLoc = 5;
        return d;
    }
    qlonglong Filas(const QString& tabla) {
        return bd.ConsultarValor("SELECT COUNT(*) FROM " + CitarIdentificador(tabla) + " WHERE nCuit = 20123456786")
            .toLongLong();
    }
    void Hijos() {
        bd.Ejecutar("INSERT INTO [0719Bol] (nCuit) VALUES (20123456786)");
        bd.Ejecutar("INSERT INTO [0719BolDet] (nCuit, nLinea, nCodRubro) VALUES (20123456786, 1, 111)");
        bd.Ejecutar("INSERT INTO [0719Det] (nCuit, nRubro, nCodRubro) VALUES (20123456786, 1, 111)");
    }
    QString ruta_;
    BaseDatos bd;
};

TEST_F(ClientesProveedores, ElAltaGuardaElTipoIYUnBlancoEnLosTextosVacios) {
    ASSERT_EQ(GrabarClienteProveedor(bd, Cliente(), std::nullopt, {}), ResultadoFilaLeida::Grabado);
    const Registros r = bd.Consultar(
        "SELECT cTipoCont, cBarrioDom, cPisoDom, cDeptoDom, nCodCalle, cNomCalle, nNroDom, nCodLoc FROM [0719Con]");
    ASSERT_EQ(r.cantidad(), 1);
    EXPECT_EQ(r.valor(0, "cTipoCont").toString(), "I");
    for (const char* c : {"cBarrioDom", "cPisoDom", "cDeptoDom"}) EXPECT_EQ(r.valor(0, c).toString(), " ") << c;
    EXPECT_EQ(r.valor(0, "nCodCalle").toLongLong(), 0);
    EXPECT_EQ(r.valor(0, "cNomCalle").toString(), "SIN CODIGO");
    EXPECT_EQ(r.valor(0, "nNroDom").toLongLong(), 12);
    EXPECT_EQ(BuscarClienteProveedor(bd, "20123456786")->barrio, " ");
}

TEST_F(ClientesProveedores, UnCuitRegistradoComoContribuyenteNoSeEncuentraYSuAltaEsDuplicado) {
    bd.Ejecutar("INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'REGISTRADO', 'D')");
    EXPECT_FALSE(BuscarClienteProveedor(bd, "20123456786").has_value());
    long numero = 0;
    EXPECT_EQ(GrabarClienteProveedor(bd, Cliente(), std::nullopt,
                                     [&](const ExcepcionBD& e) {
                                         numero = e.numero();
                                         return Reintento::Abandonar;
                                     }),
              ResultadoFilaLeida::Abandonado);
    EXPECT_EQ(numero, ErrBD::ClaveDuplicada);
    EXPECT_EQ(bd.ConsultarValor("SELECT cRazSoc FROM [0719Con]").toString(), "REGISTRADO");
}

TEST_F(ClientesProveedores, UnCambioSobreLaFilaQueOtroUsuarioCambioPreguntaYElReintentoLaEscribe) {
    ASSERT_EQ(GrabarClienteProveedor(bd, Cliente(), std::nullopt, {}), ResultadoFilaLeida::Grabado);
    const auto leido = BuscarClienteProveedor(bd, "20123456786");
    bd.Ejecutar("UPDATE [0719Con] SET cRazSoc = 'OTRO USUARIO'");
    DatosClienteProveedor nuevo = Cliente();
    nuevo.razonSocial = "PEREZ JUANA";
    QList<long> errores;
    EXPECT_EQ(GrabarClienteProveedor(bd, nuevo, leido,
                                     [&](const ExcepcionBD& e) {
                                         errores << e.numero();
                                         return Reintento::Reintentar;
                                     }),
              ResultadoFilaLeida::Grabado);
    EXPECT_EQ(errores, QList<long>{ErrBD::CambiadoPorOtroUsuario});
    EXPECT_EQ(bd.ConsultarValor("SELECT cRazSoc FROM [0719Con]").toString(), "PEREZ JUANA");
    // Deleted meanwhile: nothing is created again.
    bd.Ejecutar("DELETE FROM [0719Con]");
    EXPECT_EQ(GrabarClienteProveedor(bd, nuevo, BuscarClienteProveedor(bd, "20123456786").value_or(nuevo), {}),
              ResultadoFilaLeida::EliminadoPorOtro);
    EXPECT_EQ(Filas("0719Con"), 0);
}

TEST_F(ClientesProveedores, LaEliminacionQuitaDeclaracionActividadesYCliente) {
    ASSERT_EQ(GrabarClienteProveedor(bd, Cliente(), std::nullopt, {}), ResultadoFilaLeida::Grabado);
    Hijos();
    EXPECT_TRUE(EliminarClienteProveedor(bd, "20123456786", {}));
    for (const char* t : {"0719Bol", "0719BolDet", "0719Det", "0719Con"}) EXPECT_EQ(Filas(t), 0) << t;
}

TEST_F(ClientesProveedores, UnFalloAMitadDeLaEliminacionNoBorraNada) {
    ASSERT_EQ(GrabarClienteProveedor(bd, Cliente(), std::nullopt, {}), ResultadoFilaLeida::Grabado);
    Hijos();
    bd.Ejecutar("CREATE TRIGGER falla BEFORE DELETE ON [0719Con] BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    EXPECT_FALSE(EliminarClienteProveedor(bd, "20123456786", {}));
    for (const char* t : {"0719Bol", "0719BolDet", "0719Det", "0719Con"}) EXPECT_EQ(Filas(t), 1) << t;
}

TEST_F(ClientesProveedores, LaEliminacionNoTocaLosDatosDeUnContribuyenteRegistradoConEseCuit) {
    // Another user deleted the client and registered the CUIT as a taxpayer meanwhile.
    bd.Ejecutar("INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'REGISTRADO', 'D')");
    Hijos();
    EXPECT_TRUE(EliminarClienteProveedor(bd, "20123456786", {}));
    for (const char* t : {"0719Bol", "0719BolDet", "0719Det", "0719Con"}) EXPECT_EQ(Filas(t), 1) << t;
}

}  // namespace
