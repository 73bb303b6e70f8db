/*
 * Registers the benchmark figures and extra measurements, then runs them from the command line.
 * Registrar and RegistrarExtra append to two lists that live in function-local statics. Principal
 * reads the arguments and then hands each selected figure to Correr. Correr runs the figure's
 * preparation and one warm-up of each side, then Rondas() rounds that alternate which side goes
 * first, and prints a table and the RATIO lines. Each extra runs in a child process of this same
 * executable, started with "--extra <name>". The memory helpers read the resident and peak sizes
 * from /proc/self.
 */
#include "Marco.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QList>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <map>

#include "zrt_bench_config.h"

namespace marco {
namespace {
// Built on the first call, so the list exists whenever Registrar is first reached.
QList<Figura>& Figuras() {
    static QList<Figura> f;
    return f;
}
QList<std::pair<QString, std::function<void()>>>& Extras() {
    static QList<std::pair<QString, std::function<void()>>> e;
    return e;
}
// The --rondas value is stored here; Rondas() raises anything below 5 to 5.
int& RondasPedidas() {
    static int r = 7;
    return r;
}

// Sorts a copy. With an even count it takes the mean of the two middle values: {3, 1, 2, 4} sorts
// to 1 2 3 4, and the result is (2 + 3) / 2 = 2.5.
double Mediana(QList<double> v) {
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// VmRSS / VmHWM of this process, in KiB.
qint64 CampoEstado(const char* campo) {
    // Returns -1 if the file cannot be read or the field is absent. For a line "VmHWM:   151200
    // kB", the text after the field name is trimmed to "151200 kB", and the part before the first
    // blank gives 151200.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(campo)) return l.mid(qstrlen(campo)).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Prints the median, minimum, maximum and count. Correr always passes at least Rondas() values.
void Linea(const QString& nombre, const QList<double>& razones) {
    const auto [mn, mx] = std::minmax_element(razones.begin(), razones.end());
    std::printf("RATIO %s %.2f %.2f %.2f %d\n", qPrintable(nombre), Mediana(razones), *mn, *mx, int(razones.size()));
}

void Correr(const Figura& f) {
    std::printf("\n== %s: %s / %s\n", qPrintable(f.nombre), qPrintable(f.nuestra), qPrintable(f.referencia));
    if (f.preparar) f.preparar();
    // One unmeasured run of each side: caches, fonts and lazy set-up out of the figures.
    f.medirNuestra();
    // The results of these warm-up runs are discarded.
    f.medirReferencia();
    QList<double> tiempos, tamanos;
    std::printf("%6s %14s %14s %8s\n", "ronda", "nuestra (ms)", "ref. (ms)", "razón");
    for (int r = 0; r < Rondas(); ++r) {
        Medida a, b;
        // The order alternates too, so neither side always runs on a warmer machine.
        if (r % 2 == 0) {
            a = f.medirNuestra();
            b = f.medirReferencia();
        } else {
            b = f.medirReferencia();
            a = f.medirNuestra();
        }
        // A ratio above 1 means ours is slower: 12 ms against 10 ms gives 1.20.
        tiempos << a.segundos / b.segundos;
        std::printf("%6d %14.2f %14.2f %8.2f", r + 1, a.segundos * 1e3, b.segundos * 1e3, tiempos.last());
        // A negative bytes value (the default -1) means that side measured no size. The reference
        // must be positive so the division is defined.
        if (a.bytes >= 0 && b.bytes > 0) {
            tamanos << a.bytes / b.bytes;
            std::printf("   %.0f KiB / %.0f KiB (%.2f)", a.bytes / 1024, b.bytes / 1024, tamanos.last());
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    // A target of 0 means none is printed.
    if (f.objetivo > 0) std::printf("objetivo: <= %.2f\n", f.objetivo);
    Linea(f.nombre, tiempos);
    if (!tamanos.isEmpty()) {
        if (f.objetivoTamano > 0) std::printf("objetivo de tamaño: <= %.2f\n", f.objetivoTamano);
        Linea(f.nombre + QStringLiteral("_tamano"), tamanos);
    }
    std::fflush(stdout);
}
}   // namespace

void Registrar(Figura f) { Figuras().append(std::move(f)); }
void RegistrarExtra(const QString& nombre, std::function<void()> medir) { Extras().append({nombre, std::move(medir)}); }

// nsecsElapsed is in nanoseconds, so dividing by 1e9 gives seconds.
double Cronometrar(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e9;
}

// Both readings are in KiB, so dividing the difference by 1024 gives MiB. For example, 100000
// before and a 151200 peak give 50.0. If clear_refs cannot be opened, the peak stays the highest
// since the process began.
double PicoMemoria(const std::function<void()>& f) {
    const qint64 antes = CampoEstado("VmRSS:");
    // Writing 5 to clear_refs resets the peak (VmHWM) to the current size.
    {
        QFile c(QStringLiteral("/proc/self/clear_refs"));
        if (c.open(QIODevice::WriteOnly)) c.write("5");
    }
    f();
    const qint64 pico = CampoEstado("VmHWM:");
    return double(pico - antes) / 1024.0;
}

void ImprimirMemoria(const QString& nombre, double mib) {
    // A peak below the starting size is printed as 0.
    std::printf("MEMORIA %s %.1f\n", qPrintable(nombre), std::max(0.0, mib));
    std::fflush(stdout);
}

QString CarpetaBuild() { return QStringLiteral(ZRT_BENCH_BUILD); }

QString CarpetaDatos() {
    const QString c = CarpetaBuild() + QStringLiteral("/bench-datos");
    // mkpath is called on every call and does nothing if the folder already exists.
    QDir().mkpath(c);
    return c;
}

QByteArray Clave() { return QByteArrayLiteral("clave-de-banco"); }

// "--rondas 3" gives 5, and a non-numeric value converts to 0, which also gives 5.
int Rondas() { return std::max(5, RondasPedidas()); }

int Principal(int argc, char** argv) {
    QStringList solo;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        // Without a following argument, "--rondas" fails this test and ends up in the name filter.
        if (a == "--rondas" && i + 1 < argc) RondasPedidas() = QByteArray(argv[++i]).toInt();
        else if (a == "--extra" && i + 1 < argc) {
            // This is how the parent below starts a child. It runs every extra with that name and
            // returns without running any figure.
            const QString nombre = QString::fromLocal8Bit(argv[++i]);
            for (const auto& e : Extras())
                if (e.first == nombre) e.second();
            return 0;
        }
        else if (a == "--lista") {
            for (const Figura& f : Figuras()) std::printf("%s\n", qPrintable(f.nombre));
            for (const auto& e : Extras()) std::printf("%s\n", qPrintable(e.first));
            return 0;
        } else solo << QString::fromLocal8Bit(a);
    }
    std::printf("Rondas por figura: %d (pares intercalados; razón = nuestra / referencia)\n", Rondas());
    for (const Figura& f : Figuras())
        if (solo.isEmpty() || solo.contains(f.nombre)) Correr(f);
    // Each memory figure in a fresh process of this program: in this one the heap
    // has already grown by the figures before it, and its growth would read 0.
    for (const auto& [nombre, medir] : Extras()) {
        if (!solo.isEmpty() && !solo.contains(nombre)) continue;
        std::fflush(stdout);
        QProcess hijo;
        // The child writes straight to this process's stdout and stderr. The flush before starting
        // it keeps the parent's buffered lines ahead of the child's output.
        hijo.setProcessChannelMode(QProcess::ForwardedChannels);
        hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--extra"), nombre});
        // A failed child is reported, and the loop goes on to the next extra; Principal still
        // returns 0.
        if (!hijo.waitForFinished(-1) || hijo.exitStatus() != QProcess::NormalExit || hijo.exitCode() != 0)
            std::fprintf(stderr, "la medición '%s' falló en su proceso\n", qPrintable(nombre));
    }
    return 0;
}
}   // namespace marco
