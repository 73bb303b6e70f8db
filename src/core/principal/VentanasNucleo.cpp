#include "core/calendario/frmP140.h"
#include "core/principal/FabricaVentanas.h"

void RegistrarVentanasNucleo() {
    RegistrarVentana(QStringLiteral("frmP140"), [](QWidget* padre) { return new frmP140(padre); });
}
