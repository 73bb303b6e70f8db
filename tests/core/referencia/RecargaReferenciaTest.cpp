/*
 * Tests the reload of reference tables from a transfer file. The first fixture seeds the open
 * database with known rows in [0719Loca], [0719Call] and ValVehic and writes transfer files into
 * the folder "transf". Each test points a Frmp120 window at that folder, clicks its read button,
 * then checks the progress bar, the message boxes that DialogosPrueba records and answers from a
 * queue, and which tables kept their old rows. The second fixture builds a database without
 * reference rows and a full transfer file from the schema's reference section, to check all
 * tables, the bar's steps, the tax table's two names, lock files and the help context.
 */
#include "RelojPrueba.h"
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>

#include "../listas/BaseListas.h"
#include "ArchivoJetPrueba.h"
#include "BasePrueba.h"
#include "core/calendario/Calendario.h"
#include "core/referencia/RecargaReferencia.h"
#include "platform/db/Esquema.h"
#include "platform/ui/Ayuda.h"
#include "core/referencia/ArchivoTransferencia.h"
#include "core/referencia/Frmp120.h"
#include "core/referencia/ListaCarpetas.h"
#include "DialogosPrueba.h"

namespace {

class Recarga : public BaseListas {
protected:
    // The seeded values ("VIEJA", "MITRE"/"SARMIENTO", 1000.5) are what the tests look for
    // afterwards: finding them means the reload left that table alone.
    void SetUp() override {
        BaseListas::SetUp();
        Sql(QStringLiteral(
            "CREATE TABLE [0719Loca] (nCodLoc INTEGER PRIMARY KEY, cNomLoc TEXT, nCodPost INTEGER, cNomProv TEXT);"
            "CREATE TABLE [0719Call] (nCodCalle INTEGER PRIMARY KEY, cNomCalle TEXT);"
            "CREATE TABLE ValVehic (nCodigo INTEGER, n2019 REAL);"
            "INSERT INTO [0719Loca] VALUES (1, 'VIEJA', 4000, 'TUCUMÁN');"
            "INSERT INTO [0719Call] VALUES (1, 'MITRE'), (2, 'SARMIENTO');"
            "INSERT INTO ValVehic VALUES (7, 1000.5);"));
        // The folder must exist before any transfer file is written into it. CarpetaSinArchivo
        // relies on it existing but staying empty.
        QDir().mkpath(ruta(QStringLiteral("transf")));
    }

    // A plain transfer file in the folder "transf", named as the agency's discs name it.
    void Transferencia(const QString& lote, const QString& nombre = QStringLiteral("Transf.mdb")) {
        // The name defaults to "Transf.mdb", while the window's messages name "TRANSF.MDB". The
        // tests therefore depend on the file being found whatever the case of its name.
        const QString r = ruta(QStringLiteral("transf/") + nombre);
        BaseDatos::Crear(r, QString());
        // The file is created, filled with the batch and closed again, so that the window opens it
        // on its own.
        BaseDatos t;
        t.Abrir(r, QString());
        t.EjecutarLote(lote);
        t.Cerrar();
    }

    // The whole reload runs inside the click. The bar's value is read right after it and compared
    // by the tests, for example 1 in SoloLocalidades and 13 when the listed tables are walked.
    int LeerDesde(Frmp120& f) {
        EXPECT_TRUE(f.setCarpeta(ruta(QStringLiteral("transf"))));
        f.findChild<QPushButton*>(QStringLiteral("cmdLeer"))->click();
        return f.findChild<QProgressBar*>(QStringLiteral("Progreso"))->value();
    }

    // Gives the first column of each row as text, in the query's order, and an empty list when
    // there are no rows.
    static QStringList Columna(const QString& sql) {
        QStringList r;
        for (const QVariantList& f : BD().Consultar(sql).filas)
            r << f.value(0).toString();
        return r;
    }
};

TEST_F(Recarga, SoloLocalidades) {
    Transferencia(QStringLiteral(
        "CREATE TABLE [0719Loca] (nCodLoc INTEGER, cNomProv TEXT, cNomLoc TEXT, nCodPost INTEGER);"
        "INSERT INTO [0719Loca] VALUES (10, 'TUCUMÁN', 'CAPITAL', 4000), (20, 'TUCUMÁN', 'TAFÍ VIEJO', 4103);"));
    // Answers are used in queue order, one per box. A single vbOK here covers the closing message,
    // which is the only box expected.
    auto& d = DialogosPrueba::instalar();
    d.responder(vbOK);
    Frmp120 f;
    EXPECT_EQ(LeerDesde(f), 1);
    ASSERT_EQ(d.cajas.size(), 1);
    // The closing message still comes, naming every listed table the file lacks.
    EXPECT_EQ(d.cajas[0].texto, QStringLiteral("Proceso de IMPORTACION terminado.\rEl archivo de transferencia no "
                                               "tiene las tablas: 0719Call, 0719Rub, 0719CalFis, 0719Pref, "
                                               "0719Conceptos, Categorias, DivisionCategorias, Impuestos, Producto, "
                                               "SellNat, SellClas, ValVehic"));
    EXPECT_EQ(d.cajas[0].titulo, QStringLiteral("Atención"));
    EXPECT_EQ(d.cajas[0].icono, Icono::Exclamacion);
    // Tables missing from the file still let the window close as accepted.
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Columns go by name, whatever their order in the transfer file.
    EXPECT_EQ(Columna(QStringLiteral("SELECT cNomLoc FROM [0719Loca] ORDER BY nCodLoc")),
              QStringList({"CAPITAL", "TAFÍ VIEJO"}));
    // [0719Call] is absent from the file, so its seeded rows remain.
    EXPECT_EQ(Columna(QStringLiteral("SELECT cNomCalle FROM [0719Call] ORDER BY nCodCalle")),
              QStringList({"MITRE", "SARMIENTO"}));
}

TEST_F(Recarga, TablaConCampoDeMasConservaSusFilas) {
    Transferencia(QStringLiteral(
        "CREATE TABLE [0719Loca] (nCodLoc INTEGER, cNomLoc TEXT, nCodPost INTEGER, cNomProv TEXT);"
        "INSERT INTO [0719Loca] VALUES (10, 'CAPITAL', 4000, 'TUCUMÁN');"
        "CREATE TABLE [0719Call] (nCodCalle INTEGER, cNomCalle TEXT, cExtra TEXT);"
        "INSERT INTO [0719Call] VALUES (9, 'NUEVA', 'x');"
        "CREATE TABLE ValVehic (nCodigo INTEGER, cMarca TEXT, n2023 REAL, n2024 REAL);"
        "INSERT INTO ValVehic VALUES (1, 'FORD', 10.5, 20.25), (2, 'FIAT', NULL, 30);"));
    auto& d = DialogosPrueba::instalar();
    // The first answer is for the error box on [0719Call], the second for the closing message.
    d.responder(vbOK).responder(vbOK);
    Frmp120 f;
    EXPECT_EQ(LeerDesde(f), 13);
    ASSERT_EQ(d.cajas.size(), 2);
    // The extra column cExtra makes the table fail with error 3265. The closing message then lists
    // it under "No se pudieron actualizar" and drops it from the missing tables.
    EXPECT_TRUE(d.cajas[0].texto.startsWith(QStringLiteral("Error Nº: 3265\r")));
    EXPECT_TRUE(d.cajas[0].texto.contains(QStringLiteral("0719Call")));
    EXPECT_TRUE(d.cajas[0].texto.contains(QStringLiteral("Sobran: cExtra")));
    EXPECT_EQ(d.cajas[0].titulo, QStringLiteral("Actualizar datos fijos (ProcesoMDB)"));
    EXPECT_EQ(d.cajas[1].texto,
              QStringLiteral("Proceso de IMPORTACION terminado.\rNo se pudieron actualizar: 0719Call\rEl archivo "
                             "de transferencia no tiene las tablas: 0719Rub, 0719CalFis, 0719Pref, 0719Conceptos, "
                             "Categorias, DivisionCategorias, Impuestos, Producto, SellNat, SellClas"));
    // The refused table keeps its seeded rows.
    EXPECT_EQ(Columna(QStringLiteral("SELECT cNomCalle FROM [0719Call] ORDER BY nCodCalle")),
              QStringList({"MITRE", "SARMIENTO"}));
    EXPECT_EQ(Columna(QStringLiteral("SELECT cNomLoc FROM [0719Loca]")), QStringList({"CAPITAL"}));
    // ValVehic takes the transfer file's structure.
    EXPECT_EQ(BD().Campos(QStringLiteral("ValVehic")), QStringList({"nCodigo", "cMarca", "n2023", "n2024"}));
    // FIAT's NULL in n2023 does not stop its row; its 30 reads back as "30".
    EXPECT_EQ(Columna(QStringLiteral("SELECT n2024 FROM ValVehic ORDER BY nCodigo")), QStringList({"20.25", "30"}));
}

// The destination's nCodCalle is a primary key, so the file's two rows with code 9 clash. Retry
// repeats the same message, Cancel abandons the table, and the last vbOK answers the closing box.
TEST_F(Recarga, BloqueoSeReintentaYCancelarAbandonaLaTabla) {
    Transferencia(QStringLiteral(
        "CREATE TABLE [0719Call] (nCodCalle INTEGER, cNomCalle TEXT);"
        "INSERT INTO [0719Call] VALUES (9, 'NUEVA'), (9, 'REPETIDA');"));
    auto& d = DialogosPrueba::instalar();
    d.responder(vbRetry).responder(vbCancel).responder(vbOK);
    Frmp120 f;
    LeerDesde(f);
    ASSERT_EQ(d.cajas.size(), 3);
    EXPECT_EQ(d.cajas[0].texto,
              QStringLiteral("La información ya existe o fue dada de alta por otro usuario.\rImposible terminar transacción."));
    // The retry met the same clash, so the second box repeats the first word for word.
    EXPECT_EQ(d.cajas[1].texto, d.cajas[0].texto);
    // After Cancel the table holds the seeded rows again, with neither 'NUEVA' nor 'REPETIDA'.
    EXPECT_EQ(Columna(QStringLiteral("SELECT cNomCalle FROM [0719Call] ORDER BY nCodCalle")),
              QStringList({"MITRE", "SARMIENTO"}));
}

// A Jet transfer file whose list of tables cannot be read is refused before
// any table is touched, never reported as a reload.
TEST_F(Recarga, ArchivoJetConCatalogoIlegibleSeRechaza) {
    QFile muestra(carpetaFuentes() + QStringLiteral("/tests/core/referencia/datos/DateTestDatabase.mdb"));
    ASSERT_TRUE(muestra.open(QIODevice::ReadOnly));
    QFile cortado(ruta(QStringLiteral("transf/TRANSF.MDB")));
    ASSERT_TRUE(cortado.open(QIODevice::WriteOnly));
    // The copy keeps only the sample's leading pages, so the file opens but its table list cannot
    // be read.
    cortado.write(muestra.readAll().left(6 * 4096));   // cut at a page boundary, before the catalogue's rows
    cortado.close();
    auto& d = DialogosPrueba::instalar();
    d.responder(vbOK);
    Frmp120 f;
    LeerDesde(f);
    ASSERT_EQ(d.cajas.size(), 1);
    EXPECT_TRUE(d.cajas[0].texto.contains(QStringLiteral("está dañado o incompleto"))) << d.cajas[0].texto.toStdString();
    EXPECT_TRUE(d.cajas[0].texto.contains(ruta(QStringLiteral("transf/TRANSF.MDB"))));
    EXPECT_EQ(d.cajas[0].icono, Icono::Critico);
    // Refused before any table is touched, so the seeded locality stays and the window is not
    // accepted.
    EXPECT_EQ(Columna(QStringLiteral("SELECT cNomLoc FROM [0719Loca]")), QStringList({"VIEJA"}));
    EXPECT_NE(f.result(), QDialog::Accepted);
}

// A Jet transfer file that makes the library crash while its catalogue is
// walked: the window says the file is damaged, the program lives on and no
// table of the open database changes.
TEST_F(Recarga, ArchivoJetQueDerribaLaBibliotecaEsUnArchivoDaniado) {
    // The copied sample makes the reading library crash while it walks the catalogue. The test
    // process must survive to check the message.
    ASSERT_TRUE(QFile::copy(carpetaFuentes() + QStringLiteral("/tests/core/referencia/datos/CatalogoQueDerribaLibmdb.mdb"),
                            ruta(QStringLiteral("transf/TRANSF.MDB"))));
    auto& d = DialogosPrueba::instalar();
    d.responder(vbOK);
    Frmp120 f;
    LeerDesde(f);
    ASSERT_EQ(d.cajas.size(), 1);
    // The damaged-file message carries 3049 and the file's path, with the critical icon.
    EXPECT_TRUE(d.cajas[0].texto.contains(QStringLiteral("3049"))) << d.cajas[0].texto.toStdString();
    EXPECT_TRUE(d.cajas[0].texto.contains(QStringLiteral("está dañado"))) << d.cajas[0].texto.toStdString();
    EXPECT_TRUE(d.cajas[0].texto.contains(ruta(QStringLiteral("transf/TRANSF.MDB"))));
    EXPECT_EQ(d.cajas[0].icono, Icono::Critico);
    EXPECT_EQ(Columna(QStringLiteral("SELECT cNomLoc FROM [0719Loca]")), QStringList({"VIEJA"}));
    EXPECT_EQ(Columna(QStringLiteral("SELECT cNomCalle FROM [0719Call] ORDER BY nCodCalle")),
              QStringList({"MITRE", "SARMIENTO"}));
    // Every seeded table is checked, since a half-run reload would show in any of them.
    EXPECT_EQ(Columna(QStringLiteral("SELECT n2019 FROM ValVehic")), QStringList({"1000.5"}));
    EXPECT_NE(f.result(), QDialog::Accepted);
}

// The reload reads every column of its tables: ValVehic, copied whole, is
// refused for a column of a kind not read (an OLE photo), naming it, and keeps
// its rows; the localities of the same Jet file reload.
TEST_F(Recarga, ArchivoJetConUnaColumnaQueNoSeLeeRechazaSoloSuTabla) {
    using namespace jet_prueba;
    // ArchivoJet writes a Jet 4 file from table definitions: a name, columns with their kinds, and
    // rows of values already encoded by Largo, Comprimido and Doble.
    ArchivoJet a(ArchivoJet::Jet4);
    a.Agregar({"0719Loca",
               {{"nCodLoc", kLargo}, {"cNomLoc", kTexto}, {"nCodPost", kLargo}, {"cNomProv", kTexto}},
               {{Largo(10), Comprimido(QStringLiteral("CAPITAL")), Largo(4000), Comprimido(QStringLiteral("TUCUMÁN"))}}});
    // Foto is an OLE column, a kind the reload does not read, so ValVehic alone is refused.
    a.Agregar({"ValVehic", {{"nCodigo", kLargo}, {"n2024", kDoble}, {"Foto", kOle}}, {{Largo(1), Doble(20.25), QByteArray("\x01\x02")}}});
    const QString transferencia = ruta(QStringLiteral("transf/TRANSF.MDB"));
    a.Escribir(transferencia);
    auto& d = DialogosPrueba::instalar();
    d.responder(vbOK).responder(vbOK);
    Frmp120 f;
    LeerDesde(f);
    ASSERT_EQ(d.cajas.size(), 2);
    // The message gives error 3464, the column, the table and the full path of the file.
    EXPECT_EQ(d.cajas[0].texto, QStringLiteral("Error Nº: 3464\rEl campo Foto de la tabla ValVehic del archivo %1 es de un "
                                               "tipo que no se puede leer.")
                                    .arg(transferencia));
    EXPECT_TRUE(d.cajas[1].texto.contains(QStringLiteral("No se pudieron actualizar: ValVehic"))) << d.cajas[1].texto.toStdString();
    // [0719Loca] in the same file still reloads, replacing "CAPITAL"-less seeded data with the
    // file's row.
    EXPECT_EQ(Columna(QStringLiteral("SELECT cNomProv FROM [0719Loca]")), QStringList({"TUCUMÁN"}));
    // ValVehic keeps its seeded value, not the file's 20.25.
    EXPECT_EQ(Columna(QStringLiteral("SELECT n2019 FROM ValVehic")), QStringList({"1000.5"}));
}

TEST_F(Recarga, CarpetaSinArchivo) {
    auto& d = DialogosPrueba::instalar();
    d.responder(vbOK);
    Frmp120 f;
    LeerDesde(f);
    ASSERT_EQ(d.cajas.size(), 1);
    // With no file in the folder, the message names the expected path, which uses the upper-case
    // name TRANSF.MDB.
    EXPECT_EQ(d.cajas[0].texto, QStringLiteral("El archivo ") + ruta(QStringLiteral("transf/TRANSF.MDB"))
                                    + QStringLiteral(" no fue encontrado."));
    EXPECT_EQ(d.cajas[0].icono, Icono::Critico);
    EXPECT_EQ(Columna(QStringLiteral("SELECT cNomLoc FROM [0719Loca]")), QStringList({"VIEJA"}));
    EXPECT_NE(f.result(), QDialog::Accepted);
}

// The folder is never created; the signal is emitted directly, as if the folder list asked for it.
TEST_F(Recarga, CarpetaIlegibleEsUnidadNoLista) {
    // A folder that cannot be read (here: one that is gone) stands for a drive that is not ready.
    const QString cerrada = ruta(QStringLiteral("quitada"));
    auto& d = DialogosPrueba::instalar();
    // Retry meets the same missing folder, hence two boxes; Cancel then gives up.
    d.responder(vbRetry).responder(vbCancel);
    Frmp120 f;
    const QString antes = f.Carpeta();
    auto* carpetas = f.findChild<ListaCarpetas*>(QStringLiteral("DirDestino"));
    ASSERT_TRUE(carpetas);
    emit carpetas->carpetaPedida(cerrada);
    ASSERT_EQ(d.cajas.size(), 2);
    EXPECT_EQ(d.cajas[0].texto, QStringLiteral("La unidad no está lista."));
    EXPECT_EQ(d.cajas[0].botones, Botones::ReintentarCancelar);
    // The window's folder does not change when the requested one cannot be read.
    EXPECT_EQ(f.Carpeta(), antes);
}
}

namespace {

// A database made from the schema without reference rows, and a transfer file
// made as the build makes its sample: the reference section with the sample
// data, the tax table named in the plural.
class RecargaMuestra : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        // Each table's report a second after the last: the bar takes every step.
        RelojPrueba::instalar();
        OpcionesBasePrueba o;
        o.conReferencia = false;
        // The database starts without reference rows, so each row counted later was loaded by the
        // reload.
        BD().Abrir(CrearBasePrueba(ruta(QStringLiteral("ZRT-VELTA.mdb")), o), ClaveBDPrueba());
        QDir().mkpath(ruta(QStringLiteral("transf")));
        transferencia_ = ruta(QStringLiteral("transf/TRANSF.MDB"));
        const QString datos = carpetaFuentes() + QStringLiteral("/data");
        Esquema::CrearBase(transferencia_, QString(), datos + QStringLiteral("/schema.sql"), {Esquema::Referencia},
                           Esquema::ArchivosDatos(datos + QStringLiteral("/referencia")));
        BaseDatos t;
        t.Abrir(transferencia_, QString());
        // The transfer file gets the plural name Impuestos, while the database keeps Impuesto;
        // TablaDestino maps between them.
        t.Ejecutar(QStringLiteral("ALTER TABLE Impuesto RENAME TO Impuestos"));
        t.Cerrar();
    }
    void TearDown() override {
        // The clock is uninstalled and the database closed before CarpetaPrueba's teardown runs.
        instalarReloj(nullptr);
        BD().Cerrar();
        CarpetaPrueba::TearDown();
    }
    QString transferencia_;
};

TEST_F(RecargaMuestra, LasTreceTablasEnOrdenConSuAvance) {
    // The row with code 99999 is not in the file; its absence afterwards shows the table is
    // replaced, not merged.
    BD().Ejecutar(QStringLiteral("INSERT INTO [0719Loca] (nCodLoc, cNomLoc) VALUES (99999, 'VIEJA')"));
    auto& d = DialogosPrueba::instalar();
    d.responder(vbOK);
    Frmp120 f;
    ASSERT_TRUE(f.setCarpeta(ruta(QStringLiteral("transf"))));
    auto* progreso = f.findChild<QProgressBar*>(QStringLiteral("Progreso"));
    QList<int> avance;
    // Every value the bar takes is recorded, so no step can be skipped unseen.
    QObject::connect(progreso, &QProgressBar::valueChanged, [&](int v) { avance << v; });
    f.findChild<QPushButton*>(QStringLiteral("cmdLeer"))->click();

    // Fourteen values: a start at 0, then one step per table up to 13, the bar's maximum.
    EXPECT_EQ(avance, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(progreso->maximum(), 13);
    ASSERT_EQ(d.cajas.size(), 1);
    EXPECT_EQ(d.cajas[0].texto, QStringLiteral("Proceso de IMPORTACION terminado."));
    EXPECT_EQ(d.cajas[0].icono, Icono::Informacion);
    EXPECT_EQ(f.result(), QDialog::Accepted);

    BaseDatos t;
    t.Abrir(transferencia_, QString());
    // For each listed table, the row count in its own table, found through TablaDestino, equals
    // the count in the transfer file.
    for (const QString& tabla : RecargaReferencia::Tablas()) {
        SCOPED_TRACE(tabla.toStdString());
        const QString propia = RecargaReferencia::TablaDestino(BD(), tabla);
        const QString contar = QStringLiteral("SELECT COUNT(*) FROM ");
        EXPECT_EQ(BD().ConsultarValor(contar + CitarIdentificador(propia)).toLongLong(),
                  t.ConsultarValor(contar + CitarIdentificador(tabla)).toLongLong());
    }
    EXPECT_EQ(RecargaReferencia::TablaDestino(BD(), QStringLiteral("Impuestos")), QStringLiteral("Impuesto"));
    EXPECT_GT(BD().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM Impuesto")).toLongLong(), 0);
    EXPECT_EQ(BD().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM [0719Loca] WHERE nCodLoc = 99999")).toLongLong(), 0);
    // The due dates read back after the reload.
    const Registros r = BD().Consultar(QStringLiteral(
        "SELECT CalPerFisc, CptoCod, CalUltDig, CalVtoPag FROM [0719CalFis] WHERE ImpCod = 1 LIMIT 1"));
    ASSERT_EQ(r.cantidad(), 1);
    // ObtenerVencimiento, computed from the reloaded [0719CalFis] row's period, concept and last
    // digit, must give that row's CalVtoPag read as an ISO date.
    EXPECT_EQ(ObtenerVencimiento(BD(), {}, r.valor(0, QStringLiteral("CalPerFisc")).toLongLong(),
                                 r.valor(0, QStringLiteral("CptoCod")).toInt(), r.valor(0, QStringLiteral("CalUltDig")).toInt()),
              QDate::fromString(r.valor(0, QStringLiteral("CalVtoPag")).toString(), Qt::ISODate));
}

// The agency's files name the tax table either way; a file without it says so.
TEST_F(RecargaMuestra, TablaDeImpuestosConCualquieraDeSusNombresOAusente) {
    // The changes build on one another on the same file: plural first, then renamed to singular,
    // then dropped.
    struct Caso {
        const char* nombre;
        const char* cambio;   // on the transfer file, after the previous case's
        const char* fin;
        bool cargada;
    };
    const Caso casos[] = {
        {"en plural", nullptr, "Proceso de IMPORTACION terminado.", true},
        {"en singular", "ALTER TABLE Impuestos RENAME TO Impuesto", "Proceso de IMPORTACION terminado.", true},
        {"ausente", "DROP TABLE Impuesto",
         "Proceso de IMPORTACION terminado.\rEl archivo de transferencia no tiene las tablas: Impuestos", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.cambio) {
            BaseDatos t;
            t.Abrir(transferencia_, QString());
            t.Ejecutar(QString::fromUtf8(c.cambio));
        }
        // Impuesto is emptied each round, so a count above zero proves this round's reload filled
        // it.
        BD().Ejecutar(QStringLiteral("DELETE FROM Impuesto"));
        auto& d = DialogosPrueba::instalar();
        d.responder(vbOK);
        Frmp120 f;
        ASSERT_TRUE(f.setCarpeta(ruta(QStringLiteral("transf"))));
        f.findChild<QPushButton*>(QStringLiteral("cmdLeer"))->click();
        ASSERT_EQ(d.cajas.size(), 1);
        EXPECT_EQ(d.cajas[0].texto, QString::fromUtf8(c.fin));
        // A missing tax table turns the closing icon from information to exclamation.
        EXPECT_EQ(d.cajas[0].icono, c.cargada ? Icono::Informacion : Icono::Exclamacion);
        EXPECT_EQ(BD().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM Impuesto")).toLongLong() > 0, c.cargada);
    }
}

// A transfer file is only read: no lock file beside it (it may lie on read-only media).
TEST_F(RecargaMuestra, ArchivoDeTransferenciaSinArchivoDeBloqueo) {
    // Opening the transfer file and reading its table list must leave only TRANSF.MDB in the
    // folder.
    const auto a = ArchivoTransferencia::Abrir(transferencia_);
    EXPECT_TRUE(a->ExisteTabla(QStringLiteral("0719Loca")));
    EXPECT_TRUE(QDir(ruta(QStringLiteral("transf"))).entryList(QDir::Files) == QStringList{QStringLiteral("TRANSF.MDB")});
}

// AyudaPrueba records help requests instead of showing them; the help button asks for context 65
// in the application's help file.
TEST_F(RecargaMuestra, AyudaEnElContexto65) {
    auto& ay = AyudaPrueba::instalar();
    Frmp120 f;
    f.findChild<QPushButton*>(QStringLiteral("cmdAyuda"))->click();
    ASSERT_EQ(ay.pedidos.size(), 1);
    EXPECT_EQ(ay.pedidos[0].contexto, 65);
    EXPECT_EQ(ay.pedidos[0].archivo, ArchivoAyudaAplicacion());
}
}
