// The perceptions' domain on a database file of the test's own.
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "agents/Percepciones.h"
#include "platform/db/BaseDatos.h"

namespace {

// Each case uses screen text with a decimal comma; results are compared through TextoPantalla.
struct CasoCalculo {
    const char* nombre;
    const char* monto;
    const char* tasa;
    const char* total;
    const char* impuesto;
    const char* adicional;
};

class CalculoDePercepcion : public ::testing::TestWithParam<CasoCalculo> {};

TEST_P(CalculoDePercepcion, CadaPasoAlCentavoDesdeElAnteriorRedondeado) {
    const CasoCalculo c = GetParam();
    const CalculoPercepcion r = CalcularPercepcion(*Importe::Leer(c.monto), *Importe::Leer(c.tasa));
    EXPECT_EQ(r.total.TextoPantalla(), c.total);
    EXPECT_EQ(r.impuesto.TextoPantalla(), c.impuesto);
    EXPECT_EQ(r.adicional.TextoPantalla(), c.adicional);
}

// In every case the adicional is the total minus the impuesto: 3 % of 1000 is 30,00, split into
// 27,27 and 2,73. In the second case 1 % of 0,5 is 0,005, which rounds up to 0,01, and all of it
// goes to the impuesto.
INSTANTIATE_TEST_SUITE_P(Casos, CalculoDePercepcion,
                         ::testing::Values(CasoCalculo{"MilAlTres", "1000", "3", "30,00", "27,27", "2,73"},
                                           CasoCalculo{"TotalMitadHaciaArriba", "0,5", "1", "0,01", "0,01", "0,00"},
                                           CasoCalculo{"TasaConDecimales", "1234,56", "3,85", "47,53", "43,21",
                                                       "4,32"},
                                           CasoCalculo{"TasaMenorQueUno", "100", "0,2", "0,20",
                                                       "0,18", "0,02"}),
                         [](const auto& i) { return std::string(i.param.nombre); });

class Percepciones : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        bd.Abrir(CrearBasePrueba(ruta("base.mdb")), ClaveBDPrueba());
        // Fills the voucher-type table, which the grid reads to name each type.
        CrearTablaComprobantes(bd);
    }
    void TearDown() override {
        bd.Cerrar();
        CarpetaPrueba::TearDown();
    }
    // Type 5 with positive amounts: the save is expected to store them negative, which is what
    // makes this voucher a credit note.
    static Percepcion Nota() {
        Percepcion p;
        p.cuit = "20123456786";
        p.tipoComp = "5";
        p.comp = "000100000001";
        p.cuit3 = "30712345671";
        p.razonSocial = "CLIENTE SA";
        p.fecha = QDate(2004, 2, 10);
        p.concepto = 1;
        p.monto = *Importe::Leer("1000");
        p.impuesto = *Importe::Leer("27,27");
        p.adicional = *Importe::Leer("2,73");
        p.alicuota = *Importe::Leer("3");
        return p;
    }
    BaseDatos bd;
};

TEST_F(Percepciones, UnaNotaDeCreditoSeGuardaNegativaConLaTasaPositiva) {
    // An empty callback is enough here, since these saves are not expected to hit a database
    // error.
    ASSERT_EQ(GrabarPercepcion(bd, Nota(), std::nullopt, {}), ResultadoFilaLeida::Grabado);
    const Registros r = bd.Consultar("SELECT nMontoImp, nImpuesto, nAdicional, nAlicuota, FecPer, cTipoComp FROM [0719Percep]");
    ASSERT_EQ(r.cantidad(), 1);
    EXPECT_DOUBLE_EQ(r.valor(0, "nMontoImp").toDouble(), -1000);
    EXPECT_DOUBLE_EQ(r.valor(0, "nImpuesto").toDouble(), -27.27);
    EXPECT_DOUBLE_EQ(r.valor(0, "nAdicional").toDouble(), -2.73);
    // Only the amounts change sign; the rate is stored as entered.
    EXPECT_DOUBLE_EQ(r.valor(0, "nAlicuota").toDouble(), 3);
    EXPECT_EQ(r.valor(0, "FecPer").toString(), "2004-02-10");
    // A Factura A keeps its sign.
    Percepcion f = Nota();
    f.tipoComp = "1";
    f.comp = "000100000002";
    ASSERT_EQ(GrabarPercepcion(bd, f, std::nullopt, {}), ResultadoFilaLeida::Grabado);
    // Type 1, a Factura A, is stored with its positive sign.
    EXPECT_DOUBLE_EQ(bd.ConsultarValor("SELECT nImpuesto FROM [0719Percep] WHERE cTipoComp = '1'").toDouble(), 27.27);
    const Registros g = GrillaPercepciones(bd, "20123456786");
    ASSERT_EQ(g.cantidad(), 2);
    // The grid names type 5 from the voucher-type table as "Nota de Crédito A".
    EXPECT_EQ(g.valor(0, "DesComp").toString(), "Nota de Crédito A");
}

TEST_F(Percepciones, CuitYDocumentoVaciosNoSeEscriben) {
    Percepcion p = Nota();
    p.cuit3.clear();
    p.docum = "12345678";
    ASSERT_EQ(GrabarPercepcion(bd, p, std::nullopt, {}), ResultadoFilaLeida::Grabado);
    // An empty CUIT is stored as NULL, not as zero.
    EXPECT_TRUE(bd.ConsultarValor("SELECT nCuit3 FROM [0719Percep]").isNull());
    // A rewritten row keeps the document the box no longer holds.
    const auto leido = LeerPercepcion(bd, bd.ConsultarValor("SELECT rowid FROM [0719Percep]").toLongLong());
    ASSERT_TRUE(leido.has_value());
    Percepcion cambio = p;
    cambio.docum.clear();
    cambio.cuit3 = "30712345671";
    // Passing the row read earlier makes this a rewrite, and an empty docum leaves the stored
    // document as it was.
    ASSERT_EQ(GrabarPercepcion(bd, cambio, leido, {}), ResultadoFilaLeida::Grabado);
    EXPECT_EQ(bd.ConsultarValor("SELECT nDocum FROM [0719Percep]").toLongLong(), 12345678);
    EXPECT_EQ(bd.ConsultarValor("SELECT nCuit3 FROM [0719Percep]").toLongLong(), 30712345671);
    // The rewrite touches the same row; it adds no second one.
    EXPECT_EQ(bd.ConsultarValor("SELECT COUNT(*) FROM [0719Percep]").toLongLong(), 1);
}

TEST_F(Percepciones, UnaFilaQueOtroUsuarioCambioEsConflicto) {
    ASSERT_EQ(GrabarPercepcion(bd, Nota(), std::nullopt, {}), ResultadoFilaLeida::Grabado);
    const auto leido = LeerPercepcion(bd, bd.ConsultarValor("SELECT rowid FROM [0719Percep]").toLongLong());
    // Another user changes the row after it was read, so the row no longer matches what was read.
    bd.Ejecutar("UPDATE [0719Percep] SET cRazSoc = 'OTRO'");
    long numero = 0;
    EXPECT_EQ(GrabarPercepcion(bd, Nota(), leido,
                               [&](const ExcepcionBD& e) {
                                   numero = e.numero();
                                   return Reintento::Abandonar;
                               }),
              ResultadoFilaLeida::CambiadoPorOtro);
    EXPECT_EQ(numero, ErrBD::CambiadoPorOtroUsuario);
    // The conflict leaves the other user's value in place.
    EXPECT_EQ(bd.ConsultarValor("SELECT cRazSoc FROM [0719Percep]").toString(), "OTRO");
}

TEST_F(Percepciones, LaTablaDeComprobantesQuedaConSusSeisTipos) {
    // Swaps in a table with an extra column and a stray type 9; CrearTablaComprobantes must
    // rebuild it with exactly types 1 to 6.
    bd.Ejecutar("DROP TABLE [0719Comprobantes]");
    bd.Ejecutar("CREATE TABLE [0719Comprobantes] (cTipoComp TEXT, cDesComp TEXT, extra INTEGER)");
    bd.Ejecutar("INSERT INTO [0719Comprobantes] VALUES ('9', 'Viejo', 1)");
    CrearTablaComprobantes(bd);
    const QList<TipoComprobante> tipos = LeerTiposComprobante(bd);
    ASSERT_EQ(tipos.size(), 6);
    EXPECT_EQ(tipos.first().descripcion, "Factura A");
    EXPECT_EQ(tipos.last().codigo, "6");
    EXPECT_EQ(tipos.last().descripcion, "Nota de Crédito B");
}

// The twelve digits split into a four-digit point of sale and an eight-digit number.
TEST(ComprobantePercepcion, SeMuestraConGuion) { EXPECT_EQ(ComprobanteMostrado("000100000001"), "0001-00000001"); }

}  // namespace
