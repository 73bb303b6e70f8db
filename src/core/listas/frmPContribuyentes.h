#pragma once
#include "core/listas/ListaSeleccion.h"

// Taxpayer and agent pick-list, narrowed by TipoContribuyente and by the
// program-wide TipoSelloFiltro.
class frmPContribuyentes : public ListaSeleccion {
    Q_OBJECT
public:
    explicit frmPContribuyentes(QWidget* padre = nullptr);

    // 0 registered taxpayers and agents ('D'), 1 clients and providers ('I');
    // any other value stores 0. It stays from one use of the list to the next.
    static int TipoContribuyente();
    static void setTipoContribuyente(int tipo);

protected:
    ConsultaLista ConsultaFilas() const override;
    QStringList CamposRespuesta(int fila) const override;
};

// CUIT digits in the grid's form "##-########-#".
QString FormatoCuit(const QVariant& v);
