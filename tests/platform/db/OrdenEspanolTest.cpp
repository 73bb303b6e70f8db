// The Spanish order of names: accents and case folded, Ñ its own letter after
// N, blanks before letters, and texts equal once folded still in a fixed order.
#include <gtest/gtest.h>

#include "CarpetaPrueba.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/FuncionesSql.h"

namespace {
using OrdenEspanol = CarpetaPrueba;

TEST_F(OrdenEspanol, NombresConAcentosEnesMayusculasYBlancos) {
    // Two of them go beyond two-byte UTF-8 ("Ḿ") or mix it with plain letters.
    const QStringList esperado{
        QStringLiteral(" Blanco"), QStringLiteral("alvarez"), QStringLiteral("Álvarez"), QStringLiteral("AVILA"),
        QStringLiteral("avila"),   QStringLiteral("Ávila"),   QStringLiteral("Avila  Sur"), QStringLiteral("Ávila z"),
        QStringLiteral("Blanco"),  QStringLiteral("Blanco "), QStringLiteral("Marta"),   QStringLiteral("marta"),
        QStringLiteral("Ḿarta"),   QStringLiteral("Muller"),  QStringLiteral("Müller"),  QStringLiteral("Nandu"),
        QStringLiteral("NUNEZ"),   QStringLiteral("nunez"),   QStringLiteral("Nuñez"),   QStringLiteral("Núñez"),
        QStringLiteral("Nzz"),     QStringLiteral("ña"),      QStringLiteral("Ñandú"),   QStringLiteral("ñandu"),
        QStringLiteral("Oliva"),   QStringLiteral("PENA"),    QStringLiteral("Pena"),    QStringLiteral("Peña"),
        QStringLiteral("Pérez"),   QStringLiteral("perez"),   QStringLiteral("Zuniga"),  QStringLiteral("Zúñiga")};
    const QString archivo = ruta(QStringLiteral("orden.mdb"));
    BaseDatos::Crear(archivo, QStringLiteral("clave"));
    BaseDatos bd;
    bd.Abrir(archivo, QStringLiteral("clave"));
    bd.Ejecutar(QStringLiteral("CREATE TABLE Nombres (n TEXT, c TEXT COLLATE ESPANOL)"));
    bd.Ejecutar(QStringLiteral("CREATE INDEX IX_Nombres ON Nombres (c)"));
    for (int i = 0; i < esperado.size(); ++i) {
        const QString& n = esperado.at((i * 7) % esperado.size());   // stored out of order
        bd.Ejecutar(QStringLiteral("INSERT INTO Nombres VALUES (?, ?)"), {n, n});
    }
    struct Caso {
        const char* nombre;
        const char* sql;
    };
    const Caso casos[] = {{"orden_pedido", "SELECT n FROM Nombres ORDER BY n COLLATE ESPANOL"},
                          {"columna_declarada", "SELECT c FROM Nombres ORDER BY c"},
                          {"indice", "SELECT c FROM Nombres INDEXED BY IX_Nombres WHERE c > '' ORDER BY c"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QStringList leido;
        bd.Recorrer(QString::fromLatin1(c.sql), {}, [&](const QStringList&, const QVariantList& f) {
            leido << f.first().toString();
            return true;
        });
        EXPECT_EQ(leido, esperado);
    }
}
// Pairs where the sort can go wrong once the common start of two texts is
// skipped: a case or accent difference early that must not decide, texts
// parting inside a two-byte character, one text the other's start, marks
// with no letter of their own, and characters beyond two bytes.
TEST_F(OrdenEspanol, ParesDificiles) {
    struct Caso {
        const char* nombre;
        const char* a;
        const char* b;
        int orden;   // sign of a against b
    };
    const Caso casos[] = {
        {"comienzo_con_acento", "SAN MARTÍN 12", "SAN MARTÍN 3", -1},
        {"mayusculas_antes_no_deciden", "san martín b", "SAN MARTÍN A", 1},
        {"iguales_plegados_decide_el_texto", "abc", "ABC", 1},
        {"desempate_por_la_primera_diferencia", "ABc", "abC", -1},
        {"acento_no_decide_si_sigue_otra_letra", "Ávila z", "avila a", 1},
        {"se_separan_dentro_de_un_caracter", "éz", "êa", 1},
        {"mismo_plegado_dentro_de_un_caracter", "é", "ê", -1},
        {"dentro_de_un_caracter_letras_distintas", "é", "Ã", 1},
        {"ascii_contra_acentuada", "Ez", "éa", 1},
        {"prefijo_ascii", "MARTIN", "MARTIN ", -1},
        {"prefijo_con_marca_sin_letra", "MARTIN", "MARTIN\u0301", -1},
        {"marca_sin_letra_tras_mayusculas", "abc", "ABC\u0301", 1},
        {"marca_combinada_contra_precompuesta", "A\u0301", "Á", -1},
        {"enie_despues_de_n_z", "NZ", "Ñ", -1},
        {"enie_antes_de_o", "Ñz", "Oa", -1},
        {"enie_comun", "ÑA", "ÑB", -1},
        {"tres_bytes_comun", "Ḿb", "Ḿa", 1},
        {"tres_bytes_contra_ascii", "Ḿb", "Ma", 1},
        {"vacio_primero", "", "a", -1},
        {"mas_largo_despues", "ab", "a", 1},
        {"identicos", "Peña", "Peña", 0},
        {"enie_despues_de_n", "Peña", "Penz", 1},
    };
    const QString archivo = ruta(QStringLiteral("pares.mdb"));
    BaseDatos::Crear(archivo, {});
    BaseDatos bd;
    bd.Abrir(archivo, {});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        const int orden = bd.ConsultarValor(QStringLiteral("SELECT CASE WHEN ?1 < ?2 COLLATE ESPANOL THEN -1 "
                                                           "WHEN ?1 = ?2 COLLATE ESPANOL THEN 0 ELSE 1 END"),
                                            {a, b})
                              .toInt();
        EXPECT_EQ(orden, c.orden);
        // Both ways round: the order is the same seen from either side.
        const int inverso = bd.ConsultarValor(QStringLiteral("SELECT CASE WHEN ?2 < ?1 COLLATE ESPANOL THEN -1 "
                                                             "WHEN ?2 = ?1 COLLATE ESPANOL THEN 0 ELSE 1 END"),
                                              {a, b})
                                .toInt();
        EXPECT_EQ(inverso, -c.orden);
        EXPECT_EQ(CompararEspanol(a, b) < 0 ? -1 : CompararEspanol(a, b) > 0 ? 1 : 0, c.orden);
    }
}
}   // namespace
