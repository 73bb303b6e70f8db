/*
 * Category pick-list: reads every category ordered by name, shows code and name, and answers with
 * both under the category tag.
 */
#include "core/listas/frmPRubros.h"

#include "core/listas/SeleccionPortapapeles.h"

frmPRubros::frmPRubros(QWidget* padre)
    : ListaSeleccion({QStringLiteral("frmPRubros"), QStringLiteral("Rubros"),
                      {{QStringLiteral("Código"), QStringLiteral("nCodRubro")},
                       {QStringLiteral("Nombre"), QStringLiteral("cNomExtend")}},
                      QStringLiteral("cNomExtend"), SinCoincidencia::UltimaFila,
                      SeleccionPortapapeles::EtiquetaRubro, {}, false, {}},
                     padre) {}

ConsultaLista frmPRubros::ConsultaFilas() const {
    return {QStringLiteral("SELECT * FROM [0719Rub] ORDER BY cNomExtend COLLATE ESPANOL"), {}};
}

QStringList frmPRubros::CamposRespuesta(int fila) const {
    // Columns 0 and 1 are the code and name grid columns declared in the constructor.
    return {SeleccionPortapapeles::TextoCampo(Modelo().valor(fila, 0)),
            SeleccionPortapapeles::TextoCampo(Modelo().valor(fila, 1))};
}
