// Form 2267 without its window: each movement applied as its own statement,
// DetTemporal kept per CUIT, payload 102 field by field, and the print through
// the one form-print path to a real PDF read back with pdftotext and the
// test-only barcode reader.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>

#include "BasePadron.h"
#include "ComprobarPayload.h"
#include "DialogosPrueba.h"
#include "LectorBarras.h"
#include "LecturaPdf.h"
#include "core/Globales.h"
#include "core/ayudantes/CamposFijos.h"
#include "platform/db/BaseDatos.h"
#include "registry/AltasBajas.h"
#include "registry/ImpresionAltasBajas.h"
#include "registry/InicioActividades.h"

namespace {

// Converts the digit string to a 64-bit integer, as every test binds nCuit; 20123456786 is beyond
// the 32-bit range, hence toLongLong rather than toInt.
QVariant Clave(const char* c) { return QVariant(QString(c).toLongLong()); }

// Failure handler that gives up at the first database error, so a failing step makes the save
// function return false instead of asking again.
AnteFalloBD SinReintento() {
    return [](const ExcepcionBD&) { return Reintento::Abandonar; };
}

// Every movement date unless a case says otherwise; the expected "15/03/2002" on screen and in
// DetTemporal, and "20020315" in the payload, are this date.
const QDate Dia(2002, 3, 15);

// (code, rate) of the taxpayer's 0719Det rows, by code; nRubro -1 when empty.
QList<std::tuple<qlonglong, double, int>> Actividades(const char* cuit) {
    // COALESCE turns a null nRubro into -1, so a tuple comparison can tell a row inserted by an
    // "Alta" (no position) from a stored row that keeps its position.
    const Registros r = BD().Consultar(
        "SELECT nCodRubro, nAlicuota, COALESCE(nRubro, -1) FROM [0719Det] WHERE nCuit = ? ORDER BY nCodRubro",
        {Clave(cuit)});
    QList<std::tuple<qlonglong, double, int>> l;
    for (int i = 0; i < r.cantidad(); ++i)
        l.append({r.valor(i, 0).toLongLong(), r.valor(i, 1).toDouble(), r.valor(i, 2).toInt()});
    return l;
}

// The CUIT's DetTemporal rows as "code movement date", by code.
QStringList Temporal(const char* cuit) {
    const Registros r = BD().Consultar(
        "SELECT nCodRubro, nAliCuota, Movimiento, Fecha FROM DetTemporal WHERE nCuit = ? ORDER BY nCodRubro",
        {Clave(cuit)});
    QStringList l;
    for (int i = 0; i < r.cantidad(); ++i)
        l << QStringLiteral("%1 %2 %3 %4")
                 .arg(r.valor(i, 0).toLongLong())
                 .arg(r.valor(i, 1).toDouble())
                 .arg(r.valor(i, 2).toString(), r.valor(i, 3).toString());
    return l;
}

// The code, one movement digit and the date as yyyyMMdd make one tax slot, 11 characters wide in
// the field list below; the tests use 0 with "Alta" and 1 with "Baja", e.g. (3, 0, "20020315").
QString SlotImpuesto(int codigo, int movimiento, const QString& fecha) {
    return N(QString::number(codigo), 2) + QString::number(movimiento) + fecha;
}
// The code, the rate in hundredths, the movement digit and the date make one 21-character activity
// slot; a rate of 2.5 is passed as 250 and 12.5 as 1250.
QString SlotActividad(int codigo, int centavos, int movimiento, const QString& fecha) {
    return N(QString::number(codigo), 6) + N(QString::number(centavos), 6) + QString::number(movimiento) + fecha;
}
// Unused slots: zeros for the numeric part and eight blanks where the date would go, 3 + 8 = 11
// and 13 + 8 = 21 characters, the widths of a tax and an activity slot.
const QString ImpuestoVacio = QStringLiteral("000") + QString(8, ' ');
const QString ActividadVacia = QString(13, '0') + QString(8, ' ');

}  // namespace

// Fixture for form 2267: both CUITs get the same taxpayer row, and CuitA also gets its
// activity-start row, which payload 102 needs; Payload102Rechazado deletes that row to reach the
// "inscripción" error.
class AltasBajas : public PruebaPadron {
protected:
    void SetUp() override {
        PruebaPadron::SetUp();
        // Codes 114 and 115 extend the base catalogue's 111 to 113, so the grid can hold a stored
        // row and a code with no row at all.
        Sql("INSERT INTO [0719Rub] VALUES (114, 'Cultivo de flores', 1, 11), (115, 'Cria de ganado', 1, 11)");
        // Eight taxes in code order; FormulasPorSlot depends on that count (Regimen at 3 × 8 + 3 =
        // 27) and on Zeroze being seventh (slot base 18).
        Sql("INSERT INTO Impuesto VALUES (1, 'Ingresos Brutos'), (2, 'Fondo para Salud Pública'), (3, 'Inmobiliario'),"
            " (4, 'Automotores'), (5, 'Tasa Retributiva'), (6, 'Ley de Juegos'), (7, 'Zeroze'), (8, 'Aporte')");
        // The values inserted here are exactly those Campos expects in the legal-domicile field of
        // CuitA.
        for (const char* cuit : {CuitA, CuitB})
            Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, "
                "cBarrioDom, cEstPostal, cTel, nCodLoc, cTipoCont) VALUES (?, 'PEREZ JUAN', 10, 'SAN MARTIN', 742, "
                "' ', ' ', 'CENTRO', '5000', '4223344', 5, 'D')",
                {Clave(cuit)});
        RegistroAltasBajas d;
        d.cuit = CuitA;
        d.real.codCalleR = 10;
        d.real.nomCalleR = "SAN MARTIN";
        d.real.nroDomR = 1500;
        // Typed with blanks around it; Campos expects "5001" in the real-domicile field, because
        // the first save of a new row trims it.
        d.real.estPostalR = " 5001 ";
        d.real.codLocR = 5;
        d.qEmpl = 12;
        d.tipoIva = 2;
        // ASSERT in SetUp stops the test body, so no test runs without CuitA's activity-start row.
        ASSERT_TRUE(GrabarInicioActiv2267(BD(), d, SinReintento()));
    }

    // Encodes the payload as windows-1252, one byte per character, so the byte offsets checked by
    // PayloadCoincide are the character positions in Campos.
    QByteArray Bytes(const QString& payload) { return QStringEncoder("windows-1252").encode(payload); }

    // Payload 102's fixed part for CuitA, then the given slots and kind.
    QList<CampoPayload> Campos(const QStringList& impuestos, const QStringList& actividades, const QString& sello) {
        // Positions are contiguous: 1 + 3 = 4, 4 + 11 = 15, 15 + 30 = 45, 46 + 77 = 123, 123 + 77
        // = 200; tax slots from 200 at 11 each reach 310 (nQEmpl) only when MaxMovimientos2267 is
        // 10, and activity slots from 314 at 21 each then end at 524 (nSellTipo).
        QList<CampoPayload> c{
            {"codigo", 1, 3, "102"},
            {"nCuit", 4, 11, CuitA},
            {"cRazSoc", 15, 30, T("PEREZ JUAN", 30)},
            {"nTipoIva", 45, 1, "2"},
            {"domicilio legal", 46, 77,
             "0010" + T("SAN MARTIN", 22) + T("CENTRO", 15) + "00742" + "  " + "   " + T("5000", 6) +
                 T("4223344", 15) + "00005"},
            {"domicilio real", 123, 77,
             "0010" + T("SAN MARTIN", 22) + QString(15, ' ') + "01500" + "  " + "   " + T("5001", 6) +
                 QString(15, ' ') + "00005"},
            {"nQEmpl", 310, 4, "0012"},
            {"nSellTipo", 524, 1, sello},
        };
        // Slot i of each kind takes the i-th given string, or the empty pattern once the list runs
        // out; with one tax slot given, the other tax slots are all ImpuestoVacio.
        for (int i = 0; i < MaxMovimientos2267; ++i) {
            c.append({QStringLiteral("impuesto %1").arg(i + 1), 200 + 11 * i, 11, impuestos.value(i, ImpuestoVacio)});
            c.append({QStringLiteral("actividad %1").arg(i + 1), 314 + 21 * i, 21,
                      actividades.value(i, ActividadVacia)});
        }
        return c;
    }

    // Builds one unticked, movement-less row per tax read from the Impuesto table, then replaces
    // the row whose code matches each given movement; a movement with a code missing from that
    // table is dropped.
    PantallaAltasBajas Pantalla(const QList<MovimientoImpuesto>& impuestos, const QList<MovimientoActividad>& act) {
        PantallaAltasBajas p;
        p.cuit = CuitA;
        for (const auto& [codigo, texto] : LeerImpuestos(BD()))
            p.impuestos.append({codigo, texto, false, Movimiento::Ninguno, Dia});
        for (const MovimientoImpuesto& m : impuestos)
            for (MovimientoImpuesto& fila : p.impuestos)
                if (fila.codigo == m.codigo)
                    fila = m;
        p.actividades = act;
        // The regime text that FormulasPorSlot and the printed page look for.
        p.regimen = "Responsable No Inscripto";
        return p;
    }
};

// The real domicile's postcode: a new row stores it without its leading and
// trailing blanks, and only those (a no-break space the box kept stays); a
// row there takes it as typed.
TEST_F(AltasBajas, ElCodigoPostalRealSeGuardaSinSusBlancosExtremosYNadaMas) {
    const struct {
        const char* tecleado;
        const char* nuevo;
    } casos[] = {
        {" 5001 ", "5001"},
        {"5001\u00A0", "5001\u00A0"},
        {" \u00A05001  ", "\u00A05001"},
    };
    // Reads back CuitB's postcode, the taxpayer that SetUp gave no activity-start row.
    const auto guardado = [this] {
        return BD().Consultar("SELECT cEstPostalR FROM InicioActiv WHERE nCuit = ?", {Clave(CuitB)}).valor(0, 0).toString();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        // Removing the row makes the first save below an insert and the second an update of that
        // row.
        Sql("DELETE FROM InicioActiv WHERE nCuit = ?", {Clave(CuitB)});
        RegistroAltasBajas d;
        d.cuit = CuitB;
        d.real.nomCalleR = "SAN MARTIN";
        d.real.estPostalR = QString::fromUtf8(c.tecleado);
        ASSERT_TRUE(GrabarInicioActiv2267(BD(), d, SinReintento()));
        EXPECT_EQ(guardado(), QString::fromUtf8(c.nuevo));
        ASSERT_TRUE(GrabarInicioActiv2267(BD(), d, SinReintento()));
        // Existing row: the typed value is written unchanged, blanks included.
        EXPECT_EQ(guardado(), QString::fromUtf8(c.tecleado));
    }
}

// The three effect tables of the activity movements, and a second save with
// the same screen leaving every row as the first left it.
TEST_F(AltasBajas, MovimientosDeActividades) {
    // Stored rows: 111 at 3.5 in position 1, 113 at 2 in position 2, and 114 at 1 in position 3.
    Sql("INSERT INTO [0719Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES (?, 1, 111, 3.5), (?, 2, 113, 2), "
        "(?, 3, 114, 1)",
        {Clave(CuitA), Clave(CuitA), Clave(CuitA)});
    const QList<MovimientoActividad> grilla{
        {111, 4.0, Movimiento::Alta, Dia},         // "Alta" of a stored code: its rate only
        {112, 0.29, Movimiento::Alta, Dia},        // "Alta" of a new code: inserted, nRubro empty
        {113, 2.0, Movimiento::Baja, Dia},         // "Baja": deleted
        {114, 7.0, Movimiento::Ninguno, Dia},      // "--" with a stored row: its rate only
        {115, 9.0, Movimiento::Ninguno, Dia},      // "--" without a stored row: nothing
    };
    // Two passes with the same grid must give the same tables: the "Alta" of 112 is not inserted
    // twice, and DetTemporal is rewritten rather than added to.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        bool con = false;
        ASSERT_TRUE(GrabarRubros(BD(), CuitA, grilla, &con, SinReintento()));
        EXPECT_TRUE(con);
        // 111 takes rate 4 and keeps position 1, 112 is added with no position, 113 is gone, 114
        // takes rate 7 and keeps position 3, and 115 is not added.
        EXPECT_EQ(Actividades(CuitA), (QList<std::tuple<qlonglong, double, int>>{
                                          {111, 4.0, 1}, {112, 0.29, -1}, {114, 7.0, 3}}));
        // Only "Alta" and "Baja" rows reach DetTemporal; the "--" rows for 114 and 115 leave no
        // trace.
        EXPECT_EQ(Temporal(CuitA),
                  (QStringList{"111 4 Alta 15/03/2002", "112 0.29 Alta 15/03/2002", "113 2 Baja 15/03/2002"}));
    }
    // Without a movement: the zero row, and the print is told so.
    bool con = true;
    // A grid of "--" rows only sets the flag false and leaves DetTemporal with the single zero
    // row.
    ASSERT_TRUE(GrabarRubros(BD(), CuitA, {{111, 4.0, Movimiento::Ninguno, Dia}}, &con, SinReintento()));
    EXPECT_FALSE(con);
    EXPECT_EQ(Temporal(CuitA), QStringList{"0 0  "});
}

// Tax movements by code and the stamp-agent kind; the ticks come back only
// from a committed step, and a second save changes nothing.
TEST_F(AltasBajas, MovimientosDeImpuestosYTipoDeAgente) {
    // CuitA is already registered for taxes 1 and 2 and has agent kind 2.
    Sql("INSERT INTO ContribImpuesto VALUES (?, 1), (?, 2)", {Clave(CuitA), Clave(CuitA)});
    Sql("INSERT INTO [0719ParAgen] (nCuit, nSellTipo) VALUES (?, 2)", {Clave(CuitA)});
    QList<MovimientoImpuesto> filas{
        {1, "Ingresos Brutos", true, Movimiento::Alta, Dia},   // registered already: nothing runs
        {2, "Fondo", true, Movimiento::Baja, Dia},             // deleted, unticked
        {3, "Inmobiliario", false, Movimiento::Alta, Dia},     // inserted, ticked
        {4, "Automotores", false, Movimiento::Ninguno, Dia},   // nothing
        {8, "Aporte", false, Movimiento::Baja, Dia},           // not registered: nothing to delete
    };
    struct Caso {
        const char* nombre;
        std::optional<int> tipo;
        int esperado;
    };
    // Kind 3 is written, no value leaves the 3 in place, and 0 stores 0 in a row that stays, so
    // LeerTipoSello gives 0 rather than no value.
    const Caso casos[] = {{"alta de sellos con la opcion 3", 3, 3}, {"sin movimiento de sellos", std::nullopt, 3},
                          {"baja de sellos", 0, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QList<bool> marcas;
        ASSERT_TRUE(GrabarContribImpuesto2267(BD(), CuitA, filas, c.tipo, &marcas, SinReintento()));
        // The ticks of the five rows are 1 kept, 2 cleared, 3 set, 4 and 8 unset; they repeat on
        // every pass because each pass feeds them back into filas.
        EXPECT_EQ(marcas, (QList<bool>{true, false, true, false, false}));
        EXPECT_EQ(LeerImpuestosContribuyente(BD(), CuitA), (QList<int>{1, 3}));
        EXPECT_EQ(LeerTipoSello(BD(), CuitA), std::optional<int>(c.esperado));
        // Feeding the returned ticks back makes the second and third passes run with the screen
        // state the first left.
        for (int i = 0; i < filas.size(); ++i)
            filas[i].marcado = marcas.at(i);
    }
    // A taxpayer without an agent row gets none.
    ASSERT_TRUE(GrabarContribImpuesto2267(BD(), CuitB, {}, 1, nullptr, SinReintento()));
    EXPECT_EQ(Cantidad("0719ParAgen"), 1);
}

// A step that fails half-way is rolled back whole: the movements written
// before the failing statement are undone and the caller's ticks stay.
TEST_F(AltasBajas, UnPasoQueFallaNoQuedaAMedias) {
    Sql("INSERT INTO [0719Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES (?, 1, 111, 3.5)", {Clave(CuitA)});
    bool con = false;
    // The first save leaves the row "111 3.5 Alta" in DetTemporal, the state the failed save must
    // not disturb.
    ASSERT_TRUE(GrabarRubros(BD(), CuitA, {{111, 3.5, Movimiento::Alta, Dia}}, &con, SinReintento()));
    // The trigger aborts the second movement's DetTemporal insert, after the "Baja" of 111 has
    // already run within the same step.
    Sql("CREATE TRIGGER Falla AFTER INSERT ON DetTemporal WHEN NEW.nCodRubro = 113 BEGIN SELECT RAISE(ABORT, 'x'); END");
    con = false;
    EXPECT_FALSE(GrabarRubros(BD(), CuitA, {{111, 0, Movimiento::Baja, Dia}, {113, 2, Movimiento::Alta, Dia}}, &con,
                              SinReintento()));
    EXPECT_EQ(Actividades(CuitA), (QList<std::tuple<qlonglong, double, int>>{{111, 3.5, 1}}));
    // DetTemporal still holds the earlier save's row, so the clearing of the CUIT's previous rows
    // was undone along with the rest.
    EXPECT_EQ(Temporal(CuitA), QStringList{"111 3.5 Alta 15/03/2002"});

    // This time the insert of tax 3 fails, after the insert of tax 1 in the same step.
    Sql("CREATE TRIGGER FallaImpuesto AFTER INSERT ON ContribImpuesto WHEN NEW.nImpuesto = 3 "
        "BEGIN SELECT RAISE(ABORT, 'x'); END");
    QList<bool> marcas{true, true};
    EXPECT_FALSE(GrabarContribImpuesto2267(
        BD(), CuitA, {{1, "", false, Movimiento::Alta, Dia}, {3, "", false, Movimiento::Alta, Dia}}, std::nullopt,
        &marcas, SinReintento()));
    // The ticks are written only after a commit, so the values passed in come back untouched.
    EXPECT_EQ(marcas, (QList<bool>{true, true}));
    // Tax 1's insert was rolled back with the failed one, leaving no row.
    EXPECT_EQ(Cantidad("ContribImpuesto"), 0);
}

// Another computer's save for another taxpayer leaves this one's movements in
// DetTemporal: each print reads its own CUIT's rows.
TEST_F(AltasBajas, DetTemporalPorCuitEntreDosConexiones) {
    bool con = false;
    ASSERT_TRUE(GrabarRubros(BD(), CuitA, {{111, 3.5, Movimiento::Alta, Dia}}, &con, SinReintento()));
    {
        // A second connection to the same file, closed at the end of the block before the reads
        // below.
        BaseDatos otra;
        otra.Abrir(rutaBase, ClaveBDPrueba());
        bool conOtra = false;
        ASSERT_TRUE(GrabarRubros(otra, CuitB, {{113, 2, Movimiento::Baja, Dia}}, &conOtra, SinReintento()));
    }
    EXPECT_EQ(Temporal(CuitA), QStringList{"111 3.5 Alta 15/03/2002"});
    EXPECT_EQ(Temporal(CuitB), QStringList{"113 2 Baja 15/03/2002"});
    // A PDF row for the CUIT is present whenever SqlQ2263b is run in these tests; x'00' is a
    // one-byte blob.
    Sql("INSERT INTO PDF (nCuit, PDFCode) VALUES (?, x'00')", {Clave(CuitA)});
    const Registros q = BD().Consultar(SqlQ2263b(CuitA, true));
    ASSERT_EQ(q.cantidad(), 1);
    // The single row is CuitA's code 111, named from the catalogue and with the name of locality
    // 5; CuitB's 113 does not appear.
    EXPECT_EQ(q.valor(0, "nCodRubro").toLongLong(), 111);
    EXPECT_EQ(q.valor(0, "NombreRubro").toString(), "Cultivo de cereales");
    EXPECT_EQ(q.valor(0, "cNomLocR").toString(), "CAPITAL");
}

// Payload 102 field by field: the slots are filled from the movements on screen.
TEST_F(AltasBajas, Payload102CampoPorCampo) {
    // Agent kind 4 goes into nSellTipo in every case below; after the row is deleted the field
    // holds "0".
    Sql("INSERT INTO [0719ParAgen] (nCuit, nSellTipo) VALUES (?, 4)", {Clave(CuitA)});
    struct Caso {
        const char* nombre;
        QList<MovimientoImpuesto> impuestos;
        QList<MovimientoActividad> actividades;
        QStringList slotsImpuestos, slotsActividades;
    };
    // Tax 3 "Alta" fills tax slot 1 with movement 0. Activity 1234, not in the catalogue, at 2.5
    // "Baja" becomes 250 with movement 1. In the third case 0.29 → 29 and 12.5 → 1250, and the
    // "--" row for 112 takes no slot, so 113 fills slot 2. A "--" grid fills no slot.
    const QList<Caso> casos{
        {"un impuesto: alta del tercero el 15 de marzo de 2002", {{3, "Inmobiliario", false, Movimiento::Alta, Dia}},
         {}, {SlotImpuesto(3, 0, "20020315")}, {}},
        {"baja de la actividad 1234 al 2,5", {}, {{1234, 2.5, Movimiento::Baja, QDate(2002, 4, 1)}}, {},
         {SlotActividad(1234, 250, 1, "20020401")}},
        {"alicuotas redondeadas", {},
         {{111, 0.29, Movimiento::Alta, Dia}, {112, 7, Movimiento::Ninguno, Dia}, {113, 12.5, Movimiento::Alta, Dia}},
         {}, {SlotActividad(111, 29, 0, "20020315"), SlotActividad(113, 1250, 0, "20020315")}},
        {"nada declarado", {}, {{111, 3.5, Movimiento::Ninguno, Dia}}, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_TRUE(PayloadCoincide(Bytes(Payload102(BD(), Pantalla(c.impuestos, c.actividades))), LargoPayload102,
                                    Campos(c.slotsImpuestos, c.slotsActividades, "4")));
    }
    Sql("DELETE FROM [0719ParAgen]");
    EXPECT_TRUE(PayloadCoincide(Bytes(Payload102(BD(), Pantalla({}, {}))), LargoPayload102, Campos({}, {}, "0")))
        << "sin fila de agente";
}

// What keeps payload 102 from being made names its cause.
TEST_F(AltasBajas, Payload102Rechazado) {
    // Eleven "Alta" movements, one more than the ten activity slots in the layout.
    QList<MovimientoActividad> once;
    for (int i = 0; i < 11; ++i)
        once.append({qlonglong(200 + i), 1, Movimiento::Alta, Dia});
    struct Caso {
        const char* nombre;
        const char* sql;
        QList<MovimientoActividad> actividades;
        const char* nombrado;
    };
    // The first case puts five digits into the four-digit street code, the second runs a no-op
    // statement so only the eleven movements are at fault, and the third removes the
    // activity-start row.
    const QList<Caso> casos{
        {"codigo de calle real de cinco cifras", "UPDATE InicioActiv SET nCodCalleR = 12345", {}, "nCodCalleR"},
        {"once movimientos de actividades", "SELECT 1", once, "actividades"},
        {"sin inscripcion", "DELETE FROM InicioActiv", {}, "inscripción"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql(c.sql);
        QString texto;
        try {
            Payload102(BD(), Pantalla({}, c.actividades));
            ADD_FAILURE() << "sin error";
        } catch (const ErrorCampoFijo& e) {
            texto = e.Texto();
        }
        // The error text has to name the field or the cause, not merely be thrown.
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.nombrado))) << texto.toStdString();
        // Restores the street code after each case, so the next case fails for its own reason
        // only.
        Sql("UPDATE InicioActiv SET nCodCalleR = 10");
    }
}

// The formula slots: three per tax row, then cSello at 35, then Regimen at 3N + 3.
TEST_F(AltasBajas, FormulasPorSlot) {
    // Zeroze is the seventh tax, so its row has index 6 and slots 3 × 6 = 18, 19 and 20.
    PantallaAltasBajas p = Pantalla({{7, "Zeroze", true, Movimiento::Alta, Dia}}, {});
    p.descripcionSello = "Escribano";
    const QList<FormulaFormulario> f = Formulas2267(p);
    const auto buscar = [&](const QString& nombre) {
        for (const FormulaFormulario& x : f)
            if (x.nombre == nombre)
                return std::pair{x.slot, x.valor};
        return std::pair{-2, QString()};
    };
    EXPECT_EQ(buscar("Impuesto6"), std::pair(18, QString("Zeroze:")));
    EXPECT_EQ(buscar("AB6"), std::pair(19, QString("Alta")));
    EXPECT_EQ(buscar("Fecha6"), std::pair(20, QString("15/03/2002")));
    // Row 0 has no movement: its movement formula reads "--" and its date formula is empty.
    EXPECT_EQ(buscar("AB0"), std::pair(1, QString("--")));
    EXPECT_EQ(buscar("Fecha0"), std::pair(2, QString()));
    EXPECT_EQ(buscar("cSello"), std::pair(35, QString("Escribano")));
    EXPECT_EQ(buscar("Regimen"), std::pair(27, QString("Responsable No Inscripto")));
    // With ten taxes the last formula sits at 3 × 10 + 3 = 33, the Regimen slot, while cSello
    // stays at 35.
    Sql("INSERT INTO Impuesto VALUES (9, 'Nueve'), (10, 'Diez')");
    p = Pantalla({}, {});
    EXPECT_EQ(Formulas2267(p).last().slot, 33);
    EXPECT_EQ(buscar("cSello").first, 35);
}

// The print: the symbol on the PDF page decodes to the payload, and the page
// holds the tax formulas, the agent kind and the regime; a 2267 that removes
// the last activity prints too.
TEST_F(AltasBajas, ElFormularioImpresoLlevaSuSimboloYSusMovimientos) {
    // Copies the report template from the source tree's rpt folder into the test's own folder
    // before printing.
    ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + PlantillaAltasBajas, ruta(PlantillaAltasBajas)));
    // CuitA's only stored activity is 113, so its "Baja" empties 0719Det, the
    // removes-the-last-activity case.
    Sql("INSERT INTO [0719Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES (?, 1, 113, 2)", {Clave(CuitA)});
    Sql("INSERT INTO [0719ParAgen] (nCuit, nSellTipo) VALUES (?, 1)", {Clave(CuitA)});
    PantallaAltasBajas p = Pantalla({{7, "Zeroze", true, Movimiento::Alta, Dia}},
                                    {{113, 2, Movimiento::Baja, QDate(2002, 4, 1)}});
    p.descripcionSello = "Escribano";
    // Writes DetTemporal, the rows the print reads, and sets conMovimientos on the screen that the
    // print description is built from.
    ASSERT_TRUE(GrabarRubros(BD(), CuitA, p.actividades, &p.conMovimientos, SinReintento()));
    ASSERT_EQ(Cantidad("0719Det"), 0);
    FormularioImpreso f = DescripcionImpresion2267(p, "Altas y Bajas de Actividades");
    f.destino = DestinoInforme::ArchivoPdf;
    f.archivoPdf = ruta("f.pdf");
    // On a failed print the text of the first dialog box shows why.
    ASSERT_EQ(ImprimirFormulario(BD(), f), ResultadoImpresion::Impreso) << dialogos->cajas.value(0).texto.toStdString();

    QProcess texto;
    // The -layout option keeps each printed row on one line, so the regexes below can match a
    // row's cells separated only by blanks.
    texto.start("pdftotext", {"-layout", ruta("f.pdf"), "-"});
    texto.waitForFinished();
    const QString t = QString::fromUtf8(texto.readAllStandardOutput());
    for (const char* s : {"Zeroze:", "Inmobiliario:", "Escribano", "Responsable No Inscripto", "Cultivo de frutas",
                          "01/04/2002", "15/03/2002", "CAPITAL", "PEREZ JUAN"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    EXPECT_TRUE(t.contains(QRegularExpression("Zeroze:\\s+Alta\\s+15/03/2002"))) << t.toStdString();
    // Inmobiliario is tax 3, listed without a movement, so its row prints "--".
    EXPECT_TRUE(t.contains(QRegularExpression("Inmobiliario:\\s+--"))) << t.toStdString();
    // The catalogue name of 113 and the rate with two decimals sit on the activity's line.
    EXPECT_TRUE(t.contains(QRegularExpression("113\\s+Cultivo de frutas\\s+2.00\\s+Baja\\s+01/04/2002")))
        << t.toStdString();

    QProcess png;
    // Renders the page at 300 dpi in grayscale; -singlefile writes f.png without a page-number
    // suffix, the name read next.
    png.start("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", ruta("f.pdf"), ruta("f")});
    png.waitForFinished();
    const QByteArray leido = LectorBarras::Leer(QImage(ruta("f.png")), ZXing::BarcodeFormat::PDF417);
    // The decoded symbol must hold tax 7 "Alta" on Dia, activity 113 "Baja" at 2 (200 hundredths)
    // on 1 April, and agent kind 1.
    EXPECT_TRUE(PayloadCoincide(leido, LargoPayload102,
                                Campos({SlotImpuesto(7, 0, "20020315")}, {SlotActividad(113, 200, 1, "20020401")}, "1")));
}

// Only a tax declared: the zero row that keeps the query's one row is no
// activity, and the detail band prints nothing for it.
TEST_F(AltasBajas, SinMovimientosDeActividadesElDetalleQuedaVacio) {
    ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + PlantillaAltasBajas, ruta(PlantillaAltasBajas)));
    Sql("INSERT INTO [0719ParAgen] (nCuit, nSellTipo) VALUES (?, 1)", {Clave(CuitA)});
    PantallaAltasBajas p = Pantalla({{7, "Zeroze", true, Movimiento::Alta, Dia}}, {});
    p.descripcionSello = "Escribano";
    // An empty grid clears conMovimientos, the state that makes the query return the zero row.
    ASSERT_TRUE(GrabarRubros(BD(), CuitA, p.actividades, &p.conMovimientos, SinReintento()));
    ASSERT_FALSE(p.conMovimientos);
    FormularioImpreso f = DescripcionImpresion2267(p, "Altas y Bajas de Actividades");
    f.destino = DestinoInforme::ArchivoPdf;
    f.archivoPdf = ruta("f.pdf");
    ASSERT_EQ(ImprimirFormulario(BD(), f), ResultadoImpresion::Impreso) << dialogos->cajas.value(0).texto.toStdString();
    const QString t = LeerPdf(ruta("f.pdf")).texto;
    EXPECT_TRUE(t.contains(QRegularExpression("Zeroze:\\s+Alta\\s+15/03/2002"))) << t.toStdString();
    // No detail line starting with code 0 and a 0.00 rate, the form the zero row would print as.
    EXPECT_FALSE(t.contains(QRegularExpression("(^|\\n)\\s*0\\s+0[.,]00"))) << t.toStdString();
}

// Nothing declared: the view still returns the zero row with an empty NombreRubro.
TEST_F(AltasBajas, SinMovimientosLaConsultaDaLaFilaCero) {
    bool con = true;
    // An empty grid also clears the flag.
    ASSERT_TRUE(GrabarRubros(BD(), CuitA, {}, &con, SinReintento()));
    Sql("INSERT INTO PDF (nCuit, PDFCode) VALUES (?, x'00')", {Clave(CuitA)});
    // The query is built for the flag the save returned, false here.
    const Registros q = BD().Consultar(SqlQ2263b(CuitA, con));
    ASSERT_EQ(q.cantidad(), 1);
    EXPECT_EQ(q.valor(0, "nCodRubro").toInt(), 0);
    EXPECT_EQ(q.valor(0, "NombreRubro").toString(), "");
}
