// The repair on damaged files: what each kind of damage lets it recover, and
// the files it refuses, named and left as they were.
#include "platform/db/BaseDatos.h"

#include "BasePrueba.h"
#include "CarpetaPrueba.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>

namespace {

class Reparacion : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        ruta_ = ruta(QStringLiteral("ZRT-VELTA.mdb"));
        BaseDatos::Crear(ruta_, ClaveBDPrueba());
        bd_.Abrir(ruta_, ClaveBDPrueba(), ModoApertura::Exclusivo);
    }
    void TearDown() override {
        bd_.Cerrar();
        CarpetaPrueba::TearDown();
    }
    // Rows desde..hasta of a table of ~100-byte rows, in one transaction.
    void Llenar(const char* tabla, int desde, int hasta) {
        bd_.Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                    "INSERT INTO ") +
                         QLatin1String(tabla) + QStringLiteral(" SELECT i, printf('%0100d', i) FROM n"),
                     {desde, hasta});
    }
    int Contar(const QString& sql) {
        BaseDatos b;
        b.Abrir(ruta_, ClaveBDPrueba());
        return b.ConsultarValor(sql).toInt();
    }
    QByteArray Huella() {
        QFile f(ruta_);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    }
    QString ruta_;
    BaseDatos bd_;
};

// The taxpayers fill the front of the file, a later table its back half.
TEST_F(Reparacion, CadaDanioRecuperaLoQueSePuedeLeer) {
    struct Caso {
        const char* nombre;
        std::function<void(QFile&)> daniar;
        enum { Filas, SoloEstructura, Rechazado } resultado;
    };
    const Caso casos[] = {
        {"cortado a la mitad", [](QFile& f) { f.resize(f.size() / 2); }, Caso::Filas},
        {"cortado en un largo impar", [](QFile& f) { f.resize(f.size() / 2 + 777); }, Caso::Filas},
        {"una sola página", [](QFile& f) { f.resize(1024); }, Caso::SoloEstructura},
        {"cero bytes", [](QFile& f) { f.resize(0); }, Caso::Rechazado},
        {"cabecera dañada", [](QFile& f) { f.seek(200); f.write(QByteArray(300, '\x5a')); }, Caso::Rechazado},
        {"primera página borrada", [](QFile& f) { f.seek(0); f.write(QByteArray(1024, '\0')); }, Caso::Rechazado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd_.Cerrar();
        for (const QString& f : QDir(dir_.path()).entryList(QDir::Files)) QFile::remove(ruta(f));
        BaseDatos::Crear(ruta_, ClaveBDPrueba());
        bd_.Abrir(ruta_, ClaveBDPrueba(), ModoApertura::Exclusivo);
        bd_.Ejecutar(QStringLiteral("CREATE TABLE Contribuyentes (n LONG, t TEXT)"));
        bd_.Ejecutar(QStringLiteral("CREATE TABLE Posterior (n LONG, t TEXT)"));
        Llenar("Contribuyentes", 1, 4000);
        Llenar("Posterior", 1, 8000);
        bd_.Cerrar();
        {
            QFile f(ruta_);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            c.daniar(f);
        }
        const QByteArray antes = Huella();

        // Damage, never a wrong password: start-up sends the file to repair.
        BaseDatos b;
        EXPECT_EQ(NumeroDe([&] { b.Abrir(ruta_, ClaveBDPrueba()); }), ErrBD::ArchivoDaniado);

        QString copia;
        QStringList perdido;
        std::optional<ExcepcionBD> error;
        try {
            perdido = BaseDatos::Reparar(ruta_, ClaveBDPrueba(), &copia);
        } catch (const ExcepcionBD& e) {
            error = e;
        }
        if (c.resultado == Caso::Rechazado) {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->numero(), ErrBD::ArchivoDaniado);
            EXPECT_TRUE(error->descripcion().contains(ruta_)) << error->descripcion().toStdString();
            EXPECT_EQ(Huella(), antes);   // refused files are left exactly as they were
            EXPECT_TRUE(CopiasDaniadas(ruta_).isEmpty());
            EXPECT_FALSE(QFile::exists(ruta_ + QStringLiteral(".reparada")));
            continue;
        }
        ASSERT_FALSE(error.has_value()) << error->descripcion().toStdString();
        EXPECT_EQ(CopiasDaniadas(ruta_), QStringList{QFileInfo(copia).fileName()});
        if (c.resultado == Caso::SoloEstructura) {
            // The first page holds the structure and no row: the tables are there, empty, and named.
            EXPECT_EQ(perdido, (QStringList{QStringLiteral("Contribuyentes"), QStringLiteral("Posterior")}));
            EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM Contribuyentes")), 0);
            continue;
        }
        EXPECT_EQ(perdido, QStringList{QStringLiteral("Posterior")});
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM Contribuyentes")), 4000);
        EXPECT_EQ(Contar(QStringLiteral("SELECT sum(n) FROM Contribuyentes")), 4000 * 4001 / 2);
        // What the front half held of the later table is kept too.
        const int posteriores = Contar(QStringLiteral("SELECT count(*) FROM Posterior"));
        EXPECT_GT(posteriores, 1000);
        EXPECT_LT(posteriores, 8000);
        EXPECT_EQ(Contar(QStringLiteral("SELECT max(n) FROM Posterior")), posteriores);
        QFile guardada(copia);
        ASSERT_TRUE(guardada.open(QIODevice::ReadOnly));
        EXPECT_EQ(QCryptographicHash::hash(guardada.readAll(), QCryptographicHash::Sha256), antes);
    }
}

// Damage in several places of one table: the rows between the damaged pages
// are found too, not only those before the first and after the last.
TEST_F(Reparacion, FilasEntreVariosDaniosSeRecuperan) {
    bd_.Ejecutar(QStringLiteral("CREATE TABLE Contribuyentes (n LONG, t TEXT)"));
    Llenar("Contribuyentes", 1, 6000);
    bd_.Cerrar();
    {
        QFile f(ruta_);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 paginas = f.size() / 1024;
        ASSERT_GT(paginas, 600);
        // Two pages at a quarter of the file and two at three quarters.
        for (const qint64 p : {paginas / 4, paginas / 4 + 1, 3 * paginas / 4, 3 * paginas / 4 + 1}) {
            f.seek(p * 1024);
            f.write(QByteArray(1024, '\x5a'));
        }
    }
    EXPECT_EQ(BaseDatos::Reparar(ruta_, ClaveBDPrueba()), QStringList{QStringLiteral("Contribuyentes")});
    const int quedan = Contar(QStringLiteral("SELECT count(*) FROM Contribuyentes"));
    EXPECT_LT(quedan, 6000);
    EXPECT_GT(quedan, 6000 - 4 * 10);   // at most the rows of the four pages (nine to a page)
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM Contribuyentes WHERE n = 3000")), 1);   // between the two
}

// Each repair keeps the newest damaged copy, dated; older copies of the file go.
TEST_F(Reparacion, SoloLaCopiaDaniadaMasNuevaSeConserva) {
    bd_.Ejecutar(QStringLiteral("CREATE TABLE Contribuyentes (n LONG, t TEXT)"));
    Llenar("Contribuyentes", 1, 3000);
    bd_.Cerrar();
    // Copies of earlier repairs, the old undated name among them, and another file's.
    for (const char* vieja : {"ZRT-VELTA.mdb.dañada", "ZRT-VELTA.mdb.20240101-101010.dañada",
                              "TRANSF.MDB.20240101-101010.dañada"}) {
        QFile f(ruta(QString::fromUtf8(vieja)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        QFile f(ruta_);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.resize(f.size() - 1024 * 20);
    }
    QString copia;
    BaseDatos::Reparar(ruta_, ClaveBDPrueba(), &copia);
    EXPECT_EQ(CopiasDaniadas(ruta_), QStringList{QFileInfo(copia).fileName()});
    EXPECT_TRUE(QFile::exists(ruta(QStringLiteral("TRANSF.MDB.20240101-101010.dañada"))));
    EXPECT_GT(QFileInfo(copia).size(), 0);
}

}   // namespace
