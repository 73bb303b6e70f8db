#include "direct_return/Directo.h"

#include "core/principal/FabricaVentanas.h"

// Each window adds its line here as it is built: a form nobody registered keeps its menu item disabled.
void RegistrarVentanasDirecto() {}
