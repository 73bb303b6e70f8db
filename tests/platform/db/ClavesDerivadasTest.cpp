#include "platform/db/BaseDatos.h"
#include "platform/db/Interno.h"

#include "BasePrueba.h"
#include "CarpetaPrueba.h"

#include <QFile>

#include <chrono>
#include <future>

#include <openssl/evp.h>

namespace {
QByteArray DeLaBiblioteca(const QByteArray& clave, const QByteArray& sal, int iteraciones, int largo) {
    QByteArray r(largo, '\0');
    EXPECT_EQ(PKCS5_PBKDF2_HMAC_SHA1(clave.constData(), int(clave.size()),
                                     reinterpret_cast<const unsigned char*>(sal.constData()), int(sal.size()),
                                     iteraciones, largo, reinterpret_cast<unsigned char*>(r.data())),
              1);
    return r;
}

// The file as the encryption library reads it from the password alone: what
// another program (or an older release) keyed the usual way finds in it.
QString LeidoConLaClave(const QString& ruta, const QByteArray& clave) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_key(db, clave.constData(), int(clave.size()));
    sqlite3_stmt* st = nullptr;
    QString t;
    if (sqlite3_prepare_v2(db, "SELECT t FROM Nota", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return t;
}
}   // namespace

// The program's own derivation gives the crypto library's bytes, whatever the
// password's length (past one SHA-1 block it is hashed first) and the key's.
TEST(ClavesDerivadas, MismaLlaveQueLaBibliotecaCriptografica) {
    const QByteArray sal = QByteArray::fromHex("8f1e2d3c4b5a69788796a5b4c3d2e1f0");
    struct Caso {
        const char* nombre;
        QByteArray clave;
        int iteraciones, largo;
    } casos[] = {
        {"una ronda", "x", 1, 20},
        {"dos rondas, dos bloques", "clave", 2, 32},
        {"las del archivo", "clave-de-prueba", BDInterno::kIteraciones, BDInterno::kLargoLlave},
        {"clave de un bloque justo", QByteArray(64, 'k'), 1000, 32},
        {"clave más larga que un bloque", QByteArray(100, 'k'), 1000, 32},
        {"tres bloques", "ñandú", 500, 48},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(BDInterno::Pbkdf2HmacSha1(c.clave, sal, c.iteraciones, c.largo).toHex(),
                  DeLaBiblioteca(c.clave, sal, c.iteraciones, c.largo).toHex())
            << c.nombre;
}

// Keyed with the derived key, the file keeps its format: what the program
// writes, the library reads back from the password, and the other way round.
TEST_F(CarpetaPrueba, ArchivoLlaveadoSigueLegibleConLaClave) {
    const QString clave = QStringLiteral("clave-de-prueba");
    const QString archivo = ruta(QStringLiteral("nota.mdb"));
    BaseDatos::Crear(archivo, clave);
    {
        BaseDatos bd;
        bd.Abrir(archivo, clave);
        bd.Ejecutar(QStringLiteral("CREATE TABLE Nota (t TEXT)"));
        bd.Ejecutar(QStringLiteral("INSERT INTO Nota VALUES (?)"), {QStringLiteral("escrita por el programa")});
    }
    EXPECT_EQ(LeidoConLaClave(archivo, clave.toUtf8()), QStringLiteral("escrita por el programa"));
    EXPECT_EQ(LeidoConLaClave(archivo, "otra"), QString());

    BaseDatos bd;
    // A key derived ahead for the file is the one its open uses.
    BDInterno::AnticiparLlave(archivo, clave);
    bd.Abrir(archivo, clave);
    EXPECT_EQ(bd.ConsultarValor(QStringLiteral("SELECT t FROM Nota")).toString(),
              QStringLiteral("escrita por el programa"));
    bd.Cerrar();
    EXPECT_EQ(NumeroDe([&] { bd.Abrir(archivo, QStringLiteral("otra")); }), ErrBD::ClaveIncorrecta);
}

// Start-up gives the background thread the key's derivation from a task of its
// own, and an open may come in that same task or just before the derivation:
// the open computes the key itself instead of waiting for a task behind it.
TEST_F(CarpetaPrueba, AperturaEnElHiloDeFondoAntesQueSuDerivacion) {
    const QString clave = QStringLiteral("clave-de-prueba");
    const QString archivo = ruta(QStringLiteral("nota.mdb"));
    // Made by the encryption library from the password: no key of this file is derived yet here.
    BaseDatos::Crear(archivo, clave);
    qlonglong tablas = -1;
    std::future<void> hecha = BaseDatos::EnSegundoPlano([&] {
        BDInterno::AnticiparLlave(archivo, clave);   // given to the thread after this task
        BaseDatos bd;
        bd.Abrir(archivo, clave);
        tablas = bd.ConsultarValor(QStringLiteral("SELECT count(*) FROM sqlite_master")).toLongLong();
    });
    ASSERT_EQ(hecha.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    hecha.get();
    EXPECT_EQ(tablas, 0);
    BaseDatos::EsperarClavesAnticipadas();
}
