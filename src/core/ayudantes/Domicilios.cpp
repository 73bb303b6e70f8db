#include "core/ayudantes/Domicilios.h"

#include "core/ayudantes/AyudantesBD.h"
#include "platform/db/BaseDatos.h"

QString TextoOBlanco(const QString& texto) {
    return texto.trimmed().isEmpty() ? QStringLiteral(" ") : texto;
}

std::optional<qlonglong> LeerCodigo(const QString& texto) {
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

std::optional<QString> BuscarCalle(BaseDatos& bd, qlonglong codCalle) {
    const Registros r = bd.Consultar("SELECT cNomCalle FROM [0719Call] WHERE nCodCalle = ?", {codCalle});
    if (r.vacio()) return std::nullopt;
    return TextoDeValor(r.valor(0, 0));
}

std::optional<Localidad> BuscarLocalidad(BaseDatos& bd, qlonglong codLoc) {
    const Registros r =
        bd.Consultar("SELECT cNomLoc, nCodPost, cNomProv FROM [0719Loca] WHERE nCodLoc = ?", {codLoc});
    if (r.vacio()) return std::nullopt;
    return Localidad{TextoDeValor(r.valor(0, "cNomLoc")), TextoDeValor(r.valor(0, "nCodPost")),
                     TextoDeValor(r.valor(0, "cNomProv"))};
}
