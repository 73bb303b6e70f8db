// Compaction and repair from the menu, and the 0719Con structure fix.
#include <QApplication>
#include <QCursor>
#include <QDir>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BasesInicio.h"
#include "CarpetaPrueba.h"
#include "core/Globales.h"
#include "core/inicio/Estructura.h"
#include "core/inicio/Mantenimiento.h"
#include "platform/db/BaseDatos.h"
#include "DialogosPrueba.h"

namespace {
class Mantenimiento : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        dialogos_ = &DialogosPrueba::instalar();
        QStringList esquema = EsquemaPlantilla();
        esquema << "INSERT INTO [0719Con] (nCuit, cNombre) VALUES (20123456789, 'PEREZ JUAN')";
        CrearBase(ruta("ZRT-VELTA.mdb"), ClaveActual(), esquema);
        CarpetaBaseDatos() = QDir::cleanPath(dir_.path());
        AbrirBaseDatos(false);
    }
    void TearDown() override {
        BD().Cerrar();
        CarpetaPrueba::TearDown();
    }
    QStringList Textos() const { return TextosDe(dialogos_->cajas); }
    DialogosPrueba* dialogos_ = nullptr;
    QStringList mensajes_;
    EscribirMensaje mensaje_ = [this](const QString& t) { mensajes_ << t; };
};

TEST_F(Mantenimiento, CompactarConfirmaSoloSiSalioBien) {
    dialogos_->responder(vbYes).responder(vbOK);
    mnuCompactarBD_Click(mensaje_);
    ASSERT_EQ(dialogos_->cajas.size(), 2);
    const CajaRegistrada& pregunta = dialogos_->cajas[0];
    EXPECT_EQ(pregunta.texto, "¿Desea Compactar la base de datos?");
    EXPECT_EQ(pregunta.botones, Botones::SiNo);
    EXPECT_EQ(pregunta.icono, Icono::Pregunta);
    EXPECT_EQ(pregunta.archivoAyuda, CarpetaPrograma() + "zrt-Zeroze.hlp");
    EXPECT_EQ(pregunta.contextoAyuda, 16);
    EXPECT_EQ(dialogos_->cajas[1].texto, "Bases de Datos Compactada");
    EXPECT_EQ(dialogos_->cajas[1].icono, Icono::Informacion);
    EXPECT_EQ(mensajes_, (QStringList{"Compactando...", ""}));
    EXPECT_TRUE(BD().EstaAbierta());

    // Another user holds the file: the error boxes are the answer, and the data stay.
    BaseDatos otroUsuario;
    otroUsuario.Abrir(ruta("ZRT-VELTA.mdb"), ClaveActual(), ModoApertura::Compartido);
    dialogos_->cajas.clear();
    dialogos_->responder(vbYes).responder(vbOK);
    mnuCompactarBD_Click(mensaje_);
    ASSERT_EQ(dialogos_->cajas.size(), 2) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(dialogos_->cajas[1].texto.startsWith("No se pudo compactar la Base de Datos.\rNúmero de error: 3045\r"))
        << dialogos_->cajas[1].texto.toStdString();
    EXPECT_EQ(dialogos_->cajas[1].icono, Icono::Critico);
    EXPECT_EQ(dialogos_->cajas[1].titulo, "ZRT-Zeroze");
    ASSERT_TRUE(BD().EstaAbierta());
    EXPECT_EQ(BD().ConsultarValor("SELECT cNombre FROM [0719Con]").toString(), "PEREZ JUAN");
}

TEST_F(Mantenimiento, RepararDejaLaBaseAbierta) {
    struct Caso {
        const char* nombre;
        bool enUso;
        const char* ultima;
    };
    for (const Caso& c : {Caso{"archivo libre", false, "Base de datos reparada"},
                          Caso{"otro usuario la tiene", true, "No se pudo reparar la bases de datos\rNúmero de error: 3045\r"}}) {
        SCOPED_TRACE(c.nombre);
        dialogos_->cajas.clear();
        mensajes_.clear();
        BaseDatos otroUsuario;
        if (c.enUso)
            otroUsuario.Abrir(ruta("ZRT-VELTA.mdb"), ClaveActual(), ModoApertura::Compartido);
        dialogos_->responder(vbYes).responder(vbOK);
        mnuRepararBD_Click(mensaje_);
        ASSERT_EQ(dialogos_->cajas.size(), 2) << Textos().join(" | ").toStdString();
        EXPECT_EQ(dialogos_->cajas[0].texto, "¿Desea reparar la base de datos?");
        EXPECT_EQ(dialogos_->cajas[0].archivoAyuda, CarpetaPrograma() + "zrt-velta.hlp");
        EXPECT_TRUE(dialogos_->cajas[1].texto.startsWith(QString::fromUtf8(c.ultima)))
            << dialogos_->cajas[1].texto.toStdString();
        EXPECT_EQ(mensajes_, (QStringList{"Reparando...", ""}));
        EXPECT_TRUE(BD().EstaAbierta());
    }
}

// An entry of the file's structure whose text no longer parses (damage in
// sqlite_master): the start-up open takes it for a damaged file, repairs it and
// opens it; what the entry described is named as lost, the rest is all there.
TEST_F(Mantenimiento, EstructuraIlegibleSeReparaAlAbrir) {
    struct Caso {
        const char *nombre, *objeto, *sqlDaniado;
    };
    const Caso casos[] = {
        {"tabla", "Danada", "CREATE TABLE Danada (n LONG --"},
        {"vista", "VistaDanada", "CREATE VIEW VistaDanada AS SELEC nCuit FROM [0719Con]"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos_->cajas.clear();
        BD().Ejecutar("CREATE TABLE Danada (n LONG)");
        BD().Ejecutar("INSERT INTO Danada VALUES (1)");
        BD().Ejecutar("CREATE VIEW VistaDanada AS SELECT nCuit FROM [0719Con]");
        BD().Ejecutar("PRAGMA writable_schema = ON");
        BD().Ejecutar("UPDATE sqlite_master SET sql = ? WHERE name = ?",
                      {QString::fromUtf8(c.sqlDaniado), QString::fromUtf8(c.objeto)});
        BD().Cerrar();

        dialogos_->responderSiempre(vbOK);
        ASSERT_NO_THROW(AbrirBaseDatos(false));
        ASSERT_TRUE(BD().EstaAbierta());
        EXPECT_EQ(BD().ConsultarValor("SELECT cNombre FROM [0719Con]").toString(), "PEREZ JUAN");
        const QStringList t = Textos();
        const QStringList copias = CopiasDaniadas(ruta("ZRT-VELTA.mdb"));
        ASSERT_EQ(copias.size(), 1);
        EXPECT_EQ(t, QStringList{"La base de datos fue reparada, pero se perdieron filas de: " +
                                 QString::fromUtf8(c.objeto) + ".\rEl archivo dañado se conservó como " + copias[0] +
                                 "."});
        // Opened again: sound.
        BD().Cerrar();
        AbrirBaseDatos(false);
        BD().Ejecutar("DROP TABLE IF EXISTS Danada");
        BD().Ejecutar("DROP VIEW IF EXISTS VistaDanada");
    }
}

TEST_F(Mantenimiento, PreguntaRespondidaNoNoHaceNada) {
    dialogos_->responder(vbNo).responder(vbNo);
    mnuCompactarBD_Click(mensaje_);
    mnuRepararBD_Click(mensaje_);
    EXPECT_EQ(dialogos_->cajas.size(), 2);
    EXPECT_TRUE(mensajes_.isEmpty());
}

TEST(QuitarRestricciones, SoloLasDeLosCamposNombrados) {
    struct Caso {
        const char* nombre;
        const char* sql;
        const char* esperado;
    };
    const Caso casos[] = {
        {"ya relajada", "CREATE TABLE t (a TEXT NOT NULL, cTel TEXT)", "CREATE TABLE t (a TEXT NOT NULL, cTel TEXT)"},
        {"not null y check de columna",
         "CREATE TABLE t (a TEXT NOT NULL, cTel TEXT NOT NULL CHECK (length(cTel) > 0), b LONG)",
         "CREATE TABLE t (a TEXT NOT NULL, cTel TEXT  , b LONG)"},
        {"nombre entre comillas y restricción nombrada",
         "CREATE TABLE t (\"cEstPostal\" TEXT CONSTRAINT nn NOT NULL DEFAULT '')",
         "CREATE TABLE t (\"cEstPostal\" TEXT  DEFAULT '')"},
        {"check de tabla que la nombra",
         "CREATE TABLE t (a LONG, cTel TEXT, PRIMARY KEY (a), CHECK (cTel <> ''))",
         "CREATE TABLE t (a LONG, cTel TEXT, PRIMARY KEY (a))"},
        {"nombre entre corchetes, todo en minúsculas",
         "CREATE TABLE t ([cTel] text not null, a LONG, constraint c check (cTel <> ''), checkeo TEXT NOT NULL)",
         "CREATE TABLE t ([cTel] text , a LONG, checkeo TEXT NOT NULL)"},
        {"check de tabla pegado a su paréntesis",
         "CREATE TABLE t (cEstPostal TEXT, CHECK(length(cEstPostal) = 6))", "CREATE TABLE t (cEstPostal TEXT)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(QuitarRestricciones(QString::fromUtf8(c.sql), {"cEstPostal", "cTel"}), QString::fromUtf8(c.esperado));
    }
}

TEST_F(Mantenimiento, AjustarCamposContribuyenteReconstruyeUnaTablaAntigua) {
    BD().Cerrar();
    QFile::remove(ruta("ZRT-VELTA.mdb"));
    CrearBase(ruta("ZRT-VELTA.mdb"), ClaveActual(),
              {"CREATE TABLE [0719Con] (nCuit DOUBLE PRIMARY KEY, cNombre TEXT, cEstPostal TEXT NOT NULL, "
               "cTel TEXT NOT NULL CHECK (cTel <> ''))",
               "CREATE INDEX iConNombre ON [0719Con] (cNombre)",
               "INSERT INTO [0719Con] VALUES (20123456789, 'PEREZ JUAN', '3300', '4422')"});
    AjustarCamposContribuyente();
    EXPECT_EQ(RutaBaseDatos(), ruta("ZRT-VELTA.mdb"));
    AbrirBaseDatos(false);
    EXPECT_NO_THROW(BD().Ejecutar("INSERT INTO [0719Con] VALUES (27222222223, 'GOMEZ ANA', NULL, '')"));
    EXPECT_EQ(BD().ConsultarValor("SELECT cTel FROM [0719Con] WHERE nCuit = 20123456789").toString(), "4422");
    EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM sqlite_master WHERE name = 'iConNombre'").toInt(), 1);
    EXPECT_FALSE(BD().ExisteTabla("0719Con_ajuste"));

    // A table that already accepts them is not rebuilt.
    const int antes = BD().ConsultarValor("SELECT rootpage FROM sqlite_master WHERE name = '0719Con'").toInt();
    BD().Cerrar();
    AjustarCamposContribuyente();
    AbrirBaseDatos(false);
    EXPECT_EQ(BD().ConsultarValor("SELECT rootpage FROM sqlite_master WHERE name = '0719Con'").toInt(), antes);
}
// The boxes as scripted, each noting whether the hourglass was still up.
class DialogosConPuntero : public DialogosPrueba {
public:
    int Mostrar(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                const QString& archivoAyuda, int contextoAyuda, int predeterminado) override {
        conEspera << (QApplication::overrideCursor() != nullptr);
        return DialogosPrueba::Mostrar(texto, botones, icono, titulo, archivoAyuda, contextoAyuda, predeterminado);
    }
    QList<bool> conEspera;
};

// Another program holding the file, in a process of its own until told to let go.
class OtroProceso {
public:
    explicit OtroProceso(const QString& ruta) {
        int listo[2], soltar[2];
        if (::pipe(listo) != 0 || ::pipe(soltar) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::alarm(60);   // never outlives a stuck test
            ::close(listo[0]);
            ::close(soltar[1]);
            char c = '0';
            try {
                BaseDatos bd;
                bd.Abrir(ruta, ClaveActual(), ModoApertura::Compartido);
                c = '1';
                (void)!::write(listo[1], &c, 1);
                (void)!::read(soltar[0], &c, 1);
            } catch (...) {
                (void)!::write(listo[1], &c, 1);
            }
            ::_exit(0);
        }
        ::close(listo[1]);
        ::close(soltar[0]);
        soltar_ = soltar[1];
        char c = '0';
        abierta_ = pid_ > 0 && ::read(listo[0], &c, 1) == 1 && c == '1';
        ::close(listo[0]);
    }
    ~OtroProceso() {
        if (soltar_ >= 0)
            ::close(soltar_);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    bool abierta() const { return abierta_; }

private:
    pid_t pid_ = -1;
    int soltar_ = -1;
    bool abierta_ = false;
};

TEST_F(Mantenimiento, CompactarMientrasOtroProcesoLaTiene) {
    auto propios = std::make_unique<DialogosConPuntero>();
    DialogosConPuntero& dialogos = *propios;
    instalarDialogos(std::move(propios));
    QList<bool> esperaEnMensajes;
    const EscribirMensaje mensaje = [&](const QString& t) {
        mensajes_ << t;
        esperaEnMensajes << (QApplication::overrideCursor() != nullptr);
    };
    const QByteArray antes = Huella(ruta("ZRT-VELTA.mdb"));
    {
        OtroProceso otro(ruta("ZRT-VELTA.mdb"));
        ASSERT_TRUE(otro.abierta());
        dialogos.responder(vbYes).responder(vbOK);
        mnuCompactarBD_Click(mensaje);
        ASSERT_EQ(dialogos.cajas.size(), 2) << TextosDe(dialogos.cajas).join(" | ").toStdString();
        EXPECT_TRUE(dialogos.cajas[1].texto.startsWith("No se pudo compactar la Base de Datos.\rNúmero de error: 3045\r"))
            << dialogos.cajas[1].texto.toStdString();
        EXPECT_EQ(dialogos.cajas[1].icono, Icono::Critico);
        // No "Bases de Datos Compactada" after a failure; the pointer normal before the error box.
        EXPECT_EQ(dialogos.conEspera, (QList<bool>{false, false}));
        EXPECT_EQ(mensajes_, (QStringList{"Compactando...", ""}));
        EXPECT_EQ(esperaEnMensajes, (QList<bool>{false, false}));
        ASSERT_TRUE(BD().EstaAbierta());
        EXPECT_EQ(BD().ConsultarValor("SELECT cNombre FROM [0719Con]").toString(), "PEREZ JUAN");
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    BD().Cerrar();
    EXPECT_EQ(Huella(ruta("ZRT-VELTA.mdb")), antes);   // the file itself untouched

    // Once the other program let go, the compaction goes through.
    AbrirBaseDatos(false);
    dialogos.cajas.clear();
    dialogos.conEspera.clear();
    mensajes_.clear();
    esperaEnMensajes.clear();
    dialogos.responder(vbYes).responder(vbOK);
    mnuCompactarBD_Click(mensaje);
    EXPECT_EQ(TextosDe(dialogos.cajas), (QStringList{"¿Desea Compactar la base de datos?", "Bases de Datos Compactada"}));
    // The hourglass is up while the compaction runs (the status text is cleared under it).
    EXPECT_EQ(esperaEnMensajes, (QList<bool>{false, true}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(BD().ConsultarValor("SELECT cNombre FROM [0719Con]").toString(), "PEREZ JUAN");
}
}  // namespace

namespace {
// Another program that holds the file's write lock itself (not counted in the
// lock file): the compaction fails with one box, and the database is open
// again at once; its reads report the lock until the other lets go.
TEST_F(Mantenimiento, CompactacionRechazadaPorUnBloqueoDeEscrituraReabreLaBase) {
    int listo[2], soltar[2];
    ASSERT_EQ(::pipe(listo), 0);
    ASSERT_EQ(::pipe(soltar), 0);
    const QByteArray archivo = QFile::encodeName(ruta("ZRT-VELTA.mdb"));
    const QByteArray clave = ClaveActual().toUtf8();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(60);
        sqlite3* db = nullptr;
        char c = '0';
        if (sqlite3_open_v2(archivo.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_key(db, clave.constData(), int(clave.size())) == SQLITE_OK &&
            sqlite3_exec(db, "BEGIN EXCLUSIVE; UPDATE [0719Con] SET cNombre = cNombre", nullptr, nullptr, nullptr) ==
                SQLITE_OK)
            c = '1';
        (void)!::write(listo[1], &c, 1);
        (void)!::read(soltar[0], &c, 1);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(listo[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    dialogos_->responder(vbYes).responder(vbOK);
    mnuCompactarBD_Click(mensaje_);
    ASSERT_EQ(dialogos_->cajas.size(), 2) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(dialogos_->cajas[1].texto.startsWith("No se pudo compactar la Base de Datos.\rNúmero de error: 3260\r"))
        << dialogos_->cajas[1].texto.toStdString();
    ASSERT_TRUE(BD().EstaAbierta());
    (void)!::write(soltar[1], &c, 1);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(BD().ConsultarValor("SELECT cNombre FROM [0719Con]").toString(), "PEREZ JUAN");
}

// A repair that mends the file but could not read every row back: the file
// is open and repaired, the box names the tables that lost rows, and only the
// rows of the destroyed page are gone.
TEST_F(Mantenimiento, ReparacionConFilasPerdidasDiceQueRepararoYQuePerdio) {
    // Names in a scrambled order, so the name index splits as a real one does;
    // the same every run, so the file's layout is too.
    BD().Ejecutar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                  "INSERT INTO [0719Con] (nCuit, cNombre, CNomCalle) "
                  "SELECT 30000000000 + i, printf('N%0399d', (i * 7919) % 3001), 'CALLE' FROM n");
    const int pagina = BD().ConsultarValor("PRAGMA page_size").toInt();
    BD().Cerrar();
    const auto bytes = [this] {
        QFile f(ruta("ZRT-VELTA.mdb"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The page that holds the taxpayer in the middle is the one page besides the
    // header that changes when only its street, which no index holds, is
    // rewritten with a text of the same length.
    const QByteArray antes = bytes();
    AbrirBaseDatos(false);
    BD().Ejecutar("UPDATE [0719Con] SET CNomCalle = 'CALLX' WHERE nCuit = 30000001500");
    BD().Cerrar();
    const QByteArray despues = bytes();
    ASSERT_EQ(antes.size(), despues.size());
    ASSERT_GT(pagina, 0);
    QList<qint64> cambiadas;
    for (qint64 p = 1; p * pagina < antes.size(); ++p)
        if (antes.mid(p * pagina, pagina) != despues.mid(p * pagina, pagina))
            cambiadas << p;
    ASSERT_EQ(cambiadas.size(), 1);
    {
        QFile f(ruta("ZRT-VELTA.mdb"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(cambiadas[0] * pagina);
        f.write(QByteArray(pagina, '\x33'));
    }
    dialogos_->responder(vbYes).responderSiempre(vbOK);
    mnuRepararBD_Click(mensaje_);
    const QStringList t = Textos();
    ASSERT_EQ(t.size(), 3) << t.join(" | ").toStdString();
    const QStringList copias = CopiasDaniadas(ruta("ZRT-VELTA.mdb"));
    ASSERT_EQ(copias.size(), 1);
    EXPECT_EQ(t[1], "La base de datos fue reparada, pero se perdieron filas de: 0719Con.\r"
                    "El archivo dañado se conservó como " + copias[0] + ".");
    EXPECT_EQ(dialogos_->cajas[1].icono, Icono::Exclamacion);
    EXPECT_EQ(t[2], "Base de datos reparada");
    ASSERT_TRUE(BD().EstaAbierta());
    // Only that page's few rows are lost: the rows on both sides of it come back.
    const auto hay = [](qint64 cuit) {
        return BD().ConsultarValor("SELECT count(*) FROM [0719Con] WHERE nCuit = ?", {cuit}).toInt();
    };
    EXPECT_EQ(hay(30000001500LL), 0);
    EXPECT_EQ(hay(30000000001LL), 1);
    EXPECT_EQ(hay(30000003000LL), 1);
    EXPECT_EQ(hay(20123456789LL), 1);
    const int quedan = BD().ConsultarValor("SELECT count(*) FROM [0719Con]").toInt();
    EXPECT_GE(quedan, 3001 - 4);
    EXPECT_LT(quedan, 3001);
}
}  // namespace
