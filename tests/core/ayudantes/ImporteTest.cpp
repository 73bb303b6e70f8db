#include "CarpetaPrueba.h"
#include "core/ayudantes/Importe.h"
#include "core/ayudantes/Importes.h"
#include "platform/db/BaseDatos.h"

#include <functional>
#include <random>

namespace {

Importe I(const char* texto) {
    const auto v = Importe::Leer(QString::fromLatin1(texto));
    EXPECT_TRUE(v.has_value()) << texto;
    return v.value_or(Importe());
}

QString ceros(qint64 n, int ancho) {
    return QStringLiteral("%1").arg(n, ancho, 10, QLatin1Char('0'));
}

// A double result in the screens' form.
QString pantalla(double v) {
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

// One row per rounding rule of the stamp amounts. The double column (where the
// rule is the one of Redondear/ACentavos) must give the same digits.
TEST(Importe, LasSieteReglasDeRedondeo) {
    struct Caso {
        const char* nombre;
        std::function<QString()> exacto;
        QString esperado;
        std::function<QString()> doble;   // the landed double routines, where they apply
    } casos[] = {
        {"regla1_editor_823x1,50_se_aleja_del_cero",
         [] { return Importe::Porcentaje(I("823,00"), I("1,50")).Redondeado().TextoPantalla(); }, "12,35",
         [] { return pantalla(Redondear(823.0 * (1.5 / 100))); }},
        {"regla1_0,005_formatea_0,01", [] { return I("0,005").TextoPantalla(); }, "0,01",
         [] { return pantalla(Redondear(0.005)); }},
        {"regla1_1,005_formatea_1,01", [] { return I("1,005").TextoPantalla(); }, "1,01",
         [] { return pantalla(Redondear(1.005)); }},
        {"regla1_total_escritura_impuesto_redondeado_mas_fojas",
         [] { return (Importe::Porcentaje(I("150000"), I("1,2")).Redondeado() + I("25,50")).TextoPantalla(); },
         "1825,50", nullptr},
        {"regla1_total_auto_impuesto_sin_redondear_mas_recargo_y_fojas",
         [] { return (Importe::Porcentaje(I("25000"), I("1,5")) + I("10") + I("5")).Redondeado().TextoPantalla(); },
         "390,00", nullptr},
        {"regla3_RETAV_823x1,50_se_aleja_del_cero",
         [] { return Importe::Porcentaje(I("1,5"), I("823")).Redondeado(2, Redondeo::AlejandoDeCero).TextoPantalla(); },
         "12,35", [] { return pantalla(Redondear(1.5 * 823.0 / 100)); }},
        {"regla2_RETES_12,345_a_par_baja",
         [] { return Importe::Porcentaje(I("1,5"), I("823")).Redondeado(2, Redondeo::MitadAPar).TextoPantalla(); },
         "12,34", nullptr},
        {"regla2_RETES_12,355_a_par_sube",
         [] { return Importe::Porcentaje(I("1"), I("1235,5")).Redondeado(2, Redondeo::MitadAPar).TextoPantalla(); },
         "12,36", nullptr},
        {"regla4_RETAU_producto_de_tres_decimales_no_iguala_12,35_ni_12,34",
         [] {
             const ImporteExacto p = Importe::Porcentaje(I("823"), I("1,5"));
             return QStringLiteral("%1%2%3").arg(p == I("12,35")).arg(p == I("12,34")).arg(p == I("12,345"));
         },
         "001", nullptr},
        {"regla4_RETAU_total_suma_exacta",
         [] { return (I("12,345") + I("0,0001") + I("3,3333")).Texto(4, QLatin1Char(',')); }, "15,6784", nullptr},
        {"regla5_archivo_12,3456_trunca_a_1234",
         [] { return QString::number(I("12,3456").Centavos(Redondeo::Truncar)); }, "1234", nullptr},
        {"regla5_archivo_19,99_da_1999_no_1998",
         [] { return QString::number(I("19,99").Centavos(Redondeo::Truncar)); }, "1999", nullptr},
        {"regla5_alicuota_1,15_da_000115", [] { return ceros(I("1,15").Centavos(Redondeo::Truncar), 6); }, "000115",
         nullptr},
        {"regla5_alicuota_1,5_da_000150", [] { return ceros(I("1,5").Centavos(Redondeo::Truncar), 6); }, "000150",
         nullptr},
        {"regla6_PDF417_saldo_1825,50", [] { return ceros(I("1825,50").Centavos(), 11); }, "00000182550",
         [] { return ceros(ACentavos(1825.50), 11); }},
        {"regla6_PDF417_1,005_al_centavo_mas_cercano", [] { return ceros(I("1,005").Centavos(), 11); }, "00000000101",
         [] { return ceros(ACentavos(1.005), 11); }},
        {"regla7_code128_saldo_390", [] { return ceros(I("390").Centavos(), 11).left(11); }, "00000039000", nullptr},
        {"regla7_code128_saldo_de_13_cifras_se_corta_a_11",
         [] { return ceros(I("12345678901,23").Centavos(), 11).left(11); }, "12345678901", nullptr},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.exacto(), c.esperado) << c.nombre;
        if (c.doble) {
            EXPECT_EQ(c.doble(), c.esperado) << c.nombre << " (Redondear/ACentavos)";
        }
    }
}

TEST(Importe, LecturaYTexto) {
    struct Caso {
        const char* nombre;
        const char* texto;
        std::optional<qint64> diezmilesimos;
    } casos[] = {
        {"coma", "1234,5", 12345000},
        {"punto", "1234.5", 12345000},
        {"vacio_es_cero", "", 0},
        {"blancos_y_signo", " -0,25 ", -2500},
        {"cuatro_decimales", "12,3456", 123456},
        {"solo_decimales", ",5", 5000},
        {"cinco_decimales_no_es_exacto", "1,00001", std::nullopt},
        {"dos_separadores", "1.234,5", std::nullopt},
        {"letra", "12a", std::nullopt},
        {"texto_exento", "Exento", std::nullopt},
        {"signo_solo", "-", std::nullopt},
        {"no_cabe", "99999999999999999999", std::nullopt},
    };
    for (const Caso& c : casos) {
        const auto v = Importe::Leer(QString::fromLatin1(c.texto));
        ASSERT_EQ(v.has_value(), c.diezmilesimos.has_value()) << c.nombre;
        if (v) {
            EXPECT_EQ(v->Diezmilesimos(), *c.diezmilesimos) << c.nombre;
        }
    }
    EXPECT_EQ(I("-0,005").TextoPantalla(), QStringLiteral("-0,01"));
    EXPECT_EQ(I("7").TextoPantalla(), QStringLiteral("7,00"));
    EXPECT_EQ(I("0,0049").TextoPantalla(), QStringLiteral("0,00"));
    EXPECT_EQ(I("1234,5").Texto(2, QLatin1Char('.')), QStringLiteral("1234.50"));
    EXPECT_EQ(I("2,5").Texto(0, QLatin1Char(',')), QStringLiteral("3"));
    EXPECT_EQ(I("-12,345").Redondeado(2, Redondeo::MitadAPar), I("-12,34"));
    EXPECT_EQ(I("-12,3456").Centavos(Redondeo::Truncar), -1234);
    EXPECT_EQ(Importe::DesdeValor(QVariant()), Importe());
    EXPECT_EQ(Importe::DesdeValor(QVariant(QStringLiteral("12,5"))), I("12,5"));
    EXPECT_EQ(Importe::DesdeValor(QVariant(qlonglong(3))), I("3"));
    EXPECT_EQ(Importe::DesdeValor(QVariant(19.99)), I("19,99"));
}

// The exact product needs more than 64 bits: 10^13 x 10^8 ten-thousandths.
TEST(Importe, ProductoGrandeSinDesborde) {
    const Importe base = Importe::DesdeEntero(Q_INT64_C(99999999999));
    const ImporteExacto p = Importe::Porcentaje(base, I("9999,99"));   // 9999989999900,0001
    EXPECT_EQ(p.Redondeado(4), I("9999989999900,0001"));
    EXPECT_EQ(p.Redondeado(), I("9999989999900"));
}

// For every two- and four-decimal value the stamp tables hold (below 10^11), the
// double routines Redondear and ACentavos give what the exact type gives.
TEST(Importe, RedondearYACentavosCoincidenConElModoPorDefecto) {
    std::mt19937_64 azar(20261215);
    std::uniform_int_distribution<qint64> diez(-Q_INT64_C(999999999999999), Q_INT64_C(999999999999999));
    std::vector<qint64> valores = {0, 1, -1, 49, 50, 51, 5000, 4999, 15, 50050, 10050, 26750, 9999,
                                   Q_INT64_C(999999999999999), -Q_INT64_C(999999999999999), Q_INT64_C(999999999999950),
                                   Q_INT64_C(123456789015000)};
    for (int i = 0; i < 20000; ++i) {
        const qint64 v = diez(azar);
        valores.push_back(v);
        valores.push_back(v / 100 * 100);   // a two-decimal value
    }
    for (qint64 d : valores) {
        const Importe x = Importe::DesdeDiezmilesimos(d);
        // Compared as the values they stand for: Redondear may land one unit in the
        // last place off the nearest double, which the snap of every reader absorbs.
        ASSERT_EQ(Importe::DesdeReal(Redondear(x.AReal(), 2)), x.Redondeado()) << d;
        ASSERT_EQ(ACentavos(x.AReal()), x.Centavos()) << d;
    }
}

class ImporteEnColumnaReal : public CarpetaPrueba {};

// Written as the nearest double and snapped back, every value below 10^11 comes
// back with its four decimals unchanged.
TEST_F(ImporteEnColumnaReal, IdaYVueltaSinPerdida) {
    BaseDatos bd;
    const QString archivo = ruta(QStringLiteral("importes.mdb"));
    BaseDatos::Crear(archivo, QStringLiteral("clave"));
    bd.Abrir(archivo, QStringLiteral("clave"));
    bd.Ejecutar(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY, nImporte REAL)"));
    std::vector<qint64> valores = {0, 1, -1, 9999, 10000, 5, 50, Q_INT64_C(999999999999999), Q_INT64_C(1000000000000000),
                                   -Q_INT64_C(1000000000000000), Q_INT64_C(199900), Q_INT64_C(11500), Q_INT64_C(10050)};
    std::mt19937_64 azar(7);
    std::uniform_int_distribution<qint64> diez(-Q_INT64_C(1000000000000000), Q_INT64_C(1000000000000000));
    for (int i = 0; i < 3000; ++i)
        valores.push_back(diez(azar));
    {
        Transaccion t(bd);
        for (size_t i = 0; i < valores.size(); ++i)
            bd.Ejecutar(QStringLiteral("INSERT INTO T VALUES (?, ?)"),
                        {qlonglong(i), Importe::DesdeDiezmilesimos(valores[i]).ParaSQL()});
        t.Confirmar();
    }
    const Registros r = bd.Consultar(QStringLiteral("SELECT id, nImporte FROM T ORDER BY id"));
    ASSERT_EQ(r.cantidad(), int(valores.size()));
    for (int i = 0; i < r.cantidad(); ++i)
        ASSERT_EQ(Importe::DesdeValor(r.valor(i, 1)).Diezmilesimos(), valores[size_t(i)]) << valores[size_t(i)];
    // The SQL sum of the snapped integers is the exact sum.
    qint64 suma = 0;
    for (qint64 v : valores)
        suma += v;
    EXPECT_EQ(bd.ConsultarValor(QStringLiteral("SELECT SUM(CAST(ROUND(nImporte * 10000) AS INTEGER)) FROM T")).toLongLong(),
              suma);
    bd.Cerrar();
}
