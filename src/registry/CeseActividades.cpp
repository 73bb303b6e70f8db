/*
 * Saves form 2275 through GrabarSiImprime with two steps on the same database. The write step
 * checks for the 0719Con row and then updates or inserts the InicioActiv row. The print step lists
 * the form to prove. The flags these steps leave are then folded into one ResultadoFormulario.
 */
#include "registry/CeseActividades.h"

#include "platform/db/BaseDatos.h"
#include "registry/ImpresionCese.h"

ResultadoFormulario GrabarCese(BaseDatos& bd, const DatosCese& d, const AnteFalloBD& alFallar,
                               std::optional<FalloPreparacion>* noImprime) {
    // clave is bound last so that it meets the final ? (nCuit) of both the UPDATE and the INSERT.
    // The two statements list their columns in this same order.
    const QVariant clave(d.cuit.toLongLong());
    const DomicilioTipeado& r = d.real;
    const QVariant cese = d.cese.isValid() ? QVariant(d.cese.toString(Qt::ISODate)) : QVariant();
    // An empty numeric box is stored as 0, not null. Texts go in exactly as typed.
    const QVariantList valores{QVariant(r.codCalle.value_or(0)), r.nomCalle, r.barrio, QVariant(r.nroDom.value_or(0)),
                               r.piso, r.depto, r.estPostal, r.tel, QVariant(r.codLoc.value_or(0)), cese, clave};
    bool encontrado = false;
    std::optional<FalloPreparacion> fallo;
    const bool confirmado = GrabarSiImprime(
        bd,
        [&] {
            // The 0719Con check runs inside the write step, so a Retry checks it again. Without
            // that row nothing is written, and the print step lists no form.
            encontrado = TieneFila(bd, QStringLiteral("0719Con"), d.cuit);
            if (!encontrado)
                return;
            if (TieneFila(bd, QStringLiteral("InicioActiv"), d.cuit))
                bd.Ejecutar("UPDATE InicioActiv SET nCodCalleR = ?, cNomCalleR = ?, cBarrioDomR = ?, nNroDomR = ?, "
                            "cPisoDomR = ?, cDeptoDomR = ?, cEstPostalR = ?, cTelR = ?, nCodLocR = ?, fCese = ? "
                            "WHERE nCuit = ?",
                            valores);
            else
                bd.Ejecutar("INSERT INTO InicioActiv (nCodCalleR, cNomCalleR, cBarrioDomR, nNroDomR, cPisoDomR, "
                            "cDeptoDomR, cEstPostalR, cTelR, nCodLocR, fCese, nCuit) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            valores);
        },
        [&](BaseDatos& b) {
            // Without an activity of the catalogue there is no form to print (the print says so).
            return encontrado && HayActividadesImprimibles(b, d.cuit)
                       ? QList<FormularioImpreso>{DescripcionImpresion2275(d.cuit, d.cese, {})}
                       : QList<FormularioImpreso>{};
        },
        alFallar, fallo);
    // A refused print takes precedence over every other outcome. Only a confirmed unit reports
    // Grabado or NoEncontrado.
    if (noImprime)
        *noImprime = fallo;
    if (fallo)
        return ResultadoFormulario::NoImprime;
    if (!confirmado)
        return ResultadoFormulario::Abandonado;
    return encontrado ? ResultadoFormulario::Grabado : ResultadoFormulario::NoEncontrado;
}
