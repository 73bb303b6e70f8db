// The environment the reading process of a Jet file starts with, read from
// the process itself while it waits in its pause.
#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <thread>
#include <unistd.h>

#include "CarpetaPrueba.h"
#include "core/referencia/ArchivoTransferencia.h"
#include "core/referencia/LectorJet.h"
#include "platform/db/ErroresBD.h"

namespace {

// The child of this process that runs the reading program, once it runs it
// (before its exec it is still a copy of this program); -1 if none did in time.
pid_t ProcesoLector() {
    const QByteArray padre = "PPid:\t" + QByteArray::number(::getpid());
    for (int intento = 0; intento < 6000; ++intento) {
        for (const QString& n : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool numero = false;
            const pid_t pid = pid_t(n.toInt(&numero));
            if (!numero) continue;
            QFile estado(QStringLiteral("/proc/%1/status").arg(pid));
            if (!estado.open(QIODevice::ReadOnly) || !estado.readAll().contains(padre + '\n')) continue;
            QFile orden(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (orden.open(QIODevice::ReadOnly) && orden.readAll().split('\0').first().endsWith("/zrt-lector-jet"))
                return pid;
        }
        QThread::msleep(10);
    }
    return -1;
}

class EntornoLectorJet : public CarpetaPrueba {};

// A variable the program holds (as a key could be) and the loader's path: the
// reading process starts with the loader's path alone.
TEST_F(EntornoLectorJet, ElProcesoDeLecturaRecibeSoloLaRutaDelCargador) {
    const bool habia = qEnvironmentVariableIsSet("LD_LIBRARY_PATH");
    const QByteArray antes = qgetenv("LD_LIBRARY_PATH");
    // Unset, it is given one that changes nothing: the program's own folder.
    const QByteArray cargador = habia ? antes : QFile::encodeName(QCoreApplication::applicationDirPath());
    qputenv("LD_LIBRARY_PATH", cargador);
    qputenv("ZRT_PRUEBA_CLAVE", "no-debe-pasar");
    // The reading waits in its pause far longer than the test needs; the test ends it.
    FijarEsperaLectorJet(180000);
    FijarPausaLectorJet(120000);
    const QString muestra =
        carpetaFuentes() + QStringLiteral("/tests/core/referencia/datos/DateTestDatabase.mdb");
    std::thread lectura([&] {
        try {
            AbrirTransferenciaJet(muestra);
        } catch (const ExcepcionBD&) {
            // Ended by the test: a damaged file to the program.
        }
    });
    const pid_t hijo = ProcesoLector();
    QByteArray entorno;
    bool leido = false;
    int error = 0;
    if (hijo > 0) {
        QFile f(QStringLiteral("/proc/%1/environ").arg(hijo));
        leido = f.open(QIODevice::ReadOnly);
        error = leido ? 0 : errno;
        entorno = f.readAll();
        ::kill(hijo, SIGKILL);
    }
    lectura.join();
    FijarPausaLectorJet(0);
    FijarEsperaLectorJet(30000);
    qunsetenv("ZRT_PRUEBA_CLAVE");
    if (habia)
        qputenv("LD_LIBRARY_PATH", antes);
    else
        qunsetenv("LD_LIBRARY_PATH");

    ASSERT_GT(hijo, 0) << "no se vio el proceso de lectura";
    // The process makes itself unreadable by others: only a user who may trace any process reads it.
    if (!leido && ::geteuid() != 0)
        GTEST_SKIP() << "sin permiso para leer el entorno del proceso de lectura (errno " << error << ")";
    ASSERT_TRUE(leido) << "errno " << error;
    QByteArrayList variables = entorno.split('\0');
    variables.removeAll(QByteArray());
    EXPECT_EQ(variables, QByteArrayList{"LD_LIBRARY_PATH=" + cargador}) << entorno.replace('\0', '\n').toStdString();
}

}  // namespace
