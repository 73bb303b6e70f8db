/*
 * Builds form 2275's print. Payload104 reads the stored domiciles and activities and writes the
 * fixed record. TextoQ2275 writes the template's query with two constant columns.
 * DescripcionImpresion2275 starts from Base, which stores the constants before the query is made
 * from them. HayActividadesImprimibles runs the same query text with NULL constants and counts the
 * rows.
 */
#include "registry/ImpresionCese.h"

#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CamposFijos.h"
#include "platform/db/BaseDatos.h"
#include "registry/CampoDomicilio.h"
#include "registry/ValoresPayload.h"

namespace {
// There are ten six-digit code places in the record; more activities than that refuse the payload.
constexpr int MaxActividades = 10;

// The form's constants: the hidden "Incorporado al ZRT 2000" box is never ticked.
const QString ZRT2000 = QStringLiteral("No");

FormularioImpreso Base(const QString& cuit, const QDate& cese) {
    FormularioImpreso f;
    f.consulta = ConsultaCese;
    // An invalid cese, such as a default QDate, stores an empty constant instead of a formatted
    // date.
    f.constantes = {{QStringLiteral("LDelZRT2000"), ZRT2000},
                    {QStringLiteral("fCese"), cese.isValid() ? cese.toString(QStringLiteral("dd/MM/yyyy")) : QString()}};
    // SqlQ2275 reads the constants back from f, so they must be set first.
    f.sql = SqlQ2275(f, cuit);
    return f;
}
}  // namespace

QString Payload104(BaseDatos& bd, const QString& cuit, const QDate& cese) {
    // The inner joins give one row per 0719Det activity, and no row at all if the taxpayer, a
    // locality or every activity is missing. There is no join to 0719Rub here, so an activity
    // absent from the catalogue still takes a place.
    const Registros f = bd.Consultar(
        "SELECT IA.nCuit, Con.cRazSoc, Con.nCodCalle, Con.cNomCalle, Con.cBarrioDom, Con.nNroDom, Con.cPisoDom, "
        "Con.cDeptoDom, Con.cEstPostal, Con.cTel, Con.nCodLoc, IA.nCodCalleR, IA.cNomCalleR, IA.cBarrioDomR, "
        "IA.nNroDomR, IA.cPisoDomR, IA.cDeptoDomR, IA.cEstPostalR, IA.cTelR, IA.nCodLocR, Det.nCodRubro "
        "FROM InicioActiv AS IA "
        "JOIN [0719Det] AS Det ON Det.nCuit = IA.nCuit "
        "JOIN [0719Con] AS Con ON Con.nCuit = IA.nCuit "
        "JOIN [0719Loca] AS Loc ON Loc.nCodLoc = Con.nCodLoc "
        "JOIN [0719Loca] AS LocR ON LocR.nCodLoc = IA.nCodLocR "
        "WHERE IA.nCuit = ? ORDER BY Det.nRubro, Det.nCodRubro",
        {QVariant(cuit.toLongLong())});
    if (f.vacio())
        throw ErrorCampoFijo(QStringLiteral("Faltan las actividades, el contribuyente o una de sus localidades."));
    // For example, eleven activities stop here, before any field is written.
    if (f.cantidad() > MaxActividades)
        throw ErrorCampoFijo(QStringLiteral("El campo nCodRubro tiene %1 actividades; caben %2.")
                                 .arg(f.cantidad())
                                 .arg(MaxActividades));
    RegistroFijo r;
    r.Fijo(QStringLiteral("104"))
        .Cuit(TextoCuit(f.valor(0, "nCuit")), "nCuit")
        .Texto(TextoDeValor(f.valor(0, "cRazSoc")), 30, "cRazSoc");
    EscribirDomicilio(r, f, 0, QString());
    EscribirDomicilio(r, f, 0, QStringLiteral("R"));
    // The fixed "N" comes first, then the date, which is written as blanks when cese holds none.
    r.Fijo(QStringLiteral("N")).Fecha(cese, "fCese", u' ');
    // Places past the query's row count get an empty number. For example, three activities leave
    // places 3 to 9 empty.
    for (int i = 0; i < MaxActividades; ++i)
        r.Numero(i < f.cantidad() ? NumeroPayload(f.valor(i, "nCodRubro"), "nCodRubro") : std::nullopt, 6, "nCodRubro");
    return r.texto();
}

namespace {
// The CUIT goes in as a number and the two constants as given, through %2 and %3. Because of the
// joins to 0719Det and 0719Rub, a row exists only for an activity found in the catalogue.
QString TextoQ2275(const QString& zrt2000, const QString& cese, const QString& cuit) {
    return QStringLiteral(
               "SELECT Con.nCuit AS nCuit, Con.cRazSoc AS cRazSoc, Con.cNomCalle AS cNomCalle, "
               "Con.cBarrioDom AS cBarrioDom, Con.nNroDom AS nNroDom, Con.cPisoDom AS cPisoDom, "
               "Con.cDeptoDom AS cDeptoDom, Con.cEstPostal AS cEstPostal, Con.cTel AS cTel, Con.nCodLoc AS nCodLoc, "
               "Loc.cNomLoc AS cNomLoc, Loc.nCodPost AS nCodPost, Loc.cNomProv AS cNomProv, "
               "IA.cNomCalleR AS cNomCalleR, IA.cBarrioDomR AS cBarrioDomR, IA.nNroDomR AS nNroDomR, "
               "IA.cPisoDomR AS cPisoDomR, IA.cDeptoDomR AS cDeptoDomR, IA.cEstPostalR AS cEstPostalR, "
               "IA.cTelR AS cTelR, IA.nCodLocR AS nCodLocR, LocR.cNomLoc AS cNomLocR, LocR.nCodPost AS nCodPostR, "
               "LocR.cNomProv AS cNomProvR, Det.nCodRubro AS nCodRubro, Rub.cNomExtend AS cNomExtend, "
               "%2 AS LDelZRT2000, %3 AS fCese, Det.nRubro AS nRubro "
               "FROM [0719Con] AS Con "
               "JOIN [0719Loca] AS Loc ON Loc.nCodLoc = Con.nCodLoc "
               "JOIN InicioActiv AS IA ON IA.nCuit = Con.nCuit "
               "JOIN [0719Loca] AS LocR ON LocR.nCodLoc = IA.nCodLocR "
               "JOIN [0719Det] AS Det ON Det.nCuit = IA.nCuit "
               "JOIN [0719Rub] AS Rub ON Rub.nCodRubro = Det.nCodRubro "
               "WHERE Con.nCuit = %1")
        .arg(cuit.toLongLong())
        .arg(zrt2000, cese);
}
}  // namespace

QString SqlQ2275(const FormularioImpreso& f, const QString& cuit) {
    return TextoQ2275(f.Constante(QStringLiteral("LDelZRT2000")), f.Constante(QStringLiteral("fCese")), cuit);
}

bool HayActividadesImprimibles(BaseDatos& bd, const QString& cuit) {
    // The rows without the print's constants, which only a print stores.
    return bd.ConsultarValor("SELECT COUNT(*) FROM (" + TextoQ2275("NULL", "NULL", cuit) + ")").toInt() > 0;
}

FormularioImpreso DescripcionImpresion2275(const QString& cuit, const QDate& cese, const QString& titulo) {
    // Base supplies the query name, the constants and the query text; the rest is specific to this
    // form.
    FormularioImpreso f = Base(cuit, cese);
    f.plantilla = PlantillaCese;
    f.tituloVista = QStringLiteral("Form. 2275");
    f.armarPayload = [cuit, cese](BaseDatos& b) { return Payload104(b, cuit, cese); };
    f.cuit = cuit;
    f.titulo = titulo;
    f.sufijoError = QStringLiteral("«Imprimir» «frmP110a»");
    f.mensajeSinPayload = QStringLiteral("Imposible generar código PDF.");
    f.mensajeSinImagen = QStringLiteral("Imposible generar imagen PDF.");
    f.mensajeSinFilas = MensajeSinActividades;
    return f;
}
