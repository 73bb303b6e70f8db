// The Spanish order of names: accents and case folded, Ñ its own letter after
// N, blanks before letters, and texts equal once folded still in a fixed order.
#include <gtest/gtest.h>

#include "CarpetaPrueba.h"
#include "platform/db/BaseDatos.h"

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
}   // namespace
