#include "platform/db/Bibliotecas.h"

#include "platform/db/FuncionesBibliotecas.h"
#include "zrt_config.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <mutex>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Each library with the names tried for it, in order (the first that loads
// serves), and the functions the program calls of it, which it must have.
struct Biblioteca {
    QList<const char*> nombres;
    QList<const char*> funciones;
};
#define ZRT_NOMBRE_FIRMA(tipo, nombre, parametros, argumentos) #nombre,
#define ZRT_NOMBRE(nombre) #nombre,
QList<Biblioteca> Bibliotecas() {
    // The crypto library before the engine, which needs it: a damaged one is
    // named as itself, not as the engine that failed to load with it.
    return {{{ZRT_BIBLIOTECA_CRIPTO}, {ZRT_FUNCIONES_CRIPTO(ZRT_NOMBRE_FIRMA)}},
            {{ZRT_BIBLIOTECA_MOTOR}, {ZRT_FUNCIONES_MOTOR(ZRT_NOMBRE_FIRMA)}},
            {{ZRT_BIBLIOTECA_CODIGOS}, {ZRT_FUNCIONES_CODIGOS(ZRT_NOMBRE)}},
            {{ZRT_BIBLIOTECA_JET, ZRT_BIBLIOTECA_JET_DESARROLLO}, {ZRT_FUNCIONES_JET(ZRT_NOMBRE)}}};
}
#undef ZRT_NOMBRE
#undef ZRT_NOMBRE_FIRMA

std::atomic<int> esperaCarga{30000};

std::function<void(int)>& PasoPrevio() {
    static std::function<void(int)> paso;
    return paso;
}

void Escribir(int fd, const QByteArray& b) {
    for (qsizetype hecho = 0; hecho < b.size();) {
        const ssize_t n = ::write(fd, b.constData() + hecho, size_t(b.size() - hecho));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        hecho += n;
    }
}

// The child: before each try, the library's number; a library none of whose
// names loads, or that lacks a function the program calls (another library
// under its name), "E" and the reason; "OK" at the end.
[[noreturn]] void Probar(int fd) {
    // A crash here is the library's damage, which the program reports: no core
    // file of this copy of the program. It ends with the program.
    const rlimit sinVolcado{0, 0};
    ::setrlimit(RLIMIT_CORE, &sinVolcado);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const QList<Biblioteca> bibliotecas = Bibliotecas();
    for (qsizetype i = 0; i < bibliotecas.size(); ++i) {
        QByteArray motivo;
        bool cargada = false;
        for (const char* nombre : bibliotecas[i].nombres) {
            Escribir(fd, QByteArray::number(i) + '\n');
            if (PasoPrevio())
                PasoPrevio()(int(i));
            if (void* h = dlopen(nombre, RTLD_NOW | RTLD_LOCAL)) {
                cargada = true;
                for (const char* funcion : bibliotecas[i].funciones)
                    if (!dlsym(h, funcion)) {
                        motivo = QByteArray("no es la biblioteca que el programa usa: no tiene la función ") + funcion;
                        cargada = false;
                        break;
                    }
                break;
            }
            if (motivo.isEmpty())
                if (const char* d = dlerror()) motivo = d;
        }
        if (!cargada) {
            Escribir(fd, "E" + motivo + '\n');
            ::_exit(1);
        }
    }
    Escribir(fd, "OK\n");
    ::_exit(0);
}
}   // namespace

QList<QStringList> BibliotecasAlUsarlas() {
    QList<QStringList> r;
    for (const Biblioteca& b : Bibliotecas()) {
        QStringList nombres;
        for (const char* n : b.nombres) nombres << QString::fromLatin1(n);
        r << nombres;
    }
    return r;
}

namespace {
struct Comprobacion {
    std::mutex mutex;
    pid_t hijo = -1;
    int lectura = -1;
    QByteArray salida;   // what the child said so far
    bool leida = false;
    std::optional<FalloBiblioteca> fallo;
};
Comprobacion& comprobacion() {
    static Comprobacion c;
    return c;
}

// What the child said, and how it ended (or that it kept silent past the wait).
std::optional<FalloBiblioteca> Veredicto(const QByteArray& salida, int estado, bool vencida) {
    int ultima = -1;
    QByteArray motivo;
    bool terminado = false;
    for (const QByteArray& l : salida.split('\n')) {
        if (l == "OK")
            terminado = true;
        else if (l.startsWith('E'))
            motivo = l.mid(1);
        else if (!l.isEmpty())
            ultima = l.toInt();
    }
    if (terminado && WIFEXITED(estado) && WEXITSTATUS(estado) == 0)
        return std::nullopt;
    const QList<Biblioteca> bibliotecas = Bibliotecas();
    if (ultima < 0 || ultima >= bibliotecas.size())
        return std::nullopt;   // the child ended before any try: not the libraries' doing
    FalloBiblioteca f{QString::fromLatin1(bibliotecas[ultima].nombres.first()), QString::fromLocal8Bit(motivo)};
    if (vencida)
        f.motivo = QStringLiteral("la carga no respondió a tiempo");
    else if (WIFSIGNALED(estado))
        f.motivo = QStringLiteral("el archivo está dañado o incompleto (la carga terminó con la señal %1, %2)")
                       .arg(WTERMSIG(estado))
                       .arg(QString::fromLocal8Bit(::strsignal(WTERMSIG(estado))));
    else if (f.motivo.isEmpty())
        f.motivo = QStringLiteral("la carga no terminó");
    return f;
}
}   // namespace

void IniciarComprobacionBibliotecas() {
    Comprobacion& c = comprobacion();
    const std::lock_guard<std::mutex> guarda(c.mutex);
    if (c.hijo >= 0 || c.leida)
        return;
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0)
        return;   // nothing to try with: the loads themselves report
    const pid_t hijo = ::fork();
    if (hijo < 0) {
        ::close(tubo[0]);
        ::close(tubo[1]);
        return;
    }
    if (hijo == 0) {
        ::close(tubo[0]);
        Probar(tubo[1]);
    }
    ::close(tubo[1]);
    c.hijo = hijo;
    c.lectura = tubo[0];
}

std::optional<FalloBiblioteca> ResultadoBibliotecas(int hasta) {
    Comprobacion& c = comprobacion();
    const std::lock_guard<std::mutex> guarda(c.mutex);
    if (c.leida || c.hijo < 0)
        return c.fallo;
    // The child names each library before it tries it: once it names a later
    // one, every library up to `hasta` has loaded, and the caller need not
    // wait for the rest.
    const auto yaProbadas = [&] {
        if (hasta < 0) return false;
        qsizetype fin = c.salida.lastIndexOf('\n');
        if (fin < 0) return false;
        for (const QByteArray& l : c.salida.left(fin).split('\n'))
            if (l == "OK" || (!l.isEmpty() && l.at(0) != 'E' && l.toInt() > hasta)) return true;
        return false;
    };
    // A load that hangs (a library on a file system that stopped answering,
    // one whose start never ends) is a library that cannot be loaded.
    const auto terminar = [&](bool vencida) {
        ::close(c.lectura);
        if (vencida)
            ::kill(c.hijo, SIGKILL);
        int estado = 0;
        while (::waitpid(c.hijo, &estado, 0) < 0 && errno == EINTR) {}
        c.leida = true;
        c.fallo = Veredicto(c.salida, estado, vencida);
        return c.fallo;
    };
    char b[512];
    while (!yaProbadas()) {
        pollfd p{c.lectura, POLLIN, 0};
        const int r = ::poll(&p, 1, esperaCarga.load());
        if (r < 0 && errno == EINTR) continue;
        if (r == 0) return terminar(true);
        const ssize_t n = ::read(c.lectura, b, sizeof b);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return terminar(false);
        c.salida.append(b, n);
    }
    return std::nullopt;
}

std::optional<FalloBiblioteca> ComprobarBibliotecas() {
    IniciarComprobacionBibliotecas();
    return ResultadoBibliotecas();
}

void FijarEsperaBibliotecas(int milisegundos) { esperaCarga.store(milisegundos); }

void FijarPasoPrevioBibliotecas(std::function<void(int)> paso) { PasoPrevio() = std::move(paso); }

QString DescripcionFallo(const FalloBiblioteca& fallo) {
    return QStringLiteral("No se pudo cargar la biblioteca %1: %2").arg(fallo.biblioteca, fallo.motivo);
}
