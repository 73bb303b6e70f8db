#include "core/Globales.h"
#include "platform/ui/CajaFecha.h"
#include "stamps/CodigosSellos.h"
#include "stamps/FiltroImporte.h"
#include "stamps/ReglasSellos.h"
#include "stamps/RutinasSellos.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace {

Importe I(const char* t) {
    return *Importe::Leer(QString::fromUtf8(t));
}

}  // namespace

TEST(CodigosSellos, AgentesAdmitidosPorVentana) {
    struct Caso {
        int tipo;
        bool escrituras, autos, varios;
    } casos[] = {
        {0, false, false, false}, {1, true, false, false}, {2, false, true, false},
        {3, false, false, true},  {4, true, true, false},  {5, false, false, false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(AgenteAdmitido(c.tipo, VentanaSello::Escrituras), c.escrituras) << c.tipo;
        EXPECT_EQ(AgenteAdmitido(c.tipo, VentanaSello::Autos), c.autos) << c.tipo;
        EXPECT_EQ(AgenteAdmitido(c.tipo, VentanaSello::Varios), c.varios) << c.tipo;
    }
    EXPECT_EQ(TextoTipoSello(4), QStringLiteral("Escribano y Reg.Automotor"));
    EXPECT_EQ(TextoTipoCalculo(TipoCalculo::Alicuota), QStringLiteral("Alicuota."));
    EXPECT_FALSE(TipoCalculoDeCodigo(4).has_value());
}

TEST(ReglasSellos, CasosDeLosImpuestos) {
    struct Caso {
        const char* nombre;
        Importe obtenido;
        const char* esperado;
    } casos[] = {
        {"escritura_alicuota_mayor_de_valor_y_valuacion",
         ImpuestoEscritura(TipoCalculo::Alicuota, I("100000"), I("150000"), I("1,2"), I("999")), "1800,00"},
        {"escritura_total_con_fojas", TotalEscritura(I("1800"), I("25,50")), "1825,50"},
        {"escritura_exento_cero", ImpuestoEscritura(TipoCalculo::Exento, I("1000"), I("800"), I("2"), I("5")), "0,00"},
        {"escritura_exento_total_igual_fojas", TotalEscritura(I("0"), I("12,30")), "12,30"},
        {"escritura_valor_fijo_no_se_calcula",
         ImpuestoEscritura(TipoCalculo::ValorFijo, I("1000"), I("800"), I("2"), I("150")), "150,00"},
        {"escritura_1000_800_al_2", ImpuestoEscritura(TipoCalculo::Alicuota, I("1000"), I("800"), I("2"), {}), "20,00"},
        {"escritura_medio_centavo_se_aleja", ImpuestoEscritura(TipoCalculo::Alicuota, I("823"), I("0"), I("1,5"), {}),
         "12,35"},
        {"auto_impuesto", CalcularAuto(I("0"), I("25000"), I("1,5"), I("10"), I("5")).impuesto, "375,00"},
        {"auto_total", CalcularAuto(I("0"), I("25000"), I("1,5"), I("10"), I("5")).total, "390,00"},
        // 0,333 + 0,004 + 0 = 0,337: from the unrounded tax 0,34; the rounded one would give 0,33 + 0,004 = 0,33.
        {"auto_total_desde_el_impuesto_sin_redondear",
         CalcularAuto(I("33,3"), I("0"), I("1"), I("0,004"), I("0")).total, "0,34"},
        {"varios_alicuota", ImpuestoVarios(TipoCalculo::Alicuota, I("333,33"), I("1"), {}), "3,33"},
        {"varios_fijo", ImpuestoVarios(TipoCalculo::ValorFijo, I("333,33"), I("1"), I("7")), "7,00"},
        {"varios_exento", ImpuestoVarios(TipoCalculo::Exento, I("333,33"), I("1"), I("7")), "0,00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.obtenido.TextoPantalla(), QString::fromLatin1(c.esperado)) << c.nombre;
}

namespace {

class ConSimboloDecimal : public ::testing::Test {
protected:
    void SetUp() override { guardado_ = SimboloDecimal(); }
    void TearDown() override { SimboloDecimal() = guardado_; }
    QString guardado_;
};

}  // namespace

// The same results under either Windows decimal symbol.
TEST_F(ConSimboloDecimal, ConversionesDeImportes) {
    struct Caso {
        const char* nombre;
        const char* texto;
        const char* formateado;
        const char* numero;   // Importe as four-decimal text
    } casos[] = {
        {"vacio", "", "0,00", "0,0000"},
        {"un_decimal", "1234,5", "1234,50", "1234,5000"},
        {"medio_centavo_se_aleja", "0,005", "0,01", "0,0050"},
        {"entero", "7", "7,00", "7,0000"},
        {"coma_al_final", "12,", "12,00", "12,0000"},
        {"doce_y_medio", "12,5", "12,50", "12,5000"},
        {"punto_tambien", "12.5", "12,50", "12,5000"},
    };
    for (const char* simbolo : {",", "."}) {
        SimboloDecimal() = QString::fromLatin1(simbolo);
        for (const Caso& c : casos) {
            QString t = QString::fromLatin1(c.texto);
            EXPECT_EQ(FormatearImporte(t), QString::fromLatin1(c.formateado)) << c.nombre << " " << simbolo;
            EXPECT_EQ(ImporteANumero(QString::fromLatin1(c.texto)).Texto(4, QLatin1Char(',')), QString::fromLatin1(c.numero))
                << c.nombre << " " << simbolo;
            QString s = QString::fromLatin1(c.texto);
            EXPECT_EQ(ImporteParaSQL(s).toDouble(), ImporteANumero(QString::fromLatin1(c.texto)).AReal()) << c.nombre;
        }
    }
    QString vacio;
    FormatearImporte(vacio);
    EXPECT_EQ(vacio, QStringLiteral("0,00"));
    QString vacioSQL;
    EXPECT_EQ(ImporteParaSQL(vacioSQL), QVariant(0.0));
    EXPECT_EQ(vacioSQL, QStringLiteral("0"));
    QString exento = QStringLiteral("Exento");
    EXPECT_EQ(FormatearImporte(exento), QStringLiteral("Exento"));
}

TEST(RutinasSellos, FechasTextosYRelleno) {
    struct Caso {
        const char* texto;
        bool valida;
    } fechas[] = {{"31022002", false}, {"29022004", true}, {"12312002", false}, {"05132002", false},
                  {"07052002", true},  {"0705", false},    {"aa052002", false}};
    for (const Caso& c : fechas)
        EXPECT_EQ(FechaDDMMAAAAValida(QString::fromLatin1(c.texto)), c.valida) << c.texto;

    CajaFecha caja;
    caja.setFecha(QDate(2002, 5, 7));
    EXPECT_EQ(FechaSQL(caja), QVariant(QDate(2002, 5, 7)));
    caja.vaciar();
    EXPECT_TRUE(FechaSQL(caja).isNull());

    EXPECT_EQ(ReemplazarApostrofes(QStringLiteral("a'b|c")), QStringLiteral("a´b´c"));
    EXPECT_EQ(QuitarApostrofes(QStringLiteral("a'b|c")), QStringLiteral("a b c"));
    EXPECT_EQ(RellenarDerecha(QStringLiteral("abc"), 6), QStringLiteral("abc   "));
    EXPECT_EQ(RellenarDerecha(QStringLiteral("abcdefgh"), 6), QStringLiteral("abcdef"));
    EXPECT_EQ(RellenarDerecha(QVariant(), 3), QStringLiteral("   "));
}

// Keys typed into a real box with the filter: (limits, text, selection, caret, key) -> text.
TEST(FiltroImporte, TeclasSobreUnaCaja) {
    struct Caso {
        const char* nombre;
        int enteros, decimales;
        const char* texto;
        int selDesde, selLargo;   // selLargo 0: no selection
        int cursor;
        char tecla;
        const char* despues;
    } casos[] = {
        {"nueve_enteros_llenos_traga_digito", 9, 2, "123456789", 0, 0, 9, '1', "123456789"},
        {"punto_agrega_coma", 9, 2, "123456789", 0, 0, 9, '.', "123456789,"},
        {"dos_decimales_entran", 9, 2, "123456789,1", 0, 0, 11, '2', "123456789,12"},
        {"tercer_decimal_se_traga", 9, 2, "123456789,12", 0, 0, 12, '3', "123456789,12"},
        {"decimales_llenos_antes_de_la_coma", 9, 2, "12,34", 0, 0, 2, '5', "12,34"},
        {"seleccion_y_digito_deja_el_digito", 9, 2, "12,34", 3, 2, 5, '7', "7"},
        {"seleccion_y_letra_vacia_la_caja", 9, 2, "12,34", 0, 2, 2, 'x', ""},
        {"dia_punto_tras_uno", 2, 0, "1", 0, 0, 1, '.', "1,"},
        {"dia_digito_tras_coma_se_traga", 2, 0, "1,", 0, 0, 2, '5', "1,"},
        {"coma_tecleada_es_la_coma", 9, 2, "12", 0, 0, 2, ',', "12,"},
        {"segunda_coma_se_traga", 9, 2, "12,3", 0, 0, 4, ',', "12,3"},
        {"segundo_punto_se_traga", 9, 2, "12,3", 0, 0, 4, '.', "12,3"},
        {"menos_se_traga", 9, 2, "12", 0, 0, 0, '-', "12"},
        {"quince_caracteres_tope", 13, 2, "1234567890123,", 0, 0, 14, '4', "1234567890123,4"},
        {"dieciseis_no", 14, 2, "1234567890123,4", 0, 0, 15, '5', "1234567890123,4"},
    };
    for (const Caso& c : casos) {
        QLineEdit caja;
        FiltroImporte::Instalar(&caja, c.enteros, c.decimales);
        caja.setText(QString::fromLatin1(c.texto));
        caja.setCursorPosition(c.cursor);
        if (c.selLargo > 0)
            caja.setSelection(c.selDesde, c.selLargo);
        QTest::keyClick(&caja, c.tecla);
        EXPECT_EQ(caja.text(), QString::fromLatin1(c.despues)) << c.nombre;
    }
}

// A paste is refused unless the keys could have typed it; Ctrl+V still works for one that could.
TEST(FiltroImporte, PegarSoloImportes) {
    QLineEdit caja;
    FiltroImporte::Instalar(&caja, 9, 2);
    caja.setText(QStringLiteral("5"));
    caja.setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("12a"));
    caja.paste();
    EXPECT_EQ(caja.text(), QStringLiteral("5"));
    QApplication::clipboard()->setText(QStringLiteral("1-2"));
    QTest::keyClick(&caja, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caja.text(), QStringLiteral("5"));
    QApplication::clipboard()->setText(QStringLiteral("0,25"));
    QTest::keyClick(&caja, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caja.text(), QStringLiteral("50,25"));
}
