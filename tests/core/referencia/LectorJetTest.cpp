#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

#include "DialogosPrueba.h"
#include "core/referencia/ArchivoTransferencia.h"
#include "core/referencia/Campestra.h"
#include "core/referencia/LectorJet.h"
#include "platform/db/ErroresBD.h"
#include "CarpetaPrueba.h"

namespace {

class LectorJet : public CarpetaPrueba {
protected:
    // A small public Jet 4 file: table DateTest with a long, three date/time, a memo and a text column.
    static QString Muestra() {
        return CarpetaPrueba::carpetaFuentes() + QStringLiteral("/tests/core/referencia/datos/DateTestDatabase.mdb");
    }

    QString Copia(const QString& nombre, qint64 bytes = -1) {
        QFile f(Muestra());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray todo = f.readAll();
        QFile c(ruta(nombre));
        EXPECT_TRUE(c.open(QIODevice::WriteOnly));
        c.write(bytes < 0 ? todo : todo.left(bytes));
        return ruta(nombre);
    }

    static QByteArray Huella(const QString& r) {
        QFile f(r);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    void SetUp() override {
        CarpetaPrueba::SetUp();
        ASSERT_TRUE(QFileInfo::exists(Muestra())) << Muestra().toStdString();
    }
};

TEST_F(LectorJet, ListaSoloLasTablasDelUsuario) {
    EXPECT_EQ(TablasJet(Muestra()), QStringList{QStringLiteral("DateTest")});
    const auto a = ArchivoTransferencia::Abrir(Muestra());
    EXPECT_TRUE(a->ExisteTabla(QStringLiteral("DateTest")));
    EXPECT_TRUE(a->ExisteTabla(QStringLiteral("DATETEST")));
    EXPECT_FALSE(a->ExisteTabla(QStringLiteral("MSysObjects")));
    try {
        a->Leer(QStringLiteral("0719Loca"));
        FAIL() << "una tabla que no está se leyó";
    } catch (const ExcepcionBD& e) {
        EXPECT_EQ(e.numero(), ErrBD::TablaNoExiste);
        EXPECT_TRUE(e.descripcion().contains(QLatin1String("0719Loca")));
    }
}

TEST_F(LectorJet, LeeCamposTiposYValores) {
    const QString r = Copia(QStringLiteral("TRANSF.MDB"));
    const QByteArray antes = Huella(r);
    // A user's setting for libmdb's output charset must not change the text we get.
    const QByteArray previo = qgetenv("MDBICONV");
    qputenv("MDBICONV", "UTF-16");
    TablaTransferida t;
    try {
        t = ArchivoTransferencia::Abrir(r)->Leer(QStringLiteral("datetest"));
    } catch (const ExcepcionBD& e) {
        ADD_FAILURE() << e.descripcion().toStdString();
    }
    if (previo.isEmpty())
        qunsetenv("MDBICONV");
    else
        qputenv("MDBICONV", previo);

    EXPECT_EQ(t.campos, (QStringList{"IDCol", "DateTimeCol", "DateCol", "TimeCol", "LongTextCol", "ShortTextCol"}));
    EXPECT_EQ(t.tipos, (QStringList{"INTEGER", "DATETIME", "DATETIME", "DATETIME", "TEXT", "TEXT"}));
    ASSERT_EQ(t.filas.size(), 6);
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(t.filas[i].size(), 6);
        EXPECT_EQ(t.filas[i][0].typeId(), QMetaType::LongLong);
        EXPECT_EQ(t.filas[i][0].toLongLong(), i + 1);
    }
    const QVariantList& f0 = t.filas[0];
    EXPECT_EQ(f0[1].typeId(), QMetaType::QDate);
    EXPECT_EQ(f0[1].toDate(), QDate(2021, 12, 2));
    EXPECT_EQ(f0[4].typeId(), QMetaType::QString);
    EXPECT_EQ(f0[4].toString(), QStringLiteral("Hello"));
    EXPECT_EQ(f0[5].toString(), QStringLiteral("Hello"));
    EXPECT_EQ(t.filas[1][2].toDate(), QDate(9999, 1, 1));
    EXPECT_EQ(t.filas[1][4].toString(), QStringLiteral("Year 9999"));
    EXPECT_EQ(t.filas[1][5].toString(), QStringLiteral("Year 1999"));
    // Days before 30/12/1899 count backwards.
    EXPECT_EQ(t.filas[2][1].toDate(), QDate(1898, 1, 1));
    EXPECT_EQ(t.filas[2][2].toDate(), QDate(1899, 1, 1));
    EXPECT_EQ(t.filas[2][3].toDate(), QDate(1900, 1, 1));
    EXPECT_EQ(t.filas[3][1].toDate(), QDate(632, 1, 1));
    EXPECT_EQ(t.filas[4][5].toString(), QStringLiteral("Escaped new line \\r\\n in field"));
    EXPECT_EQ(t.filas[5][4].toString(), QStringLiteral("New line\r\nin field"));
    EXPECT_EQ(t.filas[5][5].toString(), QStringLiteral("No new line"));

    EXPECT_EQ(Huella(r), antes);
}

TEST_F(LectorJet, FechaConHoraYSinElla) {
    EXPECT_EQ(FechaJet(44532.0), QVariant(QDate(2021, 12, 2)));
    EXPECT_EQ(FechaJet(44532.75), QVariant(QDateTime(QDate(2021, 12, 2), QTime(18, 0), Qt::UTC)));
    // Before the base day the fraction still runs forward from midnight.
    EXPECT_EQ(FechaJet(-1.25), QVariant(QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC)));
    EXPECT_EQ(FechaJet(0.5 / 86400.0 + 10.0 / 86400.0), QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0, 11), Qt::UTC)));
    // A hair before midnight is the next day.
    EXPECT_EQ(FechaJet(1.9999999), QVariant(QDate(1900, 1, 1)));
    EXPECT_FALSE(FechaJet(std::nan("")).isValid());
    EXPECT_FALSE(FechaJet(1e9).isValid());
}

TEST_F(LectorJet, ArchivoCortadoDaUnMensajeClaro) {
    for (const qint64 bytes : {qint64(10000), qint64(4096 * 20)}) {
        const QString r = Copia(QStringLiteral("corto%1.mdb").arg(bytes), bytes);
        try {
            const auto a = ArchivoTransferencia::Abrir(r);
            const TablaTransferida t = a->Leer(QStringLiteral("DateTest"));
            ADD_FAILURE() << bytes << " bytes: se leyeron " << t.filas.size() << " filas de un archivo cortado";
        } catch (const ExcepcionBD& e) {
            EXPECT_EQ(e.numero(), ErrBD::ArchivoDaniado) << bytes;
            EXPECT_TRUE(e.descripcion().contains(QStringLiteral("está dañado o incompleto"))) << e.descripcion().toStdString();
            EXPECT_TRUE(e.descripcion().contains(r));
        }
    }
}

}

namespace {
// Cut at every page boundary: the file is refused as damaged, or its table is
// there whole; never a table that silently seems absent or short.
TEST_F(LectorJet, CortadoEnUnLimiteDePagina) {
    const int filas = ArchivoTransferencia::Abrir(Muestra())->Leer(QStringLiteral("DateTest")).filas.size();
    const qint64 pagina = 4096;
    const qint64 total = QFileInfo(Muestra()).size();
    for (qint64 bytes = pagina; bytes < total; bytes += pagina) {
        SCOPED_TRACE(bytes / pagina);
        const QString r = Copia(QStringLiteral("corte%1.mdb").arg(bytes / pagina), bytes);
        try {
            const auto a = ArchivoTransferencia::Abrir(r);
            ASSERT_TRUE(a->ExisteTabla(QStringLiteral("DateTest")));
            EXPECT_EQ(a->Leer(QStringLiteral("DateTest")).filas.size(), filas);
        } catch (const ExcepcionBD& e) {
            EXPECT_EQ(e.numero(), ErrBD::ArchivoDaniado) << e.descripcion().toStdString();
            EXPECT_TRUE(e.descripcion().contains(r)) << e.descripcion().toStdString();
        }
    }
}
}  // namespace

namespace {

// A reading that stops answering: the reading process sleeps far longer than it is waited for.
void ColgarLaLectura() {
    FijarEsperaLectorJet(200);
    FijarPasoPrevioLectorJet([] { ::sleep(4); });
}

class LectorJetAislado : public LectorJet {
protected:
    // The fixture: DateTestDatabase.mdb with eight bytes of the catalogue's table
    // definition inverted; libmdb reads a null pointer walking that catalogue.
    static QString ArchivoQueDerribaLaBiblioteca() {
        return carpetaFuentes() + QStringLiteral("/tests/core/referencia/datos/CatalogoQueDerribaLibmdb.mdb");
    }

    void TearDown() override {
        FijarPasoPrevioLectorJet({});
        FijarEsperaLectorJet(30000);
        LectorJet::TearDown();
    }
};

// Whatever the library does with the file (crashes, hangs), the program gets
// the damaged-file error with the file's path and goes on.
TEST_F(LectorJetAislado, UnaLecturaQueCaeOSeCuelgaEsUnArchivoDaniado) {
    struct Caso {
        const char* nombre;
        QString archivo;
        std::function<void(const QString&)> leer;
    };
    const QString copia = Copia(QStringLiteral("TRANSF.MDB")), roto = ArchivoQueDerribaLaBiblioteca();
    const std::vector<Caso> casos{
        {"la_biblioteca_cae_al_recorrer_el_catalogo", roto,
         [](const QString& r) { ArchivoTransferencia::Abrir(r); }},
        {"la_lista_de_tablas_del_archivo_que_la_derriba", roto, [](const QString& r) { TablasJet(r); }},
        {"la_lectura_se_cuelga_al_abrir", copia,
         [](const QString& r) {
             ColgarLaLectura();
             ArchivoTransferencia::Abrir(r);
         }},
        {"la_lectura_se_cuelga_al_leer_una_tabla", copia,
         [](const QString& r) {
             const auto a = ArchivoTransferencia::Abrir(r);
             ColgarLaLectura();
             a->Leer(QStringLiteral("DateTest"));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString& r = c.archivo;
        try {
            c.leer(r);
            ADD_FAILURE() << "se leyó sin error";
        } catch (const ExcepcionBD& e) {
            EXPECT_EQ(e.numero(), ErrBD::ArchivoDaniado);
            EXPECT_TRUE(e.descripcion().contains(QStringLiteral("dañado"))) << e.descripcion().toStdString();
            EXPECT_TRUE(e.descripcion().contains(r)) << e.descripcion().toStdString();
        }
        FijarPasoPrevioLectorJet({});
        FijarEsperaLectorJet(30000);
    }
    // And the reader still reads a good file afterwards.
    EXPECT_EQ(ArchivoTransferencia::Abrir(Muestra())->Leer(QStringLiteral("DateTest")).filas.size(), 6);
}

// The primary-production file read by a return's window: the crash is the
// window's own notice and an amount of 0, and the window goes on.
TEST_F(LectorJetAislado, CampestraQueDerribaLaBibliotecaSeAvisaYPropone0) {
    QDir().mkpath(ruta(QStringLiteral("campestra")));
    ASSERT_TRUE(QFile::copy(ArchivoQueDerribaLaBiblioteca(), ruta(QStringLiteral("campestra/Campestra.mdb"))));
    auto& d = DialogosPrueba::instalar();
    d.responder(vbOK);
    const QString carpeta = ruta(QStringLiteral("campestra"));
    const Importe p = ProponerDesdeCampestra(carpeta, QStringLiteral("DDJJ"), [&] {
        return SumaCampestra(carpeta, {"CUERPOP", "SBTCOSMEC", "IDCONTREM"}, QStringLiteral("20123456786"), 3,
                             QStringLiteral("2024"), Importe::DesdeEntero(100));
    });
    EXPECT_EQ(p, Importe());
    ASSERT_EQ(d.cajas.size(), 1);
    EXPECT_EQ(d.cajas[0].texto, QStringLiteral("No se pudo leer Campestra.mdb en %1: el archivo está dañado o no se "
                                               "puede leer.")
                                    .arg(QDir::toNativeSeparators(carpeta)));
}
}  // namespace
