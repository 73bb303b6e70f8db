// Start-up as a whole, in-process, on real files in a temporary program folder
// with scripted message boxes and file dialogs.
#include <QDir>
#include <QFile>
#include <unistd.h>

#include "BasePrueba.h"
#include "BasesInicio.h"
#include "CarpetaPrueba.h"
#include "core/Globales.h"
#include "core/inicio/Estructura.h"
#include "core/inicio/Inicio.h"
#include "core/inicio/Mantenimiento.h"
#include "platform/db/ArchivosSeguros.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Esquema.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/DialogosArchivo.h"
#include "DialogosPrueba.h"
#include "platform/ui/Ini.h"

namespace {
const QString kPregunta = QStringLiteral("¿La base de datos se encuentra ubicada en este equipo?");

using Inicio = PruebaArranque;

TEST_F(Inicio, SinImpresoraSoloElMensaje) {
    CrearBase(plantilla(), ClaveActual(), EsquemaPlantilla());
    const QByteArray antes = Huella(plantilla());
    // The second argument of EntornoPrueba is the printer flag, as the last test passes
    // c.impresora there; false makes this start meet no printer.
    entorno_ = EntornoPrueba(recorrido_, false);
    // One OK is queued for the only box this start may show.
    dialogos_->responder(vbOK);
    EXPECT_FALSE(Main(entorno_));
    ASSERT_EQ(dialogos_->cajas.size(), 1);
    EXPECT_EQ(dialogos_->cajas[0].texto, "Debe instalar una Impresora, en el panel de control.");
    EXPECT_EQ(dialogos_->cajas[0].icono, Icono::Critico);
    EXPECT_EQ(dialogos_->cajas[0].titulo, "ZRT-Zeroze");
    EXPECT_EQ(recorrido_.pasos, QStringList{"impresora"});   // no splash
    // Start-up stops before the template step, so no database is made from the template, the
    // template's bytes are unchanged and no WIN.INI is created.
    EXPECT_FALSE(QFile::exists(base()));
    EXPECT_EQ(Huella(plantilla()), antes);
    EXPECT_FALSE(QFile::exists(RutaWinIni()));
}

// Only the template in the program folder and Yes to the question: the template becomes the
// database, its folder is stored under Path, ULTRET is made and the whole step list runs.
TEST_F(Inicio, PrimerArranqueSiConSoloLaPlantilla) {
    CrearBase(plantilla(), ClaveActual(), EsquemaPlantilla());
    dialogos_->responder(vbYes);
    ASSERT_TRUE(Arrancar());
    EXPECT_EQ(dialogos_->cajas.size(), 1);
    EXPECT_EQ(dialogos_->cajas[0].texto, kPregunta);
    EXPECT_EQ(dialogos_->cajas[0].botones, Botones::SiNoCancelar);
    // The title here is all capitals, unlike the printer box's, and titles are compared exactly.
    EXPECT_EQ(dialogos_->cajas[0].titulo, "ZRT-ZEROZE");
    EXPECT_TRUE(QFile::exists(base()));
    EXPECT_FALSE(QFile::exists(plantilla()));
    EXPECT_EQ(LeerIni("ZRT-ZEROZE", "Path", ""), programa());
    EXPECT_TRUE(BD().EstaAbierta());
    EXPECT_TRUE(BD().ExisteTabla("ULTRET"));
    EXPECT_EQ(ArchivoAyudaAplicacion(), CarpetaPrograma() + "ZRT-ZEROZE.hlp");
    // The order is checked exactly, including the splash step twice, so any added, dropped or
    // reordered step fails here.
    const QStringList esperado{"impresora", "splash", "splash", "cargar", "menues", "fuente", "mostrar",
                               "cerrar splash"};
    EXPECT_EQ(recorrido_.pasos, esperado);

    // The second start goes straight through.
    BD().Cerrar();
    dialogos_->cajas.clear();
    recorrido_.pasos.clear();
    ASSERT_TRUE(Arrancar());
    EXPECT_TRUE(dialogos_->cajas.isEmpty());
}

TEST_F(Inicio, PrimerArranqueSiSinArchivosNoEscribeLaClave) {
    // Answers are used in the order queued: Yes for the question, then OK for the error box that
    // follows.
    dialogos_->responder(vbYes).responder(vbOK);
    EXPECT_FALSE(Arrancar());
    ASSERT_EQ(dialogos_->cajas.size(), 2);
    EXPECT_EQ(dialogos_->cajas[1].texto, "Error 53\rNo se encontró el archivo");
    EXPECT_EQ(dialogos_->cajas[1].titulo, "Error");
    EXPECT_EQ(dialogos_->cajas[1].icono, Icono::Critico);
    // LeerIni returns its default "ninguna" only when the key is absent, which proves the failed
    // start stored no folder.
    EXPECT_EQ(LeerIni("ZRT-ZEROZE", "Path", "ninguna"), "ninguna");
    EXPECT_EQ(recorrido_.pasos.last(), "cerrar splash");
}

TEST_F(Inicio, PrimerArranqueNoYCancelarTermina) {
    // No file answer is scripted for archivos_, which this test takes as the user cancelling the
    // file dialog after answering No.
    dialogos_->responder(vbNo).responder(vbOK);
    EXPECT_FALSE(Arrancar());
    ASSERT_EQ(archivos_->pedidos.size(), 1);
    EXPECT_EQ(archivos_->pedidos[0].titulo, "Seleccione la ubicación de la base de datos");
    EXPECT_EQ(archivos_->pedidos[0].filtro, "Zrt-Velta.mdb|zrt-Velta.mdb");
    ASSERT_EQ(dialogos_->cajas.size(), 2);
    EXPECT_EQ(dialogos_->cajas[1].texto,
              "Debe seleccionar la ubicación de la base de datos para poder ejecutar la aplicación.");
    EXPECT_EQ(dialogos_->cajas[1].icono, Icono::Critico);
    // The cancel ends the application, not only Main's return value.
    EXPECT_TRUE(AplicacionTerminada());
    EXPECT_EQ(LeerIni("ZRT-ZEROZE", "Path", "ninguna"), "ninguna");
}

// The chosen file lies outside the program folder, so its folder is stored as it is and the
// template beside it stays where it is.
TEST_F(Inicio, PrimerArranqueNoConOtraCarpetaSinTratarLaPlantilla) {
    QDir(dir_.path()).mkdir("red");
    const QString otra = ruta("red");
    CrearBase(otra + "/ZRT-VELTA.MDB", ClaveActual(), EsquemaPlantilla());
    CrearBase(otra + "/ZRT-VEVED.mdb", ClaveActual(), EsquemaPlantilla());
    // The file dialog answers with a list holding one path.
    archivos_->responder({otra + "/ZRT-VELTA.MDB"});
    dialogos_->responder(vbNo);
    ASSERT_TRUE(Arrancar());
    // Path holds the folder of the chosen file, not the file, in QDir::cleanPath form.
    EXPECT_EQ(LeerIni("ZRT-ZEROZE", "Path", ""), QDir::cleanPath(otra));
    EXPECT_TRUE(QFile::exists(otra + "/ZRT-VEVED.mdb"));   // no migration outside the program folder
    // The database is opened under the letter case the user chose.
    EXPECT_EQ(QFileInfo(BD().Ruta()).fileName(), "ZRT-VELTA.MDB");
}

// A database with the previous release's password opens without a box and is converted on disk.
TEST_F(Inicio, ClaveDeLaVersionAnteriorSeConvierte) {
    CrearBase(base(), ClaveAnterior(), EsquemaPlantilla());
    EscribirIni("ZRT-ZEROZE", "Path", programa());
    ASSERT_TRUE(Arrancar());
    EXPECT_TRUE(dialogos_->cajas.isEmpty());
    BD().Cerrar();
    // A separate BaseDatos after Cerrar reads the file itself, so success proves the current
    // password was written to the file.
    BaseDatos otra;
    EXPECT_NO_THROW(otra.Abrir(base(), ClaveActual()));
}

// A password that is neither the current nor the previous one gives one error box and no repair
// boxes, and the file's bytes stay unchanged.
TEST_F(Inicio, ClaveDesconocidaNoSeTomaPorDanio) {
    CrearBase(base(), QStringLiteral("OTRA"), EsquemaPlantilla());
    const QByteArray antes = Huella(base());
    EscribirIni("ZRT-ZEROZE", "Path", programa());
    dialogos_->responder(vbOK);
    EXPECT_FALSE(Arrancar());
    ASSERT_EQ(dialogos_->cajas.size(), 1);   // no repair boxes
    EXPECT_TRUE(dialogos_->cajas[0].texto.startsWith("Error 3031\r")) << dialogos_->cajas[0].texto.toStdString();
    EXPECT_EQ(Huella(base()), antes);
}

TEST_F(Inicio, ArchivoDaniadoSeReparaYSeAbre) {
    QStringList esquema = EsquemaPlantilla();
    esquema << "CREATE TABLE Relleno (n LONG, t TEXT)";
    // 300 rows of 200 characters fill many pages, so the last few KiB of the file hold Relleno
    // rows while the [0719Con] row inserted afterwards must survive.
    for (int i = 0; i < 300; ++i)
        esquema << QStringLiteral("INSERT INTO Relleno VALUES (%1, '%2')").arg(i).arg(QString(200, QChar('x')));
    esquema << "INSERT INTO [0719Con] (nCuit, cNombre) VALUES (20123456789, 'PEREZ JUAN')";
    CrearBase(base(), ClaveActual(), esquema);
    {
        // Garbage over one page near the end of the file (rows of Relleno).
        QFile f(base());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The offset is size − 3 KiB + 100: for a 100000-byte file the 500 bytes cover offsets
        // 97028 to 97527.
        f.seek(f.size() - 3 * 1024 + 100);
        f.write(QByteArray(500, '\x5a'));
    }
    EscribirIni("ZRT-ZEROZE", "Path", programa());
    // Any number of boxes gets OK, since the repair's boxes are counted by the assertions, not by
    // the script.
    dialogos_->responderSiempre(vbOK);
    // Start-up does not read the whole file: the damage is met when its rows are read.
    ASSERT_TRUE(Arrancar());
    EXPECT_TRUE(dialogos_->cajas.isEmpty());
    // NumeroDe runs the lambda and returns the error number it threw, 0 when none; summing every t
    // forces a read of the damaged page.
    EXPECT_EQ(NumeroDe([] { BD().ConsultarValor("SELECT sum(length(t)) FROM Relleno"); }), ErrBD::ArchivoDaniado);
    BD().Cerrar();
    // The next start checks the file, repairs it and opens it.
    ASSERT_TRUE(Arrancar());
    // The rows of the damaged page are lost, and the user is told which table lost them.
    ASSERT_EQ(dialogos_->cajas.size(), 1);
    // Exactly one damaged copy is kept after one repair, and its name must appear in the box.
    const QStringList copias = CopiasDaniadas(base());
    ASSERT_EQ(copias.size(), 1);
    EXPECT_EQ(dialogos_->cajas[0].texto, "La base de datos fue reparada, pero se perdieron filas de: Relleno.\r"
                                         "El archivo dañado se conservó como " + copias[0] + ".");
    const int filas = BD().ConsultarValor("SELECT count(*) FROM Relleno").toInt();
    // Between 251 and 299 rows remain: some rows were lost, but not the whole table.
    EXPECT_GT(filas, 250);
    EXPECT_LT(filas, 300);
    EXPECT_EQ(BD().ConsultarValor("SELECT cNombre FROM [0719Con]").toString(), "PEREZ JUAN");
}

// A diskette run killed while it wrote left its temporary file, with the
// agent's rows in it: after the next start nothing of it can be read.
TEST_F(Inicio, ArchivoTemporalDeUnaEjecucionMatadaNoQueda) {
    CrearBase(base(), ClaveActual(), EsquemaPlantilla());
    EscribirIni("ZRT-ZEROZE", "Path", programa());
    // The user's own subfolder, as the killed run made it.
    const QString propia = ruta(QStringLiteral("temporal/zrt-temporal-%1").arg(::getuid()));
    const QString dejado = propia + "/ZRT9F3C.tmp";
    ASSERT_TRUE(QDir().mkpath(propia));
    ASSERT_TRUE(QFile::setPermissions(propia, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    {
        QFile f(dejado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A line in the form of an agent's row, with CRLF ending, so a leftover with real content
        // is what start-up must clear.
        f.write("20123456786;RET;1500,00\r\n");
    }
    dialogos_->responderSiempre(vbOK);
    ASSERT_TRUE(Arrancar());
    EXPECT_FALSE(QFile::exists(dejado));
    // The shared temporal folder itself keeps no files, hidden ones included.
    EXPECT_EQ(QDir(ruta("temporal")).entryList(QDir::Files | QDir::Hidden), QStringList{});
    // Nothing but the file through which running programs take turns at clearing.
    EXPECT_EQ(QDir(propia).entryList(QDir::Files | QDir::Hidden), QStringList{"zrt-turno"});
}

TEST_F(Inicio, UltRetSeCreaYSiembraSoloCuandoFalta) {
    // Each case names itself, says whether ULTRET already exists, and gives the row count expected
    // after start-up.
    struct Caso {
        const char* nombre;
        bool existe;
        int filasEsperadas;
    };
    for (const Caso& c : {Caso{"falta: una fila por agente con contador", false, 1},
                          Caso{"existe: no se toca", true, 0}}) {
        SCOPED_TRACE(c.nombre);
        // Each case deletes the database first so no case inherits the previous one's file.
        QFile::remove(base());
        QStringList esquema = EsquemaPlantilla();
        // Two agents with counters 7 and 0; only the first gets a ULTRET row when the table is
        // made, so the expected count is 1.
        esquema << "INSERT INTO [0719ParAgen] VALUES (20123456789, 7)"
                << "INSERT INTO [0719ParAgen] VALUES (27222222223, 0)";
        if (c.existe)
            esquema << "CREATE TABLE ULTRET (nCuit DOUBLE, nSucursal BYTE, nCorrela LONG)";
        CrearBase(base(), ClaveActual(), esquema);
        EscribirIni("ZRT-ZEROZE", "Path", programa());
        ASSERT_TRUE(Arrancar());
        EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM ULTRET").toInt(), c.filasEsperadas);
        if (c.filasEsperadas == 1) {
            const Registros r = BD().Consultar("SELECT nCuit, nSucursal, nCorrela FROM ULTRET");
            // The CUIT is compared through TextoCuit, which gives the stored number as text.
            EXPECT_EQ(TextoCuit(r.valor(0, 0)), "20123456789");
            EXPECT_EQ(r.valor(0, 1).toInt(), 0);
            // The seeded row takes the agent's counter, 7, and branch 0.
            EXPECT_EQ(r.valor(0, 2).toInt(), 7);
        }
        BD().Cerrar();
    }
    EXPECT_TRUE(dialogos_->cajas.isEmpty());
}

// A file older than the table of the direct return's declared lines gets it at
// start-up, with the columns a new file has; a file that has it keeps its rows.
TEST_F(Inicio, LosRenglonesDeclaradosSeCreanSoloCuandoFaltan) {
    const QString nueva = ruta("esquema.mdb");
    // A new file built from schema.sql with the Usuario part gives the reference columns of
    // [0719BolDet]; the block closes it before the loop.
    Esquema::CrearBase(nueva, ClaveActual(), CarpetaFuentesPrueba() + "/data/schema.sql", {Esquema::Usuario});
    QStringList columnas;
    {
        BaseDatos b;
        b.Abrir(nueva, ClaveActual());
        columnas = ColumnasDe(b, "main", "0719BolDet");
    }
    // An empty reference would let the comparisons below pass for any table, so it must not be
    // empty.
    ASSERT_FALSE(columnas.isEmpty());
    for (bool existe : {false, true}) {
        SCOPED_TRACE(existe ? "existe" : "falta");
        QFile::remove(base());
        QStringList esquema = EsquemaPlantilla();
        if (existe)
            esquema << QString::fromLatin1(kCrearRenglonesDeclarados)
                    << "INSERT INTO [0719BolDet] (nCuit, nLinea) VALUES (20123456789, 1)";
        CrearBase(base(), ClaveActual(), esquema);
        EscribirIni("ZRT-ZEROZE", "Path", programa());
        ASSERT_TRUE(Arrancar());
        EXPECT_EQ(ColumnasDe(BD(), "main", "0719BolDet"), columnas);
        EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM [0719BolDet]").toInt(), existe ? 1 : 0);
        BD().Cerrar();
    }
    EXPECT_TRUE(dialogos_->cajas.isEmpty());
}

// The program stores the stamp dates as "yyyy-MM-dd" only, and picks a month's
// rows by that text: the open reports a date stored in another form (which
// those reads would leave out silently) and start-up goes on.
TEST_F(Inicio, LaAperturaAvisaFechasDeSellosFueraDeForma) {
    struct Caso {
        const char* nombre;
        // Several INSERTs are joined by ';' and split again, so no row text may contain a
        // semicolon.
        const char* filas;   // statements after the tables
        QStringList lineas;  // the box's lines naming the columns; none: no box
    };
    const Caso casos[] = {
        {"todas aaaa-mm-dd: sin aviso",
         "INSERT INTO SellAuto VALUES (20123456789, 1, '2024-03-01', '2024-03-05');"
         "INSERT INTO SellAuto VALUES (20123456789, 2, NULL, '2024-02-29');"
         "INSERT INTO SellVros (nCuit, fFecSello) VALUES (20123456789, '2024-12-31')",
         {}},
        {"un blanco delante",
         "INSERT INTO SellAuto VALUES (20123456789, 1, '2024-03-01', ' 2024-03-05')",
         {"SellAuto.fPercep: 1 registro (por ejemplo \" 2024-03-05\")"}},
        {"día y mes al revés, y sin ceros",
         "INSERT INTO SellVros (nCuit, fFecSello) VALUES (20123456789, '05/03/2024');"
         "INSERT INTO SellVros (nCuit, fFecSello) VALUES (20123456789, '2024-3-5')",
         {"SellVros.fFecSello: 2 registros (por ejemplo \"05/03/2024\")"}},
        {"una fecha que no existe y una con hora",
         "INSERT INTO SellAuto VALUES (20123456789, 1, '2024-02-30', '2024-03-05 00:00:00')",
         {"SellAuto.fOtorgam: 1 registro (por ejemplo \"2024-02-30\")",
          "SellAuto.fPercep: 1 registro (por ejemplo \"2024-03-05 00:00:00\")"}},
        {"un número en lugar del texto",
         "INSERT INTO SellVros (nCuit, fFecSello) VALUES (20123456789, 20240305)",
         {"SellVros.fFecSello: 1 registro (por ejemplo \"20240305\")"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(base());
        QStringList esquema = EsquemaPlantilla();
        esquema << "CREATE TABLE SellAuto (nCuit INTEGER, nRecibo INTEGER, fOtorgam TEXT, fPercep TEXT)"
                << "ALTER TABLE SellVros ADD COLUMN fFecSello TEXT";
        // Each statement becomes its own entry of the schema list.
        esquema << QString::fromUtf8(c.filas).split(';');
        CrearBase(base(), ClaveActual(), esquema);
        EscribirIni("ZRT-ZEROZE", "Path", programa());
        dialogos_->cajas.clear();
        // An OK is queued only where a box is expected, so an unexpected box finds no answer.
        if (!c.lineas.isEmpty())
            dialogos_->responder(vbOK);
        ASSERT_TRUE(Arrancar()) << TextosDe(dialogos_->cajas).join(" | ").toStdString();
        if (c.lineas.isEmpty()) {
            EXPECT_TRUE(dialogos_->cajas.isEmpty()) << TextosDe(dialogos_->cajas).join(" | ").toStdString();
        } else {
            ASSERT_EQ(dialogos_->cajas.size(), 1);
            // The texts are compared as std::string so a mismatch prints readably.
            EXPECT_EQ(dialogos_->cajas[0].texto.toStdString(),
                      QString("Hay fechas guardadas que no tienen la forma aaaa-mm-dd:\r" + c.lineas.join('\r') +
                          "\rEsos registros pueden quedar fuera del archivo de retenciones, de la declaración "
                          "jurada y del cierre del período al que pertenecen.").toStdString());
            EXPECT_EQ(dialogos_->cajas[0].icono, Icono::Exclamacion);
        }
        // The reads themselves stay as they are: nothing is rewritten.
        EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM SellVros WHERE fFecSello = '05/03/2024'").toInt(),
                  QByteArray(c.filas).contains("05/03/2024") ? 1 : 0);
        BD().Cerrar();
    }
}

// A failure thrown while installing the font, after the window has loaded: the two field errors
// let start-up go on to "mostrar"; any other number shows its box and unloads the window.
TEST_F(Inicio, FallosDespuesDeCargarLaVentana) {
    struct Caso {
        const char* nombre;
        long numero;
        bool sigue;
    };
    for (const Caso& c : {Caso{"campo ya existe: se pasa por alto", ErrBD::CampoYaExiste, true},
                          Caso{"campo que no existe: se pasa por alto", ErrBD::CampoNoExiste, true},
                          Caso{"otro error: caja y fin", 75, false}}) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(base());
        CrearBase(base(), ClaveActual(), EsquemaPlantilla());
        EscribirIni("ZRT-ZEROZE", "Path", programa());
        recorrido_.pasos.clear();
        dialogos_->cajas.clear();
        // A fresh environment bound to recorrido_ for each case, so the replaced font step is the
        // only change.
        entorno_ = EntornoPrueba(recorrido_);
        // The lambda captures the case's number by value, so each case throws its own error.
        entorno_.instalarFuente = [n = c.numero]() -> QString { throw ExcepcionBD(n, QStringLiteral("No se pudo")); };
        if (!c.sigue)
            dialogos_->responder(vbOK);
        EXPECT_EQ(Main(entorno_), c.sigue);
        EXPECT_EQ(recorrido_.pasos.contains("mostrar"), c.sigue);
        // Unloading the window ("descargar") happens only on the path that ends start-up.
        EXPECT_EQ(recorrido_.pasos.contains("descargar"), !c.sigue);
        if (!c.sigue) {
            ASSERT_EQ(dialogos_->cajas.size(), 1);
            EXPECT_EQ(dialogos_->cajas[0].texto, "Error 75\rNo se pudo");
            EXPECT_EQ(dialogos_->cajas[0].icono, Icono::Critico);
            EXPECT_EQ(dialogos_->cajas[0].titulo, "Error");
            EXPECT_TRUE(recorrido_.pasos.contains("cerrar splash"));
        } else {
            EXPECT_TRUE(dialogos_->cajas.isEmpty());
        }
        BD().Cerrar();
    }
}
}  // namespace

namespace {
TEST_F(Inicio, CarpetaDeWinIni) {
    struct Caso {
        const char* nombre;
        // The uppercase folder is the same program folder; the other folder is never created.
        bool mayusculas;   // the program folder in another letter case, else a folder that is gone
        bool arranca;
    };
    for (const Caso& c : {Caso{"la carpeta del programa en mayúsculas", true, true},
                          Caso{"una carpeta que ya no existe", false, false}}) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(base());
        CrearBase(plantilla(), ClaveActual(), EsquemaPlantilla());
        // programa() + "/borrada" names a folder that does not exist.
        const QString clave = c.mayusculas ? programa().toUpper() : programa() + "/borrada";
        EscribirIni("ZRT-ZEROZE", "Path", clave);
        dialogos_->cajas.clear();
        if (!c.arranca)
            dialogos_->responder(vbOK);
        EXPECT_EQ(Arrancar(), c.arranca);
        // The template is turned into the database only when the stored folder, in any letter
        // case, is the program folder that exists.
        EXPECT_EQ(QFile::exists(base()), c.mayusculas);   // the template step ran
        if (!c.arranca) {
            ASSERT_EQ(dialogos_->cajas.size(), 1);
            EXPECT_TRUE(dialogos_->cajas[0].texto.startsWith("Error 3024\r")) << dialogos_->cajas[0].texto.toStdString();
        }
        EXPECT_EQ(LeerIni("ZRT-ZEROZE", "Path", ""), clave);
        BD().Cerrar();
        // The template is removed after each case, since the failing case leaves it in place and
        // the next case makes it anew.
        QFile::remove(plantilla());
    }
}
}  // namespace

namespace {
// Two copies started together on a file without ULTRET: the other copy makes
// and seeds it after this one found it missing and before this one creates it.
// This start sees it made, says nothing and seeds nothing twice.
TEST_F(Inicio, UltRetCreadaPorOtraCopiaQueArrancaALaVez) {
    QStringList esquema = EsquemaPlantilla();
    esquema << "INSERT INTO [0719ParAgen] VALUES (20123456789, 7)";
    CrearBase(base(), ClaveActual(), esquema);
    EscribirIni("ZRT-ZEROZE", "Path", programa());
    int otraCopia = 0;
    // At the named stop "ultret: ausente" the hook plays the other copy: a second connection makes
    // ULTRET and seeds it from [0719ParAgen] inside one transaction.
    GanchoPuntoDeParada() = [&](const char* paso) {
        if (QByteArray(paso) != "ultret: ausente")
            return;
        ++otraCopia;
        BaseDatos otra;
        otra.Abrir(base(), ClaveActual());
        Transaccion t(otra);
        otra.Ejecutar(QString::fromLatin1(kCrearUltRet));
        otra.Ejecutar("INSERT INTO ULTRET (nCuit, nCorrela, nSucursal) SELECT nCuit, nCorrela, 0 FROM [0719ParAgen]");
        t.Confirmar();
    };
    const bool arranco = Arrancar();
    // The hook is cleared before any ASSERT can return early, so it never leaks into later tests.
    GanchoPuntoDeParada() = nullptr;
    ASSERT_TRUE(arranco);
    // The stop was reached exactly once.
    EXPECT_EQ(otraCopia, 1);
    EXPECT_EQ(TextosDe(dialogos_->cajas), QStringList{});
    // One agent gives one row: this start did not seed again over the other copy's rows.
    EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM ULTRET").toInt(), 1);
}

// The perceptions' unique key on a file made before it: made at start-up over
// rows that allow it; where stored rows already repeat a voucher the file goes
// on without it, every row kept and no box shown.
TEST_F(Inicio, ClaveUnicaDePercepcionesEnUnArchivoQueNoLaTiene) {
    struct Caso {
        const char* nombre;
        bool repetidos;
    };
    for (const Caso& c : {Caso{"sin_comprobantes_repetidos_se_crea", false},
                          Caso{"con_comprobantes_repetidos_queda_fuera", true}}) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(base());
        QStringList esquema = EsquemaPlantilla();
        esquema << "CREATE TABLE [0719Percep] (nCuit INTEGER, cTipoComp TEXT, cComp TEXT, nImpuesto REAL)"
                << "INSERT INTO [0719Percep] VALUES (20123456786, '1', '000100000001', 10)"
                << QStringLiteral("INSERT INTO [0719Percep] VALUES (20123456786, '1', '%1', 20)")
                       .arg(c.repetidos ? "000100000001" : "000100000002");
        CrearBase(base(), ClaveActual(), esquema);
        EscribirIni("ZRT-ZEROZE", "Path", programa());
        ASSERT_TRUE(Arrancar());
        EXPECT_EQ(TieneClavePercepciones(BD()), !c.repetidos);
        EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM [0719Percep]").toInt(), 2);
        // With the key made, agent, type 1 and 000100000002 already exist and the insert gives
        // ClaveDuplicada; without the key it succeeds and NumeroDe returns 0.
        EXPECT_EQ(NumeroDe([] { BD().Ejecutar("INSERT INTO [0719Percep] VALUES (20123456786, '1', '000100000002', 30)"); }),
                  c.repetidos ? 0 : ErrBD::ClaveDuplicada);
        // The key is the agent, the voucher's type and its number: another type or
        // another agent with the same number is another voucher.
        EXPECT_EQ(NumeroDe([] { BD().Ejecutar("INSERT INTO [0719Percep] VALUES (20123456786, '3', '000100000001', 40)"); }),
                  0);
        EXPECT_EQ(NumeroDe([] { BD().Ejecutar("INSERT INTO [0719Percep] VALUES (20111111112, '1', '000100000001', 50)"); }),
                  0);
        BD().Cerrar();
    }
    EXPECT_EQ(TextosDe(dialogos_->cajas), QStringList{});
}

TEST_F(Inicio, UltRetQueNoSePuedeSembrarAvisaYSigue) {
    // A file with [0719Con] alone: ULTRET cannot be seeded because [0719ParAgen] is missing.
    CrearBase(base(), ClaveActual(), {"CREATE TABLE [0719Con] (nCuit DOUBLE PRIMARY KEY, cEstPostal TEXT, cTel TEXT)"});
    EscribirIni("ZRT-ZEROZE", "Path", programa());
    dialogos_->responder(vbOK);
    ASSERT_TRUE(Arrancar());   // no 0719ParAgen to seed from
    ASSERT_EQ(dialogos_->cajas.size(), 1);
    // An information box titled "Error" whose text is the description without the "Error n"
    // prefix, and start-up goes on.
    EXPECT_EQ(dialogos_->cajas[0].icono, Icono::Informacion);
    EXPECT_EQ(dialogos_->cajas[0].titulo, "Error");
    EXPECT_FALSE(dialogos_->cajas[0].texto.startsWith("Error "));   // the description alone
    // No ULTRET is left behind without its rows.
    EXPECT_FALSE(BD().ExisteTabla("ULTRET"));   // created and seeded next time
}
}  // namespace

namespace {
// Every row of the decision on the files in the WIN.INI folder.
TEST_F(Inicio, DecisionSobreLosArchivosDeLaCarpeta) {
    // The folder kind and which of the two files exist decide the result: only the program folder,
    // in any letter case, renames or migrates the template; another folder is only ever opened.
    enum Carpeta { Programa, ProgramaMayusculas, OtraCarpeta };
    enum Resultado { Renombra, Migra, SoloAbre, FallaLaApertura };
    struct Caso {
        const char* nombre;
        Carpeta carpeta;
        bool base;
        bool plantilla;
        Resultado resultado;
    };
    const Caso casos[] = {
        {"programa, solo la plantilla", Programa, false, true, Renombra},
        {"programa en mayúsculas, solo la plantilla", ProgramaMayusculas, false, true, Renombra},
        {"programa, ambos archivos", Programa, true, true, Migra},
        {"programa en mayúsculas, ambos archivos", ProgramaMayusculas, true, true, Migra},
        {"programa, solo la base", Programa, true, false, SoloAbre},
        {"programa, ninguno", Programa, false, false, FallaLaApertura},
        {"otra carpeta, ambos archivos", OtraCarpeta, true, true, SoloAbre},
        {"otra carpeta, solo la plantilla", OtraCarpeta, false, true, FallaLaApertura},
        {"otra carpeta, solo la base", OtraCarpeta, true, false, SoloAbre},
        {"otra carpeta, ninguno", OtraCarpeta, false, false, FallaLaApertura},
    };
    QDir(dir_.path()).mkdir("red");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString carpeta = c.carpeta == OtraCarpeta ? ruta("red") : programa();
        const QDir d(carpeta);
        // The three files are removed before each case so no case inherits files from the one
        // before.
        for (const char* f : {"ZRT-VELTA.mdb", "ZRT-VEVED.mdb", "BD.OLD"})
            QFile::remove(d.filePath(f));
        if (c.base)
            CrearBase(d.filePath("ZRT-VELTA.mdb"), ClaveActual(), EsquemaUsuario());
        if (c.plantilla)
            CrearBase(d.filePath("ZRT-VEVED.mdb"), ClaveActual(), EsquemaPlantilla());
        // The template's fingerprint is taken before start-up so a case that must leave it alone
        // can prove it byte for byte.
        const QByteArray antesPlantilla = Huella(d.filePath("ZRT-VEVED.mdb"));
        const QString clave = c.carpeta == ProgramaMayusculas ? carpeta.toUpper() : carpeta;
        EscribirIni("ZRT-ZEROZE", "Path", clave);
        dialogos_->cajas.clear();
        if (c.resultado == FallaLaApertura)
            dialogos_->responder(vbOK);

        EXPECT_EQ(Arrancar(), c.resultado != FallaLaApertura);
        // The database exists afterwards when it existed before or when the template was renamed
        // into it.
        EXPECT_EQ(QFile::exists(d.filePath("ZRT-VELTA.mdb")), c.base || c.resultado == Renombra);
        // BD.OLD appears only when both files were in the program folder and the template was
        // migrated.
        EXPECT_EQ(QFile::exists(d.filePath("BD.OLD")), c.resultado == Migra);
        if (c.resultado == Renombra || c.resultado == Migra) {
            EXPECT_FALSE(QFile::exists(d.filePath("ZRT-VEVED.mdb")));
        } else if (c.plantilla) {
            EXPECT_EQ(Huella(d.filePath("ZRT-VEVED.mdb")), antesPlantilla);   // left alone
        }
        if (c.resultado == FallaLaApertura) {
            ASSERT_EQ(dialogos_->cajas.size(), 1);
            EXPECT_TRUE(dialogos_->cajas[0].texto.startsWith("Error 3024\r")) << dialogos_->cajas[0].texto.toStdString();
            EXPECT_EQ(dialogos_->cajas[0].icono, Icono::Critico);
            EXPECT_EQ(recorrido_.pasos.last(), "cerrar splash");
        } else {
            EXPECT_TRUE(dialogos_->cajas.isEmpty()) << TextosDe(dialogos_->cajas).join(" | ").toStdString();
            // The opened file lies in the decided folder, compared in clean form since the stored
            // key may differ in letter case.
            EXPECT_EQ(QFileInfo(BD().Ruta()).absolutePath(), QDir::cleanPath(carpeta));
            // The user's rows are there whether the file was opened or migrated.
            if (c.base) {
                // The user schema's two [0719Con] rows survive both opening and migration.
                EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM [0719Con]").toInt(), 2);
            }
        }
        EXPECT_EQ(LeerIni("ZRT-ZEROZE", "Path", ""), clave);   // the key is never rewritten here
        BD().Cerrar();
    }
}
}  // namespace

namespace {
// A file repair cannot mend: one repair, its boxes, then the failure rule ends start-up.
TEST_F(Inicio, ArchivoQueNoSePuedeRepararTermina) {
    {
        QFile f(base());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 100 filler bytes are not a database at all, so repair cannot mend it.
        f.write(QByteArray(100, '\x5a'));
    }
    EscribirIni("ZRT-ZEROZE", "Path", programa());
    dialogos_->responderSiempre(vbOK);
    EXPECT_FALSE(Arrancar());
    const QStringList textos = TextosDe(dialogos_->cajas);
    ASSERT_EQ(textos.size(), 2) << textos.join(" | ").toStdString();   // one repair, not a loop
    // Every box but the last reports the failed repair.
    for (int i = 0; i + 1 < textos.size(); ++i)
        EXPECT_TRUE(textos[i].startsWith("No se pudo reparar la bases de datos\rNúmero de error: ")) << textos[i].toStdString();
    EXPECT_TRUE(textos.last().startsWith("Error 3049\r")) << textos.last().toStdString();
    EXPECT_EQ(dialogos_->cajas.last().titulo, "Error");
    // The window is never loaded and the database is left closed.
    EXPECT_FALSE(recorrido_.pasos.contains("cargar"));
    EXPECT_EQ(recorrido_.pasos.last(), "cerrar splash");
    EXPECT_FALSE(BD().EstaAbierta());
}

// The conversion of a previous release's file: silent whatever happens.
TEST_F(Inicio, CambiarClaveBaseSilenciosa) {
    struct Caso {
        const char* nombre;
        // "anterior" stands for ClaveAnterior(); nullptr skips making the file.
        const char* clave;   // the file's password; nullptr: no file
        bool enUso;
        bool cambia;
    };
    const Caso casos[] = {
        {"archivo de la versión anterior", "anterior", false, true},
        {"archivo que no existe", nullptr, false, false},
        {"otra contraseña", "OTRA", false, false},
        {"archivo en uso", "anterior", true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(base());
        const QString clave = c.clave && QString(c.clave) == "anterior" ? ClaveAnterior() : QString(c.clave);
        if (c.clave)
            CrearBase(base(), clave, EsquemaPlantilla());
        const QByteArray antes = Huella(base());
        BaseDatos otroUsuario;
        if (c.enUso)
            otroUsuario.Abrir(base(), clave, ModoApertura::Compartido);
        // The name in another letter case, as start-up spells it.
        EXPECT_EQ(CambiarClaveBase(ruta("ZRT-VELTA.MDB"), ClaveAnterior(), ClaveActual()), c.cambia);
        // The other user's connection is closed before the checks open the file again.
        otroUsuario.Cerrar();
        if (c.cambia) {
            BaseDatos bd;
            EXPECT_NO_THROW(bd.Abrir(base(), ClaveActual()));
        } else {
            // Every case that does not convert leaves the file's bytes as they were, or leaves it
            // absent.
            EXPECT_EQ(Huella(base()), antes);
        }
    }
    // No case shows a box, the missing file and the wrong password included.
    EXPECT_TRUE(dialogos_->cajas.isEmpty());
}
}  // namespace

namespace {
// A Code 128 font that could not be copied but still works: its warning is
// shown and start-up goes on.
TEST_F(Inicio, AvisoDeLaFuenteLlegaAlUsuario) {
    CrearBase(base(), ClaveActual(), EsquemaPlantilla());
    EscribirIni("ZRT-ZEROZE", "Path", programa());
    entorno_ = EntornoPrueba(recorrido_);
    // The font step returns a warning text instead of throwing.
    entorno_.instalarFuente = [] { return QStringLiteral("No se pudo copiar la fuente Code128.ttf."); };
    dialogos_->responder(vbOK);
    // Start-up still succeeds and shows the warning once, with the exclamation icon.
    EXPECT_TRUE(Main(entorno_));
    ASSERT_EQ(dialogos_->cajas.size(), 1);
    EXPECT_EQ(dialogos_->cajas[0].texto, "No se pudo copiar la fuente Code128.ttf.");
    EXPECT_EQ(dialogos_->cajas[0].icono, Icono::Exclamacion);
}
}  // namespace

namespace {
// Start-up writes WIN.INI only where it stores the database folder: a start
// that ends before that leaves the file byte for byte as it was.
TEST_F(Inicio, WinIniNoSeEscribeSiNoSeGuardaLaCarpeta) {
    // CRLF line endings, a non-ASCII byte and an unrelated key in the section, so any rewrite of
    // the file would change its bytes.
    const QByteArray original("[windows]\r\nload=\r\n\r\n[ZRT-ZEROZE]\r\nAviso=Informaci\xf3n\r\n");
    struct Caso {
        const char* nombre;
        bool impresora;
        QList<int> respuestas;
    } casos[] = {
        {"sin impresora", false, {vbOK}},
        {"Cancelar en la primera pregunta", true, {vbCancel}},
        {"No y ningún archivo elegido", true, {vbNo, vbOK}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        {
            QFile f(RutaWinIni());
            // Truncate restores the exact original before each case.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(original);
        }
        dialogos_->cajas.clear();
        // The answers are queued in the order the boxes appear.
        for (int r : c.respuestas) dialogos_->responder(r);
        recorrido_.pasos.clear();
        entorno_ = EntornoPrueba(recorrido_, c.impresora);
        EXPECT_FALSE(Main(entorno_));
        QFile f(RutaWinIni());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file must come back byte for byte as written.
        EXPECT_EQ(f.readAll(), original);
    }
}
}  // namespace
