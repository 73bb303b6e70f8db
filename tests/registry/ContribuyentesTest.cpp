// The registry's save and delete on a real database file.
#include <gtest/gtest.h>

#include "BasePadron.h"
#include "BasePrueba.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/ErroresBD.h"
#include "platform/ui/Dialogos.h"
#include "registry/Contribuyentes.h"

namespace {

// A minimal taxpayer whose street 10 and locality 5 exist in the base catalogue; floor, apartment,
// district, postcode and phone are left unset.
DatosContribuyente Datos(const QString& cuit) {
    DatosContribuyente d;
    d.cuit = cuit;
    d.razonSocial = "PEREZ JUAN";
    d.codCalle = 10;
    d.nomCalle = "SAN MARTIN";
    d.nroDom = 123;
    d.codLoc = 5;
    return d;
}

// Records every failure and gives the step up.
struct Fallos {
    QList<long> numeros;
    AnteFalloBD manejador() {
        return [this](const ExcepcionBD& e) {
            numeros << e.numero();
            return Reintento::Abandonar;
        };
    }
};

}  // namespace

class Contribuyentes : public PruebaPadron {};

TEST_F(Contribuyentes, AltaCreaFilaAgenteActividadesEInicioConVaciosComoSeGuardan) {
    Fallos f;
    // The activities are given as 113 then 111, and nRubro follows that order: 113 is stored in
    // position 1, 111 in position 2, rate 0 included.
    ASSERT_EQ(GrabarContribuyente(BD(), Datos(CuitA), std::nullopt, {{113, 2.5, ""}, {111, 0, ""}}, f.manejador()), ResultadoGrabacion::Grabado);
    EXPECT_TRUE(f.numeros.isEmpty());
    const Registros c = BD().Consultar("SELECT cPisoDom, cDeptoDom, cBarrioDom, cEstPostal, cTel, cTipoCont "
                                       "FROM [0719Con] WHERE nCuit = ?", {QVariant(qlonglong(20123456786))});
    ASSERT_EQ(c.cantidad(), 1);
    // Unset floor, apartment and district are stored as one blank, while postcode and phone are
    // stored as empty strings, not null.
    EXPECT_EQ(c.valor(0, "cPisoDom").toString(), " ");
    EXPECT_EQ(c.valor(0, "cDeptoDom").toString(), " ");
    EXPECT_EQ(c.valor(0, "cBarrioDom").toString(), " ");
    EXPECT_EQ(c.valor(0, "cEstPostal"), QVariant(QString("")));
    EXPECT_EQ(c.valor(0, "cTel"), QVariant(QString("")));
    EXPECT_EQ(c.valor(0, "cTipoCont").toString(), "D");
    // A new agent row has every state and period column at 0, so their sum is 0.
    const Registros p = BD().Consultar("SELECT nCodEstR + nCodEstP + nCodEstPC + nPeriPCta + nCorrePCta + nPeriRet "
                                       "+ nPeriPer FROM [0719ParAgen]");
    ASSERT_EQ(p.cantidad(), 1);
    EXPECT_EQ(p.valor(0, 0).toLongLong(), 0);
    const Registros d = BD().Consultar("SELECT nRubro, nCodRubro, nAlicuota FROM [0719Det] ORDER BY nRubro");
    ASSERT_EQ(d.cantidad(), 2);
    EXPECT_EQ(d.valor(0, 1).toLongLong(), 113);
    EXPECT_DOUBLE_EQ(d.valor(0, 2).toDouble(), 2.5);
    EXPECT_EQ(d.valor(1, 0).toLongLong(), 2);
    EXPECT_EQ(Cantidad("InicioActiv"), 1);
}

TEST_F(Contribuyentes, CadaGrabacionReiniciaLosEstadosYConservaPeriodosYDatosDeSellos) {
    Sql("INSERT INTO [0719ParAgen] (nCuit, nPeriRet, nPeriPer, nPeriPCta, nCodEstR, nCodEstP, nCodEstPC, "
        "nCorrePCta, nCorrela, nSellTipo, nSellPeri) VALUES (?, 32024, NULL, 52024, 1, 1, 4, 9, 7, 2, 202403)",
        {QVariant(qlonglong(20123456786))});
    Sql("INSERT INTO InicioActiv (nCuit, nForJuridica) VALUES (?, 3)", {QVariant(qlonglong(20123456786))});
    Fallos f;
    ASSERT_EQ(GrabarContribuyente(BD(), Datos(CuitA), std::nullopt, {{111, 1, ""}}, f.manejador()), ResultadoGrabacion::Grabado);
    const Registros p = BD().Consultar("SELECT nPeriRet, nPeriPer, nPeriPCta, nCodEstR, nCodEstP, nCodEstPC, "
                                       "nCorrePCta, nCorrela, nSellTipo, nSellPeri FROM [0719ParAgen]");
    ASSERT_EQ(p.cantidad(), 1);
    // nPeriRet 32024 is kept, the null nPeriPer becomes 0, nPeriPCta, the three states and
    // nCorrePCta are reset to 0, and nCorrela and the stamp-duty kind and period are kept.
    const QList<qlonglong> esperado{32024, 0, 0, 0, 0, 0, 0, 7, 2, 202403};
    for (int i = 0; i < esperado.size(); ++i) EXPECT_EQ(p.valor(0, i).toLongLong(), esperado[i]) << p.campos[i].toStdString();
    EXPECT_FALSE(p.valor(0, "nPeriPer").isNull());
    // The existing activity-start row keeps its nForJuridica of 3 and is not duplicated.
    EXPECT_EQ(BD().ConsultarValor("SELECT nForJuridica FROM InicioActiv").toLongLong(), 3);
    EXPECT_EQ(Cantidad("InicioActiv"), 1);
}

TEST_F(Contribuyentes, UnaFallaAlReescribirActividadesNoDejaAlContribuyenteSinEllas) {
    Fallos f;
    ASSERT_TRUE(GrabarActividades(BD(), CuitA, {{111, 1, ""}, {112, 2, ""}}, f.manejador()));
    Sql("CREATE TRIGGER falla BEFORE INSERT ON [0719Det] WHEN NEW.nCodRubro = 113 "
        "BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    // The rewrite replaces 111 and 112 with 111 at 5 and 113; the trigger aborts the 113 insert,
    // and the handler is called once.
    EXPECT_FALSE(GrabarActividades(BD(), CuitA, {{111, 5, ""}, {113, 1, ""}}, f.manejador()));
    EXPECT_EQ(f.numeros.size(), 1);
    const Registros d = BD().Consultar("SELECT nCodRubro, nAlicuota FROM [0719Det] ORDER BY nRubro");
    // Both earlier rows are back, 111 still at 1.0, so the deletion of the old rows was undone
    // with the failed insert.
    ASSERT_EQ(d.cantidad(), 2);
    EXPECT_EQ(d.valor(0, 0).toLongLong(), 111);
    EXPECT_DOUBLE_EQ(d.valor(0, 1).toDouble(), 1.0);
    EXPECT_EQ(d.valor(1, 0).toLongLong(), 112);
}

TEST_F(Contribuyentes, LasActividadesFueraDelCatalogoSeLeenConNombreVacio) {
    Sql("INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro, nAlicuota) VALUES (?, 111, 2, 1), (?, 999, 1, 4.25), "
        "(?, 113, NULL, 0)",
        {QVariant(qlonglong(20123456786)), QVariant(qlonglong(20123456786)), QVariant(qlonglong(20123456786))});
    const QList<ActividadContribuyente> a = LeerActividades(BD(), CuitA);
    ASSERT_EQ(a.size(), 3);
    // Rows without a position (added by the activity-movements form) come first.
    EXPECT_EQ(a[0].codRubro, 113);
    // 999 is absent from the catalogue: its name comes back empty while its rate is read from the
    // row.
    EXPECT_EQ(a[1].codRubro, 999);
    EXPECT_TRUE(a[1].nombre.isEmpty());
    EXPECT_DOUBLE_EQ(a[1].alicuota, 4.25);
    // After the null-position row, rows follow nRubro: 999 in position 1, then 111 in position 2
    // with its catalogue name.
    EXPECT_EQ(a[2].nombre, "Cultivo de cereales");
}

struct CasoEliminacion {
    const char* nombre;
    QStringList tablasAusentes;
};

class EliminarContribuyenteCasos : public PruebaPadron, public ::testing::WithParamInterface<CasoEliminacion> {};

TEST_P(EliminarContribuyenteCasos, BorraTodasLasTablasPresentesYConservaLosSellos) {
    // Dropped tables are skipped below through ExisteTabla, so deletion must cope with any of them
    // missing.
    QuitarTablas(GetParam().tablasAusentes);
    // Every table that holds rows of a taxpayer outside the stamp-duty records.
    const QStringList tablas{"0719Bol",   "0719BolDet", "0719Det",    "0719Con",   "0719ParAgen",
                             "0719Percep", "0719Reten", "0719PagCta", "0719Pagos", "InicioActiv",
                             "0719ReP",   "ContSocio",  "ContribImpuesto", "ULTRET"};
    for (const QString& cuit : {QString(CuitA), QString(CuitB)}) {
        const QVariant n(cuit.toLongLong());
        for (const QString& t : tablas) {
            if (!BD().ExisteTabla(t)) continue;
            InsertarFila(t, cuit);
        }
        // InsertarFila filled cTipoCont with "x"; setting it to 'D' on every row gives both
        // taxpayers the value the other tests store.
        Sql("UPDATE [0719Con] SET cTipoCont = 'D'");
        InsertarFila("SellEscr", cuit);
    }
    Fallos f;
    // Deletes CuitA only: each present table must lose its CuitA row and keep CuitB's.
    ASSERT_TRUE(EliminarContribuyente(BD(), CuitA, f.manejador()));
    for (const QString& t : tablas) {
        if (!BD().ExisteTabla(t)) continue;
        EXPECT_EQ(Cantidad(t, "nCuit = 20123456786"), 0) << t.toStdString();
        EXPECT_EQ(Cantidad(t, "nCuit = 30712345671"), 1) << t.toStdString();
    }
    // SellEscr keeps both taxpayers' rows, CuitA's included.
    EXPECT_EQ(Cantidad("SellEscr"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Tablas, EliminarContribuyenteCasos,
    ::testing::Values(CasoEliminacion{"TodasPresentes", {}},
                      CasoEliminacion{"SinTablasDeContribuyenteDirectoNiRegimenGeneral",
                                      {"0719Bol", "0719BolDet", "0719ReP", "0719Pagos", "0719Reten", "0719Percep",
                                       "0719PagCta", "ULTRET"}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Contribuyentes, UnaEliminacionQueFallaNoBorraNadaYSeInforma) {
    Fallos f;
    ASSERT_EQ(GrabarContribuyente(BD(), Datos(CuitA), std::nullopt, {{111, 1, ""}}, f.manejador()), ResultadoGrabacion::Grabado);
    // The trigger makes the ContSocio delete abort; the ContSocio row added next gives the delete
    // something to hit.
    Sql("CREATE TRIGGER falla BEFORE DELETE ON ContSocio BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    InsertarFila("ContSocio", CuitA);
    EXPECT_FALSE(EliminarContribuyente(BD(), CuitA, f.manejador()));
    EXPECT_EQ(f.numeros.size(), 1);
    // The save's rows in 0719Con, 0719Det and 0719ParAgen all remain, so the deletes already run
    // were rolled back.
    EXPECT_EQ(Cantidad("0719Con"), 1);
    EXPECT_EQ(Cantidad("0719Det"), 1);
    EXPECT_EQ(Cantidad("0719ParAgen"), 1);
}

TEST_F(Contribuyentes, ReintentarTrasUnBloqueoDeOtroUsuarioCompletaLaGrabacion) {
    BaseDatos otro;
    otro.Abrir(rutaBase, ClaveBDPrueba());
    // The other connection holds an open write transaction with a pending update, which blocks
    // this connection's write.
    otro.IniciarTransaccion();
    otro.Ejecutar("UPDATE [0719Rub] SET nAlicuota = 1 WHERE nCodRubro = 111");
    QList<long> numeros;
    // The first attempt fails as blocked; the handler ends the other transaction and asks again,
    // and the second attempt stores the one activity.
    const bool grabado = GrabarActividades(BD(), CuitA, {{111, 1, ""}}, [&](const ExcepcionBD& e) {
        numeros << e.numero();
        otro.DeshacerTransaccion();   // the other user finishes
        return Reintento::Reintentar;
    });
    EXPECT_TRUE(grabado);
    ASSERT_EQ(numeros.size(), 1);
    EXPECT_EQ(numeros[0], ErrBD::BloqueadoEscritura);
    EXPECT_EQ(Cantidad("0719Det"), 1);
}

// Another user works on the same taxpayer between this user's look-up and save.
struct CasoConflicto {
    const char* nombre;
    const char* otroUsuario;          // statement of the other connection, CUIT bound
    QList<Reintento> respuestas;      // answers to the save's failures, in order
    ResultadoGrabacion resultado;
    long errores;                     // failures put to the handler
    const char* razonGuardada;        // cRazSoc stored afterwards ("" = no row)
    qlonglong actividades;            // 0719Det rows afterwards
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const CasoConflicto& c, std::ostream* os) { *os << c.nombre; }

class ConflictoAlGrabar : public PruebaPadron, public ::testing::WithParamInterface<CasoConflicto> {};

TEST_P(ConflictoAlGrabar, SeComparaLaFilaLeidaConLaGuardadaAntesDeEscribir) {
    const CasoConflicto& c = GetParam();
    Fallos f;
    ASSERT_EQ(GrabarContribuyente(BD(), Datos(CuitA), std::nullopt, {{111, 1, ""}}, f.manejador()),
              ResultadoGrabacion::Grabado);
    // The row as read is passed to the save below, which compares it with the stored row before
    // writing.
    const std::optional<DatosContribuyente> leido = BuscarContribuyente(BD(), CuitA);
    ASSERT_TRUE(leido);
    {
        BaseDatos otro;
        otro.Abrir(rutaBase, ClaveBDPrueba());
        // The other user's statement runs and its connection closes before this user saves.
        otro.Ejecutar(c.otroUsuario, {QVariant(qlonglong(20123456786))});
    }
    DatosContribuyente mio = *leido;
    mio.razonSocial = "PEREZ JUAN CARLOS";
    QList<Reintento> respuestas = c.respuestas;
    QList<long> numeros;
    const ResultadoGrabacion r = GrabarContribuyente(BD(), mio, leido, {{111, 1, ""}, {112, 0, ""}},
                                                     [&](const ExcepcionBD& e) {
                                                         numeros << e.numero();
                                                         return respuestas.isEmpty() ? Reintento::Abandonar
                                                                                     : respuestas.takeFirst();
                                                     });
    EXPECT_EQ(r, c.resultado);
    EXPECT_EQ(numeros.size(), c.errores);
    for (long n : numeros) EXPECT_EQ(n, ErrBD::CambiadoPorOtroUsuario);
    EXPECT_EQ(BD().ConsultarValor("SELECT cRazSoc FROM [0719Con]").toString(), QString(c.razonGuardada));
    EXPECT_EQ(Cantidad("0719Det"), c.actividades);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ConflictoAlGrabar,
    ::testing::Values(
        CasoConflicto{"SinCambiosDeOtroSeGraba", "UPDATE [0719Con] SET cTel = cTel WHERE nCuit = ?", {},
                      ResultadoGrabacion::Grabado, 0, "PEREZ JUAN CARLOS", 2},
        CasoConflicto{"CambiadoYReintentarEscribeLoDeEsteUsuario",
                      "UPDATE [0719Con] SET cRazSoc = 'OTRO NOMBRE' WHERE nCuit = ?", {Reintento::Reintentar},
                      ResultadoGrabacion::Grabado, 1, "PEREZ JUAN CARLOS", 2},
        CasoConflicto{"CambiadoYCancelarNoEscribeNada",
                      "UPDATE [0719Con] SET cRazSoc = 'OTRO NOMBRE' WHERE nCuit = ?", {Reintento::Abandonar},
                      ResultadoGrabacion::CambiadoPorOtro, 1, "OTRO NOMBRE", 1},
        CasoConflicto{"EliminadoNoSeVuelveACrear", "DELETE FROM [0719Con] WHERE nCuit = ?", {},
                      ResultadoGrabacion::EliminadoPorOtro, 0, "", 1}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The last statement of the save fails: nothing of the save stays; Retry runs every step again.
TEST_F(Contribuyentes, UnaFallaEnElUltimoPasoNoDejaNadaYReintentarRehaceTodo) {
    // The trigger fails the activity-start insert, which comes after the taxpayer, agent and
    // activity rows in the save.
    Sql("CREATE TRIGGER falla BEFORE INSERT ON InicioActiv BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    Fallos f;
    EXPECT_EQ(GrabarContribuyente(BD(), Datos(CuitA), std::nullopt, {{111, 1, ""}, {113, 2, ""}}, f.manejador()),
              ResultadoGrabacion::Abandonado);
    EXPECT_EQ(f.numeros.size(), 1);
    EXPECT_EQ(Cantidad("0719Con") + Cantidad("0719ParAgen") + Cantidad("0719Det") + Cantidad("InicioActiv"), 0);

    int fallos = 0;
    const ResultadoGrabacion r =
        GrabarContribuyente(BD(), Datos(CuitA), std::nullopt, {{111, 1, ""}, {113, 2, ""}}, [&](const ExcepcionBD&) {
            ++fallos;
            Sql("DROP TRIGGER falla");
            return Reintento::Reintentar;
        });
    EXPECT_EQ(r, ResultadoGrabacion::Grabado);
    EXPECT_EQ(fallos, 1);
    EXPECT_EQ(Cantidad("0719Con"), 1);
    EXPECT_EQ(Cantidad("0719ParAgen"), 1);
    EXPECT_EQ(Cantidad("0719Det"), 2);
    EXPECT_EQ(Cantidad("InicioActiv"), 1);
}

// The catalogue comes back in the tables' order: category A, division 11, then activities 111, 112
// and 113.
TEST_F(Contribuyentes, ElCatalogoSeLeeEnElOrdenDeLasTablas) {
    const QList<CategoriaCatalogo> c = LeerCatalogoActividades(BD());
    ASSERT_FALSE(c.isEmpty());
    const CategoriaCatalogo& a = c.first();
    EXPECT_EQ(a.clave, "A");
    ASSERT_FALSE(a.divisiones.isEmpty());
    EXPECT_EQ(a.divisiones.first().clave, "11");
    QList<qlonglong> codigos;
    for (const RubroCatalogo& r : a.divisiones.first().rubros) codigos << r.codigo;
    EXPECT_EQ(codigos, (QList<qlonglong>{111, 112, 113}));
    const auto r = BuscarRubro(BD(), 111);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->nombre, "Cultivo de cereales");
    EXPECT_DOUBLE_EQ(r->alicuota, 3.5);
    // The null rate of 112 reads as 0.0, while an unknown code such as 999 gives no activity at
    // all.
    EXPECT_DOUBLE_EQ(BuscarRubro(BD(), 112)->alicuota, 0.0);
    EXPECT_FALSE(BuscarRubro(BD(), 999));
}

// Surrounding blanks are ignored and 0 is a valid code; an empty string, only blanks or a trailing
// letter give no value.
TEST(CodigosTecleados, SeLeenConBlancosAlrededorYSinNadaQueNoSeaUnEntero) {
    EXPECT_EQ(LeerCodigo(" 113 "), 113);
    EXPECT_EQ(LeerCodigo("0"), 0);
    EXPECT_FALSE(LeerCodigo("").has_value());
    EXPECT_FALSE(LeerCodigo("   ").has_value());
    EXPECT_FALSE(LeerCodigo("11a").has_value());
}
