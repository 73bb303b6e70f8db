// Payments on account without a window: the screen's rounding, the save and
// its refusals, the voucher's payload and payment code, on a real database file.
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "ComprobarPayload.h"
#include "agents/ImpresionPagoACuenta.h"
#include "agents/PagosACuenta.h"
#include "core/ayudantes/CamposFijos.h"
#include "platform/db/BaseDatos.h"

namespace {
// The agent's CUIT, checked verbatim as the payload's nCuit field and as digits 4 to 14 of the
// payment code.
const QString Agente = QStringLiteral("20123456786");

Importe I(const char* t) { return *Importe::Leer(QString::fromLatin1(t)); }

// Builds a complete payment whose amounts match the screen's own rounding (1000 at 3 % gives 30
// and 3, as in the first calculation case); tipo and numero form the key, so a repeat call
// rebuilds a duplicate and a different tipo gives a row of its own. The Ó in the name lets the
// read-back check that a non-ASCII letter survives storage.
PagoACuenta Pago(const QString& tipo = QStringLiteral("1"), const QString& numero = QStringLiteral("000100000025")) {
    PagoACuenta p;
    p.clave = {Agente, tipo, numero};
    p.nombre = QStringLiteral("GÓMEZ ANA");
    p.tipDocum = 1;
    p.docum = 22333444;
    p.marca = QStringLiteral("FORD");
    p.modelo = QStringLiteral("KA");
    p.motor = QStringLiteral("MOT123");
    p.chasis = QStringLiteral("CHA456");
    // This date is what the payload prints as 20240315 and what the payment code turns into the
    // period 202403.
    p.fecFact = QDate(2024, 3, 15);
    // One decimal on purpose: the payload carries it in cents, 150050.
    p.totFact = I("1500.5");
    p.montoImp = I("1000");
    p.alicuota = I("3");
    p.impuesto = I("30");
    p.adicional = I("3");
    return p;
}

class PagosACuentaPrueba : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        // Each test opens a fresh database file in its own folder, so rows never carry over from
        // one test to the next.
        bd.Abrir(CrearBasePrueba(ruta(QStringLiteral("base.mdb"))), ClaveBDPrueba());
    }
    void TearDown() override {
        // The database is closed before the base class tears down the folder that holds its file.
        bd.Cerrar();
        CarpetaPrueba::TearDown();
    }
    // Saves through GrabarPagoACuenta and records each database error's number in order; answering
    // Abandonar makes a refused save return at once instead of retrying. Pass the key of the row
    // being changed as anterior, or nullopt for a new row.
    ResultadoPagoACuenta Grabar(const PagoACuenta& p, std::optional<ClavePagoACuenta> anterior = std::nullopt) {
        return GrabarPagoACuenta(bd, p, anterior, [this](const ExcepcionBD& e) {
            errores.push_back(e.numero());
            return Reintento::Abandonar;
        });
    }
    BaseDatos bd;
    std::vector<long> errores;
};
}  // namespace

// Each step to the cent from the rounded step before, halves away from zero.
TEST(CalculoPagoACuenta, RedondeaCadaPasoDesdeElAnterior) {
    struct Caso {
        const char* nombre;
        const char* base;
        const char* tasa;
        const char* impuesto;
        const char* adicional;
        const char* total;
    };
    // Worked through the second case: 3 % of 335 is 10.05; a tenth of that rounded value is 1.005,
    // which rounds away from zero to 1.01, so the total is 11.06. In the third case 5 % of 0.5 is
    // 0.025, giving 0.03, and a tenth of 0.03 rounds to 0.
    const Caso casos[] = {
        {"tres por ciento de mil", "1000", "3", "30", "3", "33"},
        {"adicional de media centésima", "335", "3", "10.05", "1.01", "11.06"},
        {"impuesto de media centésima tras un dígito par", "0.5", "5", "0.03", "0", "0.03"},
        {"base cero", "0", "3", "0", "0", "0"},
        {"tasa vacía", "1000", "0", "0", "0", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const CalculoPagoACuenta r = CalcularPagoACuenta(I(c.base), I(c.tasa));
        EXPECT_EQ(r.impuesto, I(c.impuesto));
        EXPECT_EQ(r.adicional, I(c.adicional));
        EXPECT_EQ(r.total, I(c.total));
    }
}

TEST(FacturaPagoACuenta, SeGuardaAlineadaYSeMuestraCuatroGuionOcho) {
    // Right-aligned to twelve characters with spaces: "12345" becomes seven spaces followed by its
    // five digits.
    EXPECT_EQ(FacturaAlineada(QStringLiteral("12345")), QStringLiteral("       12345"));
    EXPECT_EQ(FacturaMostrada(QStringLiteral("000100000025")), QStringLiteral("0001-00000025"));
}

TEST_F(PagosACuentaPrueba, LaAlicuotaDePreferenciasConDosDecimales) {
    // With no preferences row the rate is a zero Importe; once 3.456 is stored it reads back
    // rounded to 3.46.
    EXPECT_EQ(AlicuotaPagoACuenta(bd), Importe());
    bd.Ejecutar(QStringLiteral("INSERT INTO \"0719Pref\" (nAlicPCta) VALUES (3.456)"));
    EXPECT_EQ(AlicuotaPagoACuenta(bd), I("3.46"));
}

// The same type and number twice is the duplicate key; the other type is a row of its own.
TEST_F(PagosACuentaPrueba, ClaveDuplicadaYOtroTipo) {
    ASSERT_EQ(Grabar(Pago()), ResultadoPagoACuenta::Grabado);
    // The second save hits the duplicate key and reports it once through the callback, which
    // abandons it.
    EXPECT_EQ(Grabar(Pago()), ResultadoPagoACuenta::Abandonado);
    EXPECT_EQ(errores, std::vector<long>{ErrBD::ClaveDuplicada});
    EXPECT_EQ(Grabar(Pago(QStringLiteral("2"))), ResultadoPagoACuenta::Grabado);
    EXPECT_EQ(bd.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM \"0719PagCta\"")).toInt(), 2);
    const std::optional<PagoACuenta> leido = LeerPagoACuenta(bd, Pago().clave);
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->nombre, QStringLiteral("GÓMEZ ANA"));
    EXPECT_EQ(leido->totFact, I("1500.5"));
    EXPECT_EQ(bd.ConsultarValor(QStringLiteral("SELECT cFact FROM \"0719PagCta\" LIMIT 1")).toString(),
              QStringLiteral("000100000025"));
}

// A change rewrites the row it was read from, its key included; a row another
// user deleted meanwhile is reported, not created again.
TEST_F(PagosACuentaPrueba, ModificarReescribeLaFilaLeida) {
    ASSERT_EQ(Grabar(Pago()), ResultadoPagoACuenta::Grabado);
    ASSERT_EQ(Grabar(Pago(QStringLiteral("1"), QStringLiteral("000100000099"))), ResultadoPagoACuenta::Grabado);
    PagoACuenta cambiado = Pago(QStringLiteral("2"), QStringLiteral("000200000001"));
    cambiado.nombre = QStringLiteral("OTRO");
    cambiado.fecFact = QDate();
    // Saving with the old key as anterior moves the row to the new key, so the old key no longer
    // reads back.
    EXPECT_EQ(Grabar(cambiado, Pago().clave), ResultadoPagoACuenta::Grabado);
    EXPECT_FALSE(LeerPagoACuenta(bd, Pago().clave));
    const std::optional<PagoACuenta> leido = LeerPagoACuenta(bd, cambiado.clave);
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->nombre, QStringLiteral("OTRO"));
    // An empty date is stored and comes back as FechaSinValor().
    EXPECT_EQ(leido->fecFact, FechaSinValor());
    EXPECT_EQ(LeerPagoACuenta(bd, Pago(QStringLiteral("1"), QStringLiteral("000100000099")).clave)->nombre,
              QStringLiteral("GÓMEZ ANA"));

    EXPECT_TRUE(BorrarPagoACuenta(bd, cambiado.clave));
    // Once the row is deleted, a change aimed at it returns NoEncontrado and creates nothing, so
    // the count stays at 1.
    EXPECT_EQ(Grabar(cambiado, cambiado.clave), ResultadoPagoACuenta::NoEncontrado);
    EXPECT_EQ(bd.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM \"0719PagCta\"")).toInt(), 1);
    EXPECT_FALSE(BorrarPagoACuenta(bd, cambiado.clave));
}

TEST_F(PagosACuentaPrueba, Payload231YCodigoDePago) {
    ASSERT_EQ(Grabar(Pago()), ResultadoPagoACuenta::Grabado);
    const QString p = Payload231(bd, Pago().clave);
    // Positions count from 1: codigo takes positions 1 to 3, so nCuit starts at 4. Amounts are
    // carried in cents, e.g. 1500.5 as 150050 and the total 33 as 3300.
    EXPECT_TRUE(PayloadCoincide(p.toLatin1(), LargoPayload231,
                                {{"codigo", 1, 3, "231"},
                                 {"nCuit", 4, 11, Agente},
                                 {"FecFact", 15, 8, "20240315"},
                                 {"nTipDocum", 23, 1, "1"},
                                 {"nDocum", 24, 11, N("22333444", 11)},
                                 {"cTipFact", 65, 1, "1"},
                                 {"cFact", 66, 12, "000100000025"},
                                 {"nTotFact", 78, 11, N("150050", 11)},
                                 {"cMarca", 89, 10, T("FORD", 10)},
                                 {"cChasis", 139, 20, T("CHA456", 20)},
                                 {"nMontoImp", 159, 11, N("100000", 11)},
                                 {"nAlicuota", 170, 6, "000300"},
                                 {"nImpuesto", 176, 11, N("3000", 11)},
                                 {"nAdicional", 187, 11, N("300", 11)},
                                 {"nTotal", 198, 11, N("3300", 11)}}));
    // The code is 231, the CUIT, the period taken from the invoice date, the total in cents, and
    // eight zeros.
    EXPECT_EQ(DigitosPagoACuenta(bd, Pago().clave),
              QStringLiteral("231") + Agente + QStringLiteral("202403") + N("3300", 11) + QStringLiteral("00000000"));
    // For a key with no row, the payment code is empty while the payload throws.
    EXPECT_EQ(DigitosPagoACuenta(bd, Pago(QStringLiteral("2")).clave), QString());
    EXPECT_THROW(Payload231(bd, Pago(QStringLiteral("2")).clave), ErrorCampoFijo);

    // A tax the voucher's payload cannot carry is refused by the save, which proves the voucher.
    PagoACuenta grande = Pago(QStringLiteral("2"));
    // One cent past 999999999.99: in cents it takes twelve digits, one more than the eleven-digit
    // nImpuesto field.
    grande.impuesto = I("1000000000");
    EXPECT_EQ(Grabar(grande), ResultadoPagoACuenta::Abandonado);
    EXPECT_FALSE(LeerPagoACuenta(bd, grande.clave));
}
