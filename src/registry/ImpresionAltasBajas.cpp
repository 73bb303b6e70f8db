/*
 * Builds form 2267's print. Payload102 reads the registration and taxpayer row and writes the
 * fixed record with up to MaxMovimientos2267 tax and activity movements each. SqlQ2263b writes the
 * template's query text, and Formulas2267 maps every tax row to formula slots.
 * DescripcionImpresion2267 gathers these into one FormularioImpreso; its payload builder holds a
 * copy of the screen data and reads the database only when the print path runs it.
 */
#include "registry/ImpresionAltasBajas.h"

#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Importes.h"
#include "platform/db/BaseDatos.h"
#include "registry/CampoDomicilio.h"
#include "registry/Contribuyentes.h"
#include "registry/ImpresionInicio.h"
#include "registry/InicioActividades.h"
#include "registry/ValoresPayload.h"

namespace {

// This slot stays clear of the tax slots in the example of ten tax rows: those use slots 0 to 29,
// and Regimen falls at 33.
constexpr int SlotSello = 35;

// An example message: 12 tax movements declared against a form that carries 10.
QString Declarados(const char* que, int cantidad) {
    return QStringLiteral("Hay %1 movimientos de %2 declarados; el formulario lleva %3.")
        .arg(cantidad)
        .arg(QString::fromUtf8(que))
        .arg(MaxMovimientos2267);
}

}  // namespace

QString Payload102(BaseDatos& bd, const PantallaAltasBajas& p) {
    // QString::toLongLong gives 0 for text that is not a number, so such a CUIT is bound as 0.
    const QVariant clave(p.cuit.toLongLong());
    const Registros f = bd.Consultar(
        "SELECT IA.nCuit, Con.cRazSoc, IA.nTipoIva, Con.nCodCalle, Con.cNomCalle, Con.cBarrioDom, Con.nNroDom, "
        "Con.cPisoDom, Con.cDeptoDom, Con.cEstPostal, Con.cTel, Con.nCodLoc, IA.nCodCalleR, IA.cNomCalleR, "
        "IA.cBarrioDomR, IA.nNroDomR, IA.cPisoDomR, IA.cDeptoDomR, IA.cEstPostalR, IA.cTelR, IA.nCodLocR, IA.nQEmpl "
        "FROM InicioActiv AS IA JOIN [0719Con] AS Con ON Con.nCuit = IA.nCuit "
        "WHERE IA.nCuit = ? AND Con.cTipoCont = ?",
        {clave, TipoContribuyenteRegistro});
    // No row here covers both cases: no registration, or no taxpayer row of the registry's type
    // joined to it.
    if (f.vacio())
        throw ErrorCampoFijo(QStringLiteral("Falta la inscripción del contribuyente."));

    // Only rows with a declared movement take a slot. Rows left at Ninguno are dropped, so the
    // movements fill the slots in row order with no gaps.
    QList<MovimientoImpuesto> impuestos;
    for (const MovimientoImpuesto& i : p.impuestos)
        if (i.movimiento != Movimiento::Ninguno)
            impuestos << i;
    QList<MovimientoActividad> actividades;
    for (const MovimientoActividad& a : p.actividades)
        if (a.movimiento != Movimiento::Ninguno)
            actividades << a;
    // Both counts are checked before anything is written, because each kind has exactly
    // MaxMovimientos2267 slots.
    if (impuestos.size() > MaxMovimientos2267)
        throw ErrorCampoFijo(Declarados("impuestos", impuestos.size()));
    if (actividades.size() > MaxMovimientos2267)
        throw ErrorCampoFijo(Declarados("actividades", actividades.size()));

    // Reads a column of the single row as a payload number and names that column in any error.
    const auto num = [&](const char* c) { return NumeroPayload(f.valor(0, c), QString::fromLatin1(c)); };
    RegistroFijo r;
    r.Fijo(QStringLiteral("102"))
        .Cuit(TextoCuit(f.valor(0, "nCuit")), "nCuit")
        .Texto(TextoDeValor(f.valor(0, "cRazSoc")), 30, "cRazSoc")
        .Numero(num("nTipoIva"), 1, "nTipoIva");
    // The legal domicile comes from the unsuffixed columns, then the real one from the columns
    // ending in R, in the record's order.
    EscribirDomicilio(r, f, 0, QString());
    EscribirDomicilio(r, f, 0, QStringLiteral("R"));
    // Every slot is written so that the record keeps its fixed length. For example, three tax
    // movements fill slots 0 to 2, and slots 3 to 9 are written empty.
    for (int i = 0; i < MaxMovimientos2267; ++i) {
        // An empty slot: zeros for its numbers, blanks for its date.
        const bool hay = i < impuestos.size();
        r.Numero(hay ? std::optional<qlonglong>(impuestos.at(i).codigo) : std::nullopt, 2, "nImpuesto")
            .Numero(hay ? std::optional<qlonglong>(int(impuestos.at(i).movimiento)) : std::nullopt, 1,
                    "movimiento de impuesto")
            .Fecha(hay ? impuestos.at(i).fecha : QDate(), "fecha de impuesto", u' ');
    }
    r.Numero(num("nQEmpl"), 4, "nQEmpl");
    for (int i = 0; i < MaxMovimientos2267; ++i) {
        const bool hay = i < actividades.size();
        const MovimientoActividad a = hay ? actividades.at(i) : MovimientoActividad{};
        // The rate is turned into an integer by ACentavos before it fills its six positions.
        r.Numero(hay ? std::optional<qlonglong>(a.codigo) : std::nullopt, 6, "nCodRubro")
            .Numero(hay ? std::optional<qlonglong>(ACentavos(a.alicuota)) : std::nullopt, 6, "nAlicuota")
            .Numero(hay ? std::optional<qlonglong>(int(a.movimiento)) : std::nullopt, 1, "movimiento de actividad")
            .Fecha(hay ? a.fecha : QDate(), "fecha de actividad", u' ');
    }
    // A taxpayer with no stored stamp kind writes 0.
    r.Numero(LeerTipoSello(bd, p.cuit).value_or(0), 1, "nSellTipo");
    return r.texto();
}

// Each .arg fills the lowest-numbered placeholder still left, so the four calls reach %1 to %4 in
// that order even though %4 comes first in the text. All three choices follow conMovimientos
// together. With movements, NombreRubro and the movement columns come from DetTemporal joined to
// 0719Rub. Without them, the movement columns are NULL, NombreRubro is empty, and the row does not
// depend on 0719Rub.
QString SqlQ2263b(const QString& cuit, bool conMovimientos) {
    // The CUIT is a number the code formats; the rest of the text is the code's own.
    return QStringLiteral(
               "SELECT IA.nCuit AS nCuit, IA.nTipoIva AS nTipoIva, "
               "Con.nCodCalle AS nCodCalle, Con.cNomCalle AS cNomCalle, Con.cBarrioDom AS cBarrioDom, "
               "Con.nNroDom AS nNroDom, Con.cPisoDom AS cPisoDom, Con.cDeptoDom AS cDeptoDom, "
               "Con.cEstPostal AS cEstPostal, Con.cTel AS cTel, Con.nCodLoc AS nCodLoc, "
               "IA.nCodCalleR AS nCodCalleR, IA.cNomCalleR AS cNomCalleR, IA.cBarrioDomR AS cBarrioDomR, "
               "IA.nNroDomR AS nNroDomR, IA.cPisoDomR AS cPisoDomR, IA.cDeptoDomR AS cDeptoDomR, "
               "IA.cEstPostalR AS cEstPostalR, IA.cTelR AS cTelR, IA.nCodLocR AS nCodLocR, "
               "Con.cRazSoc AS cRazSoc, IA.nQEmpl AS nQEmpl, PDF.PDFCode AS PDFCode, "
               "Loc.cNomLoc AS cNomLoc, Loc.nCodPost AS nCodPost, Loc.cNomProv AS cNomProv, "
               "LocaR.cNomLoc AS cNomLocR, LocaR.nCodPost AS nCodPostR, LocaR.cNomProv AS cNomProvR, "
               "%4, %2 AS NombreRubro "
               "FROM InicioActiv AS IA "
               "JOIN [0719Con] AS Con ON Con.nCuit = IA.nCuit AND Con.cTipoCont = 'D' "
               "JOIN PDF ON PDF.nCuit = IA.nCuit "
               "JOIN DetTemporal AS DT ON DT.nCuit = IA.nCuit "
               "JOIN [0719Loca] AS Loc ON Loc.nCodLoc = Con.nCodLoc "
               "JOIN [0719Loca] AS LocaR ON LocaR.nCodLoc = IA.nCodLocR "
               "%3"
               "WHERE IA.nCuit = %1")
        .arg(cuit.toLongLong())
        .arg(conMovimientos ? QStringLiteral("Rub.cNomExtend") : QStringLiteral("''"))
        .arg(conMovimientos ? QStringLiteral("JOIN [0719Rub] AS Rub ON Rub.nCodRubro = DT.nCodRubro ") : QString())
        // Without movements DetTemporal holds a zero row only so that the query
        // returns one: it is no activity, and its detail line prints empty.
        .arg(conMovimientos ? QStringLiteral("DT.nCodRubro AS nCodRubro, DT.nAliCuota AS nAliCuota, "
                                             "DT.Movimiento AS Movimiento, DT.Fecha AS Fecha")
                            : QStringLiteral("NULL AS nCodRubro, NULL AS nAliCuota, NULL AS Movimiento, NULL AS Fecha"));
}

// Every tax row keeps three slots, even when it has no movement, unlike in the payload. The slots
// hold its name with a colon, its movement text and its date; the date is empty for Ninguno. For
// example, row 2 uses slots 6, 7 and 8.
QList<FormulaFormulario> Formulas2267(const PantallaAltasBajas& p) {
    QList<FormulaFormulario> formulas;
    bool sellos = false;
    for (int i = 0; i < p.impuestos.size(); ++i) {
        const MovimientoImpuesto& m = p.impuestos.at(i);
        formulas.append({3 * i, QStringLiteral("Impuesto%1").arg(i), m.descripcion + u':'});
        formulas.append({3 * i + 1, QStringLiteral("AB%1").arg(i), TextoMovimiento(m.movimiento)});
        formulas.append({3 * i + 2, QStringLiteral("Fecha%1").arg(i),
                         m.movimiento == Movimiento::Ninguno ? QString() : TextoFechaMovimiento(m.fecha)});
        // The stamp description prints only when the stamp-duty row is ticked, whatever its
        // movement.
        if (m.codigo == ImpuestoSellos && m.marcado)
            sellos = true;
    }
    if (sellos)
        formulas.append({SlotSello, QStringLiteral("cSello"), p.descripcionSello});
    // Slots 3N to 3N + 2 stay free. With 4 tax rows, slots 12 to 14 are empty and Regimen lands at
    // 15.
    formulas.append({3 * int(p.impuestos.size()) + 3, QStringLiteral("Regimen"), p.regimen});
    return formulas;
}

FormularioImpreso DescripcionImpresion2267(const PantallaAltasBajas& p, const QString& titulo) {
    FormularioImpreso f;
    f.consulta = ConsultaAltasBajas;
    f.sql = SqlQ2263b(p.cuit, p.conMovimientos);
    f.plantilla = PlantillaAltasBajas;
    f.tituloVista = QStringLiteral("Form. 2267");
    f.formulas = Formulas2267(p);
    // p is captured by value, so the builder uses the movements as they were when the description
    // was made.
    f.armarPayload = [p](BaseDatos& b) { return Payload102(b, p); };
    f.cuit = p.cuit;
    CompletarImpresionRegistro(f, titulo, QStringLiteral("«Imprimir» «frmP110b»"));
    return f;
}
