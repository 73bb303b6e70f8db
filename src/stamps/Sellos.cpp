#include "stamps/Sellos.h"

#include "core/principal/FabricaVentanas.h"

void RegistrarVentanasSellos() {}
