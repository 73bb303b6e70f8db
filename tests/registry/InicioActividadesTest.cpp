// Form 2263's save steps and reads on a real database file.
#include <gtest/gtest.h>

#include "BasePadron.h"
#include "BasePrueba.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/ErroresBD.h"
#include "registry/InicioActividades.h"

namespace {

QVariant Cuit(const char* c) { return QVariant(QString(c).toLongLong()); }

RegistroInicioActiv Registro(const QString& cuit) {
    RegistroInicioActiv r;
    r.cuit = cuit;
    r.inicioAct = QDate(2024, 3, 1);
    r.real.codCalleR = 10;
    r.real.nomCalleR = "SAN MARTIN";
    r.real.nroDomR = 742;
    r.real.estPostalR = "  5000 ";
    r.real.codLocR = 5;
    r.forJuridica = 5;
    r.qLocales = 2;
    r.cierreEjer = CodigoCierre(QDate(2024, 2, 29));
    r.tipoDocum = 1;
    r.ctaCte = 12345;
    r.tipoIva = 2;
    return r;
}

AnteFalloBD Abandonar(QList<long>* numeros) {
    return [numeros](const ExcepcionBD& e) {
        *numeros << e.numero();
        return Reintento::Abandonar;
    };
}

}  // namespace

class InicioActividades : public PruebaPadron {};

TEST_F(InicioActividades, ElRegistroSeActualizaYConservaLaFechaDeCese) {
    QList<long> fallos;
    // Without a row the save inserts one.
    ASSERT_TRUE(GrabarInicioActiv(BD(), Registro(CuitA), Abandonar(&fallos)));
    EXPECT_EQ(Cantidad("InicioActiv"), 1);
    Sql("UPDATE InicioActiv SET fCese = '2025-01-31' WHERE nCuit = ?", {Cuit(CuitA)});
    RegistroInicioActiv r = Registro(CuitA);
    r.docum = 30111222;
    ASSERT_TRUE(GrabarInicioActiv(BD(), r, Abandonar(&fallos)));
    EXPECT_TRUE(fallos.isEmpty());
    const Registros f = LeerFilaInicioActiv(BD(), CuitA);
    ASSERT_EQ(f.cantidad(), 1);
    EXPECT_EQ(f.valor(0, "fCese").toString(), "2025-01-31");
    EXPECT_EQ(f.valor(0, "fInicioAct").toString(), "2024-03-01");
    EXPECT_EQ(f.valor(0, "cEstPostalR").toString(), "5000");
    EXPECT_TRUE(f.valor(0, "fContSocial").isNull());
    EXPECT_TRUE(f.valor(0, "nInscripcion").isNull());
    EXPECT_EQ(f.valor(0, "nDocum").toLongLong(), 30111222);
    EXPECT_EQ(f.valor(0, "cCierreEjer").toInt(), 2902);
    EXPECT_EQ(FechaCierre(f.valor(0, "cCierreEjer").toInt()).toString("dd/MM"), "29/02");
    EXPECT_EQ(Cantidad("InicioActiv"), 1);
}

// The real domicile's postcode is stored without its leading and trailing
// blanks, and only those: a no-break space the box kept is part of it.
TEST_F(InicioActividades, ElCodigoPostalRealSeGuardaSinSusBlancosExtremosYNadaMas) {
    const struct {
        const char* tecleado;
        const char* guardado;
    } casos[] = {
        {"  5000 ", "5000"},
        {"5000\u00A0", "5000\u00A0"},
        {" \u00A05000  ", "\u00A05000"},
        {"50 00", "50 00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        RegistroInicioActiv r = Registro(CuitA);
        r.real.estPostalR = QString::fromUtf8(c.tecleado);
        QList<long> fallos;
        ASSERT_TRUE(GrabarInicioActiv(BD(), r, Abandonar(&fallos)));
        EXPECT_EQ(LeerFilaInicioActiv(BD(), CuitA).valor(0, "cEstPostalR").toString(), QString::fromUtf8(c.guardado));
    }
}

// Another user's write lock meets the activities step: Retry saves the
// activities and the agent kind, Cancel leaves both as they were.
TEST_F(InicioActividades, UnBloqueoEnLasActividadesSeReintentaOSeDeshace) {
    struct Caso {
        const char* nombre;
        Reintento respuesta;
        bool grabado;
        QList<qlonglong> codigos;
        int tipoSello;
    };
    const Caso casos[] = {
        {"reintentar", Reintento::Reintentar, true, {112, 113}, 3},
        {"cancelar", Reintento::Abandonar, false, {111}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM [0719Det]");
        Sql("DELETE FROM [0719ParAgen]");
        Sql("INSERT INTO [0719ParAgen] (nCuit, nSellTipo) VALUES (?, 1)", {Cuit(CuitA)});
        Sql("INSERT INTO [0719Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES (?, 1, 111, 3.5)", {Cuit(CuitA)});
        BaseDatos otro;
        otro.Abrir(rutaBase, ClaveBDPrueba());
        otro.IniciarTransaccion();
        otro.Ejecutar("UPDATE [0719Rub] SET nAlicuota = 1 WHERE nCodRubro = 111");
        QList<long> numeros;
        const bool grabado = Grabar0719Det(BD(), CuitA, {{112, 1, ""}, {113, 2.25, ""}}, 3, [&](const ExcepcionBD& e) {
            numeros << e.numero();
            otro.DeshacerTransaccion();
            return c.respuesta;
        });
        EXPECT_EQ(grabado, c.grabado);
        EXPECT_EQ(numeros, QList<long>{ErrBD::BloqueadoEscritura});
        const Registros d = BD().Consultar("SELECT nCodRubro, nRubro FROM [0719Det] ORDER BY nRubro");
        QList<qlonglong> codigos;
        for (int i = 0; i < d.cantidad(); ++i)
            codigos << d.valor(i, 0).toLongLong();
        EXPECT_EQ(codigos, c.codigos);
        EXPECT_EQ(LeerTipoSello(BD(), CuitA), std::optional<int>(c.tipoSello));
    }
}

// A failure inside the activities' own step reaches the outer save: one
// prompt, and neither the activities nor the agent kind change.
TEST_F(InicioActividades, UnFalloDentroDeLasActividadesDeshaceTodoElPaso) {
    Sql("INSERT INTO [0719ParAgen] (nCuit, nSellTipo) VALUES (?, 1)", {Cuit(CuitA)});
    Sql("INSERT INTO [0719Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES (?, 1, 111, 3.5)", {Cuit(CuitA)});
    Sql("CREATE TRIGGER RechazaDetalle BEFORE INSERT ON [0719Det] BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    int avisos = 0;
    const bool grabado = Grabar0719Det(BD(), CuitA, {{112, 1, ""}}, 3, [&](const ExcepcionBD&) {
        ++avisos;
        return Reintento::Abandonar;
    });
    EXPECT_FALSE(grabado);
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(LeerTipoSello(BD(), CuitA), std::optional<int>(1));
    const Registros d = BD().Consultar("SELECT nCodRubro FROM [0719Det]");
    ASSERT_EQ(d.cantidad(), 1);
    EXPECT_EQ(d.valor(0, 0).toLongLong(), 111);
}

TEST_F(InicioActividades, LosImpuestosQueElFormularioNoOfreceSeConservan) {
    Sql("INSERT INTO Impuesto VALUES (2, 'Fondo'), (1, 'Ingresos Brutos'), (8, 'Aporte'), (7, 'Zeroze')");
    const QList<QPair<int, QString>> ofrecidos = LeerImpuestosFormulario(BD());
    ASSERT_EQ(ofrecidos.size(), 3);
    EXPECT_EQ(ofrecidos.at(0).first, 1);
    EXPECT_EQ(ofrecidos.at(2).first, 7);
    Sql("INSERT INTO ContribImpuesto VALUES (?, 8), (?, 1)", {Cuit(CuitA), Cuit(CuitA)});
    QList<long> fallos;
    ASSERT_TRUE(GrabarContribImpuesto(BD(), CuitA, {7, 2}, {1, 2, 7}, Abandonar(&fallos)));
    EXPECT_EQ(LeerImpuestosContribuyente(BD(), CuitA), (QList<int>{2, 7, 8}));
}

TEST_F(InicioActividades, LosSociosSeNumeranPorFilaYSeLeenSinHuecos) {
    QList<long> fallos;
    const QList<SocioInicio> pantalla{{}, {}, {"GOMEZ ANA", "27222222223", "SOCIA", "CALLE 1"}, {"", "20123456786", "", ""},
                                      {"PEREZ", "", "GERENTE", "B"}};
    ASSERT_TRUE(GrabarContSocio(BD(), CuitA, pantalla, Abandonar(&fallos)));
    const Registros r = BD().Consultar("SELECT nSocio, nCuitSoc FROM ContSocio ORDER BY nSocio");
    ASSERT_EQ(r.cantidad(), 2);
    EXPECT_EQ(r.valor(0, 0).toInt(), 3);
    EXPECT_EQ(r.valor(1, 0).toInt(), 5);
    EXPECT_EQ(r.valor(1, 1).toLongLong(), 0);
    const QList<SocioInicio> leidos = LeerSocios(BD(), CuitA);
    ASSERT_EQ(leidos.size(), 2);
    EXPECT_EQ(leidos.at(0).nombre, "GOMEZ ANA");
    EXPECT_EQ(leidos.at(0).cuit, "27222222223");
    EXPECT_EQ(leidos.at(1).cuit, "");
}

// An insert that fails half-way through the partners (a trigger refuses the
// second): the step gives up and every stored partner is still there.
TEST_F(InicioActividades, UnSocioQueNoSeGrabaDejaLosSociosGuardados) {
    QList<long> fallos;
    ASSERT_TRUE(GrabarContSocio(BD(), CuitA,
                                {{"GOMEZ ANA", "27222222223", "SOCIA", "CALLE 1"}, {"PEREZ", "", "GERENTE", "B"}},
                                Abandonar(&fallos)));
    Sql("CREATE TRIGGER socio_rechazado BEFORE INSERT ON ContSocio WHEN NEW.cAyNSoc = 'RECHAZADO' "
        "BEGIN SELECT RAISE(ABORT, 'socio rechazado'); END");
    EXPECT_FALSE(GrabarContSocio(BD(), CuitA,
                                 {{"DIAZ LUIS", "20111111112", "VOCAL", "COLON 5"}, {"RECHAZADO", "", "X", "Y"}},
                                 Abandonar(&fallos)));
    EXPECT_EQ(fallos.size(), 1);
    const QList<SocioInicio> quedan = LeerSocios(BD(), CuitA);
    ASSERT_EQ(quedan.size(), 2);
    EXPECT_EQ(quedan.at(0).nombre, "GOMEZ ANA");
    EXPECT_EQ(quedan.at(1).nombre, "PEREZ");
    EXPECT_FALSE(BD().EnTransaccion());
}

// A table another computer's print may join is rebuilt only when its rows changed.
TEST_F(InicioActividades, LaTablaEspejoSoloSeRehaceCuandoCambia) {
    QList<long> fallos;
    const QList<QPair<int, QString>> items{{1, "1 - DNI"}, {2, "2 - LC"}};
    ASSERT_TRUE(GrabarTablaEspejo(BD(), "cbonTipoDocum", items, Abandonar(&fallos)));
    // An index dies with its table: it tells whether the table was dropped.
    Sql("CREATE INDEX testigo ON cbonTipoDocum (\"Desc\")");
    ASSERT_TRUE(GrabarTablaEspejo(BD(), "cbonTipoDocum", items, Abandonar(&fallos)));
    EXPECT_EQ(BD().ConsultarValor("SELECT COUNT(*) FROM sqlite_master WHERE name = 'testigo'").toInt(), 1);
    ASSERT_TRUE(GrabarTablaEspejo(BD(), "cbonTipoDocum", {{1, "1 - DNI"}, {2, "2 - LE"}}, Abandonar(&fallos)));
    EXPECT_EQ(BD().ConsultarValor("SELECT COUNT(*) FROM sqlite_master WHERE name = 'testigo'").toInt(), 0);
    EXPECT_EQ(BD().ConsultarValor("SELECT \"Desc\" FROM cbonTipoDocum WHERE Code = 2").toString(), "2 - LE");
    EXPECT_TRUE(fallos.isEmpty());
}
