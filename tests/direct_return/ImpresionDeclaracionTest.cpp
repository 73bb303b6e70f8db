// Payload 201 of the direct return, from the return as it was stored.
#include <gtest/gtest.h>

#include "ComprobarPayload.h"
#include "direct_return/ImpresionDeclaracion.h"

namespace {

DeclaracionDirectaGuardada Guardada() {
    DeclaracionDirectaGuardada d;
    d.boleta.cuit = 20123456786;
    d.boleta.anio = 2024;
    d.boleta.mes = 3;
    d.boleta.vencimiento = QDate(2024, 4, 18);
    d.nombre = QStringLiteral("PEREZ JUAN");
    d.actividades = {{11, Importe::DesdeCentavos(100000), Importe::DesdeCentavos(350), Importe::DesdeCentavos(3500)}};
    return d;
}

}  // namespace

// A negative amount in an activity's base or in the previous balance is "-"
// and its cents zero-padded to the field's width, in its own field.
TEST(Payload201, LosImportesNegativosLlevanSuSignoEnSuCampo) {
    struct Caso {
        const char* nombre;
        qint64 base;             // first activity's base, in cents
        qint64 saldoAnterior;    // in cents
        const char* campoBase;       // the 11 characters of each field
        const char* campoSaldo;
    } casos[] = {
        {"positivos", 100000, 2550, "00000100000", "00000002550"},
        {"base_negativa", -10000, 0, "-0000010000", "00000000000"},
        {"saldo_anterior_negativo", 100000, -2550, "00000100000", "-0000002550"},
        {"ambos_negativos", -10000, -2550, "-0000010000", "-0000002550"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DeclaracionDirectaGuardada d = Guardada();
        d.actividades[0].base = Importe::DesdeCentavos(c.base);
        d.boleta.saldoAnterior = Importe::DesdeCentavos(c.saldoAnterior);
        QString payload;
        ASSERT_NO_THROW(payload = Payload201(d));
        EXPECT_TRUE(PayloadCoincide(payload.toLatin1(), 478,
                                    {{"rubro 1", 60, 32,
                                      QStringLiteral("    11") + QLatin1String(c.campoBase) + "0350" + "00000003500"},
                                     {"rubro 2", 92, 32, QString(6, u' ') + QString(26, u'0')},
                                     {"txtSaldoAnterior", 457, 11, QLatin1String(c.campoSaldo)},
                                     {"txtnAporteSolidario", 468, 11, N("0", 11)}}));
    }
}

// The additional printed is the one the return stored (nAdicio), never one
// worked out again from the lines.
TEST(Payload201, ElAdicionalEsElGuardado) {
    DeclaracionDirectaGuardada d = Guardada();
    d.boleta.adicional = Importe::DesdeCentavos(400);
    QString payload;
    ASSERT_NO_THROW(payload = Payload201(d));
    EXPECT_TRUE(PayloadCoincide(payload.toLatin1(), 478,
                                {{"lblIngresos", 391, 11, N("3500", 11)}, {"lblAdicional", 402, 11, N("400", 11)}}));
}
