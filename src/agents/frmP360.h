#pragma once
// "Detalle de Percepciones": the month's detail listing of one agent, once its return was issued.
#include "agents/VentanaDetalleAgente.h"

class frmP360 : public VentanaDetalleAgente {
    Q_OBJECT
public:
    explicit frmP360(QWidget* padre = nullptr);
};
