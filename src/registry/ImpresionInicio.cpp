/*
 * Builds the three parts of form 2263's print. Payload101 encodes the stored registration,
 * activities, taxes, partners and stamp kind as one fixed-width text. SqlQ2263a writes the saved
 * query the template reads, and the formula builders supply the taxes' and partners' texts.
 * DescripcionImpresion2263 gathers these into one FormularioImpreso: it stores the CUIT constant
 * before building the SQL, because SqlQ2263a reads it back from the description, and it leaves the
 * payload as a callback that runs Payload101 on the database handed to it later. Both the payload
 * and the print take the activities through the same ten-row subquery, so they read the same rows.
 */
#include "registry/ImpresionInicio.h"

#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Importes.h"
#include "platform/db/BaseDatos.h"
#include "registry/CampoDomicilio.h"
#include "registry/ValoresPayload.h"

namespace {

// Slot counts of the payload and the print: the payload always writes exactly this many tax,
// activity and partner slots, and pads the unused ones with blanks.
constexpr int MaxImpuestos = 10, MaxActividades = 10, MaxSocios = 5;

// Puts dashes into an 11-digit CUIT, so "20123456786" becomes "20-12345678-6"; any other length,
// the empty string included, comes back unchanged.
QString FormatoCuit(const QString& digitos) {
    if (digitos.size() != 11)
        return digitos;
    return digitos.left(2) + u'-' + digitos.mid(2, 8) + u'-' + digitos.right(1);
}

// The taxpayer's activities as form 2263's grid shows them: the first ten in
// its order; rows beyond them are neither shown nor printed. `cuit` is the SQL
// of the CUIT (a parameter mark or a number).
QString ActividadesMostradas(const QString& cuit) {
    // `%1` goes into the SQL text unquoted, so the caller passes either a bound "?" or a plain
    // number.
    return QStringLiteral("(SELECT nCuit, nRubro, nCodRubro, nAlicuota FROM [0719Det] WHERE nCuit = %1 "
                          "ORDER BY nRubro, nCodRubro LIMIT %2) AS Det")
        .arg(cuit)
        .arg(MaxActividades);
}

}  // namespace

// Reads the registration and the shown activities in one joined query, then the taxes, partners
// and stamp kind in separate reads, and checks every count before writing. Only after that does it
// append the fields in the form's fixed order.
QString Payload101(BaseDatos& bd, const QString& cuit) {
    // A CUIT that is not a number converts to 0 here, and that key matches no registration.
    const QVariant clave(cuit.toLongLong());
    // Inner joins as the form's print reads them: without its legal locality
    // or an activity still in the catalogue there is nothing to encode.
    const Registros f = bd.Consultar(
        "SELECT IA.nCuit, IA.fInicioAct, Con.cRazSoc, IA.nTipoDocum, IA.nDocum, IA.nTipoIva, IA.nCtaCte, "
        "Con.nCodCalle, Con.cNomCalle, Con.cBarrioDom, Con.nNroDom, Con.cPisoDom, Con.cDeptoDom, Con.cEstPostal, "
        "Con.cTel, Con.nCodLoc, IA.nCodCalleR, IA.cNomCalleR, IA.cBarrioDomR, IA.nNroDomR, IA.cPisoDomR, "
        "IA.cDeptoDomR, IA.cEstPostalR, IA.cTelR, IA.nCodLocR, IA.nForJuridica, IA.nQLocales, IA.fContSocial, "
        "IA.nAnoDura, IA.cCierreEjer, IA.fInscRegCom, IA.cInscRegCom, IA.nLocaRegCom, IA.nQEmpl, IA.LContab, "
        "IA.cLugConta, IA.nInscripcion, Det.nCodRubro, Det.nAlicuota "
        "FROM InicioActiv AS IA "
        "JOIN [0719Con] AS Con ON Con.nCuit = IA.nCuit "
        "JOIN [0719Loca] AS Loc ON Loc.nCodLoc = Con.nCodLoc "
        "JOIN " + ActividadesMostradas(QStringLiteral("?")) + " ON Det.nCuit = IA.nCuit "
        "JOIN [0719Rub] AS Rub ON Rub.nCodRubro = Det.nCodRubro "
        "WHERE IA.nCuit = ? AND Con.cTipoCont = ? ORDER BY Det.nRubro, Det.nCodRubro",
        {clave, clave, TipoContribuyenteRegistro});
    // The key is bound twice, first for the subquery's mark and then for the WHERE, followed by
    // the contributor kind. Each result row repeats the registration columns next to one activity,
    // so an empty result means one of the inner joins found nothing.
    if (f.vacio())
        throw ErrorCampoFijo(QStringLiteral("Faltan la inscripción, la localidad legal o una actividad del catálogo."));
    // Tax codes come back ordered by code, and that order is the order of the ten nImpuesto slots.
    const QList<int> impuestos = LeerImpuestosContribuyente(bd, cuit);
    if (impuestos.isEmpty())
        throw ErrorCampoFijo(QStringLiteral("El contribuyente no tiene impuestos."));
    // A taxpayer with more taxes than slots is refused rather than cut short.
    if (impuestos.size() > MaxImpuestos)
        throw ErrorCampoFijo(QStringLiteral("El campo nImpuesto tiene %1 impuestos; caben %2.").arg(impuestos.size()).arg(MaxImpuestos));
    if (f.cantidad() > MaxActividades)
        throw ErrorCampoFijo(QStringLiteral("El campo nCodRubro tiene %1 actividades; caben %2.").arg(f.cantidad()).arg(MaxActividades));
    // The partners are read in nSocio order, so a gap in the stored numbering just shifts the next
    // partner up one slot.
    const Registros socios = bd.Consultar(
        "SELECT cAyNSoc, nCuitSoc, cFuncSoc, cDomiSoc FROM ContSocio WHERE nCuit = ? ORDER BY nSocio", {clave});
    if (socios.cantidad() > MaxSocios)
        throw ErrorCampoFijo(QStringLiteral("El campo cAyNSoc tiene %1 socios; caben %2.").arg(socios.cantidad()).arg(MaxSocios));

    // Every registration field is read from row 0, since the join repeats the same values on every
    // row.
    const auto num = [&](const char* c) { return NumeroPayload(f.valor(0, c), QString::fromLatin1(c)); };
    const auto fecha = [&](const char* c) { return FechaPayload(f.valor(0, c), QString::fromLatin1(c)); };
    const auto txt = [&](const char* c) { return TextoDeValor(f.valor(0, c)); };

    RegistroFijo r;
    // The record opens with the fixed record type, and every field after it is written at its own
    // width.
    r.Fijo(QStringLiteral("101"))
        .Cuit(TextoCuit(f.valor(0, "nCuit")), "nCuit")
        .Fecha(fecha("fInicioAct"), "fInicioAct")
        .Texto(txt("cRazSoc"), 30, "cRazSoc")
        .Numero(num("nTipoDocum"), 1, "nTipoDocum")
        .Numero(num("nDocum"), 8, "nDocum")
        .Numero(num("nTipoIva"), 1, "nTipoIva")
        .Numero(num("nCtaCte"), 7, "nCtaCte");
    // The legal domicile comes from the columns without a suffix and the real domicile from those
    // ending in "R".
    EscribirDomicilio(r, f, 0, QString());
    EscribirDomicilio(r, f, 0, QStringLiteral("R"));
    r.Numero(num("nForJuridica"), 2, "nForJuridica")
        .Numero(num("nQLocales"), 3, "nQLocales")
        .Fecha(fecha("fContSocial"), "fContSocial")
        .Numero(num("nAnoDura"), 3, "nAnoDura")
        .Numero(num("cCierreEjer"), 4, "cCierreEjer")
        .Fecha(fecha("fInscRegCom"), "fInscRegCom")
        .Texto(txt("cInscRegCom"), 15, "cInscRegCom")
        .Numero(num("nLocaRegCom"), 5, "nLocaRegCom");
    // Ten two-digit tax slots; for example, with three taxes, slots 0 to 2 hold their codes and
    // slots 3 to 9 are written blank.
    for (int i = 0; i < MaxImpuestos; ++i)
        r.Numero(i < impuestos.size() ? std::optional<qlonglong>(impuestos.at(i)) : std::nullopt, 2, "nImpuesto");
    // LContab is written as one fixed character: "1" for any nonzero value, "0" otherwise.
    r.Numero(num("nQEmpl"), 4, "nQEmpl")
        .Fijo(f.valor(0, "LContab").toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0"))
        .Texto(txt("cLugConta"), 25, "cLugConta");
    // Each activity takes two six-wide fields, its code and its rate, and a slot past the last row
    // gets both fields blank.
    for (int i = 0; i < MaxActividades; ++i) {
        if (i < f.cantidad()) {
            r.Numero(NumeroPayload(f.valor(i, "nCodRubro"), "nCodRubro"), 6, "nCodRubro");
            // The rate is stored as a decimal and passes through ACentavos before it is written as
            // a number.
            r.Numero(ACentavos(f.valor(i, "nAlicuota").toDouble()), 6, "nAlicuota");
        } else {
            r.Numero(std::nullopt, 6, "nCodRubro").Numero(std::nullopt, 6, "nAlicuota");
        }
    }
    // Five partner blocks of 30, 11, 15 and 35 characters; a missing partner writes blanks in all
    // four fields.
    for (int i = 0; i < MaxSocios; ++i) {
        const bool hay = i < socios.cantidad();
        r.Texto(hay ? TextoDeValor(socios.valor(i, 0)) : QString(), 30, "cAyNSoc")
            .Numero(hay ? NumeroPayload(socios.valor(i, 1), "nCuitSoc") : std::nullopt, 11, "nCuitSoc")
            .Texto(hay ? TextoDeValor(socios.valor(i, 2)) : QString(), 15, "cFuncSoc")
            .Texto(hay ? TextoDeValor(socios.valor(i, 3)) : QString(), 35, "cDomiSoc");
    }
    // With no agent row the stamp kind is written as 0.
    r.Numero(num("nInscripcion"), 7, "nInscripcion").Numero(LeerTipoSello(bd, cuit).value_or(0), 1, "nSellTipo");
    return r.texto();
}

// Builds the SQL text of the saved query from the description's CUIT constant, so `f.constantes`
// must already hold ConstanteCuit2263. The inner joins leave out a taxpayer with no PDF row, legal
// or real locality, legal form, document type or catalogued activity. The registry locality and
// the IVA kind are left joins: without them the locality prints as a blank and the IVA kind as
// null. The IVA join subtracts 1 because nTipoIva is stored as the list's item data plus one.
QString SqlQ2263a(const FormularioImpreso& f) {
    // The CUIT is read from the print's constants: the text is the code's own
    // and the same for every taxpayer.
    return QStringLiteral(
               "SELECT IA.nCuit AS nCuit, IA.fInicioAct AS fInicioAct, Con.cRazSoc AS cRazSoc, "
               "TD.\"Desc\" AS DescTipoDocum, IA.nDocum AS nDocum, IA.nCtaCte AS nCtaCte, "
               "IA.nInscripcion AS nInscripcion, "
               "Con.cNomCalle AS cNomCalle, Con.cBarrioDom AS cBarrioDom, Con.nNroDom AS nNroDom, "
               "Con.cPisoDom AS cPisoDom, Con.cDeptoDom AS cDeptoDom, Con.cEstPostal AS cEstPostal, Con.cTel AS cTel, "
               "Con.nCodLoc AS nCodLoc, Loc.cNomLoc AS cNomLoc, Loc.nCodPost AS nCodPost, Loc.cNomProv AS cNomProv, "
               "IA.cNomCalleR AS cNomCalleR, IA.cBarrioDomR AS cBarrioDomR, IA.nNroDomR AS nNroDomR, "
               "IA.cPisoDomR AS cPisoDomR, IA.cDeptoDomR AS cDeptoDomR, IA.cEstPostalR AS cEstPostalR, "
               "IA.cTelR AS cTelR, IA.nCodLocR AS nCodLocR, Loca1.cNomLoc AS cNomLocR, Loca1.nCodPost AS nCodPostR, "
               "Loca1.cNomProv AS cNomProvR, FJ.\"Desc\" AS DescForJuridica, IA.nQLocales AS nQLocales, "
               "IA.fContSocial AS fContSocial, IA.nAnoDura AS nAnoDura, "
               // The close as a date in a leap year, so 29 February prints as such.
               "CASE WHEN IA.cCierreEjer IS NULL THEN NULL ELSE printf('2000-%02d-%02d', "
               "CAST(IA.cCierreEjer AS INTEGER) % 100, CAST(IA.cCierreEjer AS INTEGER) / 100) END AS cCierreEjer, "
               "IA.fInscRegCom AS fInscRegCom, IA.cInscRegCom AS cInscRegCom, IA.nLocaRegCom AS nLocaRegCom, "
               "IA.nQEmpl AS nQEmpl, Det.nCodRubro AS nCodRubro, Rub.cNomExtend AS cNomExtend, "
               "Det.nAlicuota AS nAlicuota, IA.LContab AS LContab, IA.cLugConta AS cLugConta, PDF.PDFCode AS PDFCode, "
               "COALESCE(Loca2.cNomLoc, ' ') AS LocaRegCom, substr(TI.\"Desc\", 5) AS TipoIVA, Det.nRubro AS nRubro "
               "FROM InicioActiv AS IA "
               "JOIN [0719Con] AS Con ON Con.nCuit = IA.nCuit AND Con.cTipoCont = 'D' "
               "JOIN [0719Loca] AS Loc ON Loc.nCodLoc = Con.nCodLoc "
               "JOIN PDF ON PDF.nCuit = IA.nCuit "
               "JOIN cbonForJuridica AS FJ ON FJ.Code = IA.nForJuridica "
               "JOIN cbonTipoDocum AS TD ON TD.Code = IA.nTipoDocum "
               "JOIN ") + ActividadesMostradas(f.Constante(ConstanteCuit2263)) + QStringLiteral(" ON Det.nCuit = IA.nCuit "
               "JOIN [0719Rub] AS Rub ON Rub.nCodRubro = Det.nCodRubro "
               "JOIN [0719Loca] AS Loca1 ON Loca1.nCodLoc = IA.nCodLocR "
               "LEFT JOIN [0719Loca] AS Loca2 ON Loca2.nCodLoc = IA.nLocaRegCom "
               "LEFT JOIN cbonTipoIVA AS TI ON TI.Code = IA.nTipoIva - 1 "
               "WHERE IA.nCuit = %1")
        .arg(f.Constante(ConstanteCuit2263));
}

// Lists every tax the form offers, not only the taxpayer's own ones. Each code gets a description
// formula at 25 + code and a "Sí"/"No" formula at 32 + code; for example, code 3 fills formulas 28
// and 35. The stamp kind goes last at 40, and when there is no agent row it prints as the empty
// description of kind 0.
QList<FormulaFormulario> FormulasImpuestos2263(BaseDatos& bd, const QString& cuit) {
    const QList<int> delContribuyente = LeerImpuestosContribuyente(bd, cuit);
    QList<FormulaFormulario> formulas;
    for (const auto& [codigo, descripcion] : LeerImpuestosFormulario(bd)) {
        formulas.append({25 + codigo, QStringLiteral("cDescImpuesto%1").arg(codigo), descripcion});
        formulas.append({32 + codigo, QStringLiteral("nImpuesto%1").arg(codigo),
                         delContribuyente.contains(codigo) ? QStringLiteral("Sí") : QStringLiteral("No")});
    }
    formulas.append({40, QStringLiteral("cSello"), DescripcionTipoSello(LeerTipoSello(bd, cuit).value_or(0))});
    return formulas;
}

// Fills all five partner rows regardless of how many the window passes. Rows past the list get an
// empty SocioInicio, so their formulas print blank. Formula numbers run by field, with the row
// added: names 0 to 4, CUITs 5 to 9, functions 10 to 14 and domiciles 15 to 19.
QList<FormulaFormulario> FormulasSocios2263(const QList<SocioInicio>& socios) {
    QList<FormulaFormulario> formulas;
    for (int i = 0; i < MaxSocios; ++i) {
        // Partners past the fifth are ignored here.
        const SocioInicio s = i < socios.size() ? socios.at(i) : SocioInicio{};
        formulas.append({i, QStringLiteral("cAyNSoc%1").arg(i + 1), s.nombre});
        formulas.append({i + 5, QStringLiteral("nDocSoc%1").arg(i + 1), FormatoCuit(s.cuit)});
        formulas.append({i + 10, QStringLiteral("cFuncSoc%1").arg(i + 1), s.funcion});
        formulas.append({i + 15, QStringLiteral("cDomiSoc%1").arg(i + 1), s.domicilio});
    }
    return formulas;
}

// The constant has to be set before SqlQ2263a runs, because it reads the CUIT back from `f`.
FormularioImpreso DescripcionImpresion2263(BaseDatos& bd, const QString& cuit, const QList<SocioInicio>& socios,
                                           const QString& titulo) {
    FormularioImpreso f;
    f.consulta = ConsultaInicio;
    f.constantes = {{ConstanteCuit2263, cuit.toLongLong()}};
    f.sql = SqlQ2263a(f);
    f.plantilla = PlantillaInicio;
    f.tituloVista = QStringLiteral("Form. 2263");
    f.formulas = FormulasImpuestos2263(bd, cuit) + FormulasSocios2263(socios);
    // The callback keeps its own copy of the CUIT and reads the database only when the print asks
    // for the payload.
    f.armarPayload = [cuit](BaseDatos& b) { return Payload101(b, cuit); };
    f.cuit = cuit;
    CompletarImpresionRegistro(f, titulo, QStringLiteral("«Imprimir»"));
    return f;
}

// Fills the title, the error suffix and the three fixed failure messages shared by the
// registration prints; every other field of `f` is left as it was.
void CompletarImpresionRegistro(FormularioImpreso& f, const QString& titulo, const QString& sufijoError) {
    f.titulo = titulo;
    f.sufijoError = sufijoError;
    f.mensajeSinPayload = QStringLiteral("Imposible generar código PDF.");
    f.mensajeSinImagen = QStringLiteral("Imposible generar imagen PDF.");
    f.mensajeSinFilas = QStringLiteral("No hay datos para imprimir el formulario.");
}
