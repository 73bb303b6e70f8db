/*
 * Declares the locality pick-list, which supplies its query and answer fields to ListaSeleccion.
 */
#pragma once
#include "core/listas/ListaSeleccion.h"

class frmPLocalidades : public ListaSeleccion {
    Q_OBJECT
public:
    explicit frmPLocalidades(QWidget* padre = nullptr);

protected:
    ConsultaLista ConsultaFilas() const override;
    QStringList CamposRespuesta(int fila) const override;
};
