// A month of one agent's records is found through an index, not by reading all
// of the agent's months: the records file and the return's computed lines.
#include "BasePrueba.h"
#include "BaseEnCarpetaPrueba.h"
#include "PlanesConsultaPrueba.h"
#include "platform/db/BaseDatos.h"
#include "stamps/ArchivoTabex.h"
#include "stamps/DeclaracionSellos.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 kCuit = 20123456786;

class IndicesSellos : public BaseEnCarpetaPrueba {
protected:
    void SetUp() override {
        BaseEnCarpetaPrueba::SetUp();
        bd_.EjecutarLote(QStringLiteral(
            "INSERT INTO \"0719CalFis\" VALUES (4, 12, 202403, 1, '2024-03-10'), (4, 12, 202403, 2, '2024-03-24');"
            "INSERT INTO SellAuto (nCuit, nRecibo, fPercep, nTotImpu) VALUES (20123456786, 1, '2024-03-12', 5),"
            " (20123456786, 2, '2024-02-12', 7);"
            "INSERT INTO SellVros (nCuit, fFecSello, IdSello, nSecuen, nImpuesto) VALUES"
            " (20123456786, '2024-03-12', 'A', 0, 5), (20123456786, '2024-02-12', 'A', 0, 7);"
            "INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, nTipoOper, nTotImpu) VALUES"
            " (20123456786, 202403, '1', '1', 1, 1, 5);"));
    }
};

TEST_F(IndicesSellos, ElMesDeUnAgenteSeBuscaPorSuIndice) {
    struct Caso {
        const char* nombre;
        std::function<void(BaseDatos&)> leer;
        const char* busqueda;   // the step of the plan that must appear
    };
    const Caso casos[] = {
        {"archivo_escribanos_por_la_clave",
         [](BaseDatos& bd) { FilasTabex(bd, LayoutTabex::Escribanos, kCuit, 2024, 3); },
         "SellEscr USING INDEX sqlite_autoindex_SellEscr_1 (nCuit=? AND nPeriRet=?)"},
        {"archivo_automotores_por_fecha_de_percepcion",
         [](BaseDatos& bd) { FilasTabex(bd, LayoutTabex::Automotores, kCuit, 2024, 3); },
         "SellAuto USING INDEX ix_SellAuto_percep (nCuit=? AND fPercep>? AND fPercep<?)"},
        {"archivo_varios_por_la_clave_con_su_fecha",
         [](BaseDatos& bd) { FilasTabex(bd, LayoutTabex::Varios, kCuit, 2024, 3); },
         "SellVros USING INDEX sqlite_autoindex_SellVros_1 (nCuit=? AND fFecSello>? AND fFecSello<?)"},
        {"declaracion_automotores_por_fecha_de_percepcion",
         [](BaseDatos& bd) { LineasCalculadas(bd, TipoDeclaracion::Automotor, {kCuit, 202403, 2}, QDate(2024, 3, 24)); },
         "SellAuto USING INDEX ix_SellAuto_percep (nCuit=? AND fPercep>? AND fPercep<?)"},
        {"declaracion_varios_por_la_clave_con_su_fecha",
         [](BaseDatos& bd) { LineasCalculadas(bd, TipoDeclaracion::Varios, {kCuit, 202403, 0}, {}); },
         "SellVros USING INDEX sqlite_autoindex_SellVros_1 (nCuit=? AND fFecSello>? AND fFecSello<?)"},
        {"declaracion_escribanos_por_la_clave",
         [](BaseDatos& bd) { LineasCalculadas(bd, TipoDeclaracion::Escribano, {kCuit, 202403, 0}, {}); },
         "e USING INDEX sqlite_autoindex_SellEscr_1 (nCuit=? AND nPeriRet=?)"},
    };
    for (const Caso& c : casos) {
        const QStringList planes = PlanesDe(bd_, [&] { c.leer(bd_); });
        EXPECT_TRUE(planes.join(u'\n').contains(QString::fromLatin1(c.busqueda))) << c.nombre << "\n"
                                                                                  << planes.join(u'\n').toStdString();
    }
}

// The month as a range of stored dates takes the same rows as before: its
// first and last day, a date stored with a time, not the days around it,
// in the records file and in the return's computed lines.
TEST_F(IndicesSellos, ElRangoDelMesTomaSusDiasYNadaMas) {
    bd_.Ejecutar(QStringLiteral("DELETE FROM SellAuto"));
    bd_.Ejecutar(QStringLiteral("DELETE FROM SellVros"));
    const char* fechas[] = {"2024-02-29", "2024-03-01", "2024-03-15 10:30:00", "2024-03-31", "2024-03-31T23:59:59",
                            "2024-04-01"};
    int n = 0;
    for (const char* f : fechas) {
        ++n;
        bd_.Ejecutar(QStringLiteral("INSERT INTO SellAuto (nCuit, nRecibo, fPercep, nTotImpu) VALUES (?, ?, ?, 1)"),
                     {kCuit, n, QString::fromLatin1(f)});
        bd_.Ejecutar(QStringLiteral("INSERT INTO SellVros (nCuit, fFecSello, IdSello, nSecuen, nImpuesto) VALUES (?, ?, 'S', 0, 1)"),
                     {kCuit, QString::fromLatin1(f)});
    }
    const Registros autos = FilasTabex(bd_, LayoutTabex::Automotores, kCuit, 2024, 3);
    QStringList recibos;
    for (int i = 0; i < autos.cantidad(); ++i)
        recibos << autos.valor(i, QStringLiteral("nRecibo")).toString();
    EXPECT_EQ(recibos, (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_EQ(FilasTabex(bd_, LayoutTabex::Varios, kCuit, 2024, 3).cantidad(), 4);
    // The various-stamps return of the month adds the same four stamps (1 each), not April's first.
    const QList<LineaDeclaracion> varios = LineasCalculadas(bd_, TipoDeclaracion::Varios, {kCuit, 202403, 0}, {});
    ASSERT_EQ(varios.size(), 1);
    EXPECT_EQ(varios[0].importe, Importe::DesdeEntero(4));
}

}  // namespace
