/*
 * Links each registry window's name to a function that builds that window under a given parent, so
 * the main window's factory can open any of the five by name.
 */
#include "registry/Padron.h"

#include "core/principal/FabricaVentanas.h"
#include "registry/frmP110C.h"
#include "registry/frmP110d.h"
#include "registry/frmp110.h"
#include "registry/frmp110a.h"
#include "registry/frmP110b.h"

void RegistrarVentanasPadron() {
    RegistrarVentana(QStringLiteral("frmp110"), [](QWidget* padre) -> QWidget* { return new frmp110(padre); });
    RegistrarVentana(QStringLiteral("frmp110a"), [](QWidget* padre) -> QWidget* { return new frmp110a(padre); });
    RegistrarVentana(QStringLiteral("frmP110b"), [](QWidget* padre) -> QWidget* { return new frmP110b(padre); });
    RegistrarVentana(QStringLiteral("frmP110C"), [](QWidget* padre) -> QWidget* { return new frmP110C(padre); });
    RegistrarVentana(QStringLiteral("frmP110d"), [](QWidget* padre) -> QWidget* { return new frmP110d(padre); });
}
