/*
 * Withholding-agent return: the shared window with help context 24 and the payment proposal.
 */
#include "agents/frmP320.h"

frmP320::frmP320(QWidget* padre)
    : VentanaDDJJAgente(TipoDDJJAgente::Retenciones, {"frmP320", QStringLiteral("DDJJ Agente de Retención"), 24, true}, padre) {}
