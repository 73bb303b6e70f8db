#include "core/Globales.h"
#include "core/ayudantes/Cuit.h"
#include "core/ayudantes/Digitos.h"
#include "core/ayudantes/Importes.h"
#include "core/ayudantes/Periodos.h"
#include "platform/ui/CajaFecha.h"
#include "DialogosPrueba.h"
#include "platform/ui/Regional.h"

#include <gtest/gtest.h>

namespace {

// Sets the Windows decimal symbol (and matching regional symbols) for one test.
class ConSimbolo : public ::testing::Test {
protected:
    void usar(const QString& decimal) {
        SimboloDecimal() = decimal;
        const QString miles = decimal == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
        instalarFuenteRegional(std::make_unique<FuenteRegionalFija>(SimbolosRegionales{decimal, miles, decimal, miles}));
    }
    void SetUp() override { guardado_ = SimboloDecimal(); }
    void TearDown() override {
        SimboloDecimal() = guardado_;
        instalarFuenteRegional(nullptr);
    }
    QString guardado_;
};

std::string s(const QString& q) { return q.toStdString(); }

}  // namespace

TEST(ValidarCuit, Casos) {
    struct Caso {
        const char* texto;
        bool valido;
    } casos[] = {
        {"30000000007", true},   // s = 15, r = 4, check digit 7
        {"30000000006", false},
        {"20000000010", false},  // s = 12, r = 1: no valid check digit
        {"20000000011", false},
        {"20000000019", false},
        {"23000000000", true},   // s = 22, r = 0: check digit 0
        {"23000000001", false},
        {"20123456786", true},
        {"00000000000", false},
        {"2012345678", false},
        {"201234567860", false},
        {"20 12345678", false},
        {"-2012345678", false},
        {"2012345678,", false},
        {"2012345678.", false},
        {"20-12345678-6", false},
        {"", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidarCuit(QString::fromLatin1(c.texto)), c.valido) << c.texto;
    // Digits of other scripts are not digits here (Arabic-Indic 7).
    EXPECT_FALSE(ValidarCuit(QStringLiteral("3000000000") + QChar(0x0667)));
}

class Importes : public ConSimbolo {};

TEST_F(Importes, TextoANumero) {
    struct Caso {
        const char *simbolo, *texto, *esperado;
    } casos[] = {
        {",", "1.234,50", "1234,5"},
        {",", " 1234 ", "1234"},
        {",", "-12,00", "-12"},
        {",", "+0012,340", "12,34"},
        {",", ",5", "0,5"},
        {",", "-0,00", "0"},
        {",", "1.2.3", "123"},
        {",", "1,2,3", ""},
        {",", "12,5.3", ""},
        {",", "abc", ""},
        {",", "", ""},
        {",", "-", ""},
        {",", "1e5", ""},
        {".", "1,234.50", "1234.5"},
        {".", "3.", "3"},
    };
    for (const Caso& c : casos) {
        usar(QString::fromLatin1(c.simbolo));
        EXPECT_EQ(TextoANumero(QString::fromLatin1(c.texto)), QString::fromLatin1(c.esperado)) << c.simbolo << " " << c.texto;
    }
    usar(QStringLiteral(","));
    EXPECT_DOUBLE_EQ(LeerNumero(QStringLiteral("1.234,56")).value(), 1234.56);
    EXPECT_FALSE(LeerNumero(QStringLiteral("12abc")).has_value());
}

TEST_F(Importes, ComaAPuntoYNormalizarDecimal) {
    QString v = QStringLiteral("1,5");
    EXPECT_EQ(ComaAPunto(v), QStringLiteral("1.5"));
    EXPECT_EQ(v, QStringLiteral("1.5"));
    QString w = QStringLiteral("1,2,3");
    ComaAPunto(w);
    EXPECT_EQ(w, QStringLiteral("1.2,3"));   // the first comma only

    struct Caso {
        const char *texto, *simbolo, *esperado;
    } casos[] = {
        {"1,5", ".", "1.5"},
        {"1.234,5", ".", "1.234,5"},
        {"1,5", ",", "1,5"},
        {"15", ".", "15"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NormalizarDecimal(QString::fromLatin1(c.texto), QString::fromLatin1(c.simbolo)), QString::fromLatin1(c.esperado));
}

TEST_F(Importes, FiltrarTeclaNumerica) {
    struct Caso {
        const char *simbolo, *texto;
        qint16 tecla, esperada;
    } casos[] = {
        {",", "12,5", '.', 0},     // the box already holds the comma
        {",", "12", '.', ','},     // "." becomes the decimal symbol
        {",", "12", ',', ','},     // a comma typed as such is the decimal key too
        {",", "12,5", ',', 0},     // a second decimal separator is refused
        {",", "12", '-', 0},
        {",", "12", 'a', 0},
        {",", "12", '7', '7'},
        {",", "12", 8, 8},         // Backspace
        {".", "12", '.', '.'},
        {".", "1.2", '.', 0},
        {".", "12", ',', '.'},     // the comma gives the regional symbol
        {".", "1.2", ',', 0},
    };
    for (const Caso& c : casos) {
        usar(QString::fromLatin1(c.simbolo));
        qint16 t = c.tecla;
        EXPECT_EQ(FiltrarTeclaNumerica(QString::fromLatin1(c.texto), t), c.esperada) << c.simbolo << " " << c.texto << " " << c.tecla;
        EXPECT_EQ(t, c.esperada);
    }
}

TEST(Redondeo, MitadesSeAlejanDelCeroSobreElValorDecimal) {
    struct Caso {
        double valor, redondeado;
        qint64 centavos;
    } casos[] = {
        {1.005, 1.01, 101},   {2.675, 2.68, 268},   {0.29, 0.29, 29},     {1.115, 1.12, 112},
        {-1.005, -1.01, -101}, {0.125, 0.13, 13},   {0.124999, 0.12, 12}, {0.1 + 0.2, 0.3, 30},
        {0.0, 0.0, 0},        {123456789.015, 123456789.02, 12345678902}, {1e-9, 0.0, 0},
    };
    for (const Caso& c : casos) {
        EXPECT_DOUBLE_EQ(Redondear(c.valor), c.redondeado) << c.valor;
        EXPECT_EQ(ACentavos(c.valor), c.centavos) << c.valor;
    }
    EXPECT_DOUBLE_EQ(Redondear(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(Redondear(1.23456, 3), 1.235);
}

TEST_F(Importes, NumeroALetras) {
    struct Caso {
        double importe;
        const char* texto;
    } casos[] = {
        {0, "Cero con cero centavos."},
        {100, "Cien con cero centavos."},
        {115.50, "Ciento quince con cincuenta centavos."},
        {21.01, "Veintiun con un centavo."},
        {1000, "Un mil con cero centavos."},
        {1000000, "Un millon con cero centavos."},
        {2000000, "Dos millones con cero centavos."},
        {1000000000, "Un mil millones con cero centavos."},
        {16.10, "Dieciseis con diez centavos."},
        {2.675, "Dos con sesenta y ocho centavos."},
        {999999999999.99, "Novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos noventa y "
                          "nueve mil novecientos noventa y nueve con noventa y nueve centavos."},
        {1001001.2, "Un millon un mil un con veinte centavos."},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(s(NumeroALetras(c.importe)), c.texto);
    usar(QStringLiteral(","));
    EXPECT_EQ(s(NumeroALetras(QStringLiteral("1.115,50"))), "Un mil ciento quince con cincuenta centavos.");
}

TEST_F(Importes, NumeroALetrasFueraDeRango) {
    usar(QStringLiteral(","));
    auto& d = DialogosPrueba::instalar();
    d.responderSiempre(vbOK);
    EXPECT_EQ(NumeroALetras(-1.0), QString());
    EXPECT_EQ(NumeroALetras(1e12), QString());
    EXPECT_EQ(NumeroALetras(QStringLiteral("doce")), QString());
    EXPECT_EQ(NumeroALetras(QStringLiteral("1234.56")), QString());   // a point-decimal text is not 123456
    EXPECT_EQ(NumeroALetras(QStringLiteral("1.23.456")), QString());
    EXPECT_EQ(s(NumeroALetras(QStringLiteral("1.234.567,5"))), "Un millon doscientos treinta y cuatro mil quinientos sesenta y siete con cincuenta centavos.");
    EXPECT_EQ(s(NumeroALetras(QStringLiteral("1234,56"))), "Un mil doscientos treinta y cuatro con cincuenta y seis centavos.");
    ASSERT_EQ(d.cajas.size(), 5);
    EXPECT_EQ(d.cajas[0].texto, QStringLiteral("Importe fuera de rango para escribirlo en letras."));
    EXPECT_EQ(d.cajas[0].icono, Icono::Critico);
}

TEST(SoloDigitos, Casos) {
    EXPECT_TRUE(SoloDigitos(QStringLiteral("0719")));
    EXPECT_FALSE(SoloDigitos(QString()));
    EXPECT_FALSE(SoloDigitos(QStringLiteral("12 3")));
    EXPECT_FALSE(SoloDigitos(QStringLiteral("-1")));
    EXPECT_FALSE(SoloDigitos(QString::fromUtf8("١٢٣")));   // Arabic-Indic digits
}

TEST(Periodos, ArmarYFormatear) {
    struct Caso {
        const char *anio, *mes;
        qint32 periodo;
    } casos[] = {
        {"2001", "7", 200107}, {"2001", "07", 200107}, {"2001", "12", 200112}, {"2001", "0", 200100},
        {"2001", "13", 0},     {"2001", "", 0},        {"", "7", 0},           {"20a1", "7", 0},
        {"99999999", "1", 0},  {" 2004 ", " 2 ", 200402},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ArmarPeriodo(QString::fromLatin1(c.anio), QString::fromLatin1(c.mes)), c.periodo) << c.anio << "/" << c.mes;
    EXPECT_EQ(FormatearPeriodo(7 * 10000 + 2001), QStringLiteral("07/2001"));
    EXPECT_EQ(FormatearPeriodo(12 * 10000 + 2001), QStringLiteral("12/2001"));
    EXPECT_EQ(FormatearPeriodo(0), QString());
}

TEST(Periodos, ruqBetween) {
    auto& d = DialogosPrueba::instalar();
    EXPECT_EQ(ruqBetween(QStringLiteral("02/2004")).value(), QStringLiteral("BETWEEN '2004-02-01' AND '2004-02-29'"));
    EXPECT_EQ(ruqBetween(QStringLiteral("12/2003")).value(), QStringLiteral("BETWEEN '2003-12-01' AND '2003-12-31'"));
    EXPECT_TRUE(d.cajas.isEmpty());
    const char* malos[] = {"2/2004", "13/2004", "00/2004", "ab/2004", "02-2004", "02/20044"};
    d.responderSiempre(vbOK);
    for (const char* m : malos)
        EXPECT_FALSE(ruqBetween(QString::fromLatin1(m)).has_value()) << m;
    ASSERT_EQ(d.cajas.size(), 6);
    for (const CajaRegistrada& c : d.cajas) {
        EXPECT_EQ(c.texto, QStringLiteral("Error número:60000\rError calculando expresión BETWEEN de SQL.\r«ruqBetween»"));
        EXPECT_EQ(c.titulo, QStringLiteral("Atención"));
        EXPECT_EQ(c.icono, Icono::Critico);
    }
}

TEST(Periodos, FechaValidaOVacia) {
    struct Caso {
        const char* texto;
        bool valida;
    } casos[] = {
        {"", true},           {"   ", true},          {"__/__/____", true},   {"  /  /    ", true},
        {"29/feb/2004", true}, {"29/02/2004", true},  {"30/feb/2004", false}, {"x", false},
        {"12/__/2004", false}, {"31/04/2004", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FechaValidaOVacia(QString::fromLatin1(c.texto)), c.valida) << c.texto;
    CajaFecha caja;
    EXPECT_TRUE(FechaValidaOVacia(caja));
    caja.setText(QStringLiteral("31/abr/2004"));
    EXPECT_FALSE(FechaValidaOVacia(caja));
    caja.setFecha(QDate(2004, 4, 30));
    EXPECT_TRUE(FechaValidaOVacia(caja));
}
