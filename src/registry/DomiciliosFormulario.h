#pragma once
// The domiciles as forms 2268 and 2275 load and take them: the legal one of
// 0719Con and the real one of InicioActiv, each read with its locality's
// name, postcode and province, and the block of boxes as the user left it.
//   const Registros legal = LeerDomicilioLegal(BD(), cuit);   // empty: no row
//   if (!legal.vacio() && legal.valor(0, "nCodLoc").isNull()) ...   // its locality is not in 0719Loca
#include <QString>
#include <optional>

class BaseDatos;
class Registros;

// How the save of form 2268 or 2275 ended.
enum class ResultadoFormulario {
    Grabado,        // committed
    NoEncontrado,   // the CUIT has no 0719Con row: nothing written
    Abandonado,     // a failure answered Cancel (or not a lock): nothing written
    NoImprime       // a value the form's print would refuse: nothing written
};

// One domicile block as typed: a box left empty is nullopt (numbers) or "" (texts).
struct DomicilioTipeado {
    std::optional<qlonglong> codCalle;
    QString nomCalle;
    std::optional<qlonglong> nroDom;
    QString piso;
    QString depto;
    QString barrio;
    QString estPostal;
    QString tel;
    std::optional<qlonglong> codLoc;
};

// The 0719Con row of the CUIT whatever its cTipoCont: cRazSoc, nCodCalle,
// cNomCalle, nNroDom, cBarrioDom, cPisoDom, cDeptoDom, cEstPostal, cTel,
// nCodLoc, cNomLoc, nCodPost, cNomProv. When nCodLoc names no 0719Loca row,
// the locality's four columns are null, so the form shows no locality and
// its validation asks for one. Throws ExcepcionBD.
Registros LeerDomicilioLegal(BaseDatos& bd, const QString& cuit);
// cRazSoc of the CUIT's registered taxpayer ('D'); "" for a client or
// provider, no row, or a failed read (the form then shows no name).
QString RazonSocialRegistrada(BaseDatos& bd, const QString& cuit);
// Whether the table has a row of the CUIT (nCuit). Throws ExcepcionBD.
bool TieneFila(BaseDatos& bd, const QString& tabla, const QString& cuit);
// The InicioActiv row the same way: nCodCalleR ... nCodLocR, cNomLoc,
// nCodPost, cNomProv and fCese.
Registros LeerDomicilioReal(BaseDatos& bd, const QString& cuit);
