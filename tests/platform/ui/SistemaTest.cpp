#include "CarpetaPrueba.h"
#include "platform/ui/Impresoras.h"
#include "platform/ui/Ini.h"
#include "platform/ui/Portapapeles.h"
#include "platform/ui/Sistema.h"
#include "platform/ui/DialogosArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class Sistema : public CarpetaPrueba {
protected:
    void crear(const QString& nombre) {
        QFile f(ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Runs f while another program (a child process) holds the temporary
    // folder as every running copy of the program does.
    void ConOtroProgramaEnMarcha(const std::function<void()>& f) {
        const QByteArray carpeta = QFile::encodeName(QDir(CarpetaTemporal()).path());
        int tubo[2], vuelta[2];
        ASSERT_EQ(::pipe(tubo), 0);
        ASSERT_EQ(::pipe(vuelta), 0);
        const pid_t otro = ::fork();
        ASSERT_GE(otro, 0);
        if (otro == 0) {   // another program using the folder until told to end
            const int fd = ::open(carpeta.constData(), O_RDONLY | O_DIRECTORY);
            ::flock(fd, LOCK_SH);
            char c = 1;
            (void)::write(tubo[1], &c, 1);
            (void)::read(vuelta[0], &c, 1);
            ::_exit(0);
        }
        char c = 0;
        ASSERT_EQ(::read(tubo[0], &c, 1), 1);
        f();
        (void)::write(vuelta[1], &c, 1);
        ::waitpid(otro, nullptr, 0);
        for (int fd : {tubo[0], tubo[1], vuelta[0], vuelta[1]}) ::close(fd);
    }
};

TEST_F(Sistema, ExisteArchivoConComodinesYSinMayusculas) {
    crear(QStringLiteral("RETES0104.txt"));
    crear(QStringLiteral("Lista [1].txt"));
    ASSERT_TRUE(QDir().mkpath(ruta("rpt")));
    struct Caso {
        QString patron;
        bool esperado;
    } casos[] = {
        {ruta("RETES0104.txt"), true},
        {ruta("retes0104.TXT"), true},
        {ruta("RETES*"), true},
        {ruta("ret??0104.txt"), true},
        {ruta("RETAU*"), false},
        {ruta("RETES0104.*"), true},
        {ruta("*.*"), true},
        {ruta("[rR]ETES0104.txt"), false},   // "[" is no wildcard on Windows
        {ruta("Lista [1].txt"), true},
        {ruta("lista [?].TXT"), true},
        {ruta("rpt.*"), true},
        {ruta("rpt").replace(QLatin1Char('/'), QLatin1Char('\\')), true},
        {ruta("RETES*").replace(QLatin1Char('/'), QLatin1Char('\\')), true},
        {ruta("rpt"), true},
        {ruta("RPT/"), true},
        {ruta("nada/RETES*"), false},
        {QString(), false},
        {QStringLiteral("\x01:/<>|"), false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ExisteArchivoComodin(c.patron), c.esperado) << c.patron.toStdString();
    EXPECT_EQ(RutaSinMayusculas(ruta("retes0104.TXT")), ruta("RETES0104.txt"));
    EXPECT_EQ(RutaSinMayusculas(ruta("falta.txt")), ruta("falta.txt"));
}

TEST_F(Sistema, ArchivoTemporalCreaElArchivoVacio) {
    const QString a = ArchivoTemporal(dir_.path(), QStringLiteral("PDFX"));
    const QString b = ArchivoTemporal(dir_.path(), QStringLiteral("PDFX"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QStringLiteral("PDF")));
    EXPECT_FALSE(QFileInfo(a).fileName().startsWith(QStringLiteral("PDFX")));
    EXPECT_TRUE(QFileInfo(a).isFile());
    EXPECT_EQ(QFileInfo(a).size(), 0);
    EXPECT_EQ(ArchivoTemporal(ruta("no-existe"), QStringLiteral("ZRT")), QString());
    EXPECT_TRUE(CarpetaTemporal().endsWith(QLatin1Char('/')));
}

// The files of a diskette or records file hold taxpayers' rows: they go in
// the program's own folder (its own subfolder of the one the setting names),
// which only the user may enter, and only the user may read them, whatever the umask.
TEST_F(Sistema, ArchivosTemporalesSoloDelUsuario) {
    const mode_t antes = ::umask(022);
    const QString a = ArchivoTemporal(CarpetaTemporal(), QStringLiteral("ZRT"));
    ::umask(antes);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(QFileInfo(a).absolutePath(), ruta("temporal/zrt-temporal"));
    struct stat archivo {}, carpeta {};
    ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &archivo), 0);
    ASSERT_EQ(::stat(QFile::encodeName(ruta("temporal/zrt-temporal")).constData(), &carpeta), 0);
    EXPECT_EQ(archivo.st_mode & 0777, 0600u);
    EXPECT_EQ(carpeta.st_mode & 0777, 0700u);
}

// A run killed while it wrote leaves its temporary file with the whole new
// file in it: the next start removes it, unless another running program is
// using the folder (its file may be the one being written).
TEST_F(Sistema, ArranqueQuitaLoQueDejoUnaEjecucionMatada) {
    const QString dejado = QDir(CarpetaTemporal()).filePath(QStringLiteral("ZRT1A2B.tmp"));
    const auto dejar = [&] {
        QFile f(dejado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("20123456786;RET;1500,00\r\n");
    };
    dejar();
    ConOtroProgramaEnMarcha([&] {
        LimpiarCarpetaTemporal();
        EXPECT_TRUE(QFile::exists(dejado));
    });

    LimpiarCarpetaTemporal();
    EXPECT_FALSE(QFile::exists(dejado));
    // Nothing but the file through which running programs take turns at clearing.
    EXPECT_EQ(QDir(CarpetaTemporal()).entryList(QDir::Files | QDir::Hidden), QStringList{"zrt-turno"});
    // The folder is still this program's to use.
    EXPECT_FALSE(ArchivoTemporal(CarpetaTemporal(), QStringLiteral("ZRT")).isEmpty());
}

// A copy a killed run left beside the target ("RET.TXT.zrt-parcial-XXXXXX")
// goes at the next write of that file; other files beside it stay.
TEST_F(Sistema, CopiasAMediasDelDestinoSeQuitan) {
    for (const char* n : {"RET.TXT", "RET.TXT.zrt-parcial-a1B2c3", "RET.TXT.bak", "OTRO.TXT.zrt-parcial-a1B2c3",
                          "RET.TXT.zrt-parcial-a1B2c3d"})
        crear(QString::fromUtf8(n));
    QuitarCopiasAMedias(ruta("RET.TXT"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"OTRO.TXT.zrt-parcial-a1B2c3", "RET.TXT", "RET.TXT.bak", "RET.TXT.zrt-parcial-a1B2c3d"}));
}

// A folder of the user's, named as the temporary folder and holding the
// records file beside its copies and WIN.INI: every file the user (or another
// program) keeps there survives every clean-up, however like the program's
// own names it looks; only what the program itself names so goes.
TEST_F(Sistema, LimpiezasQuitanSoloLoQueHizoElPrograma) {
    const QString usuario = ruta("Documentos");
    qputenv("ZRT_CARPETA_TEMPORAL", usuario.toUtf8());
    qputenv("ZRT_WININI", QDir(usuario).filePath("WIN.INI").toUtf8());
    const QString propia = QDir(CarpetaTemporal()).path();
    const QString destino = QDir(usuario).filePath("RetSellE20123456700032024.txt");
    const QStringList delUsuario{
        "RetSellE20123456700032024.txt.backup", "RetSellE20123456700032024.txt.COPIA1",
        "RetSellE20123456700032024.txt.marzo1", "RetSellE20123456700032024.txt.viejo2",
        "RetSellE20123456700032024.txt.zrt-parcial-a1B2c",      // five characters
        "RetSellE20123456700032024.txt.zrt-parcial-a1B2c3.bak",
        "RET.TXT", "RET.TXT.Ab12Cd",                            // another program's copy in progress
        "WIN.INI.Ab12Cd", "WIN.INI.bak", "WIN.INI.zrt-parcial-Ab12Cd.txt",
        "ZRT1A2B.tmp", "informe.tmp", "notas.txt"};
    const QStringList propiosDelUsuario{"ZRT1A2B.tmp.bak", "ZRT12345.tmp", "ZRTXYZ.tmp", "zrt1a2b.tmp",
                                        "ZRT1A2B.TMP", "PDF1A2B.tmp", "apunte.txt"};
    const auto crearEn = [](const QString& carpeta, const QString& nombre) {
        QFile f(QDir(carpeta).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("del usuario\r\n");
    };
    for (const QString& n : delUsuario)
        crearEn(usuario, n);
    for (const QString& n : propiosDelUsuario)
        crearEn(propia, n);
    // What a killed run of the program left: its temporary file, its partial
    // copies beside the records file and WIN.INI.
    crearEn(propia, "ZRT9F3C.tmp");
    crearEn(usuario, "RetSellE20123456700032024.txt.zrt-parcial-Q7w8E9");
    crearEn(usuario, "WIN.INI.zrt-parcial-Xy12Zz");

    LimpiarCarpetaTemporal();
    QuitarCopiasAMedias(QDir(usuario).filePath("RET.TXT"));
    {
        ArchivoReemplazo f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("20123456700;SELLO\r\n");
        ASSERT_TRUE(f.commit());
    }
    ASSERT_TRUE(EscribirIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Path"), usuario));

    QStringList esperados = delUsuario;
    esperados << "RetSellE20123456700032024.txt" << "WIN.INI" << "zrt-temporal";
    esperados.sort();
    EXPECT_EQ(QDir(usuario).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), esperados);
    QStringList enLaPropia = propiosDelUsuario;
    enLaPropia << "zrt-turno";
    enLaPropia.sort();
    EXPECT_EQ(QDir(propia).entryList(QDir::Files | QDir::Hidden, QDir::Name), enLaPropia);
    QFile escrito(destino);
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    EXPECT_EQ(escrito.readAll(), QByteArray("20123456700;SELLO\r\n"));
}

// A partial copy goes only when no other running copy of the program holds
// the temporary folder: the other one may be writing it right now.
TEST_F(Sistema, CopiaAMediasDeOtroProgramaEnMarchaQueda) {
    const QString copia = ruta("RET.TXT.zrt-parcial-a1B2c3");
    crear("RET.TXT.zrt-parcial-a1B2c3");
    ConOtroProgramaEnMarcha([&] {
        QuitarCopiasAMedias(ruta("RET.TXT"));
        EXPECT_TRUE(QFile::exists(copia));
    });
    QuitarCopiasAMedias(ruta("RET.TXT"));
    EXPECT_FALSE(QFile::exists(copia));
}

// The replacement keeps the target's permissions and, failing, leaves the
// target as it was and no partial copy.
TEST_F(Sistema, ReemplazoConservaPermisosYNoDejaCopia) {
    const QString destino = ruta("RET.TXT");
    {
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("viejo");
    }
    ASSERT_TRUE(QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    {
        ArchivoReemplazo f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nuevo");
        ASSERT_TRUE(f.fileName().startsWith(destino + ".zrt-parcial-")) << f.fileName().toStdString();
        // Not committed: gone with the object.
    }
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"RET.TXT"});
    {
        ArchivoReemplazo f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nuevo");
        ASSERT_TRUE(f.commit());
    }
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"RET.TXT"});
    EXPECT_EQ(QFileInfo(destino).permissions() & QFileDevice::Permissions(0x7077),
              QFileDevice::Permissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ArchivoReemplazo sinCarpeta(ruta("no-existe/RET.TXT"));
    EXPECT_FALSE(sinCarpeta.open(QIODevice::WriteOnly));
}

TEST_F(Sistema, CarpetasDeWindowsYEspacioLibre) {
    qputenv("ZRT_CARPETA_WINDOWS", ruta("win/").toUtf8());
    EXPECT_EQ(CarpetaWindows(), ruta("win"));
    EXPECT_TRUE(QFileInfo(ruta("win")).isDir());
    qunsetenv("ZRT_CARPETA_WINDOWS");
    EXPECT_GT(EspacioLibre(dir_.path()), 0);
    EXPECT_EQ(EspacioLibre(QString()), 0);
}

// Inside a chroot or a container the mount table does not list the path's
// volume: the free space of the path itself is still read. Needs root to chroot; a child process does
// it, so the test program keeps its own root.
TEST_F(Sistema, EspacioLibreDentroDeUnChroot) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "Sin permisos de root no se puede entrar en un chroot: la prueba no corre aquí.";
    ASSERT_TRUE(QDir().mkpath(ruta("raiz/datos")));
    // The mount table a container shows: mounts that do not hold the path.
    ASSERT_TRUE(QDir().mkpath(ruta("raiz/proc/self")));
    QFile tabla(ruta("raiz/proc/self/mountinfo"));
    ASSERT_TRUE(tabla.open(QIODevice::WriteOnly));
    tabla.write("21 1 0:19 / /otra rw,relatime - tmpfs tmpfs rw\n");
    tabla.close();
    QFile mtab(ruta("raiz/proc/mounts"));
    ASSERT_TRUE(mtab.open(QIODevice::WriteOnly));
    mtab.write("tmpfs /otra tmpfs rw 0 0\n");
    mtab.close();
    const QByteArray raiz = QFile::encodeName(ruta("raiz"));
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        ::close(tubo[0]);
        qint64 libre = -1;
        if (::chroot(raiz.constData()) == 0 && ::chdir("/") == 0)
            libre = EspacioLibre(QStringLiteral("/datos"));
        (void)!::write(tubo[1], &libre, sizeof libre);
        ::_exit(0);
    }
    ::close(tubo[1]);
    qint64 libre = -2;
    EXPECT_EQ(::read(tubo[0], &libre, sizeof libre), static_cast<ssize_t>(sizeof libre));
    ::close(tubo[0]);
    ::waitpid(hijo, nullptr, 0);
    EXPECT_GT(libre, 0);
}

// The free-space source is the one the program asks: a double stands in for a
// full or an unknown volume, and every caller sees its figure for that path.
TEST(EspacioLibre, FuenteInstalable) {
    struct Doble : FuenteEspacioLibre {
        QStringList pedidas;
        qint64 Libre(const QString& ruta) override {
            pedidas << ruta;
            return ruta.endsWith(QLatin1String("lleno")) ? 0 : ruta.endsWith(QLatin1String("roto")) ? -1 : 4096;
        }
    };
    auto doble = std::make_unique<Doble>();
    Doble& d = *doble;
    instalarFuenteEspacioLibre(std::move(doble));
    EXPECT_EQ(EspacioLibre(QStringLiteral("/mnt/disco")), 4096);
    EXPECT_EQ(EspacioLibre(QStringLiteral("/mnt/lleno")), 0);
    EXPECT_EQ(EspacioLibre(QStringLiteral("/mnt/roto")), 0);
    EXPECT_EQ(d.pedidas, (QStringList{"/mnt/disco", "/mnt/lleno", "/mnt/roto"}));
    instalarFuenteEspacioLibre(nullptr);
}

TEST_F(Sistema, ImpresoraPdfDesdeWinIni) {
    EXPECT_EQ(CarpetaImpresoraPdf(), QString());
    EXPECT_EQ(ArchivoImpresoraPdf(QStringLiteral("x")), QString());
    ASSERT_TRUE(EscribirIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("ImpresoraPDF"), ruta("pdf")));
    EXPECT_TRUE(HayImpresoraInstalada());
    const QString a = ArchivoImpresoraPdf(QStringLiteral("crppSI2101"));
    EXPECT_EQ(a, ruta("pdf/crppSI2101-1.pdf"));
    QFile(a).open(QIODevice::WriteOnly);
    EXPECT_EQ(ArchivoImpresoraPdf(QStringLiteral("crppSI2101")), ruta("pdf/crppSI2101-2.pdf"));
}

TEST(Portapapeles, SoloLimpiaRegistrosPropios) {
    struct Caso {
        QString texto;
        bool propio;
    } casos[] = {
        {QStringLiteral("[0719Con]\r20123456789\rPEREZ"), true},
        {QStringLiteral("[0719Localidades]\r1\rSalta\r4400\rSalta"), true},
        {QStringLiteral("frmp301"), true},
        {QStringLiteral("lo que copió el usuario"), false},
        {QString(), false},
    };
    for (const Caso& c : casos) {
        Portapapeles::PonerTexto(c.texto);
        EXPECT_EQ(Portapapeles::LimpiarSiPropio({QStringLiteral("frmP301")}), c.propio) << c.texto.toStdString();
        EXPECT_EQ(Portapapeles::Texto().isEmpty(), c.propio || c.texto.isEmpty());
    }
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::black);
    Portapapeles::PonerImagen(img);
    EXPECT_TRUE(Portapapeles::TieneImagen());
    EXPECT_EQ(Portapapeles::Imagen().size(), QSize(4, 4));
}

TEST(DialogosArchivo, FiltroDeWindowsAQt) {
    EXPECT_EQ(FiltroQt(QStringLiteral("Retenciones (Ret*.txt)|Ret*.txt|Percepciones (Per*.txt)|Per*.txt|"
                                      "Retenciones Y Percepciones|Per*.txt;Ret*.txt")),
              QStringLiteral("Retenciones (Ret*.txt);;Percepciones (Per*.txt);;Retenciones Y Percepciones (Per*.txt Ret*.txt)"));
    EXPECT_EQ(FiltroQt(QString()), QString());
    auto& d = DialogosArchivoPrueba::instalar();
    d.responder({QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.txt")});
    OpcionesArchivo o;
    o.titulo = QStringLiteral("Importación de Retenciones y Percepciones");
    EXPECT_EQ(dialogosArchivo().Abrir(o).size(), 2);
    EXPECT_EQ(dialogosArchivo().Guardar(o), QString());   // nothing queued: cancelled
    EXPECT_EQ(d.pedidos.size(), 2);
    EXPECT_EQ(d.pedidos[0].titulo, o.titulo);
}
