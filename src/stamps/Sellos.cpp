#include "stamps/Sellos.h"

#include "core/principal/FabricaVentanas.h"
#include "stamps/EditorEscrituras.h"
#include "stamps/frmP151.h"

void RegistrarVentanasSellos() {
    RegistrarVentana(QStringLiteral("FrmP470"), [](QWidget* padre) { return new FrmP470(padre); });
    RegistrarVentana(QStringLiteral("FrmP471"), [](QWidget* padre) { return new FrmP471(padre); });
    RegistrarVentana(QStringLiteral("frmP151"), [](QWidget* padre) { return new frmP151(padre); });
}
