#include "direct_return/AnexosDeclaracion.h"

#include <gtest/gtest.h>

#include "PruebaVentana.h"
#include "core/Globales.h"
#include "direct_return/ImpresionDeclaracion.h"
#include "platform/db/BaseDatos.h"

namespace {

constexpr qint64 kCuit = 20123456786;
const AnexoDeclaracion kRetenciones{kCuit, TipoAnexo::Retencion, 202403};

struct CasoBusqueda {
    const char* nombre;
    QList<qint64> agentes;   // in the grid's order
    const char* digitos;
    int fila;
    const char* cuit;
};

class BusquedaAgenteTest : public ::testing::TestWithParam<CasoBusqueda> {};

TEST_P(BusquedaAgenteTest, LaPrimeraFilaQueEmpiezaConLoTipeado) {
    const CasoBusqueda& c = GetParam();
    const BusquedaAgente b = BuscarAgenteEnGrilla(c.agentes, QString::fromLatin1(c.digitos));
    EXPECT_EQ(b.fila, c.fila);
    EXPECT_EQ(b.cuit, QString::fromLatin1(c.cuit));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, BusquedaAgenteTest,
    ::testing::Values(
        CasoBusqueda{"UnDigitoHallaElPrimero", {20111111112, 27222222223}, "2", 0, "20111111112"},
        CasoBusqueda{"DosDigitosHallanElSegundo", {20111111112, 27222222223}, "27", 1, "27222222223"},
        CasoBusqueda{"NingunoVuelveAlPrimero", {20111111112, 27222222223}, "3", 0, ""},
        CasoBusqueda{"NadaTipeadoVuelveAlPrimero", {20111111112, 27222222223}, "", 0, ""},
        CasoBusqueda{"SinFilas", {}, "2", -1, ""},
        CasoBusqueda{"ElCuitEnteroDeUnAgenteRepetidoHallaSuPrimeraCarga", {30333333334, 20111111112, 20111111112},
                     "20111111112", 1, "20111111112"},
        // An agent loaded after a greater one is found all the same.
        CasoBusqueda{"UnAgenteCargadoDespuesDeOtroMayor", {29444444445, 27222222223}, "27", 1, "27222222223"}),
    [](const auto& i) { return std::string(i.param.nombre); });

class AnexosDeclaracionTest : public PruebaVentana {
protected:
    QList<int> Ordenes(const AnexoDeclaracion& a) {
        QList<int> o;
        const Registros r = LeerFilasAnexo(BD(), a);
        for (int i = 0; i < r.cantidad(); ++i)
            o << r.valor(i, "nOrden").toInt();
        return o;
    }
};

// Each row is numbered after the greatest order of its own annex, so the order
// of a deleted last row is given again; the amount starts at 0.
TEST_F(AnexosDeclaracionTest, CadaFilaSeNumeraDespuesDeLaMayorDeSuAnexo) {
    Sql("INSERT INTO [0719ReP] (nCuit, nCuitAgte, nPeriodo, nImporte, cTipReg, nOrden) VALUES "
        "(?, 30333333334, 202403, 5, 'P', 7), (?, 30333333334, 202402, 5, 'R', 9)",
        {kCuit, kCuit});
    QList<qlonglong> filas;
    for (int i = 0; i < 3; ++i)
        filas << AgregarFilaAnexo(BD(), kRetenciones, 27222222223, {}).value_or(0);
    EXPECT_EQ(Ordenes(kRetenciones), (QList<int>{1, 2, 3})) << "another kind or period counts for nothing";
    EliminarFilaAnexo(BD(), kRetenciones, filas[2]);
    const auto cuarta = AgregarFilaAnexo(BD(), kRetenciones, 20111111112, {});
    ASSERT_TRUE(cuarta);
    EXPECT_EQ(Ordenes(kRetenciones), (QList<int>{1, 2, 3}));
    const Registros r = LeerFilasAnexo(BD(), kRetenciones);
    EXPECT_EQ(r.valor(2, "Fila").toLongLong(), *cuarta);
    EXPECT_EQ(r.valor(2, "nCuitAgte").toLongLong(), 20111111112);
    EXPECT_EQ(r.valor(2, "nImporte").toDouble(), 0.0);
    EXPECT_EQ(r.valor(2, "cTipReg").toString(), "R");
    EXPECT_EQ(r.valor(2, "nPeriodo").toInt(), 202403);
}

// A row is named with its annex: the amount and the deletion of another
// annex's row under the same stored number change nothing.
TEST_F(AnexosDeclaracionTest, ElImporteYElBorradoSoloTocanUnaFilaDelAnexo) {
    const qlonglong r1 = *AgregarFilaAnexo(BD(), kRetenciones, 27222222223, {});
    const qlonglong r2 = *AgregarFilaAnexo(BD(), kRetenciones, 27222222223, {});
    const AnexoDeclaracion percepciones{kCuit, TipoAnexo::Percepcion, 202403};
    const qlonglong p1 = *AgregarFilaAnexo(BD(), percepciones, 27222222223, {});
    EXPECT_TRUE(GrabarImporteAnexo(BD(), kRetenciones, r2, Importe::DesdeCentavos(15050), {}));
    EXPECT_TRUE(GrabarImporteAnexo(BD(), kRetenciones, p1, Importe::DesdeCentavos(999), {}));
    EXPECT_TRUE(GrabarImporteAnexo(BD(), percepciones, p1, Importe::DesdeCentavos(-15000), {}));
    EliminarFilaAnexo(BD(), percepciones, r1);
    EXPECT_EQ(SumarAnexo(BD(), kCuit, TipoAnexo::Retencion, 202403), Importe::DesdeCentavos(15050));
    EXPECT_EQ(SumarAnexo(BD(), kCuit, TipoAnexo::Percepcion, 202403), Importe::DesdeCentavos(-15000));
    EXPECT_EQ(Cantidad("0719ReP"), 3);
}

// A refused addition is asked about after its rollback: Retry adds the row once.
TEST_F(AnexosDeclaracionTest, UnaAltaRechazadaSeReintentaOSeAbandonaSinDejarNada) {
    Sql("CREATE TRIGGER ocupado BEFORE INSERT ON [0719ReP] BEGIN SELECT RAISE(ABORT, 'ocupado'); END");
    int preguntas = 0;
    EXPECT_FALSE(AgregarFilaAnexo(BD(), kRetenciones, 27222222223, [&](const ExcepcionBD&) {
        ++preguntas;
        return Reintento::Abandonar;
    }));
    EXPECT_EQ(Cantidad("0719ReP"), 0);
    EXPECT_TRUE(AgregarFilaAnexo(BD(), kRetenciones, 27222222223, [&](const ExcepcionBD&) {
        ++preguntas;
        BD().Ejecutar("DROP TRIGGER ocupado");
        return Reintento::Reintentar;
    }));
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(Ordenes(kRetenciones), (QList<int>{1}));
}

}   // namespace

namespace {

// An annex prints on one form with one PDF417 symbol: the agent that would
// take it past what that symbol holds is not added (nothing stored, the reason
// given with both counts), and the annex as it stands still prints. A repeated
// agent adds no block to the symbol, so it is still taken.
TEST_F(AnexosDeclaracionTest, ElAgenteQueElSimboloNoAdmiteNoSeAgrega) {
    std::optional<FalloPreparacion> noImprime;
    int agregados = 0;
    for (; agregados < 400 && !noImprime; ++agregados)
        AgregarFilaAnexo(BD(), kRetenciones, 20100000000LL + 13 * agregados, {}, &noImprime);
    ASSERT_TRUE(noImprime);
    const int admitidos = agregados - 1;
    EXPECT_EQ(Ordenes(kRetenciones).size(), admitidos) << "the refused agent is not stored";
    const std::optional<AgentesDelSimbolo> cuenta = AgentesQueNoCaben(*noImprime);
    ASSERT_TRUE(cuenta) << noImprime->texto.toStdString();
    EXPECT_EQ(cuenta->agentes, admitidos + 1);
    EXPECT_EQ(cuenta->admitidos, admitidos);
    EXPECT_GT(admitidos, 100);
    EXPECT_FALSE(PrepararSimbolo(BD(), SimboloAnexo(kRetenciones.cuit, kRetenciones.periodo, kRetenciones.tipo)));
    noImprime.reset();
    EXPECT_TRUE(AgregarFilaAnexo(BD(), kRetenciones, 20100000000LL, {}, &noImprime));
    EXPECT_FALSE(noImprime);
    EXPECT_FALSE(BD().EnTransaccion());
}

}  // namespace
