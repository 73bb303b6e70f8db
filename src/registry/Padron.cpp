#include "registry/Padron.h"

#include "core/principal/FabricaVentanas.h"
#include "registry/frmp110.h"

void RegistrarVentanasPadron() {
    RegistrarVentana(QStringLiteral("frmp110"), [](QWidget* padre) -> QWidget* { return new frmp110(padre); });
}
