// The program's application object in a process of its own, with an event
// handler that throws: the test (RedAplicacionTest.cpp) starts it and reads
// what it prints. The message boxes are the scripted ones, answered OK, so the
// box the net shows is printed instead of waiting for a click.
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <stdexcept>

#include "DialogosPrueba.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/principal/Aplicacion.h"

namespace {
// An object whose handler of the user's event throws.
class Lanzador : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw std::runtime_error("falla del manejador");
        return QObject::event(e);
    }
};
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacion app(argc, argv);
    DialogosPrueba& dialogos = DialogosPrueba::instalar();
    dialogos.responderSiempre(vbOK);
    // A handler's error no window caught, as a print's layout error was.
    QTimer::singleShot(0, &app, [] {
        throw ErrorCampoFijo(QStringLiteral("El campo nTotal («329999999997», 12 caracteres) no cabe en sus 11 posiciones."));
    });
    // A later event still runs: the program went on after the box. An event
    // sent straight to a handler that throws comes back as handled.
    Lanzador lanzador;
    QTimer::singleShot(10, &app, [&] {
        QEvent evento(QEvent::User);
        const bool atendido = QCoreApplication::sendEvent(&lanzador, &evento);
        for (const CajaRegistrada& c : dialogos.cajas)
            std::printf("caja|%s|%s|%d\n", qUtf8Printable(QString(c.texto).replace(u'\r', u'~')),
                        qUtf8Printable(c.titulo), static_cast<int>(c.icono));
        std::printf("atendido|%d\n", atendido ? 1 : 0);
        std::printf("sigue\n");
        std::fflush(stdout);
        app.exit(0);
    });
    return app.exec();
}
