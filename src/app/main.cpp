#include <QApplication>

#include "app/programa/Programa.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "core/inicio/Inicio.h"
#include "core/principal/Aplicacion.h"

// The real platform services are the installed defaults; Qt's own dialogs
// speak Spanish when its translations are installed. The subsystems'
// windows and the commit rules are set before start-up (PrepararPrograma),
// so the menus it configures find them; the main window's message loop
// follows when start-up succeeded.
int main(int argc, char** argv) {
    // Before any thread of the program, and without waiting: the libraries
    // it loads on first use are tried in a child process, so one that cannot
    // be loaded is said in start-up's error box, not on the error output of a
    // program that vanishes; the database key is derived meanwhile.
    IniciarPrograma();
    // The application object holds the net for an error no window caught.
    Aplicacion app(argc, argv);
    // The database closes (an open transaction rolled back) before the
    // application and the encryption library go, not in a static destructor after them.
    struct CerrarBase {
        ~CerrarBase() { BD().Cerrar(); }
    } cerrarBase;
    app.setQuitOnLastWindowClosed(true);
    PrepararPrograma();
    if (!Main(EntornoInicio::Real()) || AplicacionTerminada())
        return 0;
    return app.exec();
}
