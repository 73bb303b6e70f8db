// The user count beside a database: lock files that any user allowed to write
// the database can take, removed by the last user, and none for a file only read.
#include "platform/db/BaseDatos.h"

#include "BasePrueba.h"
#include "CarpetaPrueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QString kClave = QStringLiteral("clave-de-prueba");
constexpr uid_t kOtroUsuario = 65534;   // "nobody"

// Runs f as another system user in a child process; its engine number (0: no error).
long ComoOtroUsuario(const std::function<void()>& f) {
    int canal[2];
    if (::pipe(canal) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(60);
        ::close(canal[0]);
        long n = -1;
        if (::setgid(kOtroUsuario) == 0 && ::setuid(kOtroUsuario) == 0)
            n = NumeroDe(f);
        (void)!::write(canal[1], &n, sizeof n);
        ::_exit(0);
    }
    ::close(canal[1]);
    long n = -1;
    if (::read(canal[0], &n, sizeof n) != sizeof n)
        n = -1;
    ::close(canal[0]);
    ::waitpid(pid, nullptr, 0);
    return n;
}

// Whether every folder of the path lets other users pass through it.
bool OtrosLlegan(const QString& carpeta) {
    for (QString c = QFileInfo(carpeta).absoluteFilePath();; c = QFileInfo(c).path()) {
        struct stat st {};
        if (::stat(QFile::encodeName(c).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || !(st.st_mode & S_IXOTH))
            return false;
        if (QFileInfo(c).isRoot())
            return true;
    }
}

class Bloqueos : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        CrearBase(dir_.path());
    }
    void CrearBase(const QString& carpeta) {
        ruta_ = QDir(carpeta).filePath(QStringLiteral("ZRT-VELTA.mdb"));
        ldb_ = QDir(carpeta).filePath(QStringLiteral("ZRT-VELTA.ldb"));
        BaseDatos::Crear(ruta_, kClave);
        BaseDatos bd;
        bd.Abrir(ruta_, kClave);
        bd.Ejecutar(QStringLiteral("CREATE TABLE t (n INTEGER)"));
    }
    // The database moved to a folder of the test's own that another system
    // user may reach and write: the run's temporary folder may be private
    // (mode 0700), so the folder is made in the first of the usual temporary
    // places whose every parent lets others through. False when there is none.
    bool BaseCompartida() {
        for (const QString& lugar : {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"),
                                     QStringLiteral("/dev/shm")}) {
            if (!OtrosLlegan(lugar))
                continue;
            compartida_.emplace(QDir(lugar).filePath(QStringLiteral("zrt-bloqueos-XXXXXX")));
            if (!compartida_->isValid())
                continue;
            if (::chmod(QFile::encodeName(compartida_->path()).constData(), 0777) != 0)
                return false;
            CrearBase(compartida_->path());
            return ::chmod(QFile::encodeName(ruta_).constData(), 0666) == 0;
        }
        return false;
    }
    QString ruta_, ldb_;
    std::optional<QTemporaryDir> compartida_;
};

TEST_F(Bloqueos, ArchivoDeBloqueoConLosDerechosDeLaBaseYBorradoAlCerrar) {
    ASSERT_EQ(::chmod(QFile::encodeName(ruta_).constData(), 0664), 0);
    const mode_t antes = ::umask(077);
    {
        BaseDatos a, b;
        a.Abrir(ruta_, kClave);
        b.Abrir(ruta_, kClave);
        ::umask(antes);
        ASSERT_TRUE(QFile::exists(ldb_));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(ldb_).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0664u);
        a.Cerrar();
        EXPECT_TRUE(QFile::exists(ldb_));   // b still counts
    }
    ::umask(antes);
    EXPECT_FALSE(QFile::exists(ldb_));
}

// A lock file nobody holds (left by a program that died): taken as it is,
// and gone after the last close.
TEST_F(Bloqueos, ArchivoDeBloqueoAbandonadoNoEstorba) {
    {
        QFile f(ldb_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    BaseDatos bd;
    bd.Abrir(ruta_, kClave, ModoApertura::Exclusivo);
    bd.Cerrar();
    EXPECT_FALSE(QFile::exists(ldb_));
}

// Two system users on one database, the second one in a process of its own.
TEST_F(Bloqueos, DosUsuariosDelSistemaEnUnaBase) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "Hace falta ejecutar como root para abrir la base con otro usuario del sistema.";
    // The other user may write the database and its folder.
    ASSERT_TRUE(BaseCompartida()) << "Ninguna carpeta temporal es accesible para otro usuario.";
    const QString ruta = ruta_;
    const auto abrir = [ruta](ModoApertura modo) {
        return [ruta, modo] {
            BaseDatos bd;
            bd.Abrir(ruta, kClave, modo);
            bd.Ejecutar(QStringLiteral("INSERT INTO t VALUES (1)"));
        };
    };
    struct Caso {
        const char* nombre;
        bool ldbViejo;          // a lock file of an older release: the first user's, 0644
        bool primeroAbierto;    // the first user holds the database meanwhile
        ModoApertura modo;      // how the second user opens it
        long esperado;
    };
    const Caso casos[] = {
        {"compartida junto al primero", false, true, ModoApertura::Compartido, 0},
        {"exclusiva mientras el primero la tiene", false, true, ModoApertura::Exclusivo, ErrBD::ArchivoEnUsoExclusivo},
        {"compartida, bloqueo viejo del primero", true, true, ModoApertura::Compartido, 0},
        {"exclusiva, bloqueo viejo del primero que la tiene", true, true, ModoApertura::Exclusivo,
         ErrBD::ArchivoEnUsoExclusivo},
        {"exclusiva, bloqueo viejo abandonado", true, false, ModoApertura::Exclusivo, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(ldb_);
        if (c.ldbViejo) {
            QFile f(ldb_);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(::chmod(QFile::encodeName(ldb_).constData(), 0644), 0);
        }
        BaseDatos primero;
        if (c.primeroAbierto)
            primero.Abrir(ruta_, kClave);
        EXPECT_EQ(ComoOtroUsuario(abrir(c.modo)), c.esperado);
        if (c.primeroAbierto) {
            // The first user still works, and can open it once more beside the second's visit.
            EXPECT_NO_THROW(primero.Ejecutar(QStringLiteral("INSERT INTO t VALUES (2)")));
        }
    }
    EXPECT_FALSE(QFile::exists(ldb_));
}

// A transfer file is only read: no lock file beside it, so it reads from a
// folder nobody may write.
TEST_F(Bloqueos, SoloLecturaSinArchivoDeBloqueo) {
    BaseDatos bd;
    bd.Abrir(ruta_, kClave, ModoApertura::SoloLectura);
    EXPECT_EQ(bd.ConsultarValor(QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
    EXPECT_FALSE(QFile::exists(ldb_));
    EXPECT_NE(NumeroDe([&] { bd.Ejecutar(QStringLiteral("INSERT INTO t VALUES (1)")); }), 0);
    bd.Cerrar();
    if (::geteuid() != 0)
        GTEST_SKIP() << "Hace falta ejecutar como root para leer desde una carpeta de solo lectura con otro usuario.";
    ASSERT_TRUE(BaseCompartida()) << "Ninguna carpeta temporal es accesible para otro usuario.";
    const QString carpeta = QFileInfo(ruta_).path();
    ASSERT_EQ(::chmod(QFile::encodeName(carpeta).constData(), 0555), 0);
    const QString ruta = ruta_;
    EXPECT_EQ(ComoOtroUsuario([ruta] {
                  BaseDatos b;
                  b.Abrir(ruta, kClave, ModoApertura::SoloLectura);
                  b.ConsultarValor(QStringLiteral("SELECT count(*) FROM t"));
              }),
              0);
    EXPECT_FALSE(QFile::exists(ldb_));
    ::chmod(QFile::encodeName(carpeta).constData(), 0700);
}
}   // namespace
