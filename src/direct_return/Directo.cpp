#include "direct_return/Directo.h"

#include "core/principal/FabricaVentanas.h"
#include "direct_return/frmP380.h"
#include "direct_return/frmp210a.h"
#include "direct_return/frmp310.h"
#include "direct_return/frmp460.h"

// Each window adds its line here as it is built: a form nobody registered keeps its menu item disabled.
void RegistrarVentanasDirecto() {
    RegistrarVentana(QStringLiteral("frmp210a"), [](QWidget* padre) { return new frmp210a(padre); });
    RegistrarVentana(QStringLiteral("frmp460"), [](QWidget* padre) { return new frmp460(padre); });
    RegistrarVentana(QStringLiteral("frmp310"), [](QWidget* padre) { return new frmp310(padre); });
    RegistrarVentana(QStringLiteral("frmP380"), [](QWidget* padre) { return new frmP380(padre); });
}
