#include "agents/frmP360.h"

frmP360::frmP360(QWidget* padre)
    : VentanaDetalleAgente(TipoDDJJAgente::Percepciones, {"frmP360", QStringLiteral("Detalle de Percepciones"), 14, false}, padre) {}
