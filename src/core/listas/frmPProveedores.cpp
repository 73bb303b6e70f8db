/*
 * Provider pick-list over class 'I' rows. The address parts are passed as extra fields so Cargar
 * keeps them. The answer is the CUIT, the name and the parts joined into one address.
 */
#include "core/listas/frmPProveedores.h"

#include "core/listas/SeleccionPortapapeles.h"
#include "core/listas/frmPContribuyentes.h"

frmPProveedores::frmPProveedores(QWidget* padre)
    : ListaSeleccion({QStringLiteral("frmPProveedores"), QStringLiteral("Proveedores"),
                      {{QStringLiteral("C.U.I.T."), QStringLiteral("nCuit"), FormatoCuit},
                       {QStringLiteral("Razón Social"), QStringLiteral("cRazSoc")}},
                      QStringLiteral("cRazSoc"), SinCoincidencia::UltimaFila,
                      SeleccionPortapapeles::EtiquetaProveedor,
                      QStringLiteral("No hay Proveedores cargados."), false,
                      {QStringLiteral("cNomCalle"), QStringLiteral("nNroDom"), QStringLiteral("cPisoDom"),
                       QStringLiteral("cDeptoDom"), QStringLiteral("cBarrioDom")}},
                     padre) {}

ConsultaLista frmPProveedores::ConsultaFilas() const {
    return {QStringLiteral("SELECT * FROM [0719Con] WHERE cTipoCont = 'I' ORDER BY cRazSoc COLLATE ESPANOL"), {}};
}

QStringList frmPProveedores::CamposRespuesta(int fila) const {
    // The first call after Cargar builds the full snapshot, including the extra address fields,
    // which are then read by name.
    const Registros& r = Modelo().registros();
    const auto t = [&](const char* campo) {
        return SeleccionPortapapeles::TextoCampo(r.valor(fila, QString::fromLatin1(campo)));
    };
    // Missing parts keep their blanks, so the address always has four separators.
    const QString domicilio = t("cNomCalle") + u' ' + t("nNroDom") + u' ' + t("cPisoDom") + u' '
                              + t("cDeptoDom") + u' ' + t("cBarrioDom");
    return {SeleccionPortapapeles::TextoCampo(Modelo().valor(fila, 0)), t("cRazSoc"), domicilio};
}
