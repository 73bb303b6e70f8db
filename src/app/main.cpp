#include <QApplication>

#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Bibliotecas.h"
#include "core/inicio/Inicio.h"
#include "core/principal/Aplicacion.h"
#include "core/principal/FabricaVentanas.h"
#include "platform/ui/Traducciones.h"
#include "registry/Padron.h"
#include "stamps/Sellos.h"
#include "direct_return/Directo.h"
#include "agents/Agentes.h"
#include "agents/ImpresionesVigiladas.h"
#include "direct_return/AnexosDeclaracion.h"
#include "stamps/ImpresionesSellos.h"

// The real platform services are the installed defaults; Qt's own dialogs
// speak Spanish when its translations are installed. The subsystems'
// windows are registered before start-up, so the menus it configures find
// them; the main window's message loop follows when start-up succeeded.
int main(int argc, char** argv) {
    // Before any thread of the program, and without waiting: the libraries
    // it loads on first use are tried in a child process, so one that cannot
    // be loaded is said in start-up's error box, not on the error output of a
    // program that vanishes.
    IniciarComprobacionBibliotecas();
    // The database key is derived while the application object is made.
    AnticiparInicio();
    // The application object holds the net for an error no window caught.
    Aplicacion app(argc, argv);
    // The database closes (an open transaction rolled back) before the
    // application and the encryption library go, not in a static destructor after them.
    struct CerrarBase {
        ~CerrarBase() { BD().Cerrar(); }
    } cerrarBase;
    app.setQuitOnLastWindowClosed(true);
    InstalarTraduccionesQt();
    RegistrarVentanasNucleo();
    RegistrarVentanasPadron();
    RegistrarVentanasSellos();
    RegistrarVentanasDirecto();
    RegistrarVentanasAgentes();
    // Whatever the agents, the direct return's annexes and the stamp agents'
    // months store must print: proved at every commit.
    VigilarImpresionesAgentes();
    VigilarImpresionesAnexos();
    VigilarImpresionesSellos();
    if (!Main(EntornoInicio::Real()) || AplicacionTerminada())
        return 0;
    return app.exec();
}
