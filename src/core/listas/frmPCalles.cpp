/*
 * Street pick-list: reads every street ordered by name, shows code and name, and answers with
 * those two fields under the street tag.
 */
#include "core/listas/frmPCalles.h"

#include "core/listas/SeleccionPortapapeles.h"

frmPCalles::frmPCalles(QWidget* padre)
    : ListaSeleccion({QStringLiteral("frmPCalles"), QStringLiteral("Calles"),
                      {{QStringLiteral("Código"), QStringLiteral("nCodCalle")},
                       {QStringLiteral("Nombre"), QStringLiteral("cNomCalle")}},
                      QStringLiteral("cNomCalle"), SinCoincidencia::UltimaFila,
                      SeleccionPortapapeles::EtiquetaCalle, {}, false, {}},
                     padre) {}

ConsultaLista frmPCalles::ConsultaFilas() const {
    return {QStringLiteral("SELECT * FROM [0719Call] ORDER BY cNomCalle COLLATE ESPANOL"), {}};
}

QStringList frmPCalles::CamposRespuesta(int fila) const {
    // Columns 0 and 1 are the grid's code and name columns, in the order the constructor declares.
    return {SeleccionPortapapeles::TextoCampo(Modelo().valor(fila, 0)),
            SeleccionPortapapeles::TextoCampo(Modelo().valor(fila, 1))};
}
