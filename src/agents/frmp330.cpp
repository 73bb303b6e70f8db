/*
 * Sets up the shared agent-return window for perceptions, under this window's name and caption.
 */
#include "agents/frmp330.h"

frmp330::frmp330(QWidget* padre)
    : VentanaDDJJAgente(TipoDDJJAgente::Percepciones, {"frmp330", QStringLiteral("DDJJ Agente de Percepción"), 25, false}, padre) {}
