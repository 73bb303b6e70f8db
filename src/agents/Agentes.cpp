/*
 * Binds each agent form's name to a lambda that builds the form with a given parent, and hands
 * modP150's file loader to the shared window factory. A form is only constructed when its name is
 * asked for, so registering builds no window.
 */
#include "agents/Agentes.h"

#include "agents/frmP320.h"
#include "agents/frmP370.h"
#include "agents/frmP440.h"
#include "agents/frmP350.h"
#include "agents/frmP360.h"
#include "agents/frmP450.h"
#include "agents/frmP340.h"
#include "agents/frmp330.h"
#include "agents/frmP430.h"
#include "agents/frmp301.h"
#include "agents/modP150.h"
#include "agents/frmp410.h"
#include "agents/frmP510.h"
#include "agents/frmP530.h"
#include "core/principal/FabricaVentanas.h"

// Each window adds its line here as it is built: a form nobody registered keeps its menu item disabled.
void RegistrarVentanasAgentes() {
    // The key is the name a menu item asks for. Spellings such as frmp330 keep the lower-case p
    // the class has, and a key that does not match leaves that item disabled.
    RegistrarVentana(QStringLiteral("frmP440"), [](QWidget* padre) { return new frmP440(padre); });
    RegistrarVentana(QStringLiteral("frmP320"), [](QWidget* padre) { return new frmP320(padre); });
    RegistrarVentana(QStringLiteral("frmP450"), [](QWidget* padre) { return new frmP450(padre); });
    RegistrarVentana(QStringLiteral("frmP350"), [](QWidget* padre) { return new frmP350(padre); });
    RegistrarVentana(QStringLiteral("frmP360"), [](QWidget* padre) { return new frmP360(padre); });
    RegistrarVentana(QStringLiteral("frmp330"), [](QWidget* padre) { return new frmp330(padre); });
    RegistrarVentana(QStringLiteral("frmP430"), [](QWidget* padre) { return new frmP430(padre); });
    RegistrarVentana(QStringLiteral("frmp301"), [](QWidget* padre) { return new frmp301(padre); });
    RegistrarVentana(QStringLiteral("frmP340"), [](QWidget* padre) { return new frmP340(padre); });
    RegistrarVentana(QStringLiteral("frmp410"), [](QWidget* padre) { return new frmp410(padre); });
    RegistrarVentana(QStringLiteral("frmP370"), [](QWidget* padre) { return new frmP370(padre); });
    // Nothing in the menus opens it; registered so it can be opened by name.
    RegistrarVentana(QStringLiteral("frmP510"), [](QWidget* padre) { return new frmP510(padre); });
    RegistrarVentana(QStringLiteral("frmP520"), [](QWidget* padre) { return new frmP520(padre); });
    RegistrarVentana(QStringLiteral("frmP530"), [](QWidget* padre) { return new frmP530(padre); });
    // This is not a window: it gives the factory modP150's CargarArchivos as the file-loading
    // routine it keeps.
    RegistrarCargarArchivos(modP150::CargarArchivos);
}
