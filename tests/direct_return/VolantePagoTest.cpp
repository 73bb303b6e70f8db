// The payment voucher without its window, on a real database file: the taxes
// that may share one voucher, the additional and the total, the taxpayer and
// voucher reads, and the save of 0719Pagos.
#include <gtest/gtest.h>

#include "PruebaVentana.h"
#include "core/Globales.h"
#include "direct_return/VolantePago.h"
#include "platform/db/BaseDatos.h"

namespace {

constexpr const char* Cuit = "20123456786";

Importe Pesos(const char* t) { return *Importe::Leer(QString::fromLatin1(t)); }

ImportesVolante Con(std::initializer_list<std::pair<ImporteVolante, const char*>> l) {
    ImportesVolante v{};
    for (const auto& [i, t] : l)
        v[i] = Pesos(t);
    return v;
}

AnteFalloBD SinReintento() {
    return [](const ExcepcionBD&) { return Reintento::Abandonar; };
}

const QString Separadas = QStringLiteral("Esta boleta debe ser procesada en boletas separadas, ");
const QString Juntos = Separadas + QStringLiteral("verifique que los impuestos puedan pagarse juntos.");
const QString Solidario = Separadas +
                          QStringLiteral("el impuesto de Aporte Solidario se procesa en boleta separada si el año de "
                                         "la boleta es inferior a 1997");

}  // namespace

TEST(ImpuestosJuntos, ReglaPorCaso) {
    struct Caso {
        const char* nombre;
        ImportesVolante importes;
        int anio;
        QString mensaje;
    };
    const Caso casos[] = {
        {"todoCeroPasa", {}, 2024, {}},
        {"ingresosConAdicionalYFondo", Con({{IngBrutos, "100"}, {Adicional, "10"}, {FondoPSP, "5"}}), 2024, {}},
        {"soloElFondo", Con({{FondoPSP, "5"}}), 1990, {}},
        {"solidarioDesde1997", Con({{IngBrutos, "100"}, {Adicional, "10"}, {AporteSol, "3"}}), 1997, {}},
        {"solidarioAntesDe1997", Con({{IngBrutos, "100"}, {Adicional, "10"}, {AporteSol, "3"}}), 1996, Solidario},
        {"ingresosConMulta", Con({{IngBrutos, "100"}, {Adicional, "10"}, {Multa, "1"}}), 2024, Juntos},
        {"multasYTasasJuntas", Con({{IntPun, "1"}, {LJuegos, "2"}, {TasaRS, "3"}, {Multa, "4"}, {Actualizacion, "5"}}),
         2024, {}},
        {"zerozeSolo", Con({{Sellos, "7"}}), 2024, {}},
        {"zerozeConTasaDAI", Con({{Sellos, "7"}, {TasaDAI, "8"}}), 2024, Juntos},
        {"tasaDAISola", Con({{TasaDAI, "8"}}), 2024, {}},
        {"tasaDAIConMulta", Con({{TasaDAI, "8"}, {Multa, "1"}}), 2024, Juntos},
        {"loteriaAcompaniaAZeroze", Con({{Sellos, "7"}, {ImpBLoteria, "9"}}), 2024, {}},
        {"loteriaSolaPasa", Con({{ImpBLoteria, "9"}}), 2024, {}},
        {"zerozeConIngresos", Con({{Sellos, "7"}, {IngBrutos, "1"}, {Adicional, "0.1"}}), 2024, Juntos},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(VerificarImpuestosJuntos(c.importes, c.anio), c.mensaje);
    }
}

TEST(SumarVolante, AdicionalYTotalConTodosLosDecimales) {
    std::array<std::optional<Importe>, CantidadImportesVolante> t{};
    t[IngBrutos] = Pesos("100");
    TotalesVolante r = SumarVolante(t);
    ASSERT_TRUE(r.adicional);
    EXPECT_EQ(r.adicional->Redondeado(2), Pesos("10"));
    EXPECT_EQ(r.total.Redondeado(2), Pesos("110"));

    // 0.05 of additional per 0.50 of gross income: the total keeps it before rounding once.
    t[IngBrutos] = Pesos("0.05");
    t[Multa] = Pesos("0.01");
    t[ImpBLoteria] = Pesos("0.01");
    r = SumarVolante(t);
    EXPECT_EQ(r.adicional->Redondeado(2), Pesos("0.01"));   // 0.005 shown as 0.01
    EXPECT_EQ(r.total.Redondeado(2), Pesos("0.08"));        // 0.05 + 0.005 + 0.02 = 0.075

    // Without gross income the additional is not worked out and does not count.
    t[IngBrutos].reset();
    t[Adicional] = Pesos("50");
    r = SumarVolante(t);
    EXPECT_FALSE(r.adicional);
    EXPECT_EQ(r.total.Redondeado(2), Pesos("0.02"));
}

TEST(PeriodoVolante, AnioYMesValidos) {
    EXPECT_FALSE(AnioValido("1900"));
    EXPECT_TRUE(AnioValido("1901"));
    EXPECT_TRUE(AnioValido("9000"));
    EXPECT_FALSE(AnioValido("9001"));
    EXPECT_FALSE(AnioValido("abcd"));
    EXPECT_FALSE(MesValido("0"));
    EXPECT_TRUE(MesValido("12"));
    EXPECT_FALSE(MesValido("13"));
    EXPECT_FALSE(MesValido(""));
}

class VolantePagoBase : public PruebaVentana {
protected:
    void SetUp() override {
        PruebaVentana::SetUp();
        Sql("INSERT INTO [0719Loca] VALUES (5, 'CAPITAL', 5000, 'CORDOBA')");
        Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, nCodLoc, "
            "cTipoCont) VALUES (?, 'PEREZ JUAN', 10, 'SAN MARTIN', 742, '2', 'B', 5, 'D')",
            {clave});
    }
    VolantePago Volante() const {
        VolantePago v;
        v.cuit = Cuit;
        v.anio = 2024;
        v.mes = 3;
        v.vencimiento = QDate(2024, 4, 15);
        v.importes = Con({{IngBrutos, "100"}, {Adicional, "10"}, {FondoPSP, "0.29"}});
        v.banco = QStringLiteral("O'BRIEN");
        v.fechaPago = QDate(2024, 4, 10);
        return v;
    }
    const QVariant clave{QString(Cuit).toLongLong()};
};

TEST_F(VolantePagoBase, ContribuyenteSinLocalidadNoSeEncuentraYElClienteNoTieneNombre) {
    const auto d = LeerContribuyenteVolante(BD(), Cuit);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->nomLoc.toString(), "CAPITAL");
    EXPECT_EQ(d->provincia.toString(), "CORDOBA");
    EXPECT_EQ(NombreContribuyenteVolante(BD(), Cuit), "PEREZ JUAN");

    Sql("UPDATE [0719Con] SET cTipoCont = 'I'");
    EXPECT_TRUE(LeerContribuyenteVolante(BD(), Cuit));
    EXPECT_EQ(NombreContribuyenteVolante(BD(), Cuit), "");

    Sql("UPDATE [0719Con] SET nCodLoc = 99");
    EXPECT_FALSE(LeerContribuyenteVolante(BD(), Cuit));
}

TEST_F(VolantePagoBase, GrabarInsertaLaPrimeraVezYLuegoSobrescribe) {
    ASSERT_FALSE(LeerVolante(BD(), Cuit));
    ASSERT_TRUE(GrabarVolante(BD(), Volante(), SinReintento()));
    auto leido = LeerVolante(BD(), Cuit);
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->anio, 2024);
    EXPECT_EQ(leido->mes, 3);
    EXPECT_EQ(leido->vencimiento, QDate(2024, 4, 15));
    EXPECT_EQ(leido->importes, Volante().importes);
    // A bank with an apostrophe is stored as typed; the empty texts and dates are NULL.
    EXPECT_EQ(leido->banco, "O'BRIEN");
    EXPECT_EQ(Cantidad("0719Pagos", "nCheque IS NULL AND cLocaBco IS NULL AND FecChq IS NULL"), 1);

    VolantePago otro = Volante();
    otro.mes = 4;
    otro.vencimiento = QDate();
    otro.importes = Con({{Sellos, "7.5"}});
    otro.cheque = "A123";
    otro.banco.clear();
    ASSERT_TRUE(GrabarVolante(BD(), otro, SinReintento()));
    EXPECT_EQ(Cantidad("0719Pagos"), 1);
    leido = LeerVolante(BD(), Cuit);
    EXPECT_EQ(leido->mes, 4);
    EXPECT_FALSE(leido->vencimiento.isValid());
    EXPECT_EQ(leido->importes, otro.importes);
    EXPECT_EQ(leido->cheque, "A123");
    EXPECT_EQ(Cantidad("0719Pagos", "cBanco IS NULL AND FecVto IS NULL"), 1);
}

TEST_F(VolantePagoBase, UnaEscrituraFallidaNoDejaNadaYSeInforma) {
    ASSERT_TRUE(GrabarVolante(BD(), Volante(), SinReintento()));
    // Another program holds the table's write: the overwrite fails as a whole.
    Sql("CREATE TRIGGER falla BEFORE UPDATE ON [0719Pagos] BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    VolantePago otro = Volante();
    otro.mes = 9;
    int avisos = 0;
    EXPECT_FALSE(GrabarVolante(BD(), otro, [&](const ExcepcionBD&) {
        ++avisos;
        return Reintento::Abandonar;
    }));
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(LeerVolante(BD(), Cuit)->mes, 3);
    EXPECT_FALSE(BD().EnTransaccion());
}
