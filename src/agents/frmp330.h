#pragma once
// "DDJJ Agente de Percepción": the perception agent's monthly return: the month's perceptions by concept and rate (credit
// notes subtract); the state is recorded on a preview as well.
#include "agents/VentanaDDJJAgente.h"

class frmp330 : public VentanaDDJJAgente {
    Q_OBJECT
public:
    explicit frmp330(QWidget* padre = nullptr);
};
