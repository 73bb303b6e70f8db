#include "core/referencia/LectorJet.h"

#include "zrt_config.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

#include "core/referencia/jet/TramasJet.h"
#include "platform/db/ErroresBD.h"

// libmdb trusts the file's pointers: a damaged file can make it read through a
// null or wild pointer, and the program would die with it. Every read of a Jet
// file therefore runs in the program's reading process, a program of its own
// started anew (posix_spawn of its file, so nothing of this process's memory,
// locks or threads goes with it), whose frames come back through a pipe; the
// program's own memory, windows and open database never meet libmdb. A process
// that dies, is killed or stays silent is a damaged file.

namespace {

std::atomic<int> esperaLector{30000};   // a diskette's slowest page is well under a second
std::atomic<int> pausaLector{0};
constexpr int kEsperaPresentacion = 5000;   // the least wait for the reader's first frame

std::mutex carpetaMutex;
QString carpetaLector;   // for tests; the program's own folder when empty

// Beside the running program (the build lays it beside each test program too),
// and only by an absolute path: a bare or relative name would be run from the
// current folder, whatever is there. Empty when there is none.
QByteArray ProgramaLector() {
    static const QString propia = [] {
        char b[PATH_MAX];
        const ssize_t n = ::readlink("/proc/self/exe", b, sizeof b - 1);
        if (n > 0)
            return QFileInfo(QFile::decodeName(QByteArray(b, n))).absolutePath();
        // Without /proc: the path the program was started by.
        return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    }();
    QString carpeta;
    {
        const std::lock_guard<std::mutex> l(carpetaMutex);
        carpeta = carpetaLector.isEmpty() ? propia : carpetaLector;
    }
    if (carpeta.isEmpty() || !carpeta.startsWith(u'/'))
        return {};
    return QFile::encodeName(carpeta + u'/' + QStringLiteral(ZRT_PROGRAMA_LECTOR_JET));
}

// The reading process's environment is its own: only the loader's path the
// program was started with goes with it, never the program's variables (the
// database key may be among them).
std::vector<QByteArray> EntornoLector() {
    std::vector<QByteArray> e;
    if (qEnvironmentVariableIsSet("LD_LIBRARY_PATH"))
        e.push_back("LD_LIBRARY_PATH=" + qgetenv("LD_LIBRARY_PATH"));
    return e;
}

std::vector<char*> Punteros(std::vector<QByteArray>& l) {
    std::vector<char*> p;
    for (QByteArray& s : l) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// The program's end: one reading process running one reading of the file.
class Hijo {
public:
    Hijo(const QString& ruta, std::vector<QByteArray> argumentos) : ruta_(ruta), programa_(ProgramaLector()) {
        const QByteArray& programa = programa_;
        if (programa.isEmpty())
            throw ExcepcionBD(ErrBD::NoSePuedeAbrir,
                              QStringLiteral("No se puede leer el archivo %1: no se pudo iniciar %2 (no se sabe en qué "
                                             "carpeta está el programa).")
                                  .arg(ruta, QStringLiteral(ZRT_PROGRAMA_LECTOR_JET)));
        // It ends at once if this process is no longer its parent when it can first look.
        std::vector<QByteArray> args{programa, kJetPadre, QByteArray::number(qint64(::getpid()))};
        if (const int pausa = pausaLector.load(); pausa > 0) {
            args.push_back(kJetPausa);
            args.push_back(QByteArray::number(pausa));
        }
        args.insert(args.end(), argumentos.begin(), argumentos.end());
        std::vector<QByteArray> entorno = EntornoLector();
        const std::vector<char*> argv = Punteros(args), envp = Punteros(entorno);

        int tubo[2];
        if (::pipe2(tubo, O_CLOEXEC) != 0)
            throw ExcepcionBD(ErrBD::NoSePuedeAbrir, QStringLiteral("No se puede leer el archivo %1.").arg(ruta));
        // Its output is the pipe, its input nothing, its error output the
        // program's; no other descriptor of the program (the database's among
        // them) goes with it. Every signal at its default and none blocked.
        posix_spawn_file_actions_t acciones;
        posix_spawn_file_actions_init(&acciones);
        posix_spawn_file_actions_adddup2(&acciones, tubo[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&acciones, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addclosefrom_np(&acciones, STDERR_FILENO + 1);
        posix_spawnattr_t atributos;
        posix_spawnattr_init(&atributos);
        sigset_t ninguna, todas;
        sigemptyset(&ninguna);
        sigfillset(&todas);
        posix_spawnattr_setsigmask(&atributos, &ninguna);
        posix_spawnattr_setsigdefault(&atributos, &todas);
        posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        const int r = ::posix_spawn(&pid_, programa.constData(), &acciones, &atributos, argv.data(), envp.data());
        posix_spawnattr_destroy(&atributos);
        posix_spawn_file_actions_destroy(&acciones);
        ::close(tubo[1]);
        fd_ = tubo[0];
        if (r != 0) {
            pid_ = -1;
            ::close(fd_);
            fd_ = -1;
            NoSeInicio(QString::fromLocal8Bit(std::strerror(r)));
        }
        // Its first frame says it is the program's reader, speaking these
        // frames; anything else (nothing, garbage, another frame, silence) is
        // another program under its name, not a damaged file.
        // A slow start (a loaded machine) is not taken for another program.
        auto [t, datos] = Siguiente(std::max(esperaLector.load(), kEsperaPresentacion));
        Lectura l{datos};
        const QByteArray nombre = l.Bloque();
        const qint64 version = l.Numero();
        if (t != Trama::Lector || !l.bien || l.i != datos.size() || nombre != ZRT_PROGRAMA_LECTOR_JET
            || version != kVersionTramas)
            NoSeInicio(QStringLiteral("no es el lector del programa"));
        presentado_ = true;
    }

    ~Hijo() { Terminar(); }
    Hijo(const Hijo&) = delete;
    Hijo& operator=(const Hijo&) = delete;

    // The next frame; a process that ended, was killed or kept silent past the wait is a damaged file.
    std::pair<Trama, QByteArray> Siguiente() { return Siguiente(esperaLector.load()); }

    std::pair<Trama, QByteArray> Siguiente(int espera) {
        for (;;) {
            if (pendiente_.size() >= kCabezaTrama) {
                const quint32 largo = qFromLittleEndian<quint32>(pendiente_.constData() + 1);
                if (largo > kTramaMaxima)
                    Fallo(QStringLiteral("La lectura del archivo devolvió datos ilegibles."));
                if (pendiente_.size() >= qsizetype(kCabezaTrama + largo)) {
                    const Trama t = Trama(pendiente_.at(0));
                    QByteArray datos = pendiente_.mid(kCabezaTrama, largo);
                    pendiente_.remove(0, kCabezaTrama + largo);
                    return {t, datos};
                }
            }
            pollfd p{fd_, POLLIN, 0};
            const int r = ::poll(&p, 1, espera);
            if (r < 0 && errno == EINTR) continue;
            if (r == 0)
                Fallo(QStringLiteral("La lectura del archivo no respondió a tiempo."));
            char buf[65536];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                Fallo(QStringLiteral("La lectura del archivo se interrumpió."));
            pendiente_.append(buf, n);
        }
    }

    // The reading is over: the process is ended and reaped.
    void Terminar() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        pid_ = -1;
    }

private:
    [[noreturn]] void Fallo(const QString& detalle) {
        if (!presentado_)
            NoSeInicio(QStringLiteral("no es el lector del programa"));
        Terminar();
        ArchivoJetDaniado(ruta_, detalle);
    }

    [[noreturn]] void NoSeInicio(const QString& motivo) {
        Terminar();
        throw ExcepcionBD(ErrBD::NoSePuedeAbrir, QStringLiteral("No se puede leer el archivo %1: no se pudo iniciar %2 (%3).")
                                                     .arg(ruta_, QFile::decodeName(programa_), motivo));
    }

    QString ruta_;
    QByteArray programa_;
    bool presentado_ = false;
    pid_t pid_ = -1;
    int fd_ = -1;
    QByteArray pendiente_;
};

// The Jet file as the program sees it: the catalogue read at the open and every
// table read afterwards, each by a reading process of its own.
class TransferenciaJetAislada : public ArchivoTransferencia {
public:
    explicit TransferenciaJetAislada(const QString& ruta) : ruta_(ruta) {
        ComprobarArchivoJet(ruta);   // before a process is started for it
        Hijo h(ruta, {kJetTablas, QFile::encodeName(ruta)});
        for (;;) {
            auto [t, datos] = h.Siguiente();
            Lectura l{datos};
            if (t == Trama::Tablas) {
                tablas_ = l.Lista();
                if (!l.bien)
                    break;
            } else if (t == Trama::Fin) {
                return;
            } else {
                Responder(t, l);
                break;
            }
        }
        h.Terminar();
        ArchivoJetDaniado(ruta_, QStringLiteral("La lectura del archivo devolvió datos ilegibles."));
    }

    QStringList Tablas() const { return tablas_; }

    bool ExisteTabla(const QString& nombre) override { return tablas_.contains(nombre, Qt::CaseInsensitive); }

    void Recorrer(const QString& nombre, const std::function<void(const TablaTransferida&)>& alEmpezar,
                  const std::function<void(const QVariantList&)>& porFila) override {
        if (!ExisteTabla(nombre))
            throw ExcepcionBD(ErrBD::TablaNoExiste, QStringLiteral("No se encontró la tabla '%1'.").arg(nombre));
        Hijo h(ruta_, {kJetTabla, nombre.toUtf8(), QFile::encodeName(ruta_)});
        bool empezada = false;
        for (;;) {
            auto [t, datos] = h.Siguiente();
            Lectura l{datos};
            if (t == Trama::Columnas && !empezada) {
                TablaTransferida r;
                r.campos = l.Lista();
                r.tipos = l.Lista();
                r.tabla = nombre;
                r.archivo = ruta_;
                if (!l.bien)
                    break;
                empezada = true;
                alEmpezar(r);
            } else if (t == Trama::Fila && empezada) {
                QVariantList fila;
                for (qint64 n = l.Numero(); l.bien && n > 0; --n) fila << l.Valor();
                if (!l.bien)
                    break;
                porFila(fila);
            } else if (t == Trama::Fin && empezada) {
                return;
            } else {
                Responder(t, l);
                break;
            }
        }
        h.Terminar();
        ArchivoJetDaniado(ruta_, QStringLiteral("La lectura del archivo devolvió datos ilegibles."));
    }

private:
    // The reading process's own refusal, as it gave it.
    void Responder(Trama t, Lectura& l) {
        if (t != Trama::Error)
            return;
        const long numero = long(l.Numero());
        const QString descripcion = QString::fromUtf8(l.Bloque());
        if (l.bien)
            throw ExcepcionBD(numero, descripcion);
    }

    QString ruta_;
    QStringList tablas_;
};

}   // namespace

std::unique_ptr<ArchivoTransferencia> AbrirTransferenciaJet(const QString& ruta) {
    return std::make_unique<TransferenciaJetAislada>(ruta);
}

QStringList TablasJet(const QString& ruta) {
    return TransferenciaJetAislada(ruta).Tablas();
}

void FijarEsperaLectorJet(int milisegundos) {
    esperaLector.store(milisegundos);
}

void FijarPausaLectorJet(int milisegundos) {
    pausaLector.store(milisegundos);
}

void FijarCarpetaLectorJet(const QString& carpeta) {
    const std::lock_guard<std::mutex> l(carpetaMutex);
    carpetaLector = carpeta;
}
