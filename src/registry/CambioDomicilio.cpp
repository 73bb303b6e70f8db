/*
 * Compares the stored name and domiciles with the typed ones to build form 2268's three-character
 * change code, and writes the change through GrabarSiImprime, whose first callable does the writes
 * and whose second lists the form to prove. The write callable sets encontrado, tipo and
 * nombreViejo, which the print callable and the result mapping read after it. The result is chosen
 * in a fixed order: refused print, then abandoned, then row not found, then saved.
 */
#include "registry/CambioDomicilio.h"

#include <cmath>

#include "platform/db/BaseDatos.h"
#include "registry/Contribuyentes.h"
#include "registry/ImpresionCambio.h"

namespace {

// Blank-only texts, null included, are the empty value of every text column.
QString Normal(const QString& t) { return t.trimmed().isEmpty() ? QString() : t; }

// Case-insensitive after mapping blank text to null: a stored "  " equals an empty box, and
// "Perez" equals "PEREZ".
bool TextoDistinto(const QVariant& guardado, const QString& caja) {
    return QString::compare(Normal(guardado.toString()), Normal(caja), Qt::CaseInsensitive) != 0;
}

bool NumeroDistinto(const QVariant& guardado, std::optional<qlonglong> caja) {
    // The stored number is rounded from a double, so a stored 12.0 equals a box holding 12; null
    // and an empty box both count as 0.
    const qlonglong g = guardado.isNull() ? 0 : std::llround(guardado.toDouble());
    return g != caja.value_or(0);
}

// Whether the stored row differs from the block; sufijo "" for 0719Con, "R" for InicioActiv.
bool DomicilioDistinto(const Registros& f, const DomicilioTipeado& d, const QString& sufijo) {
    // Reads row 0 with the suffix appended, so "cNomCalle" becomes "cNomCalleR" for InicioActiv.
    const auto v = [&](const char* c) { return f.valor(0, QString::fromLatin1(c) + sufijo); };
    return TextoDistinto(v("cNomCalle"), d.nomCalle) || TextoDistinto(v("cBarrioDom"), d.barrio) ||
           NumeroDistinto(v("nNroDom"), d.nroDom) || TextoDistinto(v("cPisoDom"), d.piso) ||
           TextoDistinto(v("cDeptoDom"), d.depto) || TextoDistinto(v("cEstPostal"), d.estPostal) ||
           TextoDistinto(v("cTel"), d.tel) || NumeroDistinto(v("nCodLoc"), d.codLoc);
}

// An absent code or number is written as 0, never as null.
QVariant Entero(std::optional<qlonglong> n) { return QVariant(n.value_or(0)); }

}  // namespace

QString CalculaTipoCambio(BaseDatos& bd, const DatosCambio& d) {
    // nCuit is matched as a number, so the 11-digit text is converted; text that is not a number
    // gives 0.
    const QVariant clave(d.cuit.toLongLong());
    const Registros con = bd.Consultar(
        "SELECT cRazSoc, cNomCalle, cBarrioDom, nNroDom, cPisoDom, cDeptoDom, cEstPostal, cTel, nCodLoc "
        "FROM [0719Con] WHERE nCuit = ?",
        {clave});
    const Registros act = bd.Consultar(
        "SELECT cNomCalleR, cBarrioDomR, nNroDomR, cPisoDomR, cDeptoDomR, cEstPostalR, cTelR, nCodLocR "
        "FROM InicioActiv WHERE nCuit = ?",
        {clave});
    QString tipo;
    // Without a 0719Con row the first two characters stay "0", while a missing InicioActiv row
    // makes the third "3"; a changed name with both domiciles unchanged gives "100".
    tipo += !con.vacio() && TextoDistinto(con.valor(0, "cRazSoc"), d.nuevoNombre) ? u'1' : u'0';
    tipo += !con.vacio() && DomicilioDistinto(con, d.legal, QString()) ? u'2' : u'0';
    tipo += act.vacio() || DomicilioDistinto(act, d.real, QStringLiteral("R")) ? u'3' : u'0';
    return tipo;
}

ResultadoFormulario GrabarCambio(BaseDatos& bd, const DatosCambio& d, const AnteFalloBD& alFallar, QString* tipoCambio,
                                 std::optional<FalloPreparacion>* noImprime) {
    const QVariant clave(d.cuit.toLongLong());
    bool encontrado = false;
    QString tipo, nombreViejo;
    std::optional<FalloPreparacion> fallo;
    const bool confirmado = GrabarSiImprime(
        bd,
        [&] {
            // With no 0719Con row nothing is written and the print callable lists no form.
            encontrado = TieneFila(bd, QStringLiteral("0719Con"), d.cuit);
            if (!encontrado)
                return;
            // Against the rows as stored before this save writes anything.
            tipo = CalculaTipoCambio(bd, d);
            // The name the window loaded, which the form prints as the old one.
            nombreViejo = TextoDeValor(bd.ConsultarValor("SELECT cRazSoc FROM [0719Con] WHERE nCuit = ?", {clave}));
            const DomicilioTipeado& l = d.legal;
            bd.Ejecutar("UPDATE [0719Con] SET cRazSoc = ?, nCodCalle = ?, cNomCalle = ?, nNroDom = ?, cBarrioDom = ?, "
                        "cPisoDom = ?, cDeptoDom = ?, cEstPostal = ?, cTel = ?, nCodLoc = ? WHERE nCuit = ?",
                        {d.nuevoNombre, Entero(l.codCalle), l.nomCalle, Entero(l.nroDom), TextoOBlanco(l.barrio),
                         TextoOBlanco(l.piso), TextoOBlanco(l.depto), l.estPostal, l.tel, Entero(l.codLoc), clave});
            // An update that touched no row is handled as not found, and InicioActiv is left
            // untouched.
            if (bd.RecordsAffected() == 0) {
                encontrado = false;
                return;
            }
            const DomicilioTipeado& r = d.real;
            // InicioActiv is updated when the taxpayer has a row, otherwise inserted with only
            // nCuit and the domicile columns.
            if (TieneFila(bd, QStringLiteral("InicioActiv"), d.cuit))
                bd.Ejecutar("UPDATE InicioActiv SET nCodCalleR = ?, cNomCalleR = ?, nNroDomR = ?, cBarrioDomR = ?, "
                            "cPisoDomR = ?, cDeptoDomR = ?, cEstPostalR = ?, cTelR = ?, nCodLocR = ? WHERE nCuit = ?",
                            {Entero(r.codCalle), r.nomCalle, Entero(r.nroDom), TextoOBlanco(r.barrio),
                             TextoOBlanco(r.piso), TextoOBlanco(r.depto), r.estPostal, r.tel, Entero(r.codLoc), clave});
            else
                bd.Ejecutar("INSERT INTO InicioActiv (nCuit, nCodCalleR, cNomCalleR, cBarrioDomR, nNroDomR, cPisoDomR, "
                            "cDeptoDomR, cEstPostalR, cTelR, nCodLocR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            {clave, Entero(r.codCalle), r.nomCalle, r.barrio, Entero(r.nroDom), TextoOBlanco(r.piso),
                             TextoOBlanco(r.depto), r.estPostal, r.tel, Entero(r.codLoc)});
        },
        [&](BaseDatos&) {
            // The form gets the change code, the new name and the name read before the update.
            return encontrado ? QList<FormularioImpreso>{DescripcionImpresion2268(d.cuit, tipo, d.nuevoNombre,
                                                                                  nombreViejo, {})}
                              : QList<FormularioImpreso>{};
        },
        alFallar, fallo);
    // The refusal is passed out even when there is none, so the caller's value becomes nullopt on
    // every other outcome.
    if (noImprime)
        *noImprime = fallo;
    if (fallo)
        return ResultadoFormulario::NoImprime;
    if (!confirmado)
        return ResultadoFormulario::Abandonado;
    if (!encontrado)
        return ResultadoFormulario::NoEncontrado;
    // The change code reaches the caller only for a committed save.
    if (tipoCambio)
        *tipoCambio = tipo;
    return ResultadoFormulario::Grabado;
}
