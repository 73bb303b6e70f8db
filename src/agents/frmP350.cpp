#include "agents/frmP350.h"

frmP350::frmP350(QWidget* padre)
    : VentanaDetalleAgente(TipoDDJJAgente::Retenciones, {"frmP350", QStringLiteral("Detalle de Retenciones"), 13, true}, padre) {}
