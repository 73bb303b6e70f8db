/*
 * Declares the category pick-list, which supplies its query and answer fields to ListaSeleccion.
 */
#pragma once
#include "core/listas/ListaSeleccion.h"

class frmPRubros : public ListaSeleccion {
    Q_OBJECT
public:
    explicit frmPRubros(QWidget* padre = nullptr);

protected:
    ConsultaLista ConsultaFilas() const override;
    QStringList CamposRespuesta(int fila) const override;
};
