#include "agents/Agentes.h"

#include "core/principal/FabricaVentanas.h"

// Each window adds its line here as it is built: a form nobody registered keeps its menu item disabled.
void RegistrarVentanasAgentes() {}
