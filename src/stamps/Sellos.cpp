/*
 * Registers each stamp-duty window under its name with the window factory. Each entry is a lambda
 * that creates that window with the parent it is given.
 */
#include "stamps/Sellos.h"

#include "core/principal/FabricaVentanas.h"
#include "stamps/EditorEscrituras.h"
#include "stamps/FrmP472.h"
#include "stamps/FrmP473.h"
#include "stamps/FrmP390.h"
#include "stamps/FrmP540.h"
#include "stamps/frmP151.h"
#include "stamps/frmP351.h"
#include "stamps/frmP391.h"

// The names are used exactly as written, case included ("FrmP470" beside "frmP151"). Each call
// creates nothing yet: the window is built only when the factory calls the lambda.
void RegistrarVentanasSellos() {
    RegistrarVentana(QStringLiteral("FrmP470"), [](QWidget* padre) { return new FrmP470(padre); });
    RegistrarVentana(QStringLiteral("FrmP471"), [](QWidget* padre) { return new FrmP471(padre); });
    RegistrarVentana(QStringLiteral("FrmP472"), [](QWidget* padre) { return new FrmP472(padre); });
    RegistrarVentana(QStringLiteral("FrmP473"), [](QWidget* padre) { return new FrmP473(padre); });
    RegistrarVentana(QStringLiteral("frmP151"), [](QWidget* padre) { return new frmP151(padre); });
    RegistrarVentana(QStringLiteral("frmP351"), [](QWidget* padre) { return new frmP351(padre); });
    RegistrarVentana(QStringLiteral("frmP391"), [](QWidget* padre) { return new frmP391(padre); });
    RegistrarVentana(QStringLiteral("FrmP390"), [](QWidget* padre) { return new FrmP390(padre); });
    RegistrarVentana(QStringLiteral("FrmP540"), [](QWidget* padre) { return new FrmP540(padre); });
}
