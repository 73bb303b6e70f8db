/*
 * Builds the payment-on-account listing for one agent and period. One shared FROM/WHERE clause
 * feeds both the row count and the Q370 select, so the count a window checks matches the rows the
 * report prints. DescripcionDetallePagosACuenta fills a FormularioImpreso with the two constants,
 * the SQL built from them, the template, the destination and the title, and sets no symbol.
 */
#include "agents/DetallePagosACuenta.h"

#include "core/ayudantes/Periodos.h"
#include "platform/db/BaseDatos.h"

namespace {
// The joins and the filter of the listing; the month's limits come from the stored period, never from typing.
QString Origen(qlonglong cuit, int periodoMMAAAA) {
    // The period is month * 10000 + year, so 32002 gives year 2002 (32002 % 10000) and month 3
    // (32002 / 10000); rows are kept from desde inclusive up to hasta exclusive.
    const auto [desde, hasta] = LimitesMes(periodoMMAAAA % 10000, periodoMMAAAA / 10000);
    return QStringLiteral("FROM \"0719PagCta\" AS P JOIN \"0719ParAgen\" AS A ON A.nCuit = P.nCuit "
                          "JOIN \"0719Con\" AS C ON C.nCuit = P.nCuit JOIN \"0719Loca\" AS L ON L.nCodLoc = C.nCodLoc "
                          "WHERE C.cTipoCont = 'D' AND A.nPeriPCta <> 0 AND P.nCuit = %1 "
                          "AND P.FecFact >= '%2' AND P.FecFact < '%3'")
        .arg(cuit)
        .arg(desde, hasta);
}
}  // namespace

int CantidadDetallePagosACuenta(BaseDatos& bd, qlonglong cuit, int periodoMMAAAA) {
    // Counts over the same joins and filter as Q370, so a zero here means the printed listing
    // would have no rows.
    return bd.ConsultarValor(QStringLiteral("SELECT COUNT(*) ") + Origen(cuit, periodoMMAAAA)).toInt();
}

QString SqlQ370(const FormularioImpreso& f, qlonglong cuit, int periodoMMAAAA) {
    return QStringLiteral("SELECT C.cTipoCont AS cTipoCont, A.nPeriPCta AS nPeriPCta, C.nCuit AS nCuit, "
                          "C.cRazSoc AS cRazSoc, C.cNomCalle AS cNomCalle, C.nNroDom AS nNroDom, "
                          "C.cPisoDom AS cPisoDom, C.cDeptoDom AS cDeptoDom, C.cBarrioDom AS cBarrioDom, "
                          "L.cNomLoc AS cNomLoc, L.nCodPost AS nCodPost, L.cNomProv AS cNomProv, "
                          "P.cNombre AS cNombre, P.nTipDocum AS nTipDocum, P.nDocum AS nDocum, "
                          "P.cTipFact AS cTipFact, P.cFact AS cFact, P.FecFact AS FecFact, P.cMarca AS cMarca, "
                          "P.cModelo AS cModelo, P.nImpuesto AS nImpuesto, %1 AS FechaVencimiento, %2 AS Periodo ")
               .arg(f.Constante(QStringLiteral("FechaVencimiento")), f.Constante(QStringLiteral("Periodo"))) +
           Origen(cuit, periodoMMAAAA);
}

FormularioImpreso DescripcionDetallePagosACuenta(qlonglong cuit, int periodoMMAAAA, const QString& fechaVencimiento,
                                                 DestinoInforme destino, const QString& titulo) {
    FormularioImpreso f;
    f.consulta = ConsultaDetallePagosACuenta;
    // The period as the screens show it, "03/2002", beside the stored nPeriPCta.
    f.constantes = {{QStringLiteral("FechaVencimiento"), fechaVencimiento},
                    {QStringLiteral("Periodo"), FormatearPeriodo(periodoMMAAAA)}};
    // SqlQ370 reads the due date and the period from f's constants, so the constants are filled in
    // before the SQL is built.
    f.sql = SqlQ370(f, cuit, periodoMMAAAA);
    f.plantilla = PlantillaDetallePagosACuenta;
    f.conSimbolo = false;
    f.destino = destino;
    f.titulo = titulo;
    f.sufijoError = QStringLiteral("\r«Imprimir»");
    return f;
}
