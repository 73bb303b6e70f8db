/*
 * Tests the database helpers on a new password-protected file with a PDF table and a [0719Con]
 * table holding one row. The tests check table and query lookups, single-value reads, the texts
 * and answers of the lock and error boxes, and the retry loop of GrabarConReintento. Message boxes
 * are scripted: each box is recorded and answered from a queue, so a test can count the boxes and
 * read their text, title, icon and buttons. Lock cases open a second BaseDatos on the same file,
 * and it must be closed before the fixture closes BD().
 */
#include "CarpetaPrueba.h"
#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "platform/db/BaseDatos.h"
#include "DialogosPrueba.h"

#include <functional>

class AyudantesBD : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        const QString archivo = ruta("ZRT-VELTA.mdb");
        BaseDatos::Crear(archivo, QStringLiteral("clave"));
        BD().Abrir(archivo, QStringLiteral("clave"));
        // nCuit is the primary key, so a second row with the same CUIT fails as a duplicate, which
        // DuplicadoReintentarYCancelar relies on.
        BD().Ejecutar(QStringLiteral("CREATE TABLE PDF (nCuit DOUBLE CONSTRAINT PK PRIMARY KEY, PDFCode LONGBINARY)"));
        BD().Ejecutar(QStringLiteral("CREATE TABLE [0719Con] (nCuit DOUBLE PRIMARY KEY, cRazSoc TEXT, cTipoCont TEXT)"));
        // The apostrophe in the name and the null cTipoCont feed the quoting and empty-value cases
        // below.
        BD().Ejecutar(QStringLiteral("INSERT INTO [0719Con] VALUES (?, ?, ?)"),
                      {20123456786.0, QStringLiteral("O'Brien"), QVariant()});
    }
    void TearDown() override {
        BD().Cerrar();
        CarpetaPrueba::TearDown();
    }
    // Another user opens the same file and holds its write lock in an open transaction.
    void bloquearDesde(BaseDatos& otro) {
        // The insert inside an open transaction keeps the write lock until the caller commits or
        // rolls back on otro, and the caller must also close it.
        otro.Abrir(BD().Ruta(), QStringLiteral("clave"));
        otro.IniciarTransaccion();
        otro.Ejecutar(QStringLiteral("INSERT INTO PDF (nCuit) VALUES (?)"), {20123456786.0});
    }
};

TEST_F(AyudantesBD, TablasYQueries) {
    // Table names match whatever their case: "pdf" finds PDF and "0719CON" finds [0719Con].
    EXPECT_TRUE(ExisteTabla(BD(), QStringLiteral("pdf")));
    EXPECT_TRUE(ExisteTablaEn(BD(), QStringLiteral("0719CON")));
    EXPECT_FALSE(ExisteTabla(BD(), QStringLiteral("ULTRET")));
    BD().CrearQuery(QStringLiteral("Q2263a"), QStringLiteral("SELECT * FROM [0719Con]"));
    EXPECT_TRUE(ExisteQuery(BD(), QStringLiteral("Q2263a")));
    // Query names, unlike table names, must match in case.
    EXPECT_FALSE(ExisteQuery(BD(), QStringLiteral("q2263a")));
    ruqBorraQuery(BD(), QStringLiteral("q2263a"));   // another name: nothing happens
    EXPECT_TRUE(ExisteQuery(BD(), QStringLiteral("Q2263a")));
    ruqBorraQuery(BD(), QStringLiteral("Q2263a"));
    EXPECT_FALSE(ExisteQuery(BD(), QStringLiteral("Q2263a")));
    BorrarTabla(BD(), QStringLiteral("pdf"));
    EXPECT_FALSE(ExisteTabla(BD(), QStringLiteral("PDF")));
    // Dropping a table that is already gone raises nothing.
    BorrarTabla(BD(), QStringLiteral("pdf"));   // missing: nothing
}

TEST_F(AyudantesBD, BuscarValor) {
    const QString cuit = QStringLiteral("20123456786");
    // The value is passed as a bound parameter, so the apostrophe in the stored name needs no
    // doubling.
    EXPECT_EQ(BuscarValor(BD(), QStringLiteral("0719Con"), QStringLiteral("cRazSoc"), QStringLiteral("nCuit = ?"), {cuit.toLongLong()}),
              QStringLiteral("O'Brien"));
    // A CUIT stored as REAL comes back as its 11 digits.
    EXPECT_EQ(BuscarValor(BD(), QStringLiteral("0719Con"), QStringLiteral("nCuit"), QStringLiteral("cRazSoc = ?"), {QStringLiteral("O'Brien")}),
              cuit);
    // A null column and a missing row (next line) both give an empty string.
    EXPECT_EQ(BuscarValor(BD(), QStringLiteral("0719Con"), QStringLiteral("cTipoCont"), QStringLiteral("1 = 1")), QString());
    EXPECT_EQ(BuscarValor(BD(), QStringLiteral("0719Con"), QStringLiteral("cRazSoc"), QStringLiteral("nCuit = ?"), {1}), QString());
    // A missing table is not turned into an empty result: ExcepcionBD reaches the caller.
    EXPECT_THROW(BuscarValor(BD(), QStringLiteral("NoExiste"), QStringLiteral("x"), QStringLiteral("1 = 1")), ExcepcionBD);
}

// Each listed number gets its own text and icon, always titled "Atención" with Retry/Cancel, and
// ErrorDeBloqueo returns the button pressed.
TEST(ErrorDeBloqueo, MensajesDeCadaError) {
    struct Caso {
        long numero;
        QString texto;
        Icono icono;
    } casos[] = {
        {3260, QStringLiteral("Imposible grabar en este momento."), Icono::Informacion},
        {3186, QStringLiteral("Imposible actualizar en este momento."), Icono::Informacion},
        {3197, QStringLiteral("La información ha sido cambiada por otro usuario."), Icono::Pregunta},
        {3022, QStringLiteral("La información ya existe o fue dada de alta por otro usuario.\rImposible terminar transacción."),
         Icono::Informacion},
    };
    auto& d = DialogosPrueba::instalar();
    for (const Caso& c : casos) {
        // One answer is queued per case, so each box uses up exactly one.
        d.responder(vbRetry);
        EXPECT_EQ(ErrorDeBloqueo(c.numero), vbRetry);
        ASSERT_FALSE(d.cajas.isEmpty());
        EXPECT_EQ(d.cajas.last().texto, c.texto);
        EXPECT_EQ(d.cajas.last().titulo, QStringLiteral("Atención"));
        EXPECT_EQ(d.cajas.last().icono, c.icono);
        EXPECT_EQ(d.cajas.last().botones, Botones::ReintentarCancelar);
    }
    // A number outside the list returns 0 and shows no box, so the count stays at the four boxes
    // above.
    EXPECT_EQ(ErrorDeBloqueo(3049), 0);
    EXPECT_EQ(d.cajas.size(), 4);
}

// A real duplicate key: Retry runs the statement again, Cancel leaves.
TEST_F(AyudantesBD, DuplicadoReintentarYCancelar) {
    auto& d = DialogosPrueba::instalar();
    // Retry answers the first failure and Cancel the second, so the loop makes two attempts.
    d.responder(vbRetry).responder(vbCancel);
    int intentos = 0;
    int ultimo = -1;
    for (;;) {
        try {
            ++intentos;
            BD().Ejecutar(QStringLiteral("INSERT INTO [0719Con] (nCuit, cRazSoc) VALUES (?, ?)"),
                          {20123456786.0, QStringLiteral("Otro")});
            break;
        } catch (const ExcepcionBD& e) {
            // Given the exception, ErrorDeBloqueo shows for a duplicate key the same text as the
            // 3022 case above.
            ultimo = ErrorDeBloqueo(e);
            if (ultimo == vbRetry)
                continue;
            break;
        }
    }
    EXPECT_EQ(intentos, 2);
    EXPECT_EQ(ultimo, vbCancel);
    ASSERT_EQ(d.cajas.size(), 2);
    for (const CajaRegistrada& c : d.cajas) {
        EXPECT_EQ(c.texto, QStringLiteral("La información ya existe o fue dada de alta por otro usuario.\r"
                                          "Imposible terminar transacción."));
        EXPECT_EQ(c.titulo, QStringLiteral("Atención"));
        EXPECT_EQ(c.icono, Icono::Informacion);
        EXPECT_EQ(c.botones, Botones::ReintentarCancelar);
    }
    // Still one row: neither attempt inserted anything, and COUNT(*) comes back as text.
    EXPECT_EQ(BuscarValor(BD(), QStringLiteral("0719Con"), QStringLiteral("COUNT(*)"), QStringLiteral("1 = 1")), QStringLiteral("1"));
}

// DuplicarApostrofes changes its argument in place and returns it, and every apostrophe is
// doubled, so two become four.
TEST(DuplicarApostrofes, Casos) {
    QString a = QStringLiteral("O'Higgins y D'Agostino");
    EXPECT_EQ(DuplicarApostrofes(a), QStringLiteral("O''Higgins y D''Agostino"));
    EXPECT_EQ(a, QStringLiteral("O''Higgins y D''Agostino"));
    QString b = QStringLiteral("Perez");
    EXPECT_EQ(DuplicarApostrofes(b), QStringLiteral("Perez"));
    QString c = QStringLiteral("''");
    EXPECT_EQ(DuplicarApostrofes(c), QStringLiteral("''''"));
}

// The number, a CR, then the description as given; "%1" is left unfilled.
TEST(TextoErrorBD, NumeroYDescripcion) {
    EXPECT_EQ(TextoErrorBD(ExcepcionBD(3078, QStringLiteral("No se encontró la tabla '%1'."))),
              QStringLiteral("Error Nº: 3078\rNo se encontró la tabla '%1'."));
}

TEST(TextoDeValor, Casos) {
    EXPECT_EQ(TextoDeValor(QVariant()), QString());
    // A whole-number double prints without decimals, so an 11-digit CUIT keeps its exact digits.
    EXPECT_EQ(TextoDeValor(QVariant(20123456786.0)), QStringLiteral("20123456786"));
    EXPECT_EQ(TextoDeValor(QVariant(qlonglong(7))), QStringLiteral("7"));
    EXPECT_EQ(TextoDeValor(QVariant(QStringLiteral("x"))), QStringLiteral("x"));
}

namespace {

// Answers each box with the queued button and, on the first one, runs an
// action (another user releasing the lock while the box is up).
class DialogosConAccion : public Dialogos {
public:
    // The box is recorded before the first-box action and the answer, so the action runs while the
    // box is up; a box with no queued answer fails the test and returns Cancel.
    int Mostrar(const QString& texto, Botones botones, Icono icono, const QString& titulo, const QString&, int, int) override {
        cajas.append({texto, titulo, icono, botones, {}, 0, 0});
        if (cajas.size() == 1 && alPrimero)
            alPrimero();
        if (respuestas.isEmpty()) {
            ADD_FAILURE() << "Caja de mensaje inesperada: " << texto.toStdString();
            return vbCancel;
        }
        return respuestas.takeFirst();
    }
    QList<CajaRegistrada> cajas;
    QList<int> respuestas;
    std::function<void()> alPrimero;
};

}  // namespace

// Another user holds the write lock: the box offers Retry; once the lock is
// gone Retry deletes the query.
TEST_F(AyudantesBD, BorraQueryReintentaTrasElBloqueo) {
    BD().CrearQuery(QStringLiteral("Q2263a"), QStringLiteral("SELECT * FROM [0719Con]"));
    BaseDatos otro;
    bloquearDesde(otro);

    // The reference to cajas is taken before ownership moves into instalarDialogos, and it is read
    // only until the boxes are uninstalled below.
    auto d = std::make_unique<DialogosConAccion>();
    auto& cajas = d->cajas;
    d->respuestas = {vbRetry};
    // Committing on otro releases the lock while the box is up, so the Retry that follows
    // succeeds.
    d->alPrimero = [&otro] { otro.ConfirmarTransaccion(); };
    instalarDialogos(std::move(d));
    // The first try meets the lock and shows one box; Retry then deletes the query.
    ruqBorraQuery(BD(), QStringLiteral("Q2263a"));
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_EQ(cajas[0].texto, QStringLiteral("Imposible grabar en este momento."));
    EXPECT_EQ(cajas[0].titulo, QStringLiteral("Atención"));
    EXPECT_EQ(cajas[0].icono, Icono::Informacion);
    EXPECT_EQ(cajas[0].botones, Botones::ReintentarCancelar);
    EXPECT_FALSE(ExisteQuery(BD(), QStringLiteral("Q2263a")));
    instalarDialogos(nullptr);
    otro.Cerrar();
}

// Cancel on the lock box leaves the query in place and shows nothing more.
TEST_F(AyudantesBD, BorraQueryCanceladoDejaLaQuery) {
    BD().CrearQuery(QStringLiteral("Q2263a"), QStringLiteral("SELECT * FROM [0719Con]"));
    BaseDatos otro;
    bloquearDesde(otro);
    auto& d = DialogosPrueba::instalar();
    d.responder(vbCancel);
    ruqBorraQuery(BD(), QStringLiteral("Q2263a"));
    EXPECT_EQ(d.cajas.size(), 1);
    // otro is rolled back and closed before the check, so ExisteQuery can read the file.
    otro.DeshacerTransaccion();
    otro.Cerrar();
    EXPECT_TRUE(ExisteQuery(BD(), QStringLiteral("Q2263a")));
}

// Any other failure: "Error Nº: " number CR description, critical, titled with the application title.
TEST_F(AyudantesBD, BorraQueryOtroErrorMuestraSuMensaje) {
    // With the database closed, the delete fails for a reason other than a lock, which takes the
    // critical, OK-only branch.
    BD().Cerrar();
    auto& d = DialogosPrueba::instalar();
    d.responder(vbOK);
    ruqBorraQuery(BD(), QStringLiteral("Q2263a"));
    ASSERT_EQ(d.cajas.size(), 1);
    EXPECT_TRUE(d.cajas[0].texto.startsWith(QStringLiteral("Error Nº: "))) << d.cajas[0].texto.toStdString();
    EXPECT_TRUE(d.cajas[0].texto.contains(QChar('\r')));
    EXPECT_EQ(d.cajas[0].titulo, QStringLiteral("ZRT-Zeroze (ruqBorraQuery)"));
    EXPECT_EQ(d.cajas[0].icono, Icono::Critico);
    EXPECT_EQ(d.cajas[0].botones, Botones::Aceptar);
}

// Another user is reading the table (a shared lock): the unit's writes cannot
// be committed. Retry runs the whole unit again, Cancel gives up, and nothing
// of either run is left in the file.
TEST_F(AyudantesBD, GrabarConReintentoBloqueadoReintentaUnaVezYCancelaSinConfirmarNada) {
    BaseDatos otro;
    // Opened without a transaction; the scan below holds the read lock.
    otro.Abrir(BD().Ruta(), QStringLiteral("clave"));
    auto& d = DialogosPrueba::instalar();
    d.responder(vbRetry).responder(vbCancel);
    int corridas = 0;
    bool confirmado = true;
    // Starts true, so the check below passes only if the question was asked outside a transaction.
    bool enTransaccionAlPreguntar = true;
    // The save runs inside otro's scan, while its read is still open, so no run of the unit can be
    // committed.
    otro.Recorrer(QStringLiteral("SELECT nCuit FROM [0719Con]"), {}, [&](const QStringList&, const QVariantList&) {
        confirmado = GrabarConReintento(
            BD(),
            [&] {
                ++corridas;
                // Each run inserts a new key (30712345672, then 30712345673), so the retry cannot
                // fail as a duplicate.
                BD().Ejecutar(QStringLiteral("INSERT INTO PDF (nCuit) VALUES (?)"), {30712345671.0 + corridas});
            },
            [&](const ExcepcionBD& e) {
                // Records that the unit's transaction was already rolled back when the user is
                // asked.
                enTransaccionAlPreguntar = BD().EnTransaccion();
                return ResponderFalloBD(e, {});
            });
        return false;
    });
    EXPECT_FALSE(confirmado);
    EXPECT_EQ(corridas, 2);
    EXPECT_FALSE(enTransaccionAlPreguntar);
    ASSERT_EQ(d.cajas.size(), 2);
    EXPECT_EQ(d.cajas[1].texto, QStringLiteral("Imposible grabar en este momento."));
    // Read through otro after its scan has ended: neither run left a row.
    EXPECT_EQ(otro.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM PDF")).toLongLong(), 0);
    EXPECT_FALSE(BD().EnTransaccion());
    otro.Cerrar();
}

// The message variant of a failure that is not a lock: text and title suffixes.
TEST_F(AyudantesBD, GrabarConReintentoOtroErrorMuestraSuVarianteYNoDejaNada) {
    auto& d = DialogosPrueba::instalar();
    d.responder(vbOK);
    const bool confirmado = GrabarConReintento(
        BD(),
        [] {
            BD().Ejecutar(QStringLiteral("INSERT INTO PDF (nCuit) VALUES (1)"));
            // This fails after the first insert has run, and that insert is undone with the rest
            // of the unit.
            BD().Ejecutar(QStringLiteral("INSERT INTO NoExiste VALUES (1)"));
        },
        PreguntarReintento({QStringLiteral("Contribuyentes"), QStringLiteral(" (GrabarInicioActiv)"),
                            QStringLiteral("«Imprimir» «frmP110a»")}));
    EXPECT_FALSE(confirmado);
    ASSERT_EQ(d.cajas.size(), 1);
    EXPECT_TRUE(d.cajas[0].texto.startsWith(QStringLiteral("Error Nº: ")));
    EXPECT_TRUE(d.cajas[0].texto.endsWith(QStringLiteral("«Imprimir» «frmP110a»")));
    EXPECT_EQ(d.cajas[0].titulo, QStringLiteral("Contribuyentes (GrabarInicioActiv)"));
    EXPECT_EQ(d.cajas[0].icono, Icono::Critico);
    EXPECT_EQ(BD().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM PDF")).toLongLong(), 0);
}

// A trigger that refuses the row is neither a duplicate key nor a lock: its
// number and its own text, one OK, no retry, and the unit leaves nothing.
TEST_F(AyudantesBD, GrabarConReintentoRechazoDeTriggerMuestraNumeroYTextoSinReintento) {
    BD().Ejecutar(QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON PDF "
                                 "BEGIN SELECT RAISE(ABORT, 'CUIT no habilitado'); END"));
    auto& d = DialogosPrueba::instalar();
    d.responder(vbOK);
    int corridas = 0;
    const bool confirmado = GrabarConReintento(
        BD(),
        [&] {
            ++corridas;
            BD().Ejecutar(QStringLiteral("UPDATE [0719Con] SET cRazSoc = 'Cambiada'"));
            BD().Ejecutar(QStringLiteral("INSERT INTO PDF (nCuit) VALUES (1)"));
        },
        PreguntarReintento({}));
    EXPECT_FALSE(confirmado);
    // One run only: this failure offers just OK, so there is no retry.
    EXPECT_EQ(corridas, 1);
    ASSERT_EQ(d.cajas.size(), 1);
    // The number is ErrBD::ErrorGeneral and the text is the trigger's own message.
    EXPECT_EQ(d.cajas[0].texto, QStringLiteral("Error Nº: %1\rCUIT no habilitado").arg(ErrBD::ErrorGeneral));
    EXPECT_EQ(d.cajas[0].botones, Botones::Aceptar);
    EXPECT_EQ(d.cajas[0].icono, Icono::Critico);
    EXPECT_EQ(BD().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM PDF")).toLongLong(), 0);
    // The UPDATE that ran before the refused insert is undone as well.
    EXPECT_EQ(BD().ConsultarValor(QStringLiteral("SELECT cRazSoc FROM [0719Con]")).toString(), QStringLiteral("O'Brien"));
}
