#include <QCoreApplication>
#include <QCryptographicHash>
#include <QProcess>
#include <QThread>
#include <QtEndian>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <cmath>
#include <functional>
#include <atomic>
#include <gtest/gtest.h>
#include <iconv.h>
#include <signal.h>
#include <sys/resource.h>
#include <thread>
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
    FijarPausaLectorJet(4000);
}

class LectorJetAislado : public LectorJet {
protected:
    // The fixture: DateTestDatabase.mdb with eight bytes of the catalogue's table
    // definition inverted; libmdb reads a null pointer walking that catalogue.
    static QString ArchivoQueDerribaLaBiblioteca() {
        return carpetaFuentes() + QStringLiteral("/tests/core/referencia/datos/CatalogoQueDerribaLibmdb.mdb");
    }

    void TearDown() override {
        FijarPausaLectorJet(0);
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
        FijarPausaLectorJet(0);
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

namespace {

// The table's header keeps a count of its rows that a sound file may leave
// stale: the rows stored are read, whatever the count says. The counts of the
// sample and of a public Access 2010 file are set here to others.
TEST_F(LectorJet, UnaCuentaDeFilasViejaNoRechazaLasFilasGuardadas) {
    struct Caso {
        const char* nombre;
        QString archivo;
        QString tabla;
        qint64 filas;
    };
    // The row count is at byte 16 of the table's definition page.
    const auto conCuenta = [&](quint32 cuenta, const QString& origen = Muestra(), qint64 pagina = 18, quint32 guardada = 6) {
        const QString r = ruta(QStringLiteral("cuenta%1_%2").arg(cuenta).arg(QFileInfo(origen).fileName()));
        EXPECT_TRUE(QFile::copy(origen, r));
        QFile f(r);
        EXPECT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(pagina * 4096 + 16);
        char actual[4];
        EXPECT_EQ(f.read(actual, 4), 4);
        EXPECT_EQ(qFromLittleEndian<quint32>(actual), guardada) << "la muestra cambió";
        char nueva[4];
        qToLittleEndian(cuenta, nueva);
        f.seek(pagina * 4096 + 16);
        f.write(nueva, 4);
        return r;
    };
    // Table1 of this Access 2010 file has its definition on page 74 and 2 rows.
    const QString access2010 = QStringLiteral(ZRT_MUESTRAS_ACCESS "/V2010_testV2010.accdb");
    const std::vector<Caso> casos{
        {"access_2010_cuenta_menor", conCuenta(1, access2010, 74, 2), QStringLiteral("Table1"), 2},
        {"cuenta_menor", conCuenta(5), QStringLiteral("DateTest"), 6},
        {"cuenta_mayor", conCuenta(9), QStringLiteral("DateTest"), 6},
        {"cuenta_en_cero", conCuenta(0), QStringLiteral("DateTest"), 6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        try {
            const auto a = ArchivoTransferencia::Abrir(c.archivo);
            ASSERT_TRUE(a->ExisteTabla(c.tabla));
            const TablaTransferida t = a->Leer(c.tabla);
            EXPECT_EQ(t.filas.size(), c.filas);
            for (const QVariantList& f : t.filas) EXPECT_EQ(f.size(), t.campos.size());
        } catch (const ExcepcionBD& e) {
            ADD_FAILURE() << e.descripcion().toStdString();
        }
    }
}

// The reader's own refusals reach the program as the reader gave them: a file
// that is not a whole number of pages has its own message and no other line;
// a column of a type a reference table cannot hold is refused with its own
// error where it is read, the rest of its table read.
TEST_F(LectorJet, LosRechazosDelLectorLleganComoLosDio) {
    const QString cortado = Copia(QStringLiteral("cortado.mdb"), 10000);
    const QString ole = Copia(QStringLiteral("ole.mdb"));
    const QString calculada = carpetaFuentes() + QStringLiteral("/tests/core/referencia/datos/V2010_calcFieldTestV2010.accdb");
    {
        // LongTextCol's column entry in DateTest's definition: its type byte,
        // a memo (12), made an OLE object (11).
        QFile f(ole);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(73891);
        char tipo = 0;
        ASSERT_TRUE(f.getChar(&tipo));
        ASSERT_EQ(tipo, 12) << "la muestra cambió";
        f.seek(73891);
        f.putChar(11);
    }
    struct Caso {
        const char* nombre;
        std::function<void()> leer;
        long numero;
        QString descripcion;
    } casos[] = {
        {"archivo_cortado", [&] { ArchivoTransferencia::Abrir(cortado); }, ErrBD::ArchivoDaniado,
         QStringLiteral("El archivo %1 está dañado o incompleto y no se puede leer.").arg(cortado)},
        {"tipo_que_no_se_lee", [&] { ArchivoTransferencia::Abrir(ole)->Leer(QStringLiteral("DateTest")).Columna("LongTextCol"); },
         ErrBD::TipoNoValido,
         QStringLiteral("El campo LongTextCol de la tabla DateTest del archivo %1 es de un tipo que no se puede leer.")
             .arg(ole)},
        // An Access 2010 calculated column (its first is LastFirst) is not read as if it were its result's kind.
        {"columna_calculada", [&] { ArchivoTransferencia::Abrir(calculada)->Leer(QStringLiteral("Table1")).Columna("LastFirst"); },
         ErrBD::TipoNoValido,
         QStringLiteral("El campo LastFirst de la tabla Table1 del archivo %1 es de un tipo que no se puede leer.")
             .arg(calculada)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        try {
            c.leer();
            ADD_FAILURE() << "se leyó sin error";
        } catch (const ExcepcionBD& e) {
            EXPECT_EQ(e.numero(), c.numero);
            EXPECT_EQ(e.descripcion(), c.descripcion);
        }
    }
}

// The reading process is a program of its own, started anew: another thread of
// the program that holds Qt's environment lock or the C library's charset
// conversion lock when a reading starts does not stop it.
TEST_F(LectorJet, OtroHiloConElEntornoOLaConversionNoDetieneLaLectura) {
    FijarEsperaLectorJet(5000);
    std::atomic<bool> fin{false};
    std::thread entorno([&] {
        while (!fin.load()) {
            qputenv("ZRT_PRUEBA_ENTORNO", "1");
            (void)qgetenv("ZRT_PRUEBA_ENTORNO");
        }
    });
    std::thread conversion([&] {
        while (!fin.load()) {
            const iconv_t c = iconv_open("UTF-8", "CP1252");
            if (c != iconv_t(-1)) iconv_close(c);
        }
    });
    int leidas = 0;
    for (int i = 0; i < 20; ++i) {
        try {
            if (ArchivoTransferencia::Abrir(Muestra())->Leer(QStringLiteral("DateTest")).filas.size() == 6) ++leidas;
        } catch (const ExcepcionBD& e) {
            ADD_FAILURE() << i << ": " << e.descripcion().toStdString();
        }
    }
    fin = true;
    entorno.join();
    conversion.join();
    qunsetenv("ZRT_PRUEBA_ENTORNO");
    FijarEsperaLectorJet(30000);
    EXPECT_EQ(leidas, 20);
}

// A reading process that crashes writes no core file, whatever limit the
// program runs under: no core of it is left in the folder it ran in. The
// process is made to crash (a segmentation fault) during its pause, once it
// has set itself up.
TEST_F(LectorJet, ElProcesoQueCaeNoDejaVolcado) {
    rlimit antes{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &antes), 0);
    rlimit abierto = antes;
    abierto.rlim_cur = antes.rlim_max;
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &abierto), 0);
    QProcess lector;
    lector.setWorkingDirectory(ruta(QString()));
    lector.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zrt-lector-jet"),
                 {QStringLiteral("--pausa"), QStringLiteral("60000"), QStringLiteral("tablas"), Muestra()});
    const bool empezado = lector.waitForStarted(60000);
    ::setrlimit(RLIMIT_CORE, &antes);
    ASSERT_TRUE(empezado);
    // Its own limits, once it set them: no core file at all.
    const QString limites = QStringLiteral("/proc/%1/limits").arg(lector.processId());
    bool listo = false;
    for (int intento = 0; intento < 1000 && !listo; ++intento) {
        QFile f(limites);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& l : f.readAll().split('\n'))
                listo = listo || (l.startsWith("Max core file size") && l.simplified().endsWith("0 0 bytes"));
        if (!listo) QThread::msleep(10);
    }
    EXPECT_TRUE(listo) << "el proceso de lectura no se quitó el volcado";
    ::kill(pid_t(lector.processId()), SIGSEGV);
    ASSERT_TRUE(lector.waitForFinished(60000));
    EXPECT_EQ(lector.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(QDir(ruta(QString())).entryList({QStringLiteral("core*")}, QDir::Files).isEmpty())
        << QDir(ruta(QString())).entryList(QDir::Files).join(u' ').toStdString();
}

}  // namespace
