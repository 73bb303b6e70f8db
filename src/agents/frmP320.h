#pragma once
// "DDJJ Agente de Retención": the withholding agent's monthly return: the month's withholdings by concept and rate, the
// payment on account proposed from the primary-production database.
#include "agents/VentanaDDJJAgente.h"

class frmP320 : public VentanaDDJJAgente {
    Q_OBJECT
public:
    explicit frmP320(QWidget* padre = nullptr);
};
