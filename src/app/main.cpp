#include <QApplication>

#include "core/inicio/Inicio.h"

// The real platform services are the installed defaults; start-up then runs,
// and the main window's message loop follows when it succeeded.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(true);
    if (!Main(EntornoInicio::Real()) || AplicacionTerminada())
        return 0;
    return app.exec();
}
