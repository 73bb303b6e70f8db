/*
 * Checks the direct return's database side on a test database: reading activities with their
 * rates, the step-by-step rounding of the totals, reading a slip, and saving a return so that
 * slips, annexes and activity amounts all change or none do. It also checks summing payments on
 * account from 0719PagCta and from a separate Campestra.mdb file. DeclaracionDirectaTest hands
 * PruebaVentana, through opciones.sql, the rate catalogue and the taxpayer's activity rows. The
 * save tests store the slip that Abril builds. Several tests add rows of taxpayer 20999999990 to
 * show that they stay untouched.
 */
#include "direct_return/DeclaracionDirecta.h"

#include <gtest/gtest.h>

#include "PruebaVentana.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"

namespace {

// The taxpayer every test reads and writes. The seeded rows for 20999999990 belong to another
// taxpayer.
constexpr qint64 kCuit = 20123456786;

// Lets cases write amounts as decimal text such as "1.5" and compare them as Importe values,
// parsed through Importe::Leer.
Importe I(const char* texto) { return *Importe::Leer(QString::fromLatin1(texto)); }

class DeclaracionDirectaTest : public PruebaVentana {
protected:
    DeclaracionDirectaTest() {
        // The catalogue gives codes 11, 22 and 33 their reference rates. The kCuit rows have
        // nRubro 1 to 3: code 22 with nothing declared, code 11 declared at 3 % on 1000, and code
        // 0.
        opciones.sql = QStringLiteral(
            "INSERT INTO \"0719Rub\" (nCodRubro, cNomExtend, nAlicuota) VALUES (11, 'COMERCIO', 3.5), (22, 'SERVICIOS', 1.5),"
            " (33, 'INDUSTRIA', 2);"
            "INSERT INTO \"0719Det\" (nCuit, nCodRubro, nRubro, nAlicuota, nMontoImp) VALUES"
            " (20123456786, 22, 1, 4, 0), (20123456786, 11, 2, 3, 1000), (20123456786, 0, 3, 1, 0),"
            " (20999999990, 33, 1, 2, 50);");
    }
};

TEST_F(DeclaracionDirectaTest, LasActividadesVienenEnElOrdenDelPadronConLaAlicuotaDeReferenciaSiNuncaSeDeclararon) {
    // The list follows nRubro, so 22 comes before 11 even though its code is higher. Whether an
    // activity counts as declared shows in nMontoImp: 0 takes the catalogue's rate, and anything
    // else keeps the row's own rate.
    const QList<ActividadDirecta> a = LeerActividades(BD(), kCuit);
    ASSERT_EQ(a.size(), 2);   // code 0 is no activity
    EXPECT_EQ(a.at(0).codigo, 22);
    EXPECT_EQ(a.at(0).nombre, "SERVICIOS");
    EXPECT_EQ(a.at(0).base, Importe());
    EXPECT_EQ(a.at(0).alicuota, I("1.5")) << "never declared: the catalogue's rate, not the row's 4";
    EXPECT_EQ(a.at(1).codigo, 11);
    EXPECT_EQ(a.at(1).base, I("1000"));
    EXPECT_EQ(a.at(1).alicuota, I("3")) << "declared: the taxpayer's own rate";
    // A taxpayer with no rows gives an empty list, not an error.
    EXPECT_TRUE(LeerActividades(BD(), 20000000001).isEmpty());
}

// One totals case: the inputs and the expected results as decimal text, and the label expected for
// the resulting balance. Each pair in renglones is a base and a rate in percent.
struct CasoTotales {
    const char* nombre;
    QList<std::pair<const char*, const char*>> renglones;
    const char *pagos, *saldoAnterior, *retenciones, *percepciones, *baseFondo, *solidario;
    const char *ingresos, *adicional, *saldo, *total;
    const char* rotulo;
};

class TotalesDirectaTest : public ::testing::TestWithParam<CasoTotales> {};

// Worked case: 1000 at 3.5 % is 35, and 333.33 at 1.5 % is 4.99995. They are summed before
// rounding to give 40, the additional is 4, and the balance is 44. Rounding each product first
// would give the same 40 here, so the other cases pin the rule down.
TEST_P(TotalesDirectaTest, CadaPasoTrabajaSobreElValorRedondeadoDelAnterior) {
    const CasoTotales& c = GetParam();
    EntradaTotales e;
    for (const auto& [base, alicuota] : c.renglones)
        e.renglones << std::pair{I(base), I(alicuota)};
    e.pagosACuenta = I(c.pagos);
    e.saldoAnterior = I(c.saldoAnterior);
    e.retenciones = I(c.retenciones);
    e.percepciones = I(c.percepciones);
    e.baseFondo = I(c.baseFondo);
    e.aporteSolidario = I(c.solidario);
    const TotalesDirecta t = CalcularTotales(e);
    EXPECT_EQ(t.ingresos, I(c.ingresos));
    EXPECT_EQ(t.adicional, I(c.adicional));
    EXPECT_EQ(t.saldo, I(c.saldo));
    EXPECT_EQ(t.total, I(c.total));
    // The label follows the balance's sign: zero still goes to the Z.R.T., and only a negative
    // balance goes to the taxpayer.
    EXPECT_EQ(RotuloSaldo(t.saldo), QString::fromUtf8(c.rotulo));
}

// Worked numbers: "saldoAFavorDelContribuyenteNoSeDescuenta" gives 110 − 110 − 50 − 25 − 25 = −100
// and a total of 0 + 50 + 10 = 60, where 50 is 1 % of 5000. "anexosRedondeados" rounds 1.005 to
// 1.01 and −0.004 to 0, so 11 − 1.01 = 9.99. The cases are named after nombre.
INSTANTIATE_TEST_SUITE_P(
    Casos, TotalesDirectaTest,
    ::testing::Values(
        CasoTotales{"impuestosSumadosSinRedondear", {{"1000", "3.5"}, {"333.33", "1.5"}}, "0", "0", "0", "0", "0", "0",
                    "40", "4", "44", "44", "Saldo a favor de la Z.R.T.:"},
        CasoTotales{"adicionalConTresDecimalesEntraEnteroAlSaldo", {{"1335", "3"}}, "50", "0", "0", "0", "0", "0", "40.05",
                    "4.005", "-5.95", "0", "Saldo a favor del Contribuyente:"},
        CasoTotales{"saldoCeroEsAFavorDeLaZrt", {{"1000", "10"}}, "60", "40", "5", "5", "1000", "2.5", "100", "10", "0",
                    "12.5", "Saldo a favor de la Z.R.T.:"},
        CasoTotales{"saldoAFavorDelContribuyenteNoSeDescuenta", {{"1000", "10"}}, "110", "50", "25", "25", "5000", "10",
                    "100", "10", "-100", "60", "Saldo a favor del Contribuyente:"},
        CasoTotales{"fondoRedondeadoAlCentavo", {}, "0", "0", "0", "0", "0.5", "0", "0", "0", "0", "0.01",
                    "Saldo a favor de la Z.R.T.:"},
        CasoTotales{"anexosRedondeados", {{"100", "10"}}, "0", "0", "1.005", "-0.004", "0", "0", "10", "1", "9.99",
                    "9.99", "Saldo a favor de la Z.R.T.:"}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(DeclaracionDirectaTest, LaBoletaSoloSeLeeParaElPeriodoGuardado) {
    // The stored March slip leaves nCheque, nSaldoAntFavor and the payment date null, and its
    // nTipoDDJJ is 0.
    Sql(QStringLiteral("INSERT INTO \"0719Bol\" (nCuit, nAnoDec, nMesDec, nCheque, FecChq, cBanco, FecVenc, nAdicio, "
                       "nMontoFSP, nPagCta, nSaldoAntFavor, nAporteSolidario, nTipoDDJJ) "
                       "VALUES (?, 2024, 3, NULL, '2024-04-02', 'NACION', '2024-04-15', 4.5, 1000, 12.34, NULL, 7, 0)"),
        {kCuit});
    // The lookup is keyed on taxpayer, year and month, so April finds nothing. The argument order
    // is year then month.
    EXPECT_FALSE(LeerBoleta(BD(), kCuit, 2024, 4));
    const std::optional<BoletaDirecta> b = LeerBoleta(BD(), kCuit, 2024, 3);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->cheque) << "a Null cheque leaves the box as it was";
    EXPECT_EQ(b->fechaCheque, QDate(2024, 4, 2));
    EXPECT_EQ(b->banco, "NACION");
    EXPECT_EQ(b->localidadBanco, "");
    EXPECT_EQ(b->vencimiento, QDate(2024, 4, 15));
    EXPECT_FALSE(b->pago.isValid());
    EXPECT_EQ(b->pagosACuenta, I("12.34"));
    EXPECT_EQ(b->saldoAnterior, Importe());
    EXPECT_EQ(b->baseFondo, I("1000"));
    EXPECT_FALSE(b->original);
}

// The April 2024 slip the save tests store. Its empty cheque is used to check that it is written
// as Null.
BoletaDirecta Abril() {
    BoletaDirecta b;
    b.cuit = kCuit;
    b.anio = 2024;
    b.mes = 4;
    b.cheque = QString();
    b.banco = QStringLiteral("GALICIA");
    b.vencimiento = QDate(2024, 5, 15);
    b.adicional = I("4");
    b.fondo = I("10");
    b.baseFondo = I("1000");
    b.pagosACuenta = I("1.1");
    b.percepciones = I("2.2");
    b.deducciones = I("6.6");
    return b;
}

TEST_F(DeclaracionDirectaTest, GuardarReemplazaLaBoletaDeOtroPeriodoYBorraLosAnexosDeOtrosPeriodos) {
    // Before the save there is a March slip, annex rows for March and April of kCuit, and one
    // March annex row of another taxpayer.
    Sql(QStringLiteral("INSERT INTO \"0719Bol\" (nCuit, nAnoDec, nMesDec, nCheque, nTipoDDJJ) VALUES (?, 2024, 3, 'A1', 1)"),
        {kCuit});
    Sql(QStringLiteral("INSERT INTO \"0719ReP\" (nCuit, nCuitAgte, nPeriodo, nImporte, cTipReg, nOrden) VALUES"
                       " (?, 30500010912, 202403, 10, 'R', 1), (?, 30500010912, 202404, 20, 'R', 1),"
                       " (?, 30500010912, 202404, 5, 'R', 2), (?, 30500010912, 202404, -3, 'P', 1),"
                       " (20999999990, 30500010912, 202403, 7, 'R', 1)"),
        {kCuit, kCuit, kCuit, kCuit});
    // Each entry gives an activity code, base, rate and tax. The empty fourth argument gives no
    // handler to ask when a database error occurs.
    ASSERT_TRUE(GuardarDeclaracionDirecta(BD(), Abril(), {{11, I("2000"), I("3"), I("60")}, {44, I("1"), I("1"), I("0.01")}},
                                          {}));
    EXPECT_EQ(Cantidad("0719Bol"), 1);
    EXPECT_FALSE(LeerBoleta(BD(), kCuit, 2024, 3));
    const std::optional<BoletaDirecta> b = LeerBoleta(BD(), kCuit, 2024, 4);
    ASSERT_TRUE(b);
    EXPECT_EQ(BD().ConsultarValor(QStringLiteral("SELECT nCheque IS NULL FROM \"0719Bol\"")).toInt(), 1)
        << "an empty cheque box is stored as Null";
    EXPECT_EQ(b->banco, "GALICIA");
    EXPECT_EQ(b->deducciones, I("6.6"));
    EXPECT_TRUE(b->original);
    EXPECT_EQ(Cantidad("0719ReP", QStringLiteral("nCuit = 20123456786 AND nPeriodo = 202403")), 0);
    EXPECT_EQ(Cantidad("0719ReP", QStringLiteral("nCuit = 20123456786 AND nPeriodo = 202404")), 3);
    EXPECT_EQ(Cantidad("0719ReP", QStringLiteral("nCuit = 20999999990")), 1) << "another taxpayer's annex stays";
    // Sums by kind within a period: the two 'R' rows give 20 + 5 = 25, and the single 'P' row
    // gives −3. A period with no rows sums to zero.
    EXPECT_EQ(SumarAnexo(BD(), kCuit, TipoAnexo::Retencion, 202404), I("25"));
    EXPECT_EQ(SumarAnexo(BD(), kCuit, TipoAnexo::Percepcion, 202404), I("-3"));
    EXPECT_EQ(SumarAnexo(BD(), kCuit, TipoAnexo::Percepcion, 202405), Importe());
    // The highest nOrden of that kind and period, so new rows can be numbered after it. An empty
    // period gives 0.
    EXPECT_EQ(UltimoOrden(BD(), kCuit, TipoAnexo::Retencion, 202404), 2);
    EXPECT_EQ(UltimoOrden(BD(), kCuit, TipoAnexo::Percepcion, 202405), 0);
    const Registros d = BD().Consultar(
        QStringLiteral("SELECT nMontoImp, nAlicuota, nImpuesto FROM \"0719Det\" WHERE nCuit = ? AND nCodRubro = 11"), {kCuit});
    EXPECT_EQ(Importe::DesdeValor(d.valor(0, 0)), I("2000"));
    EXPECT_EQ(Importe::DesdeValor(d.valor(0, 1)), I("3"));
    EXPECT_EQ(Importe::DesdeValor(d.valor(0, 2)), I("60"));
    EXPECT_EQ(Cantidad("0719Det", QStringLiteral("nCodRubro = 44")), 0) << "a missing activity row is not made";
}

TEST_F(DeclaracionDirectaTest, UnFalloAMitadDeLaGrabacionNoDejaNadaEscrito) {
    Sql(QStringLiteral("INSERT INTO \"0719Bol\" (nCuit, nAnoDec, nMesDec) VALUES (?, 2024, 3)"), {kCuit});
    Sql(QStringLiteral("INSERT INTO \"0719ReP\" (nCuit, nCuitAgte, nPeriodo, nImporte, cTipReg, nOrden) "
                       "VALUES (?, 30500010912, 202403, 10, 'R', 1)"),
        {kCuit});
    // Any update of 0719Det now aborts, so the save fails while writing the activity amounts.
    Sql(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON \"0719Det\" BEGIN SELECT RAISE(ABORT, 'disco'); END"));
    int preguntas = 0;
    // The handler is asked once and answers Abandonar, so the save returns false. The checks below
    // show that nothing the save did before the failure remains.
    EXPECT_FALSE(GuardarDeclaracionDirecta(BD(), Abril(), {{11, I("2000"), I("3"), I("60")}}, [&](const ExcepcionBD&) {
        ++preguntas;
        return Reintento::Abandonar;
    }));
    EXPECT_EQ(preguntas, 1);
    EXPECT_TRUE(LeerBoleta(BD(), kCuit, 2024, 3)) << "the earlier return stays";
    EXPECT_EQ(Cantidad("0719ReP"), 1) << "the annex of the earlier period stays";
    EXPECT_EQ(Importe::DesdeValor(BD().ConsultarValor(QStringLiteral("SELECT nMontoImp FROM \"0719Det\" WHERE nCodRubro = 11"))),
              I("1000"));
}

// A return of the period stored without its lines (as the previous version
// stored every one) keeps of them only its additional: a save whose lines give
// another one writes nothing unless asked and answered yes, outside the unit,
// for the row the unit then finds; lines that give it ask nothing.
TEST_F(DeclaracionDirectaTest, UnaDeclaracionSinRenglonesSoloSeReemplazaConOtroAdicionalTrasElSi) {
    // Stores an April slip with the given additional and no rows in 0719BolDet, the way the saves
    // under test would find it.
    const auto grabarComoAntes = [this](const char* adicional) {
        Sql(QStringLiteral("DELETE FROM \"0719Bol\""));
        Sql(QStringLiteral("DELETE FROM \"0719BolDet\""));
        Sql(QStringLiteral("INSERT INTO \"0719Bol\" (nCuit, nAnoDec, nMesDec, nAdicio, nTipoDDJJ) VALUES (?, 2024, 4, ?, 1)"),
            {kCuit, QString::fromLatin1(adicional).toDouble()});
    };
    const auto adicionalGrabado = [this] {
        return Importe::DesdeValor(BD().ConsultarValor(QStringLiteral("SELECT nAdicio FROM \"0719Bol\"")));
    };
    // 2000 at 4 %: 80 of tax, an additional of 8.
    const QList<ImportesActividad> hoy{{11, I("2000"), I("4"), I("80")}};
    QList<ReemplazoSinRenglones> preguntas;
    // Builds a question handler that records each question and gives the fixed answer si.
    const auto responder = [&preguntas](bool si) {
        return [&preguntas, si](const ReemplazoSinRenglones& r) {
            preguntas << r;
            return si;
        };
    };
    grabarComoAntes("6");
    EXPECT_FALSE(GuardarDeclaracionDirecta(BD(), Abril(), hoy, {})) << "nobody to ask: never";
    // A "no" leaves everything as stored. The single question carries the stored slip and the
    // additional the lines give, 8.
    EXPECT_FALSE(GuardarDeclaracionDirecta(BD(), Abril(), hoy, {}, responder(false)));
    ASSERT_EQ(preguntas.size(), 1);
    EXPECT_EQ(preguntas[0].grabada, *LeerBoleta(BD(), kCuit, 2024, 4));
    EXPECT_EQ(preguntas[0].adicionalNuevo, I("8"));
    EXPECT_EQ(adicionalGrabado(), I("6"));
    EXPECT_EQ(Cantidad("0719BolDet"), 0);
    EXPECT_EQ(Importe::DesdeValor(BD().ConsultarValor(QStringLiteral("SELECT nMontoImp FROM \"0719Det\" WHERE nCodRubro = 11"))),
              I("1000"));

    // Another user's write while the question is up: the yes was for the row before it.
    preguntas.clear();
    int respuestas = 0;
    // The first "yes" answers for the row with 6. The save then finds 7, asks again, and writes
    // only after the second "yes". It writes one line row.
    ASSERT_TRUE(GuardarDeclaracionDirecta(BD(), Abril(), hoy, {}, [&](const ReemplazoSinRenglones& r) {
        preguntas << r;
        if (++respuestas == 1)
            Sql(QStringLiteral("UPDATE \"0719Bol\" SET nAdicio = 7"));
        return true;
    }));
    ASSERT_EQ(preguntas.size(), 2);
    EXPECT_EQ(preguntas[1].grabada.adicional, I("7"));
    EXPECT_EQ(Cantidad("0719BolDet"), 1);

    // Lines that give the stored additional replace nothing it declared.
    grabarComoAntes("8");
    preguntas.clear();
    EXPECT_TRUE(GuardarDeclaracionDirecta(BD(), Abril(), hoy, {}, responder(false)));
    EXPECT_TRUE(preguntas.isEmpty());
}

TEST_F(DeclaracionDirectaTest, PagosACuentaDelMesConSusNulosAfuera) {
    // March 2024 has rows on the 1st and 31st that count, and a row on the 15th with a null
    // additional that does not. The other rows fall outside the month or belong to the other
    // taxpayer. So 10 + 1 + 20.5 + 2.05 = 33.55.
    Sql(QStringLiteral(
            "INSERT INTO \"0719PagCta\" (nCuit, cTipFact, cFact, FecFact, nImpuesto, nAdicional) VALUES"
            " (?, '1', '1', '2024-03-01', 10, 1), (?, '1', '2', '2024-03-31', 20.5, 2.05), (?, '1', '3', '2024-03-15', 5, NULL),"
            " (?, '1', '4', '2024-04-01', 100, 10), (?, '1', '5', '2024-02-29', 100, 10), (?, '1', '6', '2023-03-10', 100, 10),"
            " (20999999990, '1', '7', '2024-03-10', 100, 10)"),
        {kCuit, kCuit, kCuit, kCuit, kCuit, kCuit});
    // Here the month comes before the year, unlike LeerBoleta.
    EXPECT_EQ(SumarPagosACuenta(BD(), kCuit, 3, 2024), I("33.55"));
    EXPECT_EQ(SumarPagosACuenta(BD(), kCuit, 5, 2024), Importe());
    EXPECT_EQ(SumarPagosACuenta(BD(), kCuit, 12, 2023), Importe());
}

class CampestraTest : public DeclaracionDirectaTest {
protected:
    // Writes Campestra.mdb in the given folder with both tables. The rows fit May 2024 for kCuit,
    // and rows that differ only in month text ('05'), year, taxpayer or month 6 are left out of
    // the sums. A null product is also there.
    QString CrearCampestra(const QString& carpeta) {
        const QString archivo = carpeta + QStringLiteral("/Campestra.mdb");
        BaseDatos::Crear(archivo, QString());
        BaseDatos c;
        c.Abrir(archivo, QString());
        c.EjecutarLote(QStringLiteral(
            "CREATE TABLE CUERPOP (SBTINGBRUT REAL, MESPF TEXT, \"AÑOPF\" TEXT, IDCONTREM TEXT);"
            "CREATE TABLE CUERPOT (IMPINGBRUTOS REAL, ADICIONAL REAL, MESPF TEXT, \"AÑOPF\" TEXT, IDCONT TEXT);"
            "INSERT INTO CUERPOP VALUES (10.01, '5', '2024', '20123456786'), (0.04, '5', '2024', '20123456786'),"
            " (NULL, '5', '2024', '20123456786'), (99, '05', '2024', '20123456786'), (99, '5', '2023', '20123456786'),"
            " (99, '5', '2024', '20999999990');"
            "INSERT INTO CUERPOT VALUES (1.004, 0.333, '5', '2024', '20123456786'), (2, 0.001, '5', '2024', '20123456786'),"
            " (50, 5, '6', '2024', '20123456786');"));
        c.Cerrar();
        return archivo;
    }
};

TEST_F(CampestraTest, SumaLosProductosConSuAdicionalMasLosTotalesDelMesYContribuyente) {
    CrearCampestra(ruta(QString()));
    // P = r2(11.011) + r2(0.044) = 11.05; T = r2(1.004) + 2 + r2(0.333) + r2(0.001) = 3.33.
    EXPECT_EQ(SumarPagosCampestra(ruta(QString()), kCuit, 5, 2024), I("14.38"));
    // A month with no rows in either table sums to zero.
    EXPECT_EQ(SumarPagosCampestra(ruta(QString()), kCuit, 7, 2024), Importe());
    Sql(QStringLiteral("INSERT INTO \"0719PagCta\" (nCuit, cTipFact, cFact, FecFact, nImpuesto, nAdicional) "
                       "VALUES (?, '1', '1', '2024-05-10', 1, 0.1)"),
        {kCuit});
    // The Campestra sum 14.38 plus the 0719PagCta row, 1 + 0.1, gives 15.48.
    EXPECT_EQ(PagosACuentaPropuestos(BD(), ruta(QString()), "T", kCuit, 5, 2024), I("15.48"));
    EXPECT_EQ(PagosACuentaPropuestos(BD(), QString(), "T", kCuit, 5, 2024), I("1.1")) << "no folder set: 0719PagCta alone";
}

TEST_F(CampestraTest, UnArchivoQueFaltaOUnaTablaQueFaltaSeNombran) {
    try {
        // The "otra" folder holds no Campestra.mdb.
        SumarPagosCampestra(ruta(QStringLiteral("otra")), kCuit, 5, 2024);
        ADD_FAILURE() << "a missing file must fail";
    } catch (const ExcepcionBD& e) {
        EXPECT_TRUE(e.descripcion().contains(QStringLiteral("Campestra.mdb"))) << e.descripcion().toStdString();
    }
    const QString archivo = CrearCampestra(ruta(QString()));
    {
        BaseDatos c;
        c.Abrir(archivo, QString());
        // Only CUERPOT is dropped, so the second failure has to name that table rather than the
        // file.
        c.Ejecutar(QStringLiteral("DROP TABLE CUERPOT"));
        c.Cerrar();
    }
    try {
        SumarPagosCampestra(ruta(QString()), kCuit, 5, 2024);
        ADD_FAILURE() << "a missing table must fail";
    } catch (const ExcepcionBD& e) {
        EXPECT_TRUE(e.descripcion().contains(QStringLiteral("CUERPOT"))) << e.descripcion().toStdString();
    }
}

}   // namespace
