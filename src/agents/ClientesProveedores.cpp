/*
 * Keeps the agents' clients and providers, the 0719Con rows of kind 'I': ValidaCuit checks a typed
 * CUIT, BuscarClienteProveedor reads one row, GrabarClienteProveedor inserts or rewrites it and
 * EliminarClienteProveedor removes it with its return and activity rows. Writes go through the
 * retry helpers, which receive the failure handler and, for a save, a re-read of the row to
 * compare with what was read at look-up.
 */
#include "agents/ClientesProveedores.h"

#include "core/ayudantes/Domicilios.h"
#include "platform/db/BaseDatos.h"

namespace {

// The CUIT arrives as a digit string and is bound as an integer; a non-numeric string binds as 0.
QVariant NumeroCuit(const QString& cuit) { return QVariant(cuit.toLongLong()); }

// Null numeric columns read as 0.
qlonglong Numero(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }

// Weights the first 10 digits; for "2012345678" the products 10,0,3,4,21,24,25,24,21,16 add up to
// 148.
int SumaPonderada(const QString& d) {
    static const char* pesos = "5432765432";
    int s = 0;
    for (int i = 0; i < 10; ++i) s += d.at(i).digitValue() * (pesos[i] - '0');
    return s;
}

// 148 % 11 is 5, so the check value is 6; a remainder of 1 gives 10, which no single digit can
// match.
int ValorVerificador(const QString& d) {
    const int r = SumaPonderada(d) % 11;
    return r == 0 ? 0 : 11 - r;
}

}  // namespace

CuitCliente ValidaCuit(const QString& digitos) {
    // Ten digits are accepted too; such a number is then checked against a last digit of 0.
    if (digitos.size() < 10 || digitos.size() > 11) return CuitCliente::Corto;
    for (QChar c : digitos)
        if (!c.isDigit() || c.unicode() > '9') return CuitCliente::Corto;
    int verificador = ValorVerificador(digitos);
    // A first check value of 10 is taken once more over the "23" form of the number.
    if (verificador == 10) verificador = ValorVerificador(QStringLiteral("23") + digitos.mid(2));
    const int ultimo = digitos.size() == 11 ? digitos.at(10).digitValue() : 0;
    return verificador == ultimo ? CuitCliente::Valido : CuitCliente::DigitoErroneo;
}

std::optional<DatosClienteProveedor> BuscarClienteProveedor(BaseDatos& bd, const QString& cuit) {
    const Registros r = bd.Consultar(
        "SELECT cRazSoc, nNroDom, cBarrioDom, cPisoDom, nCodCalle, cDeptoDom, nCodLoc, cNomCalle "
        "FROM [0719Con] WHERE nCuit = ? AND cTipoCont = ?",
        {NumeroCuit(cuit), TipoClienteProveedor});
    // No row of kind 'I' means not found, even when a row of another kind holds the CUIT.
    if (r.vacio()) return std::nullopt;
    DatosClienteProveedor d;
    d.cuit = cuit;
    d.razonSocial = TextoDeValor(r.valor(0, "cRazSoc"));
    d.nroDom = Numero(r.valor(0, "nNroDom"));
    d.barrio = TextoDeValor(r.valor(0, "cBarrioDom"));
    d.piso = TextoDeValor(r.valor(0, "cPisoDom"));
    d.codCalle = Numero(r.valor(0, "nCodCalle"));
    d.depto = TextoDeValor(r.valor(0, "cDeptoDom"));
    d.codLoc = Numero(r.valor(0, "nCodLoc"));
    d.nomCalle = TextoDeValor(r.valor(0, "cNomCalle"));
    return d;
}

QString ConsultaClientesProveedores() {
    return QStringLiteral("SELECT nCuit, cRazSoc FROM [0719Con] WHERE cTipoCont = ? ORDER BY rowid");
}

ResultadoFilaLeida GrabarClienteProveedor(BaseDatos& bd, const DatosClienteProveedor& d,
                                          const std::optional<DatosClienteProveedor>& leido,
                                          const AnteFalloBD& alFallar, DatosClienteProveedor* comoQuedo) {
    // The values follow the UPDATE's SET order, so the same list serves the INSERT once nCuit is
    // put in front.
    const QVariantList valores{d.razonSocial,       d.nroDom,   TextoOBlanco(d.barrio), TextoOBlanco(d.piso),
                               d.codCalle,          TextoOBlanco(d.depto), d.codLoc,    TipoClienteProveedor,
                               d.nomCalle};
    // The look-up lambda is the re-read compared with `leido` before writing back.
    return GrabarSobreFilaLeida<DatosClienteProveedor>(
        bd, leido, [&] { return BuscarClienteProveedor(bd, d.cuit); },
        [&] {
            QVariantList p = valores;
            if (leido) {
                // The WHERE parameters go last, after the nine SET values.
                p << NumeroCuit(d.cuit) << TipoClienteProveedor;
                bd.EjecutarActualizacionFila(
                    "UPDATE [0719Con] SET cRazSoc = ?, nNroDom = ?, cBarrioDom = ?, cPisoDom = ?, nCodCalle = ?, "
                    "cDeptoDom = ?, nCodLoc = ?, cTipoCont = ?, cNomCalle = ? WHERE nCuit = ? AND cTipoCont = ?",
                    p);
            } else {
                p.prepend(NumeroCuit(d.cuit));
                bd.Ejecutar("INSERT INTO [0719Con] (nCuit, cRazSoc, nNroDom, cBarrioDom, cPisoDom, nCodCalle, "
                            "cDeptoDom, nCodLoc, cTipoCont, cNomCalle) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            p);
            }
            // The row is read back after the write; if it is not found, `comoQuedo` keeps its
            // previous content.
            if (comoQuedo)
                if (const auto escrito = BuscarClienteProveedor(bd, d.cuit)) *comoQuedo = *escrito;
        },
        alFallar);
}

bool EliminarClienteProveedor(BaseDatos& bd, const QString& cuit, const AnteFalloBD& alFallar) {
    const QVariant n = NumeroCuit(cuit);
    // The whole lambda runs under GrabarConReintento, which receives the failure handler.
    return GrabarConReintento(
        bd,
        [&] {
            // A CUIT held by a registered taxpayer keeps its return and activities.
            const bool otroTipo = !bd.ConsultarValor("SELECT 1 FROM [0719Con] WHERE nCuit = ? "
                                                     "AND IFNULL(cTipoCont, '') <> ?",
                                                     {n, TipoClienteProveedor})
                                       .isNull();
            if (!otroTipo) {
                bd.Ejecutar("DELETE FROM [0719Bol] WHERE nCuit = ?", {n});
                bd.Ejecutar("DELETE FROM [0719BolDet] WHERE nCuit = ?", {n});
                bd.Ejecutar("DELETE FROM [0719Det] WHERE nCuit = ?", {n});
            }
            // The 'I' row itself is deleted in either case.
            bd.Ejecutar("DELETE FROM [0719Con] WHERE nCuit = ? AND cTipoCont = ?", {n, TipoClienteProveedor});
        },
        alFallar);
}
