// The program's reading process as a process: taken only from the program's
// folder by an absolute path, known by its first frame, bounded in memory, and
// never left behind by a program that is gone.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <thread>
#include <vector>

#include "CarpetaPrueba.h"
#include "core/referencia/ArchivoTransferencia.h"
#include "core/referencia/LectorJet.h"
#include "platform/db/ErroresBD.h"

namespace {

QString Muestra() {
    return qEnvironmentVariable("ZRT_CARPETA_FUENTES") + QStringLiteral("/tests/core/referencia/datos/DateTestDatabase.mdb");
}

class ProcesoLectorJet : public CarpetaPrueba {
protected:
    void TearDown() override {
        FijarCarpetaLectorJet(QString());
        FijarEsperaLectorJet(30000);
        FijarPausaLectorJet(0);
        CarpetaPrueba::TearDown();
    }

    // A program under the reading process's name in a folder of its own.
    QString Impostor(const char* nombre, const QByteArray& guion) {
        const QString carpeta = ruta(QString::fromLatin1(nombre));
        QDir().mkpath(carpeta);
        QFile f(carpeta + QStringLiteral("/zrt-lector-jet"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + guion + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return carpeta;
    }
};

// Another program under the reader's name (one that says nothing, prints
// garbage, sends a frame of the reader's but not its name first, speaks another
// version of the frames, or keeps silent) is not the reader: the message says
// so and names it, and does not call the user's file damaged.
TEST_F(ProcesoLectorJet, OtroProgramaConSuNombreNoEsElLector) {
    // The frames as the reader writes them: kind, length, payload.
    const auto trama = [](char tipo, const QByteArray& datos) {
        QByteArray r(5, tipo);
        qToLittleEndian(quint32(datos.size()), r.data() + 1);
        return r + datos;
    };
    const auto numero = [](qint64 v) {
        QByteArray b(8, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    const QByteArray nombre = numero(14) + "zrt-lector-jet";
    const auto escribir = [&](const char* archivo, const QByteArray& datos) {
        QFile f(ruta(QString::fromLatin1(archivo)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
        return ("cat '" + f.fileName() + "'").toUtf8();
    };
    struct Caso {
        const char* nombre;
        QByteArray guion;
    };
    const std::vector<Caso> casos{
        {"no_dice_nada", "exit 0"},
        {"escribe_otra_cosa", "echo 'hola, soy otro programa'; sleep 1"},
        {"sin_presentarse", escribir("fin.bin", trama(4, {}))},
        {"otra_version", escribir("version.bin", trama(6, nombre + numero(1)) + trama(4, {}))},
        {"otro_nombre", escribir("nombre.bin", trama(6, numero(14) + "zrt-lector-xyz" + numero(2)) + trama(4, {}))},
        {"se_calla", "exec sleep 30"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString carpeta = Impostor(c.nombre, c.guion);
        FijarCarpetaLectorJet(carpeta);
        FijarEsperaLectorJet(500);
        try {
            ArchivoTransferencia::Abrir(Muestra());
            ADD_FAILURE() << "se leyó con otro programa";
        } catch (const ExcepcionBD& e) {
            EXPECT_EQ(e.numero(), ErrBD::NoSePuedeAbrir);
            EXPECT_EQ(e.descripcion(), QStringLiteral("No se puede leer el archivo %1: no se pudo iniciar %2 (no es el "
                                                      "lector del programa).")
                                           .arg(Muestra(), carpeta + QStringLiteral("/zrt-lector-jet")));
        }
    }
    // The program's own reader, taken the same way, reads.
    FijarEsperaLectorJet(30000);
    FijarCarpetaLectorJet(QCoreApplication::applicationDirPath());
    EXPECT_EQ(ArchivoTransferencia::Abrir(Muestra())->Leer(QStringLiteral("DateTest")).filas.size(), 6);
}

// Only an absolute path: a folder given relatively (as a program without /proc
// and started by a bare name would have it) is not looked up from the current
// folder, even where a reader is there.
TEST_F(ProcesoLectorJet, SoloPorUnaRutaAbsoluta) {
    QDir().mkpath(ruta(QStringLiteral("relativa")));
    ASSERT_TRUE(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/zrt-lector-jet"),
                            ruta(QStringLiteral("relativa/zrt-lector-jet"))));
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(ruta(QString())));
    FijarCarpetaLectorJet(QStringLiteral("relativa"));
    try {
        TablasJet(Muestra());
        ADD_FAILURE() << "se inició el lector por una ruta relativa";
    } catch (const ExcepcionBD& e) {
        EXPECT_EQ(e.numero(), ErrBD::NoSePuedeAbrir);
        EXPECT_TRUE(e.descripcion().contains(QStringLiteral("no se pudo iniciar zrt-lector-jet"))) << e.descripcion().toStdString();
    }
    QDir::setCurrent(antes);
}

// A reading process whose parent is not the program that started it (the
// program died before it could ask to die with it) ends at once, unread and
// silent; started by the one it names, it speaks.
TEST_F(ProcesoLectorJet, SinSuPadreTerminaEnseguida) {
    const QString lector = QCoreApplication::applicationDirPath() + QStringLiteral("/zrt-lector-jet");
    QProcess huerfano;
    huerfano.start(lector, {QStringLiteral("--padre"), QStringLiteral("1"), QStringLiteral("--pausa"),
                            QStringLiteral("60000"), QStringLiteral("tablas"), Muestra()});
    ASSERT_TRUE(huerfano.waitForStarted(60000));
    const bool termino = huerfano.waitForFinished(20000);
    if (!termino)
        huerfano.kill();
    huerfano.waitForFinished(60000);
    EXPECT_TRUE(termino) << "siguió sin su padre";
    EXPECT_TRUE(huerfano.readAllStandardOutput().isEmpty());

    QProcess hijo;
    hijo.start(lector, {QStringLiteral("--padre"), QString::number(QCoreApplication::applicationPid()),
                        QStringLiteral("--pausa"), QStringLiteral("60000"), QStringLiteral("tablas"), Muestra()});
    ASSERT_TRUE(hijo.waitForStarted(60000));
    EXPECT_TRUE(hijo.waitForReadyRead(20000));
    EXPECT_EQ(hijo.state(), QProcess::Running);
    hijo.kill();
    hijo.waitForFinished(60000);
}

// The pids of this process's children (every thread's).
std::vector<pid_t> Hijos() {
    std::vector<pid_t> r;
    if (DIR* d = ::opendir("/proc/self/task")) {
        while (const dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            QFile f(QStringLiteral("/proc/self/task/%1/children").arg(QString::fromLatin1(e->d_name)));
            if (f.open(QIODevice::ReadOnly))
                for (const QByteArray& p : f.readAll().simplified().split(' '))
                    if (!p.isEmpty()) r.push_back(pid_t(p.toInt()));
        }
        ::closedir(d);
    }
    return r;
}

// Alive and not yet a zombie.
bool Vivo(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = f.readAll();
    const qsizetype fin = s.lastIndexOf(')');
    return fin > 0 && s.size() > fin + 2 && s.at(fin + 2) != 'Z' && s.at(fin + 2) != 'X';
}

// A program that dies (or is killed) right after it starts a reading, before
// the reading process could ask to die with it, leaves none behind: ten times,
// a process of the program starts a reading (of a file it would wait a minute
// to open) through the program's own start and ends the moment its reading
// process exists, while another process of it still holds the pipe open (so
// the reader's writes do not end it).
TEST_F(ProcesoLectorJet, UnProgramaQueMuereEnseguidaNoDejaLector) {
    std::vector<pid_t> quedan, retenedores;
    for (int intento = 0; intento < 10; ++intento) {
        SCOPED_TRACE(intento);
        int informe[2];
        ASSERT_EQ(::pipe(informe), 0);
        const pid_t programa = ::fork();
        ASSERT_GE(programa, 0);
        if (programa == 0) {
            ::close(informe[0]);
            FijarPausaLectorJet(60000);
            std::thread([] {
                try {
                    TablasJet(Muestra());
                } catch (...) {
                }
            }).detach();
            std::vector<pid_t> h;
            for (int i = 0; i < 20000 && h.empty(); ++i) {
                h = Hijos();
                if (h.empty()) ::usleep(250);
            }
            if (h.empty())
                ::_exit(1);
            // Another process of the program keeps every descriptor, the pipe among them.
            const pid_t retiene = ::fork();
            if (retiene == 0) {
                for (;;) ::pause();
            }
            const pid_t pids[2] = {h.front(), retiene};
            (void)!::write(informe[1], pids, sizeof pids);
            ::_exit(0);
        }
        ::close(informe[1]);
        pid_t pids[2] = {0, 0};
        const ssize_t n = ::read(informe[0], pids, sizeof pids);
        ::close(informe[0]);
        int estado = 0;
        ::waitpid(programa, &estado, 0);
        ASSERT_EQ(n, ssize_t(sizeof pids)) << "el programa no llegó a iniciar su lectura";
        retenedores.push_back(pids[1]);
        bool vivo = true;
        for (int i = 0; i < 200 && vivo; ++i) {
            vivo = Vivo(pids[0]);
            if (vivo) QThread::msleep(25);
        }
        if (vivo) quedan.push_back(pids[0]);
    }
    for (const pid_t p : retenedores) ::kill(p, SIGKILL);
    for (const pid_t p : quedan) ::kill(p, SIGKILL);
    EXPECT_TRUE(quedan.empty()) << quedan.size() << " de 10 lectores siguieron sin su programa";
}

// The reading process's memory is bounded (an address-space limit of its own):
// far above what the largest sound file needs to be read, far below what the
// desktop has to spare.
TEST_F(ProcesoLectorJet, SuMemoriaTieneUnLimite) {
    QProcess lector;
    lector.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zrt-lector-jet"),
                 {QStringLiteral("--pausa"), QStringLiteral("60000"), QStringLiteral("tablas"), Muestra()});
    ASSERT_TRUE(lector.waitForStarted(60000));
    // Its first frame is written after it set its limits.
    ASSERT_TRUE(lector.waitForReadyRead(20000));
    QFile f(QStringLiteral("/proc/%1/limits").arg(lector.processId()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    qint64 limite = -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("Max address space")) {
            const QList<QByteArray> partes = l.simplified().split(' ');
            bool numero = false;
            limite = partes.value(3).toLongLong(&numero);
            if (!numero) limite = -1;
        }
    lector.kill();
    lector.waitForFinished(60000);
    EXPECT_GE(limite, qint64(256) << 20);
    EXPECT_LE(limite, qint64(2) << 30);
}

}  // namespace
