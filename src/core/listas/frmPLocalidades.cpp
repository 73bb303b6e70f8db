/*
 * Locality pick-list: reads every locality ordered by name and shows code, name, province and
 * postcode. It answers with code, name, postcode and province.
 */
#include "core/listas/frmPLocalidades.h"

#include "core/listas/SeleccionPortapapeles.h"

frmPLocalidades::frmPLocalidades(QWidget* padre)
    : ListaSeleccion({QStringLiteral("frmPLocalidades"), QStringLiteral("Localidades"),
                      {{QStringLiteral("Codigo"), QStringLiteral("nCodLoc")},
                       {QStringLiteral("Localidad"), QStringLiteral("cNomLoc")},
                       {QStringLiteral("Provincia"), QStringLiteral("cNomProv")},
                       {QStringLiteral("Cód. Postal"), QStringLiteral("nCodPost")}},
                      QStringLiteral("cNomLoc"), SinCoincidencia::PrimeraFila,
                      SeleccionPortapapeles::EtiquetaLocalidad, {}, false, {}},
                     padre) {}

ConsultaLista frmPLocalidades::ConsultaFilas() const {
    return {QStringLiteral("SELECT * FROM [0719Loca] ORDER BY cNomLoc COLLATE ESPANOL"), {}};
}

QStringList frmPLocalidades::CamposRespuesta(int fila) const {
    // Record order: code, name, postcode, province.
    const auto t = [&](int c) { return SeleccionPortapapeles::TextoCampo(Modelo().valor(fila, c)); };
    // Grid columns 3 and 2 swap places so the record matches what RecibirLocalidad expects.
    return {t(0), t(1), t(3), t(2)};
}
