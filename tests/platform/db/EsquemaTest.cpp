/*
 * Checks the schema, SQL functions and file handling the program's database layer gives a user's
 * file. Each case starts from a fresh test database with its reference tables, opened as bd_ under
 * a Spanish (Argentina) default locale, and closed and reset in TearDown. Errors are compared by
 * number through NumeroDe, which gives 0 when the call throws nothing. Several cases open a second
 * BaseDatos on the same file to act as another user, and one forks a second process. Other cases
 * read the built template and the sample transfer file from the build folder.
 */
#include "platform/db/BaseDatos.h"
#include "platform/db/FuncionesSql.h"
#include "platform/db/Interno.h"

#include "BasePrueba.h"
#include "CarpetaPrueba.h"

#include <QFile>
#include <QLocale>

#include <algorithm>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Fixture: a new file named ZRT-VELTA.mdb in the test folder, built with the reference tables,
// held open in bd_ for the whole case.
class EsquemaPrueba : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        // The expectations below use comma decimals, dot thousands and Spanish month names, so the
        // locale is set before the file is opened or queried.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        ruta_ = CrearBasePrueba(ruta(QStringLiteral("ZRT-VELTA.mdb")), {.conReferencia = true});
        bd_.Abrir(ruta_, ClaveBDPrueba());
    }
    void TearDown() override {
        bd_.Cerrar();
        // Closing first, then going back to the C locale, keeps later tests in this process from
        // inheriting the Spanish one.
        QLocale::setDefault(QLocale::c());
        CarpetaPrueba::TearDown();
    }
    QString ruta_;
    BaseDatos bd_;
};

// The thirteen reference tables. They are shared by the template inventory and the transfer-file
// check, where Impuesto appears as Impuestos.
const QStringList kReferencia = {
    QStringLiteral("0719Loca"),      QStringLiteral("0719Call"),  QStringLiteral("0719Rub"),
    QStringLiteral("0719CalFis"),    QStringLiteral("0719Pref"),  QStringLiteral("0719Conceptos"),
    QStringLiteral("Categorias"),    QStringLiteral("DivisionCategorias"), QStringLiteral("Impuesto"),
    QStringLiteral("Producto"),      QStringLiteral("SellNat"),   QStringLiteral("SellClas"),
    QStringLiteral("ValVehic")};
}   // namespace

TEST_F(EsquemaPrueba, PlantillaConstruidaTieneTodoMenosUltRetYPideClave) {
    const QString plantilla = carpetaBuild() + QStringLiteral("/data/ZRT-VEVED.mdb");
    ASSERT_TRUE(QFile::exists(plantilla)) << plantilla.toStdString();
    BaseDatos p;
    // An empty password is refused, so the template is keyed; it then opens with the test
    // password.
    EXPECT_EQ(NumeroDe([&] { p.Abrir(plantilla, QString()); }), ErrBD::ClaveIncorrecta);
    p.Abrir(plantilla, ClaveBDPrueba());
    QStringList esperadas = bd_.Tablas();
    // The template must hold exactly the user database's tables with ULTRET removed.
    esperadas.removeAll(QStringLiteral("ULTRET"));
    EXPECT_EQ(p.Tablas(), esperadas);
    // Every table of a user's database but ULTRET: the user data, the image row, the reference tables.
    QStringList inventario = kReferencia;
    inventario << QStringLiteral("0719Con") << QStringLiteral("0719ParAgen") << QStringLiteral("0719Det")
               << QStringLiteral("0719Bol") << QStringLiteral("0719BolDet") << QStringLiteral("0719ReP") << QStringLiteral("0719Pagos")
               << QStringLiteral("0719Reten") << QStringLiteral("0719Percep") << QStringLiteral("0719PagCta")
               << QStringLiteral("InicioActiv") << QStringLiteral("ContSocio") << QStringLiteral("ContribImpuesto")
               << QStringLiteral("DDJJSell") << QStringLiteral("DJSelRen") << QStringLiteral("SellEscr")
               << QStringLiteral("SellAuto") << QStringLiteral("SellVros") << QStringLiteral("PDF");
    // Tablas() is compared as a sorted list, so the inventory is sorted the same case-sensitive
    // way; digits sort before letters, which puts the 0719 tables first.
    inventario.sort(Qt::CaseSensitive);
    EXPECT_EQ(p.Tablas(), inventario);
    EXPECT_FALSE(p.ExisteTabla(QStringLiteral("UltRet")));
    EXPECT_EQ(p.ConsultarValor(QStringLiteral("SELECT count(*) FROM [0719Con]")).toInt(), 0);   // no user data
    EXPECT_EQ(p.ConsultarValor(QStringLiteral("SELECT lBoleta2044 + lRetYPer + lPagCta + lSellos FROM [0719Pref]")).toInt(), 4);

    BaseDatos t;   // the sample transfer file: reference tables only, no password
    t.Abrir(carpetaBuild() + QStringLiteral("/programa/transferencia/TRANSF.MDB"), QString());
    QStringList ref = kReferencia;
    // The transfer file spells this table Impuestos, so the name is swapped and the list sorted
    // again.
    ref.replace(ref.indexOf(QStringLiteral("Impuesto")), QStringLiteral("Impuestos"));
    ref.sort(Qt::CaseSensitive);
    EXPECT_EQ(t.Tablas(), ref);
    for (const auto& tabla : kReferencia) {
        SCOPED_TRACE(tabla.toStdString());
        const QString origen = tabla == QLatin1String("Impuesto") ? QStringLiteral("Impuestos") : tabla;
        // Same names in the same order, since the reload matches columns by position.
        EXPECT_EQ(t.Campos(origen), bd_.Campos(tabla));   // the reload copies by position
        EXPECT_GT(t.ConsultarValor(QStringLiteral("SELECT count(*) FROM ") + CitarIdentificador(origen)).toInt(), 0);
    }
}

TEST_F(EsquemaPrueba, FilaNuevaLeeCeroDondeCorresponde) {
    // Only the key columns are given, so every other column takes its table default.
    bd_.Ejecutar(QStringLiteral("INSERT INTO [0719ParAgen] (nCuit) VALUES (?)"), {qlonglong(20123456786)});
    bd_.Ejecutar(QStringLiteral("INSERT INTO [0719Det] (nCuit, nCodRubro) VALUES (?, ?)"), {qlonglong(20123456786), 11111});
    // Compared as a QVariant, so the default must come back as integer 0, not text or real.
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT nSellCEst FROM [0719ParAgen]")), QVariant(qlonglong(0)));
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT nMontoImp FROM [0719Det]")).toDouble(), 0.0);
    // This column has no default: the new row reads NULL, an invalid QVariant.
    EXPECT_FALSE(bd_.ConsultarValor(QStringLiteral("SELECT nImpuesto FROM [0719Det]")).isValid());
    // The calendar holds every period of three years for the due-date lookup.
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT CalVtoPag FROM [0719CalFis] WHERE ImpCod = 1 AND CptoCod = ? "
                                                "AND CalPerFisc = ? AND CalUltDig = ?"),
                                 {1, 202612, 7}).toString(),
              QStringLiteral("2027-01-13"));
}

TEST_F(EsquemaPrueba, OrdenEspanol) {
    // ORDER BY uses the column's own collation, checked as COLLATE ESPANOL at the end of this
    // file. Accents only break ties, so ÁVILA falls after AVELLANEDA (AVE < AVI), and Ñ is its own
    // letter after N, so ÑANDÚ comes last.
    const Registros r = bd_.Consultar(QStringLiteral(
        "SELECT cNomCalle FROM [0719Call] WHERE cNomCalle IN ('ÁVILA', 'AVELLANEDA', 'ALVEAR', 'NUEVA CÓRDOBA', "
        "'ÑANDÚ', 'LIMA', 'MAIPÚ') ORDER BY cNomCalle"));
    QStringList nombres;
    for (const auto& f : r.filas) nombres << f.first().toString();
    EXPECT_EQ(nombres, (QStringList{QStringLiteral("ALVEAR"), QStringLiteral("AVELLANEDA"), QStringLiteral("ÁVILA"),
                                    QStringLiteral("LIMA"), QStringLiteral("MAIPÚ"), QStringLiteral("NUEVA CÓRDOBA"),
                                    QStringLiteral("ÑANDÚ")}));
    // A shorter prefix sorts first whatever its case and accents: "avila" before "Ávila z".
    EXPECT_LT(CompararEspanol(QStringLiteral("avila"), QStringLiteral("Ávila z")), 0);
    // Any word in N precedes any word in Ñ, even "Nzz" before "ña".
    EXPECT_LT(CompararEspanol(QStringLiteral("Nzz"), QStringLiteral("ña")), 0);
    EXPECT_LT(CompararEspanol(QStringLiteral("ñz"), QStringLiteral("Oa")), 0);
    // The result shows lower and upper fold accented letters and Ñ as well as ASCII.
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT lower('ÁÑO') || upper('ñu')")).toString(), QStringLiteral("áñoÑU"));
}

TEST_F(EsquemaPrueba, FuncionesDelMotorDeEscritorio) {
    struct Caso {
        const char* expresion;
        QVariant esperado;
    };
    // Rounding is half away from zero on the decimal as written: 2.675 gives 2,68 and 0.125 gives
    // 0,13, though as binary doubles they sit just below the half. DateSerial carries overflow:
    // month 13 is January of the next year, and day 0 is the last day of the month before. Val
    // skips spaces inside digits, so ' 12 34abc' gives 1234.
    const Caso casos[] = {
        {"Format(1234567.891, '#,##0.00')", QStringLiteral("1.234.567,89")},
        {"Format(-5, '#,##0.00')", QStringLiteral("-5,00")},
        {"Format(0, '#,##0.00')", QStringLiteral("0,00")},
        {"Format(2.675, '0.00')", QStringLiteral("2,68")},
        {"Format(1234, '00000000')", QStringLiteral("00001234")},
        {"Format(12000005, '00-00000#')", QStringLiteral("12-000005")},
        {"Format(5, '00-00000#')", QStringLiteral("00-000005")},
        {"Format('2025-03-07', 'dd/mm/yyyy')", QStringLiteral("07/03/2025")},
        {"Format('2025-03-07', 'yyyymmdd')", QStringLiteral("20250307")},
        {"Format(DateSerial(2025, 1, 1), 'mmm')", QStringLiteral("ene")},
        {"Format('2025-09-30', 'mmm')", QStringLiteral("sep")},
        {"Format(20123456786, '00000000000')", QStringLiteral("20123456786")},
        {"Format(-1234.5, '#,##0.00')", QStringLiteral("-1.234,50")},
        {"Format(1.005, '0.00')", QStringLiteral("1,01")},
        {"Format(123456789012.345, '#,##0.00')", QStringLiteral("123.456.789.012,35")},
        {"Format(0.125, '0.00')", QStringLiteral("0,13")},
        {"Format(NULL, '0')", QVariant()},
        {"IIf(1 > 2, 'si', 'no')", QStringLiteral("no")},
        {"IIf(NULL, 1, 2)", qlonglong(2)},
        {"Left('ABCDE', 2) || Right('ABCDE', 2) || Mid('ABCDE', 2, 3) || Mid('ABCDE', 4)", QStringLiteral("ABDEBCDDE")},
        {"Year('2025-12-31') * 10000 + Month('2025-12-31') * 100 + Day('2025-12-31')", qlonglong(20251231)},
        {"DateSerial(2025, 13, 1)", QStringLiteral("2026-01-01")},
        {"DateSerial(2025, 3, 0)", QStringLiteral("2025-02-28")},
        {"CLng(2.5) + CLng(3.5)", qlonglong(6)},   // half to even: 2 + 4
        {"CByte(Left(Format(12000005, '00000000'), 2))", qlonglong(12)},
        {"CLng(Right(Format(12000005, '00000000'), 6))", qlonglong(5)},
        {"CDbl('1.5')", 1.5},
        {"Nz(NULL, 7)", qlonglong(7)},
        {"Nz(NULL)", qlonglong(0)},
        {"Val(' 12 34abc')", qlonglong(1234)},
        {"Val('3.5E2x')", 350.0},
        {"Val('abc')", qlonglong(0)},
        {"Trim('  a b  ')", QStringLiteral("a b")},
        {"UCase('ñandú')", QStringLiteral("ÑANDÚ")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.expresion);
        // Each expression is selected on its own. QVariant equality checks the type as well, so
        // whole results must arrive as qlonglong and NULL as an invalid QVariant.
        const QVariant v = bd_.ConsultarValor(QStringLiteral("SELECT ") + QString::fromUtf8(c.expresion));
        EXPECT_EQ(v, c.esperado) << v.toString().toStdString();
    }
    // 300 is out of CByte's range and raises ErrorGeneral.
    EXPECT_EQ(NumeroDe([&] { bd_.ConsultarValor(QStringLiteral("SELECT CByte(300)")); }), ErrBD::ErrorGeneral);
    // The same rebuild of ULTRET the migration runs, line for line.
    bd_.Ejecutar(QStringLiteral("INSERT INTO [0719Reten] (nCuit, nRet) VALUES (1, 1000007), (1, 1000003), (1, 2000001)"));
    const Registros r = bd_.Consultar(QStringLiteral(
        "SELECT [0719Reten].nCuit, CBYTE(left(format([nRet], '00000000'),2)) AS Suc, "
        "CLNG(Max(CLNG(Right(Format([nRet],'00000000'),6)))) AS NroRet FROM [0719Reten] "
        "GROUP BY [0719Reten].nCuit, CBYTE(Left(Format([nRet],'00000000'),2))"));
    // Two groups, branches 1 and 2, for the single CUIT.
    ASSERT_EQ(r.cantidad(), 2);
    EXPECT_EQ(r.valor(0, QStringLiteral("NroRet")).toInt(), 7);
    EXPECT_EQ(r.valor(1, QStringLiteral("Suc")).toInt(), 2);
}

TEST_F(EsquemaPrueba, CambioPorOtroUsuarioDa3197) {
    bd_.Ejecutar(QStringLiteral("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodLoc) VALUES (?, 'ANTES', 1)"),
                 {qlonglong(20123456786)});
    // An editable set over 0719Con, located by nCuit.
    RegistrosEditables mio(bd_, QStringLiteral("0719Con"), {QStringLiteral("nCuit")});
    ASSERT_TRUE(mio.Buscar({qlonglong(20123456786)}));
    EXPECT_FALSE(mio.Buscar({qlonglong(1)}));
    // Buscar matches a double equal to the stored integer key.
    ASSERT_TRUE(mio.Buscar({20123456786.0}));   // a CUIT read as a number of another type still matches

    BaseDatos otra;   // another user on the same file
    otra.Abrir(ruta_, ClaveBDPrueba());
    // The other connection changes the row after mio has read it.
    otra.Ejecutar(QStringLiteral("UPDATE [0719Con] SET cRazSoc = 'OTRO' WHERE nCuit = ?"), {qlonglong(20123456786)});

    mio.Editar();
    mio.Asignar(QStringLiteral("cRazSoc"), QStringLiteral("MIO"));
    EXPECT_EQ(NumeroDe([&] { mio.Actualizar(); }), ErrBD::CambiadoPorOtroUsuario);
    EXPECT_EQ(otra.ConsultarValor(QStringLiteral("SELECT cRazSoc FROM [0719Con]")).toString(), QStringLiteral("OTRO"));
    mio.CancelarEdicion();

    // A fresh set reads the current row, so its update goes through.
    RegistrosEditables nuevo(bd_, QStringLiteral("0719Con"), {QStringLiteral("nCuit")});
    ASSERT_TRUE(nuevo.Buscar({qlonglong(20123456786)}));
    nuevo.Editar();
    nuevo.Asignar(QStringLiteral("cRazSoc"), QStringLiteral("MIO"));
    nuevo.Actualizar();
    EXPECT_EQ(nuevo.campo(QStringLiteral("cRazSoc")).toString(), QStringLiteral("MIO"));
    // A second edit of the same row, after a value the column converted, is no change by another user.
    nuevo.Editar();
    // Text "7" goes into an integer column and reads back as qlonglong 7. The set must keep the
    // converted value, or the next Actualizar would see a mismatch and report another user's
    // change.
    nuevo.Asignar(QStringLiteral("nCodLoc"), QStringLiteral("7"));
    nuevo.Actualizar();
    EXPECT_EQ(nuevo.campo(QStringLiteral("nCodLoc")), QVariant(qlonglong(7)));
    nuevo.Editar();
    nuevo.Asignar(QStringLiteral("cRazSoc"), QStringLiteral("MIO OTRA VEZ"));
    nuevo.Actualizar();
    EXPECT_EQ(otra.ConsultarValor(QStringLiteral("SELECT cRazSoc FROM [0719Con]")).toString(), QStringLiteral("MIO OTRA VEZ"));

    // AddNew leaves unassigned columns at the table's defaults; a duplicate key is 3022.
    RegistrosEditables agentes(bd_, QStringLiteral("0719ParAgen"), {QStringLiteral("nCuit")});
    // AgregarNuevo with only the key assigned; nSellTipo then reads 0, a valid value, not NULL.
    agentes.AgregarNuevo();
    agentes.Asignar(QStringLiteral("nCuit"), qlonglong(20123456786));
    agentes.Actualizar();
    ASSERT_TRUE(agentes.Buscar({qlonglong(20123456786)}));
    EXPECT_EQ(agentes.campo(QStringLiteral("nSellTipo")).toInt(), 0);
    EXPECT_TRUE(agentes.campo(QStringLiteral("nSellTipo")).isValid());
    agentes.AgregarNuevo();
    agentes.Asignar(QStringLiteral("nCuit"), qlonglong(20123456786));
    // The same nCuit again is refused as a duplicate key.
    EXPECT_EQ(NumeroDe([&] { agentes.Actualizar(); }), ErrBD::ClaveDuplicada);
    agentes.CancelarEdicion();
    // After CancelarEdicion the set is in neither add nor edit mode, so Asignar is refused.
    EXPECT_EQ(NumeroDe([&] { agentes.Asignar(QStringLiteral("nCuit"), 1); }), ErrBD::SinAgregarNiEditar);

    // A row deleted by the other user cannot be deleted again unnoticed.
    otra.Ejecutar(QStringLiteral("DELETE FROM [0719ParAgen]"));
    ASSERT_TRUE(agentes.Buscar({qlonglong(20123456786)}));
    // The row located is already gone from the file, so Borrar reports it as changed by another
    // user.
    EXPECT_EQ(NumeroDe([&] { agentes.Borrar(); }), ErrBD::CambiadoPorOtroUsuario);
}

TEST_F(EsquemaPrueba, BloqueoDeOtroUsuarioEsperaYDa3260) {
    BaseDatos otra;
    otra.Abrir(ruta_, ClaveBDPrueba());
    // The open transaction plus its insert hold the write lock on the other connection until
    // Confirmar.
    Transaccion t(otra);
    otra.Ejecutar(QStringLiteral("INSERT INTO [0719Loca] (nCodLoc) VALUES (999)"));
    RegistrosEditables loc(bd_, QStringLiteral("0719Loca"), {QStringLiteral("nCodLoc")});
    ASSERT_TRUE(loc.Buscar({1}));
    loc.Editar();
    loc.Asignar(QStringLiteral("cNomLoc"), QStringLiteral("X"));
    EXPECT_EQ(NumeroDe([&] { loc.Actualizar(); }), ErrBD::BloqueadoActualizacion);
    EXPECT_EQ(NumeroDe([&] { bd_.Ejecutar(QStringLiteral("DELETE FROM [0719Call]")); }), ErrBD::BloqueadoEscritura);
    // Confirmar releases the lock, so the same DELETE then succeeds.
    t.Confirmar();
    bd_.Ejecutar(QStringLiteral("DELETE FROM [0719Call]"));   // free again
}

TEST_F(EsquemaPrueba, ArchivoDaniadoDa3049YSeRepara) {
    bd_.Ejecutar(QStringLiteral("CREATE TABLE Grande (n INTEGER PRIMARY KEY, t TEXT)"));
    {
        Transaccion t(bd_);
        // 3000 rows of 200 characters span enough pages for damage well inside the table.
        for (int i = 1; i <= 3000; ++i)
            bd_.Ejecutar(QStringLiteral("INSERT INTO Grande VALUES (?, ?)"), {i, QString(200, QLatin1Char('x'))});
        t.Confirmar();
    }
    // rootpage is the table's first page number; pages counted from it land among the table's
    // rows.
    const int paginaGrande = bd_.ConsultarValor(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Grande'")).toInt();
    bd_.Cerrar();
    // Overwrite some pages in the middle of the table's rows.
    {
        QFile f(ruta_);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The test assumes 1024-byte pages. It overwrites three of them, starting 250 pages past
        // the root, with filler bytes; the ASSERT before the write checks the file reaches past
        // them.
        const qint64 pagina = 1024;
        ASSERT_GT(f.size(), pagina * (paginaGrande + 300));
        f.seek(pagina * (paginaGrande + 250));
        f.write(QByteArray(int(pagina * 3), '\x5a'));
    }
    // The open reads only the first page and the structure; the damage shows
    // when the rows are read, and from then on every open checks the whole file.
    BaseDatos b;
    ASSERT_EQ(NumeroDe([&] { b.Abrir(ruta_, ClaveBDPrueba()); }), 0);
    EXPECT_EQ(NumeroDe([&] { b.ConsultarValor(QStringLiteral("SELECT sum(length(t)) FROM Grande")); }),
              ErrBD::ArchivoDaniado);
    b.Cerrar();
    // Once the damage has been seen, each open checks the whole file and keeps failing until
    // Reparar.
    EXPECT_EQ(NumeroDe([&] { b.Abrir(ruta_, ClaveBDPrueba()); }), ErrBD::ArchivoDaniado);
    EXPECT_EQ(NumeroDe([&] { b.Abrir(ruta_, ClaveBDPrueba()); }), ErrBD::ArchivoDaniado);   // still, until repaired
    // Reparar returns the tables that lost rows and leaves one damaged copy beside the file.
    const QStringList perdido = BaseDatos::Reparar(ruta_, ClaveBDPrueba());
    EXPECT_EQ(perdido, QStringList{QStringLiteral("Grande")});
    EXPECT_EQ(CopiasDaniadas(ruta_).size(), 1);
    b.Abrir(ruta_, ClaveBDPrueba());
    const int quedan = b.ConsultarValor(QStringLiteral("SELECT count(*) FROM Grande")).toInt();
    // Only the overwritten pages' rows are lost. Row 3000 lies past them and survives, and
    // 0719Loca keeps its 30 rows.
    EXPECT_GT(quedan, 2500);   // only the rows of the damaged pages are gone
    EXPECT_LT(quedan, 3000);
    EXPECT_EQ(b.ConsultarValor(QStringLiteral("SELECT max(n) FROM Grande")).toInt(), 3000);
    EXPECT_EQ(b.ConsultarValor(QStringLiteral("SELECT count(*) FROM [0719Loca]")).toInt(), 30);
    EXPECT_EQ(b.ConsultarValor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    b.Cerrar();
    // A sound file comes back with an empty list.
    EXPECT_TRUE(BaseDatos::Reparar(ruta_, ClaveBDPrueba()).isEmpty());   // a sound file is left as it is
}

TEST_F(EsquemaPrueba, CompactarConservaDatosYClaveYRechazaAOtroDurante) {
    bd_.Ejecutar(QStringLiteral("CREATE TABLE Relleno (t TEXT)"));
    {
        Transaccion t(bd_);
        for (int i = 0; i < 500; ++i)
            bd_.Ejecutar(QStringLiteral("INSERT INTO Relleno VALUES (?)"), {QString(500, QLatin1Char('r'))});
        t.Confirmar();
    }
    bd_.Ejecutar(QStringLiteral("DROP TABLE Relleno"));
    // Refused while bd_ still holds the file open.
    EXPECT_EQ(NumeroDe([&] { BaseDatos::Compactar(ruta_, ClaveBDPrueba()); }), ErrBD::ArchivoEnUsoExclusivo);
    bd_.Cerrar();
    const qint64 antes = QFileInfo(ruta_).size();

    // While the compaction runs, a second program trying to open the file is refused.
    int refusado = -1;
    // The hook runs while Compactar works on the file. A forked child tries to open it and exits 1
    // if refused as in exclusive use, 2 on any other error, or 0 if the open succeeds; the parent
    // waits and keeps that code.
    BDInterno::GanchoMantenimiento() = [&] {
        const pid_t pid = fork();
        if (pid == 0) {
            BaseDatos otra;
            int r = 0;
            try {
                otra.Abrir(ruta_, ClaveBDPrueba());
            } catch (const ExcepcionBD& e) {
                r = e.numero() == ErrBD::ArchivoEnUsoExclusivo ? 1 : 2;
            }
            // _exit ends the child without running the parent's destructors and test-framework
            // cleanup a second time.
            _exit(r);
        }
        int st = 0;
        waitpid(pid, &st, 0);
        refusado = WEXITSTATUS(st);
    };
    BaseDatos::Compactar(ruta_, ClaveBDPrueba());
    // Cleared so no later compaction forks.
    BDInterno::GanchoMantenimiento() = nullptr;
    EXPECT_EQ(refusado, 1);
    EXPECT_LT(QFileInfo(ruta_).size(), antes);
    BaseDatos b;
    // The compacted file keeps its password, and the calendar row count is unchanged.
    EXPECT_EQ(NumeroDe([&] { b.Abrir(ruta_, QStringLiteral("otra")); }), ErrBD::ClaveIncorrecta);
    b.Abrir(ruta_, ClaveBDPrueba());
    EXPECT_EQ(b.ConsultarValor(QStringLiteral("SELECT count(*) FROM [0719CalFis]")).toInt(), 2448);
}

TEST_F(EsquemaPrueba, CambiarClave) {
    bd_.Cerrar();
    BaseDatos::CambiarClave(ruta_, ClaveBDPrueba(), QStringLiteral("nueva"));
    BaseDatos b;
    EXPECT_EQ(NumeroDe([&] { b.Abrir(ruta_, ClaveBDPrueba()); }), ErrBD::ClaveIncorrecta);
    b.Abrir(ruta_, QStringLiteral("nueva"));
    EXPECT_EQ(b.ConsultarValor(QStringLiteral("SELECT count(*) FROM [0719Loca]")).toInt(), 30);
    b.Cerrar();
    // An empty new password takes the key off, and the file then opens with an empty one.
    BaseDatos::CambiarClave(ruta_, QStringLiteral("nueva"), QString());   // and off again
    b.Abrir(ruta_, QString());
    EXPECT_EQ(b.ConsultarValor(QStringLiteral("SELECT count(*) FROM [0719Loca]")).toInt(), 30);
    b.Cerrar();
    // A wrong old password is refused before anything changes.
    EXPECT_EQ(NumeroDe([&] { BaseDatos::CambiarClave(ruta_, QStringLiteral("mala"), QStringLiteral("x")); }),
              ErrBD::ClaveIncorrecta);
}

TEST_F(EsquemaPrueba, ClaveNumericaNulaSeRechazaSinNumerarse) {
    // A whole-number key left out or NULL must be refused, never given the next number.
    struct Caso {
        const char* tabla;
        const char* clave;
        const char* otra;   // a column set instead of the key
    };
    const Caso casos[] = {
        {"0719Con", "nCuit", "cRazSoc"},       {"0719ParAgen", "nCuit", "nSellTipo"},
        {"0719Bol", "nCuit", "nAnoDec"},       {"0719Pagos", "nCuit", "nAno"},
        {"InicioActiv", "nCuit", "fInicioAct"}, {"0719Loca", "nCodLoc", "cNomLoc"},
        {"0719Call", "nCodCalle", "cNomCalle"}, {"0719Rub", "nCodRubro", "cNomExtend"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        const QString t = CitarIdentificador(QString::fromUtf8(c.tabla));
        const QString clave = QString::fromUtf8(c.clave), otra = QString::fromUtf8(c.otra);
        const int antes = bd_.ConsultarValor(QStringLiteral("SELECT count(*) FROM ") + t).toInt();
        EXPECT_EQ(NumeroDe([&] {
                      // Key column left out: refused as a required field, not numbered
                      // automatically.
                      bd_.Ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(t, otra), {QStringLiteral("1")});
                  }),
                  ErrBD::CampoRequerido);
        EXPECT_EQ(NumeroDe([&] {
                      bd_.Ejecutar(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(t, clave, otra),
                                   {QVariant(), QStringLiteral("1")});
                  }),
                  ErrBD::CampoRequerido);
        // Neither refused insert added a row.
        EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT count(*) FROM ") + t).toInt(), antes);
        // A CUIT-sized key given as a real number is still stored as a whole number, and is the same key.
        bd_.Ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(t, clave), {20123456786.0});
        const QVariant v =
            bd_.ConsultarValor(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ?").arg(t, clave), {qlonglong(20123456786)});
        EXPECT_EQ(v.typeId(), QMetaType::LongLong);
        EXPECT_EQ(TextoCuit(v), QStringLiteral("20123456786"));
        // Text of the same digits converts to the same integer key, so it is a duplicate.
        EXPECT_EQ(NumeroDe([&] {
                      bd_.Ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(t, clave),
                                   {QStringLiteral("20123456786")});
                  }),
                  ErrBD::ClaveDuplicada);
    }
}

TEST_F(EsquemaPrueba, RecorrerSobreviveAlVaciadoDeSentenciasGuardadas) {
    // Work done for each row may fill the statement cache; the statement being read must survive it.
    QList<int> vistas;
    bd_.Recorrer(QStringLiteral("SELECT nCodLoc FROM [0719Loca] ORDER BY nCodLoc LIMIT 3"), {},
                 [&](const QStringList&, const QVariantList& fila) {
                     // 250 distinct SQL texts for each row, meant to push cached statements out
                     // while the outer SELECT is still being read.
                     for (int i = 0; i < 250; ++i)
                         EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT ? + %1").arg(i), {1}).toInt(), i + 1);
                     vistas << fila.first().toInt();
                     // true keeps Recorrer going to the next row.
                     return true;
                 });
    EXPECT_EQ(vistas.size(), 3);
    // Three rows in ascending order show the outer statement was neither reset nor cut short.
    EXPECT_TRUE(std::is_sorted(vistas.begin(), vistas.end()));
}

TEST_F(EsquemaPrueba, TablasDeReferenciaConSusColumnasEnOrden) {
    // The reference reload copies these tables field by field, by name and in this order.
    struct Caso {
        const char* tabla;
        const char* columnas;
    };
    const Caso casos[] = {
        {"0719Loca", "nCodLoc,cNomLoc,nCodPost,cNomProv"},
        {"0719Call", "nCodCalle,cNomCalle"},
        {"0719Rub", "nCodRubro,cNomExtend,nAlicuota,nDivCateg"},
        {"0719CalFis", "ImpCod,CptoCod,CalPerFisc,CalUltDig,CalVtoPag"},
        {"0719Pref", "lBoleta2044,lRetYPer,lPagCta,lSellos,nPorcRec,nAlicPCta,FecVencRet,FecVencPer"},
        {"0719Conceptos", "cTipoConcepto,nCodCptoRP,cNomConcepto,nAlicuota"},
        {"Categorias", "cCategoria,tDescExten"},
        {"DivisionCategorias", "cCategoria,nDivCateg,tDescDivExten"},
        {"Impuesto", "nImpuesto,cDescImpu"},
        {"Producto", "nCodProd,cDesProd,nImpUnit"},
        {"SellNat", "cCodNat,nTipoOper,cDesNat,nTipoCalc,nValor"},
        {"SellClas", "nClasSell,cDesClas"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        EXPECT_EQ(bd_.Campos(QString::fromUtf8(c.tabla)), QString::fromUtf8(c.columnas).split(QLatin1Char(',')));
    }
    // Vehicle valuations: the fixed columns, then one per model year from "92" on without a gap.
    const QStringList v = bd_.Campos(QStringLiteral("ValVehic"));
    ASSERT_GT(v.size(), 13);
    EXPECT_EQ(v.mid(0, 5), (QStringList{QStringLiteral("marca"), QStringLiteral("tipo"), QStringLiteral("descripcio"),
                                        QStringLiteral("id_marca"), QStringLiteral("id_tipo")}));
    for (int i = 5; i < v.size(); ++i)
        EXPECT_EQ(v.at(i), QStringLiteral("%1").arg((92 + i - 5) % 100, 2, 10, QLatin1Char('0')));
    // A name column sorts the Spanish way wherever the lists show it.
    for (const char* t : {"0719Loca", "0719Call", "0719Rub", "0719Conceptos", "Producto", "SellNat", "0719Con"}) {
        SCOPED_TRACE(t);
        const QString ddl = bd_.ConsultarValor(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"),
                                               {QString::fromUtf8(t)}).toString();
        // Each table's stored CREATE text must declare the Spanish collation on a column.
        EXPECT_TRUE(ddl.contains(QStringLiteral("COLLATE ESPANOL")));
    }
}
