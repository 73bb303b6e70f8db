// "#,##0.00" in the Windows symbols and back, under both decimal symbols.
#include <gtest/gtest.h>

#include "core/Globales.h"
#include "core/ayudantes/ImporteRegional.h"

namespace {

class ImporteRegional : public ::testing::Test {
protected:
    void SetUp() override { guardado_ = SimboloDecimal(); }
    void TearDown() override { SimboloDecimal() = guardado_; }
    QString guardado_;
};

Importe Diez(qint64 d) { return Importe::DesdeDiezmilesimos(d); }

}  // namespace

TEST_F(ImporteRegional, TextoYLecturaPorSimbolo) {
    struct Caso {
        const char* nombre;
        const char* simbolo;
        qint64 diezmilesimos;
        const char* texto;
    } casos[] = {
        {"cero", ",", 0, "0,00"},
        {"miles", ",", 12345600, "1.234,56"},
        {"millones", ",", 12345678900000, "1.234.567.890,00"},
        {"negativo", ",", -12345600, "-1.234,56"},
        {"menos de uno", ",", 5000, "0,50"},
        {"punto decimal", ".", 12345600, "1,234.56"},
        {"cien mil", ".", 1000000000, "100,000.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        SimboloDecimal() = QString::fromLatin1(c.simbolo);
        EXPECT_EQ(TextoImporteRegional(Diez(c.diezmilesimos)), QString::fromLatin1(c.texto));
        EXPECT_EQ(LeerImporteRegional(QString::fromLatin1(c.texto)), Diez(c.diezmilesimos));
    }
    SimboloDecimal() = ",";
    EXPECT_EQ(TextoImporteRegional(Diez(10050)), "1,01");   // 1,005: halves away from zero
    EXPECT_EQ(LeerImporteRegional("2,123456"), Diez(21235));
    EXPECT_EQ(LeerImporteRegional("-2,123449"), Diez(-21234));
    EXPECT_EQ(LeerImporteRegional("1234"), Diez(12340000));
    EXPECT_FALSE(LeerImporteRegional("12a"));
    EXPECT_FALSE(LeerImporteRegional(""));
}
