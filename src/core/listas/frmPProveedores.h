/*
 * Declares the provider pick-list, which supplies its query and answer fields to ListaSeleccion.
 */
#pragma once
#include "core/listas/ListaSeleccion.h"

class frmPProveedores : public ListaSeleccion {
    Q_OBJECT
public:
    explicit frmPProveedores(QWidget* padre = nullptr);

protected:
    ConsultaLista ConsultaFilas() const override;
    QStringList CamposRespuesta(int fila) const override;
};
