/*
 * Registers the two core windows by name, each with a factory that builds it under the given
 * parent.
 */
#include "core/calendario/frmP140.h"
#include "core/principal/FabricaVentanas.h"
#include "core/referencia/Frmp120.h"

void RegistrarVentanasNucleo() {
    RegistrarVentana(QStringLiteral("frmP140"), [](QWidget* padre) { return new frmP140(padre); });
    RegistrarVentana(QStringLiteral("Frmp120"), [](QWidget* padre) { return new Frmp120(padre); });
}
