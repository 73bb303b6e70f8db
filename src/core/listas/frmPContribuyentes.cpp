/*
 * Taxpayer pick-list whose query is built from the stored TipoContribuyente (class 'I' or 'D') and
 * from TipoSelloFiltro. The grid shows the CUIT through FormatoCuit, while the answer carries its
 * bare digits and the name.
 */
#include "core/listas/frmPContribuyentes.h"

#include "core/Globales.h"
#include "core/listas/SeleccionPortapapeles.h"

namespace {
// A function-local static shared by every instance, so the chosen type lasts from one opening of
// the list to the next.
int& tipoGuardado() {
    static int t = 0;
    return t;
}
}

QString FormatoCuit(const QVariant& v) {
    const QString d = SeleccionPortapapeles::TextoCampo(v);
    // Any text that is not 11 characters comes back unchanged; 20123456789 becomes
    // "20-12345678-9".
    if (d.size() != 11)
        return d;
    return d.left(2) + u'-' + d.mid(2, 8) + u'-' + d.right(1);
}

frmPContribuyentes::frmPContribuyentes(QWidget* padre)
    : ListaSeleccion({QStringLiteral("frmPContribuyentes"), QStringLiteral("Contribuyentes"),
                      {{QStringLiteral("C.U.I.T."), QStringLiteral("nCuit"), FormatoCuit},
                       {QStringLiteral("Razón Social"), QStringLiteral("cRazSoc")}},
                      QStringLiteral("cRazSoc"), SinCoincidencia::UltimaFila,
                      SeleccionPortapapeles::EtiquetaContribuyente,
                      QStringLiteral("No hay contribuyentes cargados."), true, {}},
                     padre) {}

int frmPContribuyentes::TipoContribuyente() {
    return tipoGuardado();
}

void frmPContribuyentes::setTipoContribuyente(int tipo) {
    tipoGuardado() = (tipo == 0 || tipo == 1) ? tipo : 0;
}

ConsultaLista frmPContribuyentes::ConsultaFilas() const {
    const QString clase = TipoContribuyente() == 1 ? QStringLiteral("I") : QStringLiteral("D");
    const int filtro = TipoSelloFiltro();
    // Filter 0 needs no join: every taxpayer of the class is listed.
    if (filtro == 0)
        return {QStringLiteral("SELECT c.nCuit, c.cRazSoc FROM [0719Con] c WHERE c.cTipoCont=? ORDER BY cRazSoc COLLATE ESPANOL"),
                {clase}};
    // Only the two columns the grid shows and the answer gives are read; nCuit
    // is the key of both tables, so no row repeats. The join keeps only
    // taxpayers with an agent row of the wanted kind.
    const QString base = QStringLiteral(
        "SELECT c.nCuit, c.cRazSoc FROM [0719Con] c LEFT JOIN [0719ParAgen] p ON (c.nCuit=p.nCuit) "
        "WHERE c.cTipoCont=? And ");
    const QString orden = QStringLiteral(" ORDER BY cRazSoc COLLATE ESPANOL");
    switch (filtro) {
    case 9:
        // Filter 9 keeps any positive nSellTipo; 1 and 2 each also accept 4; any other value must
        // match exactly and is passed as a second parameter.
        return {base + QStringLiteral("p.nSellTipo>0") + orden, {clase}};
    case 1:
        return {base + QStringLiteral("(p.nSellTipo=1 or p.nSellTipo=4)") + orden, {clase}};
    case 2:
        return {base + QStringLiteral("(p.nSellTipo=2 or p.nSellTipo=4)") + orden, {clase}};
    default:
        return {base + QStringLiteral("p.nSellTipo=?") + orden, {clase, filtro}};
    }
}

QStringList frmPContribuyentes::CamposRespuesta(int fila) const {
    // TextoCampo reads the stored value, not the grid's formatted text, so the answer has no
    // dashes.
    return {SeleccionPortapapeles::TextoCampo(Modelo().valor(fila, 0)),
            SeleccionPortapapeles::TextoCampo(Modelo().valor(fila, 1))};
}
