// The late-payment estimate on a real database file: the preference row's
// rate, the reference date and the day count decide the panel's text.
#include <gtest/gtest.h>

#include "PruebaVentana.h"
#include "core/Globales.h"
#include "direct_return/EstimacionAtraso.h"
#include "platform/db/BaseDatos.h"

namespace {
// Passed as the text for a failed calculation, so the overflow case can expect it back unchanged.
const QString Fallo = QStringLiteral("No se pudo calcular el interés.!!!");
}

class EstimacionAtraso : public PruebaVentana {};

TEST_F(EstimacionAtraso, TextoPorCaso) {
    struct Caso {
        const char* nombre;
        const char* pref;   // the 0719Pref row's nPorcRec ("" no row)
        QDate vencimiento, pago, hoy;
        // Cents, so 123456 is shown as $1.234,56.
        qint64 totalCentavos;
        std::optional<QString> texto;
    };
    // The date shown is the payment date when there is one, otherwise hoy. Worked case: 1000.00 at
    // 3 over the 15 days from 10 to 25 March gives 1015.00. An empty text means no surcharge
    // applies, while nullopt means no estimate can be made.
    const Caso casos[] = {
        {"quinceDiasAlTresPorCiento", "3", {2024, 3, 10}, {}, {2024, 3, 25}, 100000,
         "Al (25/03/2024), el monto aproximado a abonar es de $1.015,00"},
        {"laFechaDePagoManda", "3", {2024, 3, 10}, {2024, 4, 10}, {2024, 3, 11}, 100000,
         "Al (10/04/2024), el monto aproximado a abonar es de $1.030,00"},
        {"del31DeEneroAl1DeFebreroVacia", "3", {2024, 1, 31}, {2024, 2, 1}, {}, 100000, QString()},
        {"pagoAntesDelVencimientoVacia", "3", {2024, 3, 10}, {2024, 3, 1}, {}, 100000, QString()},
        {"sinTasaElMontoEsElTotal", "NULL", {2024, 3, 10}, {2024, 3, 25}, {}, 123456,
         "Al (25/03/2024), el monto aproximado a abonar es de $1.234,56"},
        {"sinFilaDePreferenciasNada", "", {2024, 3, 10}, {2024, 3, 25}, {}, 100000, std::nullopt},
        {"sinVencimientoNada", "3", {}, {2024, 3, 25}, {}, 100000, std::nullopt},
        {"noventaYDosAniosDesborda", "3", {1930, 1, 1}, {2022, 1, 1}, {}, 100000, Fallo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The table is cleared each time, so each case sees only its own row or none.
        Sql("DELETE FROM [0719Pref]");
        // An empty pref adds no row, while "NULL" adds a row whose rate is null.
        if (*c.pref)
            Sql(QStringLiteral("INSERT INTO [0719Pref] (nPorcRec) VALUES (%1)").arg(c.pref));
        EXPECT_EQ(TextoEstimacionAtraso(BD(), c.vencimiento, c.pago, Importe::DesdeCentavos(c.totalCentavos), c.hoy,
                                        Fallo),
                  c.texto);
    }
}
