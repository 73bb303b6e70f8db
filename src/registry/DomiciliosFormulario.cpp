/*
 * Holds the queries behind the domicile forms. Two of them read one row by CUIT, joined with
 * 0719Loca, and two small checks sit beside them; the numeric CUIT is the key throughout.
 */
#include "registry/DomiciliosFormulario.h"

#include "platform/db/BaseDatos.h"
#include "registry/Contribuyentes.h"

Registros LeerDomicilioLegal(BaseDatos& bd, const QString& cuit) {
    // The CASE nulls the locality code when the LEFT JOIN finds no 0719Loca row. A dangling code
    // then reads as empty, just like the locality's name columns.
    return bd.Consultar(
        "SELECT Con.cRazSoc, Con.nCodCalle, Con.cNomCalle, Con.nNroDom, Con.cBarrioDom, Con.cPisoDom, Con.cDeptoDom, "
        "Con.cEstPostal, Con.cTel, CASE WHEN Loc.nCodLoc IS NULL THEN NULL ELSE Con.nCodLoc END AS nCodLoc, "
        "Loc.cNomLoc, Loc.nCodPost, Loc.cNomProv "
        "FROM [0719Con] AS Con LEFT JOIN [0719Loca] AS Loc ON Loc.nCodLoc = Con.nCodLoc WHERE Con.nCuit = ?",
        {QVariant(cuit.toLongLong())});
}

Registros LeerDomicilioReal(BaseDatos& bd, const QString& cuit) {
    return bd.Consultar(
        "SELECT IA.nCodCalleR, IA.cNomCalleR, IA.nNroDomR, IA.cBarrioDomR, IA.cPisoDomR, IA.cDeptoDomR, "
        "IA.cEstPostalR, IA.cTelR, CASE WHEN Loc.nCodLoc IS NULL THEN NULL ELSE IA.nCodLocR END AS nCodLocR, "
        "Loc.cNomLoc, Loc.nCodPost, Loc.cNomProv, IA.fCese "
        "FROM InicioActiv AS IA LEFT JOIN [0719Loca] AS Loc ON Loc.nCodLoc = IA.nCodLocR WHERE IA.nCuit = ?",
        {QVariant(cuit.toLongLong())});
}

QString RazonSocialRegistrada(BaseDatos& bd, const QString& cuit) {
    // A database failure is swallowed and gives "", the same as a missing row.
    try {
        if (const auto d = BuscarContribuyente(bd, cuit))
            return d->razonSocial;
    } catch (const ExcepcionBD&) {
    }
    return {};
}

bool TieneFila(BaseDatos& bd, const QString& tabla, const QString& cuit) {
    // The table arrives as a parameter, so it is quoted. Any count above zero, including
    // duplicates, gives true.
    return bd.ConsultarValor("SELECT COUNT(*) FROM " + CitarIdentificador(tabla) + " WHERE nCuit = ?",
                             {QVariant(cuit.toLongLong())})
               .toInt() > 0;
}
