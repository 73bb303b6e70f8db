#include "core/principal/Aplicacion.h"

#include <QtGlobal>

#include "core/Globales.h"
#include "core/ayudantes/CamposFijos.h"
#include "platform/db/ErroresBD.h"
#include "platform/ui/Dialogos.h"

namespace {
// The run-time numbers the boxes of the program give these errors.
constexpr int ErrorDesbordamiento = 6;
constexpr int ErrorInterno = 51;
}  // namespace

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv) {}

QString TextoErrorNoAtendido(std::exception_ptr error) {
    const auto texto = [](long numero, const QString& descripcion) {
        return QStringLiteral("Error Nº: %1\r%2").arg(numero).arg(descripcion);
    };
    try {
        std::rethrow_exception(error);
    } catch (const ExcepcionBD& e) {
        return texto(e.numero(), e.descripcion());
    } catch (const ErrorCampoFijo& e) {
        return texto(ErrorDesbordamiento, e.Texto());
    } catch (const std::exception& e) {
        return texto(ErrorInterno, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return texto(ErrorInterno, QStringLiteral("Error interno."));
    }
}

bool Aplicacion::notify(QObject* receptor, QEvent* evento) {
    try {
        return QApplication::notify(receptor, evento);
    } catch (...) {
        const QString texto = TextoErrorNoAtendido(std::current_exception());
        // The program keeps no log file of its own: Qt's message log is its log.
        qCritical("%s", qUtf8Printable(QString(texto).replace(u'\r', u' ')));
        MsgBox(texto, Botones::Aceptar, Icono::Critico, TituloAplicacion());
        // The event counts as handled: nobody else should act on it half done.
        return true;
    }
}
