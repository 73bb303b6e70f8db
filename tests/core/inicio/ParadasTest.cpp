// The migration stopped dead (SIGKILL, in a child process) at each of its
// named steps: the next start finds every row of the user's, or refuses with
// its message; never an empty template in place of the user's data.
#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "BasesInicio.h"
#include "core/Globales.h"
#include "core/inicio/Mantenimiento.h"
#include "core/inicio/Migracion.h"
#include "platform/db/ArchivosSeguros.h"
#include "platform/db/BaseDatos.h"
#include "DialogosPrueba.h"
#include "platform/ui/Ini.h"

namespace {

// Runs f in a child process that is killed at the step named; true when the
// child got there (and died of it).
bool DetenerEn(const char* paso, const std::function<void()>& f) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(60);
        const QByteArray buscado(paso);
        GanchoPuntoDeParada() = [buscado](const char* p) {
            if (buscado == p)
                ::kill(::getpid(), SIGKILL);
        };
        try {
            f();
        } catch (...) {
        }
        ::_exit(0);
    }
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    return WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL;
}

class ParadaMigracion : public PruebaArranque {
protected:
    void SetUp() override {
        PruebaArranque::SetUp();
        EscribirIni("ZRT-ZEROZE", "Path", programa());
        CarpetaBaseDatos() = programa();   // as start-up sets it before it migrates
    }
    int FilasContribuyentes(const QString& archivo) {
        return ValorEn(archivo, "SELECT count(*) FROM [0719Con]").toInt();
    }
};

TEST_F(ParadaMigracion, NingunaParadaPierdeLosDatosDelUsuario) {
    const char* pasos[] = {
        "migracion: copia hecha",      "migracion: primera tabla copiada", "migracion: datos copiados",
        "migracion: respaldo hecho",   "migracion: base reemplazada",      "migracion: plantilla borrada",
    };
    for (const char* paso : pasos) {
        SCOPED_TRACE(paso);
        for (const QString& f : QDir(programa()).entryList(QDir::Files))
            if (!f.endsWith(".INI", Qt::CaseInsensitive))
                QFile::remove(ruta(f));
        CrearBase(plantilla(), ClaveActual(), EsquemaPlantilla());
        CrearBase(base(), ClaveActual(), EsquemaUsuario());
        ASSERT_TRUE(DetenerEn(paso, [] { MigrarBaseDatos([](const QString&) {}); }));

        dialogos_->cajas.clear();
        ASSERT_TRUE(Arrancar()) << TextosDe(dialogos_->cajas).join(" | ").toStdString();
        EXPECT_TRUE(dialogos_->cajas.isEmpty()) << TextosDe(dialogos_->cajas).join(" | ").toStdString();
        EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM [0719Con]").toInt(), 2);
        EXPECT_EQ(BD().ConsultarValor("SELECT nImporte FROM [0719Bol]").toDouble(), 100.25);
        EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM [0719call]").toInt(), 1);   // the new file's table
        BD().Cerrar();
        EXPECT_FALSE(QFile::exists(plantilla()));
        ASSERT_TRUE(QFile::exists(ruta("BD.OLD")));
        EXPECT_EQ(FilasContribuyentes(ruta("BD.OLD")), 2);
    }
}

// A killed copy leaves its rollback journal; a changed shipped file must not
// receive it at the next try.
TEST_F(ParadaMigracion, DiarioDeUnIntentoMuertoNoDaniaLaCopiaSiguiente) {
    const auto filas = [](const char* insercion, int n) {
        return QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) %2")
            .arg(n)
            .arg(insercion);
    };
    CrearBase(plantilla(), ClaveActual(),
              EsquemaPlantilla() << filas("INSERT INTO [0719call] SELECT 1000 + i, 'CALLE VIEJA ' || i FROM n", 300));
    CrearBase(base(), ClaveActual(),
              QStringList{"CREATE TABLE [0719Det] (nCuit DOUBLE, nRubro LONG)"} + EsquemaUsuario()
                  << filas("INSERT INTO [0719Det] SELECT 20123456789, i FROM n", 3000)
                  // Enough taxpayers that the copy's pages reach the file before the stop.
                  << filas("INSERT INTO [0719Con] (nCuit, cNombre) SELECT 30000000000 + i, hex(randomblob(500)) FROM n",
                           8000));
    ASSERT_TRUE(DetenerEn("migracion: datos copiados", [] {
        // Stopped with the copy's transaction still open: its journal is left behind.
        GanchoPuntoDeParada() = [g = GanchoPuntoDeParada()](const char* p) {
            if (QByteArray(p) == "migracion: primera tabla copiada")
                g("migracion: datos copiados");
        };
        MigrarBaseDatos([](const QString&) {});
    }));
    ASSERT_TRUE(QFile::exists(ruta("ZRT-VEVED.mig-journal")));

    // The next update ships another file.
    QFile::remove(plantilla());
    CrearBase(plantilla(), ClaveActual(),
              EsquemaPlantilla() << filas("INSERT INTO [0719call] SELECT 5000 + i, 'CALLE NUEVA ' || i FROM n", 3000));

    ASSERT_TRUE(Arrancar()) << TextosDe(dialogos_->cajas).join(" | ").toStdString();
    EXPECT_TRUE(dialogos_->cajas.isEmpty()) << TextosDe(dialogos_->cajas).join(" | ").toStdString();
    EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM [0719call]").toInt(), 3001);
    EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM [0719Det]").toInt(), 3000);
    EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM [0719Con]").toInt(), 8002);
    EXPECT_EQ(BD().ConsultarValor("PRAGMA integrity_check").toString(), "ok");
    EXPECT_FALSE(QFile::exists(ruta("ZRT-VEVED.mig-journal")));
}

// A second copy of the program started while the first one migrates gets
// 3045 and touches nothing; the first one ends its migration.
TEST_F(ParadaMigracion, SegundaCopiaDuranteLaMigracionRecibe3045) {
    CrearBase(plantilla(), ClaveActual(), EsquemaPlantilla());
    CrearBase(base(), ClaveActual(), EsquemaUsuario());
    int listo[2], seguir[2];
    ASSERT_EQ(::pipe(listo), 0);
    ASSERT_EQ(::pipe(seguir), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(60);
        GanchoPuntoDeParada() = [&](const char* p) {
            if (QByteArray(p) != "migracion: copia hecha")
                return;
            char c = '1';
            (void)!::write(listo[1], &c, 1);
            (void)!::read(seguir[0], &c, 1);
        };
        int r = 1;
        try {
            MigrarBaseDatos([](const QString&) {});
            r = 0;
        } catch (const std::exception& e) {
            fprintf(stderr, "hijo: %s\n", e.what());
        }
        ::_exit(r);
    }
    char c = 0;
    ASSERT_EQ(::read(listo[0], &c, 1), 1);
    const QByteArray copia = Huella(ruta("ZRT-VEVED.mig"));

    dialogos_->responder(vbOK);
    EXPECT_FALSE(Arrancar());
    ASSERT_EQ(dialogos_->cajas.size(), 1);
    EXPECT_TRUE(dialogos_->cajas[0].texto.startsWith("Error 3045\r")) << dialogos_->cajas[0].texto.toStdString();
    EXPECT_EQ(Huella(ruta("ZRT-VEVED.mig")), copia);

    (void)!::write(seguir[1], &c, 1);
    int estado = -1;
    ::waitpid(pid, &estado, 0);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    EXPECT_FALSE(QFile::exists(plantilla()));
    EXPECT_EQ(FilasContribuyentes(base()), 2);
    EXPECT_EQ(FilasContribuyentes(ruta("BD.OLD")), 2);
}

// What an interrupted swap of an older release left: the backup and the
// template, no database. Start-up says so and makes no empty database.
TEST_F(ParadaMigracion, RespaldoSinBaseNoSeReemplazaPorLaPlantilla) {
    CrearBase(plantilla(), ClaveActual(), EsquemaPlantilla());
    CrearBase(ruta("BD.OLD"), ClaveActual(), EsquemaUsuario());
    const QByteArray antes = Huella(plantilla());
    dialogos_->responder(vbOK);
    EXPECT_FALSE(Arrancar());
    ASSERT_EQ(dialogos_->cajas.size(), 1);
    const QString texto = dialogos_->cajas[0].texto;
    EXPECT_TRUE(texto.startsWith("Error 3024\rNo se encontró la base de datos ZRT-VELTA.mdb en ")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QDir::toNativeSeparators(programa()))) << texto.toStdString();
    EXPECT_TRUE(texto.contains("BD.OLD")) << texto.toStdString();
    EXPECT_FALSE(QFile::exists(base()));
    EXPECT_EQ(Huella(plantilla()), antes);
    EXPECT_EQ(FilasContribuyentes(ruta("BD.OLD")), 2);
}
// The repair stopped dead at each of its steps: the next start repairs again,
// or opens the repaired file, and has every row a whole repair recovers; never
// an empty file in place of the user's, and one dated damaged copy beside it.
TEST_F(ParadaMigracion, NingunaParadaDeLaReparacionPierdeFilas) {
    QStringList esquema = EsquemaPlantilla();
    esquema << "CREATE TABLE Relleno (n LONG, t TEXT)"
            << "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 300) "
               "INSERT INTO Relleno SELECT i, printf('%0200d', i) FROM c"
            << "INSERT INTO [0719Con] (nCuit, cNombre) VALUES (20123456789, 'PEREZ JUAN')";
    const auto crearCortada = [&](const QString& archivo) {
        CrearBase(archivo, ClaveActual(), esquema);
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() - 20 * 1024));   // the last rows of Relleno are gone
    };
    // What a repair that runs to its end recovers.
    crearCortada(ruta("referencia.mdb"));
    BaseDatos::Reparar(ruta("referencia.mdb"), ClaveActual());
    const int esperadas = ValorEn(ruta("referencia.mdb"), "SELECT count(*) FROM Relleno").toInt();
    ASSERT_GT(esperadas, 150);
    ASSERT_LT(esperadas, 300);

    const char* pasos[] = {"reparacion: filas escritas", "reparacion: copia terminada",
                           "reparacion: copia dañada guardada", "reparacion: base reemplazada"};
    for (const char* paso : pasos) {
        SCOPED_TRACE(paso);
        for (const QString& f : QDir(programa()).entryList(QDir::Files))
            if (!f.endsWith(".INI", Qt::CaseInsensitive))
                QFile::remove(ruta(f));
        crearCortada(base());
        ASSERT_TRUE(DetenerEn(paso, [this] { BaseDatos::Reparar(base(), ClaveActual()); }));

        dialogos_->cajas.clear();
        dialogos_->responderSiempre(vbOK);
        ASSERT_TRUE(Arrancar()) << TextosDe(dialogos_->cajas).join(" | ").toStdString();
        EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM Relleno").toInt(), esperadas);
        EXPECT_EQ(BD().ConsultarValor("SELECT cNombre FROM [0719Con]").toString(), "PEREZ JUAN");
        BD().Cerrar();
        EXPECT_EQ(CopiasDaniadas(base()).size(), 1);
    }
}
}  // namespace

// A kill during the commit that fills the copy (a transaction over the user's
// file and the copy) leaves the engine's super-journal beside the user's file,
// named by it: the next migration removes it, and nothing of the user's that
// only looks like it (nor beside the backup it makes).
TEST_F(ParadaMigracion, SuperDiarioDeUnIntentoMuertoSeQuitaYLoParecidoQueda) {
    CrearBase(plantilla(), ClaveActual(), EsquemaPlantilla());
    CrearBase(base(), ClaveActual(), EsquemaUsuario());
    const QString super = "ZRT-VELTA.mdb-mjA1B2C3945";
    const QStringList delUsuario{"ZRT-VELTA.mdb-mjA1B2C3945.bak", "ZRT-VELTA.mdb-mjcopia",
                                 "ZRT-VELTA.mdb-mjA1B2C3A45", "ZRT-VELTA.mdb-mjA1B2C39456",
                                 "ZRT-VELTA.mdb.backup",       "ZRT-VELTA.mdb.COPIA1",
                                 "BD.OLD.tmp",                 "BD.OLD.bak"};
    const auto crear = [&](const QString& nombre, const QByteArray& contenido) {
        QFile f(ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    };
    // As the engine writes it: the names of the files of the transaction.
    crear(super, QFile::encodeName(ruta("ZRT-VEVED.mig")) + '\0');
    for (const QString& n : delUsuario)
        crear(n, "del usuario");

    ASSERT_TRUE(Arrancar()) << TextosDe(dialogos_->cajas).join(" | ").toStdString();
    EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM [0719Con]").toInt(), 2);
    EXPECT_FALSE(QFile::exists(ruta(super)));
    for (const QString& n : delUsuario)
        EXPECT_TRUE(QFile::exists(ruta(n))) << n.toStdString();
}
