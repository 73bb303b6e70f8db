// The program's application object in a process of its own, with an event
// handler that throws: the test (RedAplicacionTest.cpp) starts it and reads
// what it prints. The message boxes are the scripted ones, answered OK, so the
// box the net shows is printed instead of waiting for a click.
#include <QTimer>
#include <cstdio>
#include <stdexcept>

#include "DialogosPrueba.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/principal/Aplicacion.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacion app(argc, argv);
    DialogosPrueba& dialogos = DialogosPrueba::instalar();
    dialogos.responderSiempre(vbOK);
    // A handler's error no window caught, as a print's layout error was.
    QTimer::singleShot(0, &app, [] {
        throw ErrorCampoFijo(QStringLiteral("El campo nTotal («329999999997», 12 caracteres) no cabe en sus 11 posiciones."));
    });
    // A later event still runs: the program went on after the box.
    QTimer::singleShot(10, &app, [&] {
        for (const CajaRegistrada& c : dialogos.cajas)
            std::printf("caja|%s|%s|%d\n", qUtf8Printable(QString(c.texto).replace(u'\r', u'~')),
                        qUtf8Printable(c.titulo), static_cast<int>(c.icono));
        std::printf("sigue\n");
        std::fflush(stdout);
        app.exit(0);
    });
    return app.exec();
}
