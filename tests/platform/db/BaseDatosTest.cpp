/*
 * Tests for the BaseDatos layer over an encrypted SQLite file. They cover opening with a key,
 * bound values and Null, translating engine failures into ErrBD numbers, nested transactions,
 * saved queries, lock modes shared with another process, attached files and the page cache size.
 * The BaseDatosPrueba fixture creates a fresh file in the test folder before each test, opens it
 * with kClave, builds two tables, and closes it afterwards. OtroProceso forks a child that holds
 * the same file open, and two pipes keep parent and child in step. This lets the lock tests see a
 * real second user.
 */
#include "platform/db/BaseDatos.h"
#include "platform/db/Interno.h"

#include "BasePrueba.h"
#include "CarpetaPrueba.h"

#include <QDate>
#include <QFile>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The fixture creates and opens every file with this key. Tests that open with any other key, or
// with none, expect ClaveIncorrecta.
const QString kClave = QStringLiteral("clave-de-prueba");


// A second program holding the file: a forked child that opens it and keeps it
// open until told to go. Fork is safe here: the child touches only the database.
class OtroProceso {
public:
    // The constructor blocks until the child reports whether its open worked, so the caller can
    // trust abierto(). The pipe listo carries one byte from child to parent: 'o' if the open
    // worked, 'x' if it threw. The child then blocks reading fin until the parent closes the write
    // end.
    OtroProceso(const QString& ruta, const QString& clave, ModoApertura modo) {
        int listo[2], fin[2];
        EXPECT_EQ(pipe(listo), 0);
        EXPECT_EQ(pipe(fin), 0);
        pid_ = fork();
        if (pid_ == 0) {
            // The child must close its own copy of fin's write end. Otherwise its read on fin[0]
            // never sees end of file, and the destructor's waitpid would hang.
            close(listo[0]);
            close(fin[1]);
            // The byte starts as 'x', so an exception thrown by Abrir reports failure and never a
            // successful open.
            char r = 'x';
            try {
                // bd lives inside the try, so the file stays open while the child blocks on the
                // read below. It closes only when that read returns.
                BaseDatos bd;
                bd.Abrir(ruta, clave, modo);
                r = 'o';
                (void)!write(listo[1], &r, 1);
                char c;
                (void)!read(fin[0], &c, 1);   // returns when the parent closes its end
            } catch (...) {
                (void)!write(listo[1], &r, 1);
            }
            // _exit ends the child without running atexit handlers or the test framework's
            // shutdown in the forked copy of the test process.
            _exit(0);
        }
        // The parent closes the child's ends. If the child dies without writing, the read below
        // then returns 0 instead of blocking, and abierto_ stays false.
        close(listo[1]);
        close(fin[0]);
        fin_ = fin[1];
        char r = 0;
        // This waits until the child has opened the file or failed, so the parent's next open
        // never races the child's.
        EXPECT_EQ(read(listo[0], &r, 1), 1);
        close(listo[0]);
        abierto_ = r == 'o';
    }
    // The order matters: closing fin_ wakes the child so it can close the file and exit. waitpid
    // then reaps it, so the file is free before the next statement. Waiting first would deadlock.
    ~OtroProceso() {
        close(fin_);
        int st = 0;
        waitpid(pid_, &st, 0);
    }
    bool abierto() const { return abierto_; }

private:
    pid_t pid_ = -1;
    // fin_ is the write end of the release pipe, owned by the parent until the destructor closes
    // it.
    int fin_ = -1;
    bool abierto_ = false;
};

class BaseDatosPrueba : public CarpetaPrueba {
protected:
    // Each test starts from a newly created file. The table name 0719Con begins with a digit, so
    // it is quoted here and bracketed in later SQL. The ESPANOL collation must be known to the
    // opened connection, or this batch fails.
    void SetUp() override {
        CarpetaPrueba::SetUp();
        ruta_ = ruta(QStringLiteral("prueba.mdb"));
        BaseDatos::Crear(ruta_, kClave);
        bd_.Abrir(ruta_, kClave);
        bd_.EjecutarLote(QStringLiteral(
            "CREATE TABLE \"0719Con\" (nCuit INTEGER NOT NULL, cRazSoc TEXT COLLATE ESPANOL, nCodLoc INTEGER, "
            "cTipoCont TEXT NOT NULL DEFAULT 'D', "
            "CONSTRAINT PK_0719Con PRIMARY KEY (nCuit));"
            "CREATE TABLE PDF (nCuit DOUBLE CONSTRAINT PK PRIMARY KEY, PDFCode LONGBINARY);"));
    }
    // The connection is closed before the base teardown runs, so the file is no longer held open
    // at that point.
    void TearDown() override {
        bd_.Cerrar();
        CarpetaPrueba::TearDown();
    }
    QString ruta_;
    BaseDatos bd_;
};
}   // namespace

// Values are bound rather than pasted into the SQL. A text that looks like SQL is therefore stored
// literally. QVariant() stores Null, while 0 and "" stay real values.
TEST_F(BaseDatosPrueba, ValoresLigadosVuelvenConSuTipoYNullAparte) {
    bd_.Ejecutar(QStringLiteral("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodLoc) VALUES (?, ?, ?)"),
                 {qlonglong(20123456786), QStringLiteral("O'Brien; DROP TABLE PDF"), QVariant()});
    bd_.Ejecutar(QStringLiteral("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodLoc) VALUES (?, ?, ?)"),
                 {qlonglong(27000000006), QString(""), 0});
    // RecordsAffected reports the last Ejecutar only. It is 1 for this single-row insert, and 2
    // later for the update over both rows.
    EXPECT_EQ(bd_.RecordsAffected(), 1);
    const Registros r = bd_.Consultar(QStringLiteral("SELECT * FROM [0719Con] ORDER BY nCuit"));
    ASSERT_EQ(r.cantidad(), 2);
    // Column names are looked up regardless of case: CRAZSOC finds cRazSoc.
    EXPECT_EQ(r.valor(0, QStringLiteral("CRAZSOC")).toString(), QStringLiteral("O'Brien; DROP TABLE PDF"));
    EXPECT_FALSE(r.valor(0, QStringLiteral("nCodLoc")).isValid());   // Null
    EXPECT_TRUE(r.valor(1, QStringLiteral("nCodLoc")).isValid());    // 0, not Null
    EXPECT_EQ(r.valor(1, QStringLiteral("cRazSoc")).toString(), QString());
    EXPECT_TRUE(r.valor(1, QStringLiteral("cRazSoc")).isValid());    // "", not Null
    EXPECT_TRUE(bd_.ExisteTabla(QStringLiteral("PDF")));
    EXPECT_EQ(TextoCuit(r.valor(0, QStringLiteral("nCuit"))), QStringLiteral("20123456786"));
    // Asking a record set for a column it lacks throws ElementoNoEncontrado rather than returning
    // an empty value.
    EXPECT_EQ(NumeroDe([&] { r.valor(0, QStringLiteral("noexiste")); }), ErrBD::ElementoNoEncontrado);
    // A query that matches no row returns an invalid QVariant, the same as a Null value.
    EXPECT_FALSE(bd_.ConsultarValor(QStringLiteral("SELECT nCuit FROM [0719Con] WHERE nCuit = ?"), {1}).isValid());

    bd_.Ejecutar(QStringLiteral("UPDATE [0719Con] SET nCodLoc = 5"));
    EXPECT_EQ(bd_.RecordsAffected(), 2);
}

// This checks that a CUIT always prints as its 11 digits, however it was stored or written.
TEST_F(BaseDatosPrueba, CuitSiempreOnceDigitos) {
    // A CUIT in a DOUBLE column comes back as REAL: it must still print as digits.
    bd_.Ejecutar(QStringLiteral("INSERT INTO PDF (nCuit) VALUES (?)"), {20123456786.0});
    const QVariant v = bd_.ConsultarValor(QStringLiteral("SELECT nCuit FROM PDF"));
    // A DOUBLE column has REAL affinity in SQLite, so the stored integer comes back as a Double.
    // TextoCuit must print it as 20123456786, with no exponent or fraction.
    EXPECT_EQ(v.typeId(), QMetaType::Double);
    EXPECT_EQ(TextoCuit(v), QStringLiteral("20123456786"));
    // Text in exponent form or with a trailing ".0" is normalised to the same 11 digits. An
    // invalid QVariant gives an empty string.
    EXPECT_EQ(TextoCuit(QStringLiteral("2.0123456786e+10")), QStringLiteral("20123456786"));
    EXPECT_EQ(TextoCuit(QStringLiteral("20123456786.0")), QStringLiteral("20123456786"));
    EXPECT_EQ(TextoCuit(QVariant()), QString());
}

// Each failing statement must both throw and leave its number and a non-empty description first in
// Errores().
TEST_F(BaseDatosPrueba, ErroresLlevanLosNumerosDelMotor) {
    struct Caso {
        const char* nombre;
        const char* sql;
        long numero;
    };
    const Caso casos[] = {
        {"clave duplicada", "INSERT INTO [0719Con] (nCuit) VALUES (1)", ErrBD::ClaveDuplicada},
        {"tabla inexistente", "SELECT * FROM NoEsta", ErrBD::TablaNoExiste},
        {"campo inexistente", "SELECT cNada FROM [0719Con]", ErrBD::CampoNoExiste},
        {"insertar campo inexistente", "INSERT INTO [0719Con] (nCuit, cNada) VALUES (9, 1)", ErrBD::CampoNoExiste},
        {"campo ya existe", "ALTER TABLE [0719Con] ADD COLUMN cRazSoc TEXT", ErrBD::CampoYaExiste},
        {"tabla ya existe", "CREATE TABLE pdf (a)", ErrBD::TablaYaExiste},
        {"requerido", "INSERT INTO [0719Con] (nCuit, cTipoCont) VALUES (7, NULL)", ErrBD::CampoRequerido},
        {"sintaxis", "SELEC 1", ErrBD::ErrorSintaxis},
        {"nombre con digito sin corchetes", "SELECT * FROM 0719Con", ErrBD::ErrorSintaxis},
    };
    // Key 1 is inserted first, so the duplicate-key case has something to collide with.
    bd_.Ejecutar(QStringLiteral("INSERT INTO [0719Con] (nCuit) VALUES (1)"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(NumeroDe([&] { bd_.Ejecutar(QString::fromUtf8(c.sql)); }), c.numero);
        ASSERT_FALSE(bd_.Errores().isEmpty());
        EXPECT_EQ(bd_.Errores().first().numero, c.numero);
        EXPECT_FALSE(bd_.Errores().first().descripcion.isEmpty());
    }
    // Without fail-on-error the failure is swallowed and reported by the result.
    EXPECT_FALSE(bd_.Ejecutar(QStringLiteral("INSERT INTO [0719Con] (nCuit) VALUES (1)"), {}, false));
    EXPECT_EQ(bd_.Errores().first().numero, ErrBD::ClaveDuplicada);

    // The lock numbers, straight from the table.
    EXPECT_EQ(TraducirErrorSqlite(SQLITE_BUSY, {}).numero, ErrBD::BloqueadoEscritura);
    // The same SQLITE_BUSY maps to a different number when the statement is a row update, so the
    // use of the statement is part of the translation.
    EXPECT_EQ(TraducirErrorSqlite(SQLITE_BUSY, {}, UsoSentencia::ActualizarFila).numero, ErrBD::BloqueadoActualizacion);
    EXPECT_EQ(TraducirErrorSqlite(SQLITE_CORRUPT, {}).numero, ErrBD::ArchivoDaniado);
    EXPECT_EQ(TraducirErrorSqlite(SQLITE_NOTADB, {}).numero, ErrBD::ArchivoDaniado);

    // A refused validation rule is not a duplicate key.
    bd_.Ejecutar(QStringLiteral("CREATE TABLE Regla (n INTEGER CHECK (n > 0))"));
    // A CHECK failure and a duplicate key are both SQLite constraint errors. The translation must
    // still tell them apart.
    EXPECT_EQ(NumeroDe([&] { bd_.Ejecutar(QStringLiteral("INSERT INTO Regla VALUES (0)")); }), ErrBD::ReglaValidacion);
}

// TraducirErrorSqlite maps an engine code, its message and the statement's use to an ErrBD number
// and a Spanish text. Extended codes such as SQLITE_BUSY_SNAPSHOT or SQLITE_CONSTRAINT_NOTNULL
// land with their primary family. Plain SQLITE_ERROR is told apart by the message text alone. An
// unknown message gives ErrorGeneral.
TEST(TraduccionErrores, CondicionesDeSqliteDanLosNumerosDelMotor) {
    struct Caso {
        int codigo;
        const char* mensaje;
        UsoSentencia uso;
        long numero;
    };
    const Caso casos[] = {
        {SQLITE_BUSY, "database is locked", UsoSentencia::General, ErrBD::BloqueadoEscritura},
        {SQLITE_BUSY_SNAPSHOT, "database is locked", UsoSentencia::General, ErrBD::BloqueadoEscritura},
        {SQLITE_LOCKED, "database table is locked", UsoSentencia::General, ErrBD::BloqueadoEscritura},
        {SQLITE_BUSY, "database is locked", UsoSentencia::ActualizarFila, ErrBD::BloqueadoActualizacion},
        {SQLITE_CORRUPT, "database disk image is malformed", UsoSentencia::General, ErrBD::ArchivoDaniado},
        {SQLITE_NOTADB, "file is not a database", UsoSentencia::General, ErrBD::ArchivoDaniado},
        {SQLITE_FULL, "database or disk is full", UsoSentencia::General, ErrBD::DiscoLleno},
        {SQLITE_READONLY, "attempt to write a readonly database", UsoSentencia::General, ErrBD::SoloLectura},
        {SQLITE_IOERR_WRITE, "disk I/O error", UsoSentencia::General, ErrBD::ErrorDisco},
        {SQLITE_CANTOPEN, "unable to open database file", UsoSentencia::General, ErrBD::NoSePuedeAbrir},
        {SQLITE_MISMATCH, "datatype mismatch", UsoSentencia::General, ErrBD::TipoNoValido},
        {SQLITE_ERROR, "no such table: main.Nada", UsoSentencia::General, ErrBD::TablaNoExiste},
        {SQLITE_ERROR, "no such column: cNada", UsoSentencia::General, ErrBD::CampoNoExiste},
        {SQLITE_ERROR, "table PDF has no column named cNada", UsoSentencia::General, ErrBD::CampoNoExiste},
        {SQLITE_ERROR, "duplicate column name: cRazSoc", UsoSentencia::General, ErrBD::CampoYaExiste},
        {SQLITE_ERROR, "table PDF already exists", UsoSentencia::General, ErrBD::TablaYaExiste},
        {SQLITE_CONSTRAINT_PRIMARYKEY, "UNIQUE constraint failed: PDF.nCuit", UsoSentencia::General,
         ErrBD::ClaveDuplicada},
        {SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: PDF.nCuit", UsoSentencia::General,
         ErrBD::CampoRequerido},
        {SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: Regla", UsoSentencia::General, ErrBD::ReglaValidacion},
        {SQLITE_ERROR, "near \"SELEC\": syntax error", UsoSentencia::General, ErrBD::ErrorSintaxis},
        // A structure that no longer parses is a damaged file, whatever number the engine gives it.
        {SQLITE_ERROR, "malformed database schema (0719Con) - near \"--\": syntax error", UsoSentencia::General,
         ErrBD::ArchivoDaniado},
        {SQLITE_ERROR, "algo desconocido", UsoSentencia::General, ErrBD::ErrorGeneral},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // When the third argument is left out, the use is taken as General, as the earlier calls
        // with only two arguments show.
        const ErrorBD e = TraducirErrorSqlite(c.codigo, QString::fromUtf8(c.mensaje), c.uso);
        EXPECT_EQ(e.numero, c.numero);
        EXPECT_FALSE(e.descripcion.isEmpty());
    }
    // The object named by the failure reaches the Spanish text.
    EXPECT_EQ(TraducirErrorSqlite(SQLITE_ERROR, QStringLiteral("no such table: main.Nada")).descripcion,
              QStringLiteral("No se encuentra la tabla o consulta de entrada 'Nada'."));
}

// A Transaccion that is destroyed without Confirmar undoes its work, and EnTransaccion is false
// again afterwards.
TEST_F(BaseDatosPrueba, TransaccionDeshaceSalvoConfirmada) {
    {
        Transaccion t(bd_);
        bd_.Ejecutar(QStringLiteral("INSERT INTO [0719Con] (nCuit) VALUES (1)"));
        EXPECT_TRUE(bd_.EnTransaccion());
    }
    EXPECT_FALSE(bd_.EnTransaccion());
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT count(*) FROM [0719Con]")).toInt(), 0);
    {
        Transaccion t(bd_);
        bd_.Ejecutar(QStringLiteral("INSERT INTO [0719Con] (nCuit) VALUES (1)"));
        {
            // An inner Transaccion that is not confirmed undoes only the row with key 2. The outer
            // one still commits row 1, which is why the count below is 1.
            Transaccion interna(bd_);
            bd_.Ejecutar(QStringLiteral("INSERT INTO [0719Con] (nCuit) VALUES (2)"));
        }   // only the inner step is undone
        t.Confirmar();
    }
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT count(*) FROM [0719Con]")).toInt(), 1);
    // Confirming when no transaction is open throws SinTransaccion.
    EXPECT_EQ(NumeroDe([&] { bd_.ConfirmarTransaccion(); }), ErrBD::SinTransaccion);
}

// Saved queries are found only by their exact name. Tables and columns are found regardless of
// case, and a query never counts as a table.
TEST_F(BaseDatosPrueba, ConsultasGuardadasPorNombreExactoTablasSinMayusculas) {
    bd_.CrearQuery(QStringLiteral("Q2263a"), QStringLiteral("SELECT nCuit FROM [0719Con];"));
    EXPECT_TRUE(bd_.ExisteQuery(QStringLiteral("Q2263a")));
    EXPECT_FALSE(bd_.ExisteQuery(QStringLiteral("q2263a")));
    EXPECT_FALSE(bd_.ExisteTabla(QStringLiteral("Q2263a")));   // a query is not a table
    EXPECT_TRUE(bd_.ExisteTabla(QStringLiteral("pdf")));
    EXPECT_TRUE(bd_.ExisteTabla(QStringLiteral("0719con")));
    EXPECT_TRUE(bd_.ExisteCampo(QStringLiteral("0719Con"), QStringLiteral("CRAZSOC")));
    // Selecting from a saved query gives the columns of its stored SELECT.
    EXPECT_EQ(bd_.Consultar(QStringLiteral("SELECT * FROM Q2263a")).campos, QStringList{QStringLiteral("nCuit")});
    bd_.BorrarQuery(QStringLiteral("Q2263a"));
    EXPECT_FALSE(bd_.ExisteQuery(QStringLiteral("Q2263a")));
    // Deleting a query that no longer exists throws ElementoNoEncontrado.
    EXPECT_EQ(NumeroDe([&] { bd_.BorrarQuery(QStringLiteral("Q2263a")); }), ErrBD::ElementoNoEncontrado);
}

// A saved query rebuilt with the text it already holds is left as it is: no
// schema change, which would make every connection read the schema again.
TEST_F(BaseDatosPrueba, RehacerQueryConElMismoTextoNoCambiaLaEstructura) {
    struct Caso {
        const char* nombre;
        QString antes;   // empty: no query yet
        QString ahora;
        // rehecha is both the expected return of RehacerQuery and whether schema_version must
        // change.
        bool rehecha;
        QString columna;
    };
    const QString cuits = QStringLiteral("SELECT nCuit FROM [0719Con]");
    // The middle case adds only a trailing semicolon. It must count as the same text and be left
    // untouched.
    const Caso casos[] = {
        {"no existe", {}, cuits, true, QStringLiteral("nCuit")},
        {"mismo texto con punto y coma", cuits, cuits + u';', false, QStringLiteral("nCuit")},
        {"otro texto", cuits, QStringLiteral("SELECT cRazSoc FROM [0719Con]"), true, QStringLiteral("cRazSoc")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The query from the previous case is removed, so each case starts only from its own
        // antes.
        if (bd_.ExisteQuery(QStringLiteral("QPrueba"))) bd_.BorrarQuery(QStringLiteral("QPrueba"));
        if (!c.antes.isEmpty()) bd_.CrearQuery(QStringLiteral("QPrueba"), c.antes);
        // SQLite raises schema_version on every schema change, so an unchanged value proves
        // nothing was rewritten.
        const auto version = [&] { return bd_.ConsultarValor(QStringLiteral("PRAGMA schema_version")).toLongLong(); };
        const qlonglong antes = version();
        EXPECT_EQ(bd_.RehacerQuery(QStringLiteral("QPrueba"), c.ahora), c.rehecha);
        EXPECT_EQ(version() != antes, c.rehecha);
        EXPECT_EQ(bd_.Consultar(QStringLiteral("SELECT * FROM QPrueba")).campos, QStringList{c.columna});
    }
}

// Type names such as BYTE, LONG and DOUBLE, and a constraint named PRIMARYKEY, are accepted as
// written.
TEST_F(BaseDatosPrueba, TiposDelMotorDeEscritorio) {
    // The program's own CREATE statements run as written.
    bd_.Ejecutar(QStringLiteral("CREATE TABLE ULTRET (nCuit DOUBLE, nSucursal BYTE, nCorrela LONG, "
                                "CONSTRAINT PRIMARYKEY PRIMARY KEY (nCuit, nSucursal))"));
    // The table was created as ULTRET and is used here as UltRet, since table names ignore case.
    bd_.Ejecutar(QStringLiteral("INSERT INTO UltRet VALUES (?, ?, ?)"), {qlonglong(20123456786), 1, 5});
    EXPECT_EQ(NumeroDe([&] {
                  // The REAL affinity of the DOUBLE column turns the integer key 20123456786 into
                  // a real. The double 20123456786.0 with sucursal 1 therefore repeats the key.
                  bd_.Ejecutar(QStringLiteral("INSERT INTO ULTRET VALUES (?, ?, ?)"), {20123456786.0, 1, 6});
              }),
              ErrBD::ClaveDuplicada);
}

// The fixture's connection is closed first, so only otra tries to open the file.
TEST_F(BaseDatosPrueba, ClaveIncorrectaNuncaSeTomaPorDanio) {
    bd_.Cerrar();
    BaseDatos otra;
    EXPECT_EQ(NumeroDe([&] { otra.Abrir(ruta_, QStringLiteral("otra")); }), ErrBD::ClaveIncorrecta);
    EXPECT_EQ(NumeroDe([&] { otra.Abrir(ruta_, QString()); }), ErrBD::ClaveIncorrecta);
    // Reparar with a wrong key also reports ClaveIncorrecta, and it leaves no damaged copies
    // behind.
    EXPECT_EQ(NumeroDe([&] { BaseDatos::Reparar(ruta_, QStringLiteral("otra")); }), ErrBD::ClaveIncorrecta);
    EXPECT_TRUE(CopiasDaniadas(ruta_).isEmpty());
    EXPECT_EQ(NumeroDe([&] { otra.Abrir(ruta(QStringLiteral("no.mdb")), kClave); }), ErrBD::ArchivoNoEncontrado);
    // After all those failures, the right key still opens the file with its tables intact.
    otra.Abrir(ruta_, kClave);
    EXPECT_TRUE(otra.ExisteTabla(QStringLiteral("PDF")));
}

// A journal a kill left with its header zeroed is never rolled back: the
// exclusive open removes it, a shared one (other users may be writing) leaves
// it, and the data stay as they were.
TEST_F(BaseDatosPrueba, DiarioQueNoSeReproduceSeQuitaAlAbrirExclusivo) {
    bd_.Ejecutar(QStringLiteral("INSERT INTO PDF (nCuit) VALUES (20123456786)"));
    bd_.Cerrar();
    // SQLite's rollback journal sits beside the database, named as the path plus "-journal".
    const QString diario = ruta_ + QStringLiteral("-journal");
    {
        QFile f(diario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The journal is filled with zero bytes only, so its header is zeroed as the comment above
        // describes.
        f.write(QByteArray(137 * 1024, '\0'));
    }
    bd_.Abrir(ruta_, kClave, ModoApertura::Compartido);
    EXPECT_TRUE(QFile::exists(diario));
    bd_.Cerrar();
    bd_.Abrir(ruta_, kClave, ModoApertura::Exclusivo);
    EXPECT_FALSE(QFile::exists(diario));
    // The row inserted before closing is still there, so nothing was rolled back.
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT count(*) FROM PDF")).toInt(), 1);
}

TEST_F(BaseDatosPrueba, ExclusivoRechazadoMientrasOtroProcesoLaTiene) {
    // The fixture's own connection counts as a user, as the end of this test shows, so it is
    // closed before any exclusive open is tried.
    bd_.Cerrar();
    {
        OtroProceso otro(ruta_, kClave, ModoApertura::Compartido);
        ASSERT_TRUE(otro.abierto());
        BaseDatos b;
        // With the child holding a shared open, an exclusive open is refused with
        // ArchivoEnUsoExclusivo.
        EXPECT_EQ(NumeroDe([&] { b.Abrir(ruta_, kClave, ModoApertura::Exclusivo); }), ErrBD::ArchivoEnUsoExclusivo);
        b.Abrir(ruta_, kClave, ModoApertura::Compartido);   // shared beside shared is fine
        EXPECT_TRUE(b.EstaAbierta());
    }
    {
        OtroProceso otro(ruta_, kClave, ModoApertura::Exclusivo);
        ASSERT_TRUE(otro.abierto());
        BaseDatos b;
        // With the child holding an exclusive open, even a shared open is refused with the same
        // number.
        EXPECT_EQ(NumeroDe([&] { b.Abrir(ruta_, kClave, ModoApertura::Compartido); }), ErrBD::ArchivoEnUsoExclusivo);
    }
    // Both OtroProceso objects have been destroyed, so their children have closed the file and
    // exited.
    BaseDatos b;
    b.Abrir(ruta_, kClave, ModoApertura::Exclusivo);   // free again once the other has gone
    BaseDatos c;   // and in one process, two opens count as two users
    // c uses the default mode, and it is still refused while b holds the file exclusively in this
    // same process.
    EXPECT_EQ(NumeroDe([&] { c.Abrir(ruta_, kClave); }), ErrBD::ArchivoEnUsoExclusivo);
}

TEST_F(BaseDatosPrueba, AdjuntarConYSinClave) {
    const QString plano = ruta(QStringLiteral("TRANSF.MDB"));
    // Creating with an empty key gives a file that later opens and attaches without a key.
    BaseDatos::Crear(plano, QString());
    {
        // t is scoped, so it closes the file before the file is attached.
        BaseDatos t;
        t.Abrir(plano, QString());
        t.Ejecutar(QStringLiteral("CREATE TABLE Impuestos (nImpuesto INTEGER, cDescImpu TEXT)"));
        t.Ejecutar(QStringLiteral("INSERT INTO Impuestos VALUES (1, 'Ingresos Brutos')"));
    }
    // The file is attached with no key, and its tables are then reached through the alias transf.
    bd_.Adjuntar(plano, QStringLiteral("transf"));
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT cDescImpu FROM transf.Impuestos")).toString(),
              QStringLiteral("Ingresos Brutos"));
    bd_.Separar(QStringLiteral("transf"));
    // Attaching with a wrong key fails as ClaveIncorrecta, just as opening does.
    EXPECT_EQ(NumeroDe([&] { bd_.Adjuntar(ruta_, QStringLiteral("otra"), QStringLiteral("mala")); }),
              ErrBD::ClaveIncorrecta);
    // The main file itself can be attached a second time under another alias, given its key.
    bd_.Adjuntar(ruta_, QStringLiteral("otra"), kClave);
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT count(*) FROM otra.PDF")).toInt(), 0);
    bd_.Separar(QStringLiteral("otra"));

    // The path is bound, so an apostrophe or a semicolon in it is just part of the name.
    const QString raro = ruta(QStringLiteral("O'Brien; DROP TABLE PDF.MDB"));
    ASSERT_TRUE(QFile::copy(plano, raro));
    bd_.Adjuntar(raro, QStringLiteral("raro"));
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT count(*) FROM raro.Impuestos")).toInt(), 1);
    // PDF still exists, so the text in the file name was never run as SQL.
    EXPECT_TRUE(bd_.ExisteTabla(QStringLiteral("PDF")));
    // Attaching a file that does not exist reports ArchivoNoEncontrado.
    EXPECT_EQ(NumeroDe([&] { bd_.Adjuntar(ruta(QStringLiteral("falta.mdb")), QStringLiteral("x")); }),
              ErrBD::ArchivoNoEncontrado);
}

// The page cache of an open file holds the files agents keep (64 MiB), not the
// library's 2 MiB: a file bigger than that would be read and decrypted again at
// every query. A negative size is in KiB.
TEST_F(BaseDatosPrueba, CacheDePaginasDeSesentaYCuatroMiB) {
    // In SQLite, a negative cache_size counts KiB, so -65536 is 65536 KiB, which is 64 MiB.
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("PRAGMA cache_size")).toLongLong(), -65536);
    BaseDatos lectura;
    // A read-only open gets the same cache size as the fixture's default open.
    lectura.Abrir(ruta_, kClave, ModoApertura::SoloLectura);
    EXPECT_EQ(lectura.ConsultarValor(QStringLiteral("PRAGMA cache_size")).toLongLong(), -65536);
}
