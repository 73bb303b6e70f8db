/*
 * Tests the stamp-return functions by calling them directly on a test-folder database, bd_. The
 * functions under test compute the lines of each return kind, build the grid lines, save a header
 * with its lines and the agent's state, keep closed returns closed, undo a save or delete that
 * fails, and read the due dates from the calendar. SetUp seeds one agent of kind 4, six classes
 * and the car-registry calendar. Recibo and Escritura insert records for that agent, Cabecera
 * builds a header with padded text fields, and Lineas reads back what a save stored.
 */
#include "BasePrueba.h"
#include "BaseEnCarpetaPrueba.h"
#include "platform/db/BaseDatos.h"
#include "stamps/DeclaracionSellos.h"

#include <gtest/gtest.h>

namespace {

// The same CUIT as the agent row inserted in SetUp.
constexpr qint64 kCuit = 20123456786;
// Periods are written as year and month, so 200207 is July 2002.
constexpr int kJulio = 200207;

// Reads an amount with a decimal comma, as in "25,25". The result is dereferenced without a check,
// so only literals that parse are passed.
Importe Imp(const char* t) {
    return *Importe::Leer(QString::fromLatin1(t));
}

class DeclaracionSellos : public BaseEnCarpetaPrueba {
protected:
    void SetUp() override {
        BaseEnCarpetaPrueba::SetUp();
        // Classes 5 and 6 exist only to give hand-typed lines a description. The 200208 row gives
        // August a due date with no receipts.
        bd_.EjecutarLote(QStringLiteral(
            "INSERT INTO \"0719ParAgen\" (nCuit, nSellTipo) VALUES (20123456786, 4);"
            "INSERT INTO SellClas VALUES (1, 'Inmuebles'), (2, 'No Inmuebles'), (3, 'Autos'), (4, 'Varios'),"
            " (5, 'Clase cinco'), (6, 'Clase seis');"
            // Two car-registry due dates in July, weeks 1 and 2.
            "INSERT INTO \"0719CalFis\" VALUES (4, 12, 200207, 1, '2002-07-10'), (4, 12, 200207, 2, '2002-07-24'),"
            " (4, 12, 200208, 1, '2002-08-09');"));
    }
    // A receipt for kCuit with its perception date, total and annulled flag.
    void Recibo(int numero, const char* percepcion, const char* total, int anulado = 0) {
        bd_.Ejecutar(QStringLiteral("INSERT INTO SellAuto (nCuit, nRecibo, fPercep, nTotImpu, nAnulado) VALUES (?, ?, ?, ?, ?)"),
                     {kCuit, numero, QString::fromLatin1(percepcion), Imp(total).ParaSQL(), anulado});
    }
    // A deed of July for kCuit with folio "1" and day 5. tipoOper picks the line it counts in.
    void Escritura(const char* numero, int tipoOper, const char* total) {
        bd_.Ejecutar(QStringLiteral("INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, nTipoOper, nTotImpu) "
                                    "VALUES (?, ?, ?, '1', 5, ?, ?)"),
                     {kCuit, kJulio, QString::fromLatin1(numero), tipoOper, Imp(total).ParaSQL()});
    }
    // cheque, banco and localidad carry leading or trailing spaces. The save test expects banco
    // and localidad back trimmed, and cheque unchanged.
    CabeceraDeclaracion Cabecera(int periodo, int sec) const {
        CabeceraDeclaracion c;
        c.clave = {kCuit, periodo, sec};
        c.vencimiento = QDate(2002, 7, 10);
        c.cheque = QStringLiteral(" 0012");
        c.banco = QStringLiteral(" Nación ");
        c.localidad = QStringLiteral("Rosario ");
        c.fechaCheque = QDate(2002, 7, 9);
        c.pagado = Imp("10,5");
        c.original = false;
        return c;
    }
    QList<LineaDeclaracion> Lineas(const ClaveDeclaracion& k) { return LineasGuardadas(bd_, k); }
};

// Which receipts a car-registry due date takes.
TEST_F(DeclaracionSellos, LineaAutomotoresPorVencimiento) {
    Recibo(1, "2002-07-05", "100");
    Recibo(2, "2002-07-10", "50");        // perceived on the first due date: the second one's
    Recibo(3, "2002-07-15", "999", 1);    // annulled
    Recibo(4, "2002-07-23", "25,25");
    Recibo(5, "2002-07-24", "7");         // on the second due date: no later one this month
    Recibo(6, "2002-06-30", "1000");      // another month
    // A due date takes the month's receipts from the previous due date, inclusive, up to its own
    // date, exclusive. Worked example: the 24th takes receipt 2 (50) plus receipt 4 (25,25),
    // giving 75,25. The annulled 999 and receipt 5, perceived on the 24th itself, are left out.
    struct Caso {
        const char* nombre;
        int periodo, sec;
        QDate vencimiento;
        const char* importe;
    } casos[] = {
        {"primer_vencimiento_toma_todo_lo_anterior", kJulio, 1, QDate(2002, 7, 10), "100"},
        {"segundo_desde_el_primero_inclusive", kJulio, 2, QDate(2002, 7, 24), "75,25"},
        {"vencimiento_sin_recibos", 200208, 1, QDate(2002, 8, 9), "0"},
    };
    for (const Caso& c : casos) {
        // One Automotores line with class 3 is expected for each due date, even when its amount is
        // 0.
        const auto l = LineasCalculadas(bd_, TipoDeclaracion::Automotor, {kCuit, c.periodo, c.sec}, c.vencimiento);
        ASSERT_EQ(l.size(), 1) << c.nombre;
        EXPECT_EQ(l.first(), (LineaDeclaracion{QStringLiteral("Automotores"), Imp(c.importe), 3})) << c.nombre;
    }
}

TEST_F(DeclaracionSellos, LineasDeEscribano) {
    const ClaveDeclaracion k{kCuit, kJulio, 0};
    // No deeds, no hand lines: the two zero lines for an agent of kind 1 or 4, none for kind 2.
    EXPECT_EQ(LineasDeGrilla(bd_, 4, TipoDeclaracion::Escribano, k, {}, false),
              (QList<LineaDeclaracion>{{QStringLiteral("Ret que versan s/Inmuebles"), {}, 1},
                                       {QStringLiteral("Ret.que No versan s/Inmuebles"), {}, 2}}));
    EXPECT_TRUE(LineasDeGrilla(bd_, 2, TipoDeclaracion::Escribano, k, {}, false).isEmpty());

    // Deeds of one kind only: that line alone; amounts of four decimals summed exactly, shown rounded.
    Escritura("1", 2, "10,0049");
    Escritura("2", 2, "0,0001");
    EXPECT_EQ(LineasCalculadas(bd_, TipoDeclaracion::Escribano, k, {}),
              (QList<LineaDeclaracion>{{QStringLiteral("No Inmuebles"), Imp("10,01"), 2}}));

    // A hand line stored with the return comes back after the computed lines, by code.
    Escritura("3", 1, "5");
    // The hand lines are stored in the order 6, 5. They come back sorted by code, after the
    // computed lines, with their descriptions taken from SellClas instead of the stored "x" and
    // "y".
    ASSERT_TRUE(GuardarDeclaracion(bd_, Cabecera(kJulio, 0),
                                   {{QStringLiteral("x"), Imp("3"), 6}, {QStringLiteral("y"), Imp("1"), 5}}, {}));
    EXPECT_EQ(LineasCalculadas(bd_, TipoDeclaracion::Escribano, k, {}),
              (QList<LineaDeclaracion>{{QStringLiteral("Inmuebles"), Imp("5"), 1},
                                       {QStringLiteral("No Inmuebles"), Imp("10,01"), 2},
                                       {QStringLiteral("Clase cinco"), Imp("1"), 5},
                                       {QStringLiteral("Clase seis"), Imp("3"), 6}}));
}

TEST_F(DeclaracionSellos, LineaVariosSinSellosEsCero) {
    // An agent of kind 3 with no stamps still gets a single zero line for class 4. Its text is not
    // the SellClas description inserted in SetUp.
    const auto l = LineasDeGrilla(bd_, 3, TipoDeclaracion::Varios, {kCuit, kJulio, 0}, {}, false);
    EXPECT_EQ(l, (QList<LineaDeclaracion>{{QStringLiteral("Zeroze Varios"), {}, 4}}));
}

TEST_F(DeclaracionSellos, GuardarEscribeCabeceraLineasYEstado) {
    // The stored total, 12,34, is the sum of the lines, which is separate from the paid 10,5.
    ASSERT_TRUE(GuardarDeclaracion(bd_, Cabecera(kJulio, 2),
                                   {{QStringLiteral("Automotores"), Imp("0"), 3}, {QStringLiteral("z"), Imp("12,34"), 7}}, {}));
    const auto c = LeerDeclaracion(bd_, {kCuit, kJulio, 2});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->vencimiento, QDate(2002, 7, 10));
    EXPECT_EQ(c->cheque, QStringLiteral(" 0012"));   // as typed
    EXPECT_EQ(c->banco, QStringLiteral("Nación"));
    EXPECT_EQ(c->localidad, QStringLiteral("Rosario"));
    EXPECT_EQ(c->fechaCheque, QDate(2002, 7, 9));
    EXPECT_EQ(c->total, Imp("12,34"));
    EXPECT_EQ(c->pagado, Imp("10,5"));
    EXPECT_FALSE(c->original);
    EXPECT_EQ(c->cierre, 0);
    // The 0 Automotores line is stored alongside the 12,34 line.
    EXPECT_EQ(Lineas({kCuit, kJulio, 2}).size(), 2);   // the zero line is stored too
    auto e = LeerEstadoSellos(bd_, kCuit);
    ASSERT_TRUE(e);
    // After the save the agent's state points to the saved period and sequence, with estado 1.
    EXPECT_EQ((QList<int>{e->periodo, e->estado, e->sec}), (QList<int>{kJulio, 1, 2}));

    // An older period saved after it moves the state back; no cheque date is Null.
    CabeceraDeclaracion viejo = Cabecera(200112, 0);
    // Empty cheque text and an invalid date are what the save has to turn into Null.
    viejo.cheque = viejo.banco = viejo.localidad = QString();
    viejo.fechaCheque = QDate();
    ASSERT_TRUE(GuardarDeclaracion(bd_, viejo, {}, {}));
    e = LeerEstadoSellos(bd_, kCuit);
    EXPECT_EQ((QList<int>{e->periodo, e->estado, e->sec}), (QList<int>{200112, 1, 0}));
    EXPECT_TRUE(bd_.ConsultarValor(QStringLiteral("SELECT FecChq IS NULL FROM DDJJSell WHERE nPeriRet = 200112")).toBool());
}

// A closed return saved again stays closed, with its stored lines.
TEST_F(DeclaracionSellos, GuardarUnaCerradaLaMantieneCerrada) {
    const ClaveDeclaracion k{kCuit, kJulio, 0};
    const QList<LineaDeclaracion> l{{QStringLiteral("Inmuebles"), Imp("40"), 1}};
    ASSERT_TRUE(GuardarDeclaracion(bd_, Cabecera(kJulio, 0), l, {}));
    bd_.Ejecutar(QStringLiteral("UPDATE DDJJSell SET nCierre = 1"));
    // The grid lines are read with the closed flag set, so the save gets the stored lines back and
    // not newly computed ones.
    ASSERT_TRUE(GuardarDeclaracion(bd_, Cabecera(kJulio, 0), LineasDeGrilla(bd_, 1, TipoDeclaracion::Escribano, k, {}, true), {}));
    EXPECT_EQ(CierreDeclaracion(bd_, k), 1);
    EXPECT_EQ(LineasDeGrilla(bd_, 1, TipoDeclaracion::Escribano, k, {}, CierreDeclaracion(bd_, k) == 1), l);
}

// A failing statement anywhere in the save or the delete leaves the stored return and the state as they were.
TEST_F(DeclaracionSellos, FalloDejaTodoComoEstaba) {
    const ClaveDeclaracion k{kCuit, kJulio, 0};
    const QList<LineaDeclaracion> antes{{QStringLiteral("Inmuebles"), Imp("40"), 1}};
    ASSERT_TRUE(GuardarDeclaracion(bd_, Cabecera(kJulio, 0), antes, {}));
    // Gives the state values that no save here would write, so an unchanged state after the
    // failure can be seen.
    bd_.Ejecutar(QStringLiteral("UPDATE \"0719ParAgen\" SET nSellPeri = 200201, nSellSecu = 3"));
    // Only a line with class 9 fails. The save of "a" and "b" therefore breaks on its second line,
    // after the header and "a" were already written.
    bd_.EjecutarLote(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON DJSelRen WHEN NEW.nClasSell = 9 "
                                    "BEGIN SELECT RAISE(ABORT, 'prueba'); END;"));
    int preguntas = 0;
    // Counts how often the save asks what to do on a failure, and gives up each time.
    const AnteFalloBD abandonar = [&](const ExcepcionBD&) {
        ++preguntas;
        return Reintento::Abandonar;
    };
    CabeceraDeclaracion nueva = Cabecera(kJulio, 0);
    nueva.pagado = Imp("99");
    EXPECT_FALSE(GuardarDeclaracion(bd_, nueva, {{QStringLiteral("a"), Imp("1"), 5}, {QStringLiteral("b"), Imp("2"), 9}}, abandonar));
    // The caller is asked once, then the whole save is undone: old lines, old paid amount and old
    // state.
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(Lineas(k), antes);
    EXPECT_EQ(LeerDeclaracion(bd_, k)->pagado, Imp("10,5"));
    const auto e = LeerEstadoSellos(bd_, kCuit);
    EXPECT_EQ((QList<int>{e->periodo, e->sec}), (QList<int>{200201, 3}));

    // Blocks every deletion of lines, so BorrarDeclaracion fails before the header is removed.
    bd_.EjecutarLote(QStringLiteral("CREATE TRIGGER fallaBorrar BEFORE DELETE ON DJSelRen "
                                    "BEGIN SELECT RAISE(ABORT, 'prueba'); END;"));
    EXPECT_FALSE(BorrarDeclaracion(bd_, k, abandonar));
    EXPECT_TRUE(LeerDeclaracion(bd_, k));
    EXPECT_EQ(Lineas(k), antes);
}

TEST_F(DeclaracionSellos, VencimientosDelPeriodoPorFecha) {
    // Adds two concept-17 due dates for July, 15 and 12 August, both with tax 4, and one with tax
    // 1 on 1 August.
    bd_.EjecutarLote(QStringLiteral("INSERT INTO \"0719CalFis\" VALUES (4, 17, 200207, 0, '2002-08-15'),"
                                    " (4, 17, 200207, 0, '2002-08-12'), (1, 17, 200207, 0, '2002-08-01');"));
    EXPECT_EQ(PrimerVencimientoSellos(bd_, 17, kJulio), QDate(2002, 8, 12));   // the earliest, tax 4 only
    EXPECT_EQ(PrimerVencimientoSellos(bd_, 19, kJulio), std::nullopt);
    // The two July rows from SetUp, ordered by date. The second one is the 24th, and its fourth
    // column, 2, comes back as ultimoDigito.
    const auto v = VencimientosSellos(bd_, 12, kJulio);
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v.at(1).fecha, QDate(2002, 7, 24));
    EXPECT_EQ(v.at(1).ultimoDigito, 2);
}

}  // namespace
