#include "CarpetaPrueba.h"
#include "platform/ui/Impresoras.h"
#include "platform/ui/Ini.h"
#include "platform/ui/Portapapeles.h"
#include "platform/ui/Sistema.h"
#include "platform/ui/DialogosArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QSaveFile>

#include <atomic>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The program's own subfolder of the temporary folder for the user running the test.
QString SubcarpetaDelUsuario() { return QStringLiteral("zrt-temporal-%1").arg(::getuid()); }

// A user that is not the one running the test (nobody), for what needs another owner.
constexpr uid_t kOtroUsuario = 65534;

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
    EXPECT_EQ(QFileInfo(a).absolutePath(), ruta("temporal/" + SubcarpetaDelUsuario()));
    struct stat archivo {}, carpeta {};
    ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &archivo), 0);
    ASSERT_EQ(::stat(QFile::encodeName(ruta("temporal/" + SubcarpetaDelUsuario())).constData(), &carpeta), 0);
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
    // Six characters but not all letters or digits: the user's, not a copy.
    for (const char* n : {"RET.TXT", "RET.TXT.zrt-parcial-a1B2c3", "RET.TXT.bak", "OTRO.TXT.zrt-parcial-a1B2c3",
                          "RET.TXT.zrt-parcial-a1B2c3d", "RET.TXT.zrt-parcial-Ab-12C", "RET.TXT.zrt-parcial-Ab.12C"})
        crear(QString::fromUtf8(n));
    QuitarCopiasAMedias(ruta("RET.TXT"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"OTRO.TXT.zrt-parcial-a1B2c3", "RET.TXT", "RET.TXT.bak", "RET.TXT.zrt-parcial-Ab-12C",
                           "RET.TXT.zrt-parcial-Ab.12C", "RET.TXT.zrt-parcial-a1B2c3d"}));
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
    esperados << "RetSellE20123456700032024.txt" << "WIN.INI" << SubcarpetaDelUsuario();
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

// What Qt's save file did with a target that is a symbolic link (WIN.INI kept
// as one is the common case): the link stays, and the file it names, through
// every link on the way, is replaced, beside itself in its own folder, with
// its permissions; a link to a file not there yet makes that file.
TEST_F(Sistema, ReemplazoDeUnEnlaceReemplazaElArchivoQueNombra) {
    struct Caso {
        const char* nombre;
        bool relativo;   // the link names its file from the link's folder
        bool cadena;     // a link to a link
        bool existe;     // the file named is there
    } casos[] = {
        {"enlace_absoluto", false, false, true},
        {"enlace_relativo", true, false, true},
        {"dos_enlaces", false, true, true},
        {"enlace_a_un_archivo_que_falta", false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString base = ruta(QString::fromUtf8(c.nombre));
        ASSERT_TRUE(QDir().mkpath(base + "/real"));
        ASSERT_TRUE(QDir().mkpath(base + "/ini"));
        const QString real = base + "/real/WIN.INI", enlace = base + "/ini/WIN.INI";
        if (c.existe) {
            QFile f(real);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("viejo");
            f.close();
            ASSERT_TRUE(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ReadGroup));
        }
        QStringList enlaces{"WIN.INI"};
        if (c.cadena) {
            ASSERT_TRUE(QFile::link(real, base + "/ini/medio.ini"));
            ASSERT_TRUE(QFile::link(base + "/ini/medio.ini", enlace));
            enlaces << "medio.ini";
        } else {
            ASSERT_EQ(::symlink(c.relativo ? "../real/WIN.INI" : QFile::encodeName(real).constData(),
                                QFile::encodeName(enlace).constData()),
                      0);
        }
        const QString nombrado = QFileInfo(enlace).symLinkTarget();
        {
            ArchivoReemplazo f(enlace);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.errorString().toStdString();
            EXPECT_TRUE(f.fileName().startsWith(real + ".zrt-parcial-")) << f.fileName().toStdString();
            f.write("nuevo");
            ASSERT_TRUE(f.commit()) << f.errorString().toStdString();
        }
        EXPECT_TRUE(QFileInfo(enlace).isSymLink());
        EXPECT_EQ(QFileInfo(enlace).symLinkTarget(), nombrado);
        QFile leido(real);
        ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
        EXPECT_EQ(leido.readAll(), QByteArray("nuevo"));
        EXPECT_EQ(QDir(base + "/real").entryList(QDir::Files | QDir::Hidden), QStringList{"WIN.INI"});
        enlaces.sort();
        EXPECT_EQ(QDir(base + "/ini").entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), enlaces);
        if (c.existe) {
            EXPECT_EQ(QFileInfo(real).permissions() & QFileDevice::Permissions(0x7077),
                      QFileDevice::Permissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        }
    }
    // WIN.INI itself, kept as a link: the settings go into the file it names.
    const QString enlace = ruta("enlace_absoluto/ini/WIN.INI");
    qputenv("ZRT_WININI", enlace.toUtf8());
    ASSERT_TRUE(EscribirIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Path"), QStringLiteral("C:\\ZRT")));
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    QFile ini(ruta("enlace_absoluto/real/WIN.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Path=C:\\ZRT"));
}

// Runs f as a user that may not write what the test made (nobody, where the
// test runs as root; the test's own user otherwise) in a child process, and
// gives back what it returned.
QByteArray ComoUsuarioSinPermisos(const std::function<QByteArray()>& f) {
    int tubo[2];
    if (::pipe(tubo) != 0)
        return {};
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        QByteArray r = "sin usuario";
        if (::geteuid() != 0 || (::setgid(kOtroUsuario) == 0 && ::setuid(kOtroUsuario) == 0))
            r = f();
        (void)!::write(tubo[1], r.constData(), r.size());
        ::_exit(0);
    }
    ::close(tubo[1]);
    QByteArray r;
    char b[512];
    for (ssize_t n; (n = ::read(tubo[0], b, sizeof b)) > 0;)
        r.append(b, n);
    ::close(tubo[0]);
    ::waitpid(hijo, nullptr, 0);
    return r;
}

// What Qt's save file refused, refused with its words: a file the user may not
// write is not replaced although the folder lets the user create files (the
// new file would be the writer's), nor is a folder; the target stays as it was
// and no partial copy is left.
TEST_F(Sistema, ReemplazoRehusaLoQueElUsuarioNoPuedeEscribirComoQt) {
    const QString compartida = ruta("compartida");
    ASSERT_TRUE(QDir().mkpath(compartida));
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(compartida).constData(), 0777), 0);
    const auto archivo = [&](const QString& nombre) {
        QFile f(QDir(compartida).filePath(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("viejo");
        f.close();
        EXPECT_TRUE(QFile::setPermissions(f.fileName(), QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                            QFileDevice::ReadOther));
    };
    archivo("RET.TXT");
    archivo("WIN.INI");
    ASSERT_TRUE(QFile::link(QDir(compartida).filePath("WIN.INI"), QDir(compartida).filePath("enlace.ini")));
    // A folder the user may write in: refused as a folder.
    ASSERT_TRUE(QDir().mkpath(QDir(compartida).filePath("carpeta.txt")));
    ASSERT_EQ(::chmod(QFile::encodeName(QDir(compartida).filePath("carpeta.txt")).constData(), 0777), 0);
    for (const char* nombre : {"RET.TXT", "enlace.ini", "carpeta.txt"}) {
        SCOPED_TRACE(nombre);
        const QString destino = QDir(compartida).filePath(QString::fromUtf8(nombre));
        const QByteArray r = ComoUsuarioSinPermisos([&] {
            QSaveFile qt(destino);
            const bool qtAbre = qt.open(QIODevice::WriteOnly);
            ArchivoReemplazo f(destino);
            const bool abre = f.open(QIODevice::WriteOnly);
            if (abre) {
                f.write("nuevo");
                (void)f.commit();
            }
            return (QStringList{qtAbre ? "1" : "0", qt.errorString(), abre ? "1" : "0", f.errorString()}.join('\n'))
                .toUtf8();
        });
        const QStringList partes = QString::fromUtf8(r).split('\n');
        ASSERT_EQ(partes.size(), 4) << r.toStdString();
        EXPECT_EQ(partes[0], "0");
        EXPECT_EQ(partes[2], "0");
        EXPECT_FALSE(partes[3].isEmpty());
        EXPECT_EQ(partes[3], partes[1]);
    }
    for (const char* nombre : {"RET.TXT", "WIN.INI"}) {
        QFile f(QDir(compartida).filePath(QString::fromUtf8(nombre)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("viejo")) << nombre;
    }
    EXPECT_TRUE(QFileInfo(QDir(compartida).filePath("carpeta.txt")).isDir());
    EXPECT_EQ(QDir(compartida).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                         QDir::Name),
              (QStringList{"RET.TXT", "WIN.INI", "carpeta.txt", "enlace.ini"}));
}

// The program's own temporary folder removed while the program runs (a
// clean-up of the cache folder): the next file made there makes it again,
// only the user's, and held again as every running copy holds it.
TEST_F(Sistema, CarpetaTemporalQuitadaSeVuelveAHacerConSuModoYSuBloqueo) {
    const QString carpeta = CarpetaTemporal();
    ASSERT_TRUE(QDir(carpeta).removeRecursively());
    // A umask that would leave the owner without write or search.
    const mode_t antes = ::umask(0277);
    const QString a = ArchivoTemporal(CarpetaTemporal(), QStringLiteral("ZRT"));
    ::umask(antes);
    EXPECT_EQ(CarpetaTemporal(), carpeta);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(QFileInfo(a).absolutePath() + QLatin1Char('/'), carpeta);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(carpeta).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    // Another program's exclusive try finds this one there.
    const QByteArray c = QFile::encodeName(carpeta);
    const pid_t otro = ::fork();
    ASSERT_GE(otro, 0);
    if (otro == 0) {
        const int fd = ::open(c.constData(), O_RDONLY | O_DIRECTORY);
        ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 ? 0 : 1);
    }
    int estado = -1;
    ::waitpid(otro, &estado, 0);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "nadie retiene la carpeta";
}

// Where the folder the setting names is shared by several users, each has a
// subfolder of its own. A subfolder of the user's name that is not the
// user's own closed one (open to others, another user's, a link, a file) is
// not used, nor touched: the next name is made; when none can be had, no
// temporary file is made at all.
TEST_F(Sistema, CadaUsuarioTieneSuCarpetaTemporalYSoloLaUsaSiEsSuyaYCerrada) {
    const auto carpeta = [](const QString& ruta, mode_t modo) {
        EXPECT_EQ(::mkdir(QFile::encodeName(ruta).constData(), 0700), 0) << ruta.toStdString();
        EXPECT_EQ(::chmod(QFile::encodeName(ruta).constData(), modo), 0);
    };
    struct Caso {
        const char* nombre;
        std::function<void(const QString&)> dejar;   // what is found under the user's name
        bool soloRoot = false;
    } casos[] = {
        {"abierta_a_todos", [&](const QString& r) { carpeta(r, 0777); }},
        {"legible_por_el_grupo", [&](const QString& r) { carpeta(r, 0750); }},
        {"de_otro_usuario",
         [&](const QString& r) {
             carpeta(r, 0700);
             EXPECT_EQ(::chown(QFile::encodeName(r).constData(), kOtroUsuario, kOtroUsuario), 0);
         },
         true},
        {"un_enlace_a_una_carpeta_propia",
         [&](const QString& r) {
             carpeta(r + ".otra", 0700);
             EXPECT_TRUE(QFile::link(r + ".otra", r));
         }},
        {"un_archivo",
         [](const QString& r) {
             QFile f(r);
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.soloRoot && ::geteuid() != 0)
            continue;
        const QString base = ruta(QStringLiteral("base-") + QString::fromUtf8(c.nombre));
        ASSERT_TRUE(QDir().mkpath(base));
        qputenv("ZRT_CARPETA_TEMPORAL", base.toUtf8());
        const QString suya = base + QLatin1Char('/') + SubcarpetaDelUsuario();
        c.dejar(suya);
        const QString a = ArchivoTemporal(CarpetaTemporal(), QStringLiteral("ZRT"));
        EXPECT_EQ(CarpetaTemporal(), suya + QStringLiteral("-1/"));
        EXPECT_EQ(QFileInfo(a).absolutePath(), suya + QStringLiteral("-1"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(suya + "-1").constData(), &st), 0);
        EXPECT_EQ(st.st_uid, ::getuid());
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(QDir(suya).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    }
    // No name fit to use: nothing is written in any of them.
    const QString base = ruta("base-ninguna");
    ASSERT_TRUE(QDir().mkpath(base));
    qputenv("ZRT_CARPETA_TEMPORAL", base.toUtf8());
    carpeta(base + QLatin1Char('/') + SubcarpetaDelUsuario(), 0777);
    for (int n = 1; n < 8; ++n)
        carpeta(base + QLatin1Char('/') + SubcarpetaDelUsuario() + QStringLiteral("-%1").arg(n), 0777);
    EXPECT_EQ(ArchivoTemporal(CarpetaTemporal(), QStringLiteral("ZRT")), QString());
    EXPECT_EQ(ArchivoTemporal(QString(), QStringLiteral("ZRT")), QString());
    for (const QString& sub : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_EQ(QDir(base + QLatin1Char('/') + sub).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{})
            << sub.toStdString();

    // A folder all users share (mode 1777), this user's subfolder made first:
    // another user still gets one of its own and makes its files there.
    if (::geteuid() != 0)
        return;
    const QString compartida = ruta("compartida");
    ASSERT_TRUE(QDir().mkpath(compartida));
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(compartida).constData(), 01777), 0);
    qputenv("ZRT_CARPETA_TEMPORAL", compartida.toUtf8());
    ASSERT_FALSE(ArchivoTemporal(CarpetaTemporal(), QStringLiteral("ZRT")).isEmpty());
    const QByteArray delOtro = ComoUsuarioSinPermisos([] { return ArchivoTemporal(CarpetaTemporal(), "ZRT").toUtf8(); });
    EXPECT_EQ(QFileInfo(QString::fromUtf8(delOtro)).absolutePath(),
              compartida + QStringLiteral("/zrt-temporal-%1").arg(kOtroUsuario));
}

// The folder the setting names, missing, is made by the first program that
// needs it as a shared temporary folder is (1777, whatever that user's umask):
// the user's own subfolder in it stays closed (0700), and another user makes
// its own there too. A folder already there keeps its mode.
TEST_F(Sistema, LaCarpetaQueNombraElAjusteSeHaceCompartidaYLaDelUsuarioCerrada) {
    const QString base = ruta("no-existe/temporal");
    qputenv("ZRT_CARPETA_TEMPORAL", base.toUtf8());
    const mode_t antes = ::umask(0022);
    const QString a = ArchivoTemporal(CarpetaTemporal(), QStringLiteral("ZRT"));
    ::umask(antes);
    ASSERT_FALSE(a.isEmpty());
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(base).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 01777u);
    ASSERT_EQ(::stat(QFile::encodeName(base + QLatin1Char('/') + SubcarpetaDelUsuario()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(ruta("no-existe")).constData(), 0755), 0);
        const QByteArray delOtro =
            ComoUsuarioSinPermisos([] { return ArchivoTemporal(CarpetaTemporal(), "ZRT").toUtf8(); });
        EXPECT_EQ(QFileInfo(QString::fromUtf8(delOtro)).absolutePath(),
                  base + QStringLiteral("/zrt-temporal-%1").arg(kOtroUsuario));
    }

    // One the administrator made keeps the mode it was given.
    const QString hecha = ruta("hecha");
    ASSERT_EQ(::mkdir(QFile::encodeName(hecha).constData(), 0750), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(hecha).constData(), 0750), 0);
    qputenv("ZRT_CARPETA_TEMPORAL", hecha.toUtf8());
    ASSERT_FALSE(ArchivoTemporal(CarpetaTemporal(), QStringLiteral("ZRT")).isEmpty());
    ASSERT_EQ(::stat(QFile::encodeName(hecha).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
}

// Whether a process waits for the flock lock of that file (the kernel's
// list of locks names the waiters with "->").
bool EsperaElBloqueo(ino_t inodo) {
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fin = ":" + QByteArray::number(qulonglong(inodo)) + " ";
    for (const QByteArray& l : locks.readAll().split('\n'))
        if (l.contains("->") && l.contains("FLOCK") && l.contains(fin))
            return true;
    return false;
}

// Two running copies at their exclusive try at once: the try gives up the
// shared lock for a moment, so while another copy is in that moment (its turn
// taken) this one waits for the turn, and then finds the other still there:
// neither takes itself to be alone.
TEST_F(Sistema, DosProgramasEnLaPruebaExclusivaALaVezNoSeCreenSolos) {
    if (!QFile(QStringLiteral("/proc/locks")).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "Sin /proc/locks no se ve quién espera un bloqueo.";
    const QString carpeta = QDir(CarpetaTemporal()).path();
    const QByteArray c = QFile::encodeName(carpeta), turno = QFile::encodeName(carpeta + "/zrt-turno");
    int tubo[2], vuelta[2];
    ASSERT_EQ(::pipe(tubo), 0);
    ASSERT_EQ(::pipe(vuelta), 0);
    const pid_t otro = ::fork();
    ASSERT_GE(otro, 0);
    if (otro == 0) {   // another program, held in the middle of its exclusive try
        const int fd = ::open(c.constData(), O_RDONLY | O_DIRECTORY);
        ::flock(fd, LOCK_SH);
        const int t = ::open(turno.constData(), O_RDWR | O_CREAT, 0600);
        ::flock(t, LOCK_EX);
        ::flock(fd, LOCK_UN);
        char x = 1;
        (void)!::write(tubo[1], &x, 1);
        (void)!::read(vuelta[0], &x, 1);
        char sola = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
        ::flock(fd, LOCK_SH);
        ::close(t);
        (void)!::write(tubo[1], &sola, 1);
        (void)!::read(vuelta[0], &x, 1);
        ::_exit(0);
    }
    char x = 0;
    ASSERT_EQ(::read(tubo[0], &x, 1), 1);
    struct stat st {};
    ASSERT_EQ(::stat(turno.constData(), &st), 0);
    std::atomic<int> sola{-1};
    std::thread esta([&] { sola = SinOtraCopiaEnMarcha([] {}) ? 1 : 0; });
    // Until this one waits for the turn, or has done without waiting.
    while (sola == -1 && !EsperaElBloqueo(st.st_ino))
        ::usleep(1000);
    (void)!::write(vuelta[1], &x, 1);
    char otraSola = -1;
    EXPECT_EQ(::read(tubo[0], &otraSola, 1), 1);
    esta.join();
    (void)!::write(vuelta[1], &x, 1);
    ::waitpid(otro, nullptr, 0);
    for (int fd : {tubo[0], tubo[1], vuelta[0], vuelta[1]})
        ::close(fd);
    EXPECT_EQ(otraSola, 0);
    EXPECT_EQ(sola, 0);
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
