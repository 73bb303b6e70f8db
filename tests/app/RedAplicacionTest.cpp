// The application object's net, in a fresh process: an exception that leaves
// an event handler is shown in one box, the event counts as handled and the
// program goes on.
#include <QProcess>
#include <gtest/gtest.h>

#include "core/Globales.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/principal/Aplicacion.h"
#include "platform/db/ErroresBD.h"
#include "platform/ui/Dialogos.h"

namespace {

TEST(RedAplicacion, ElErrorDeUnManejadorSeMuestraYElProgramaSigue) {
    QProcess hijo;
    hijo.start(QStringLiteral(ZRT_HIJO_RED_APLICACION), {});
    ASSERT_TRUE(hijo.waitForFinished(60000));
    const QString salida = QString::fromUtf8(hijo.readAllStandardOutput());
    const QString errores = QString::fromUtf8(hijo.readAllStandardError());
    EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit) << errores.toStdString();
    EXPECT_EQ(hijo.exitCode(), 0) << errores.toStdString();
    const QString caja = QStringLiteral("caja|Error Nº: 6~El campo nTotal («329999999997», 12 caracteres) no cabe en "
                                        "sus 11 posiciones.|%1|%2\n")
                             .arg(TituloAplicacion())
                             .arg(static_cast<int>(Icono::Critico));
    const QString cajaEnviado =
        QStringLiteral("caja|Error Nº: 51~falla del manejador|%1|%2\n").arg(TituloAplicacion()).arg(static_cast<int>(Icono::Critico));
    // The event sent to the handler that threw is reported handled.
    EXPECT_EQ(salida, caja + cajaEnviado + QStringLiteral("atendido|1\nsigue\n")) << errores.toStdString();
    // Written to the program's message log as well.
    EXPECT_TRUE(errores.contains(QStringLiteral("Error Nº: 6 El campo nTotal"))) << errores.toStdString();
}

struct CasoTexto {
    const char* nombre;
    std::exception_ptr error;
    QString texto;
};

TEST(RedAplicacion, TextoDeCadaClaseDeError) {
    const CasoTexto casos[] = {
        {"error de la base: su número", std::make_exception_ptr(ExcepcionBD(3022, QStringLiteral("Clave duplicada."))),
         QStringLiteral("Error Nº: 3022\rClave duplicada.")},
        {"campo fijo: desbordamiento", std::make_exception_ptr(ErrorCampoFijo(QStringLiteral("No cabe."))),
         QStringLiteral("Error Nº: 6\rNo cabe.")},
        {"otro error: interno, con su texto", std::make_exception_ptr(std::runtime_error("falla")),
         QStringLiteral("Error Nº: 51\rfalla")},
        {"nada conocido: interno", std::make_exception_ptr(42), QStringLiteral("Error Nº: 51\rError interno.")},
    };
    for (const CasoTexto& c : casos) EXPECT_EQ(TextoErrorNoAtendido(c.error), c.texto) << c.nombre;
}

}  // namespace
