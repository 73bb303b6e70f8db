#pragma once
// "Detalle de Retenciones": the month's detail listing of one agent, once its return was issued.
#include "agents/VentanaDetalleAgente.h"

class frmP350 : public VentanaDetalleAgente {
    Q_OBJECT
public:
    explicit frmP350(QWidget* padre = nullptr);
};
