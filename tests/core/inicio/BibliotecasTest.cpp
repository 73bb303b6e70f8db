// A library the program loads on its first use that is missing or damaged
// (not a library at all, or cut short, as a broken copy or disk leaves it):
// a program started with it is told in the start-up error box, which names
// the library and the reason, before it ends. Each case runs in a fresh
// process (this test program again, with the broken file first on the
// loader's path), where no library is loaded yet.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include "BasesInicio.h"
#include "DialogosPrueba.h"
#include "PruebaEnHijo.h"
#include "core/inicio/Inicio.h"
#include "platform/ui/Ini.h"
#include "platform/db/Bibliotecas.h"

namespace {

// The file the loader finds for that name here.
QString ArchivoDe(const QString& nombre) {
    void* h = dlopen(QFile::encodeName(nombre).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h) return {};
    link_map* mapa = nullptr;
    QString ruta;
    if (dlinfo(h, RTLD_DI_LINKMAP, &mapa) == 0 && mapa) ruta = QFile::decodeName(mapa->l_name);
    return ruta;
}

class BibliotecaFaltante : public PruebaArranque {};

// Run only in the fresh process the test below starts, and registered only
// there: as the program's main does, the try is started first, then start-up runs.
class EnUnProcesoNuevo : public BibliotecaFaltante {
public:
    void TestBody() override;
};
[[maybe_unused]] const bool registradaEnUnProcesoNuevo = RegistrarEnHijo<BibliotecaFaltante, EnUnProcesoNuevo>(
    "ZRT_PRUEBA_BIBLIOTECA", "BibliotecaFaltante", "EnUnProcesoNuevo", __FILE__, __LINE__);

void EnUnProcesoNuevo::TestBody() {
    const QString esperada = QString::fromUtf8(qgetenv("ZRT_PRUEBA_BIBLIOTECA"));
    IniciarComprobacionBibliotecas();
    EscribirIni("ZRT-ZEROZE", "Path", programa());
    dialogos_->responder(vbOK);
    EXPECT_FALSE(Arrancar());
    ASSERT_EQ(dialogos_->cajas.size(), 1) << TextosDe(dialogos_->cajas).join(" | ").toStdString();
    const QString texto = dialogos_->cajas[0].texto;
    std::printf("caja: %s\n", texto.toLocal8Bit().constData());
    EXPECT_TRUE(texto.startsWith("Error 48\rNo se pudo cargar la biblioteca " + esperada + ": "))
        << texto.toStdString();
    EXPECT_GT(texto.size(), QString("Error 48\rNo se pudo cargar la biblioteca " + esperada + ": ").size());
    EXPECT_TRUE(texto.contains(QString::fromUtf8(qgetenv("ZRT_PRUEBA_MOTIVO")))) << texto.toStdString();
    EXPECT_EQ(dialogos_->cajas[0].titulo, "Error");
    EXPECT_EQ(dialogos_->cajas[0].icono, Icono::Critico);
    // Before the splash: nothing of start-up was shown.
    EXPECT_FALSE(recorrido_.pasos.contains("splash")) << recorrido_.pasos.join(", ").toStdString();
    const auto fallo = ResultadoBibliotecas();
    ASSERT_TRUE(fallo.has_value());
    EXPECT_EQ(fallo->biblioteca, esperada);
}

TEST_F(BibliotecaFaltante, CadaBibliotecaQueNoCargaSeMuestraEnLaCaja) {
    const QList<QStringList> bibliotecas = BibliotecasAlUsarlas();
    ASSERT_EQ(bibliotecas.size(), 4);
    enum Contenido { Vacio, Cortada, Otra };
    struct Caso {
        const char* nombre;
        int biblioteca;     // in BibliotecasAlUsarlas' order
        Contenido contenido;
        int otra;           // Otra: the library whose whole file is put under its name
        const char* motivo; // a part of the box's reason
    } casos[] = {
        {"motor de la base: archivo vacío", 1, Vacio, 0, ""},
        {"motor de la base: cortado", 1, Cortada, 0, ""},
        {"biblioteca criptográfica: cortada", 0, Cortada, 0, ""},
        {"biblioteca de códigos de barras: archivo vacío", 2, Vacio, 0, ""},
        {"lector de archivos Jet: cortado, con su enlace de desarrollo también", 3, Cortada, 0, ""},
        // Another library installed under the name: it loads, and lacks what the program calls.
        {"motor de la base: la biblioteca criptográfica con su nombre", 1, Otra, 0, "no tiene la función sqlite3_"},
        {"lector de archivos Jet: la de códigos de barras con su nombre", 3, Otra, 2, "no tiene la función mdb_"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QStringList nombres = bibliotecas[c.biblioteca];
        const QString real = ArchivoDe(c.contenido == Otra ? bibliotecas[c.otra].first() : nombres.first());
        ASSERT_FALSE(real.isEmpty()) << nombres.first().toStdString();
        QFile origen(real);
        ASSERT_TRUE(origen.open(QIODevice::ReadOnly));
        const QByteArray bytes = c.contenido == Cortada ? origen.read(origen.size() / 2)
                                 : c.contenido == Otra  ? origen.readAll()
                                                        : QByteArray();
        const QString carpeta = ruta(QString("rotas-%1").arg(&c - casos));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        for (const QString& n : nombres) {
            QFile rota(QDir(carpeta).filePath(n));
            ASSERT_TRUE(rota.open(QIODevice::WriteOnly));
            rota.write(bytes);
        }

        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert("LD_LIBRARY_PATH", carpeta);
        entorno.insert("ZRT_PRUEBA_BIBLIOTECA", nombres.first());
        entorno.insert("ZRT_PRUEBA_MOTIVO", QString::fromUtf8(c.motivo));
        hijo.setProcessEnvironment(entorno);
        hijo.setProcessChannelMode(QProcess::MergedChannels);
        hijo.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=BibliotecaFaltante.EnUnProcesoNuevo"});
        ASSERT_TRUE(hijo.waitForFinished(120000));
        const QString salida = QString::fromLocal8Bit(hijo.readAll());
        EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit) << salida.toStdString();
        EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
        EXPECT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
        EXPECT_FALSE(salida.contains("SKIPPED")) << salida.toStdString();
    }
}

}  // namespace
