/*
 * Builds form 2268's print. Payload103 reads the stored domiciles of the CUIT and writes the fixed
 * record with the old and new names given by the caller. SqlCambio writes the template's query
 * from the description's constants. DescripcionImpresion2268 sets those constants first, derives
 * the query from them, and adds a payload builder that reads the database only when it runs.
 */
#include "registry/ImpresionCambio.h"

#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CamposFijos.h"
#include "platform/db/BaseDatos.h"
#include "registry/CampoDomicilio.h"

QString Payload103(BaseDatos& bd, const QString& cuit, const QString& nombreViejo, const QString& nombreNuevo) {
    // The joins to both localities, together with the nCodLoc <> 0 test, turn a missing locality
    // or a zero legal locality into no row. The check below reports all of these as one error.
    const Registros f = bd.Consultar(
        "SELECT IA.nCuit, Con.nCodCalle, Con.cNomCalle, Con.cBarrioDom, Con.nNroDom, Con.cPisoDom, Con.cDeptoDom, "
        "Con.cEstPostal, Con.cTel, Con.nCodLoc, IA.nCodCalleR, IA.cNomCalleR, IA.cBarrioDomR, IA.nNroDomR, "
        "IA.cPisoDomR, IA.cDeptoDomR, IA.cEstPostalR, IA.cTelR, IA.nCodLocR "
        "FROM InicioActiv AS IA "
        "JOIN [0719Con] AS Con ON Con.nCuit = IA.nCuit "
        "JOIN [0719Loca] AS Loc ON Loc.nCodLoc = Con.nCodLoc "
        "JOIN [0719Loca] AS LocR ON LocR.nCodLoc = IA.nCodLocR "
        "WHERE IA.nCuit = ? AND Con.nCodLoc <> 0",
        {QVariant(cuit.toLongLong())});
    if (f.vacio())
        throw ErrorCampoFijo(QStringLiteral("Faltan el domicilio real o una de sus localidades."));
    RegistroFijo r;
    // Both names come from the arguments, not from the stored row, so the record holds them
    // exactly as given.
    r.Fijo(QStringLiteral("103"))
        .Cuit(TextoCuit(f.valor(0, "nCuit")), "nCuit")
        .Texto(nombreViejo, 30, "cRazSoc")
        .Texto(nombreNuevo, 30, "cRazSocNue");
    EscribirDomicilio(r, f, 0, QString());
    EscribirDomicilio(r, f, 0, QStringLiteral("R"));
    return r.texto();
}

// %2 to %4 are filled with what f.Constante returns for each name; %2 is used four times, and
// every occurrence is replaced. Each mark tests one character of the change code. For example,
// "103" marks the name and the real domicile but not the legal one.
QString SqlCambio(const FormularioImpreso& f, const QString& cuit) {
    return QStringLiteral(
               "SELECT %1 AS NCuit, %2 AS TipoCambio, %3 AS NuevoNombre, Con.cNomCalle AS cNomCalle, "
               "Act.cNomCalleR AS CNomCalleR, Con.cBarrioDom AS CBarrioDom, Con.nNroDom AS nNroDom, "
               "Con.cPisoDom AS cPisoDom, Con.cDeptoDom AS cDeptoDom, Con.cEstPostal AS cEstPostal, Con.cTel AS cTel, "
               "Loc.cNomLoc AS cNomLoc, Loc.nCodPost AS nCodPost, Loc.cNomProv AS cNomProv, "
               "Act.cBarrioDomR AS cBarrioDomR, Act.nNroDomR AS nNroDomR, Act.cPisoDomR AS cPisoDomR, "
               "Act.cDeptoDomR AS cDeptoDomR, Act.cEstPostalR AS cEstPostalR, Act.cTelR AS cTelR, "
               "LocR.cNomLoc AS cNomLocR, LocR.nCodPost AS nCodPostR, LocR.cNomProv AS cNomProvR, "
               "%4 AS NombreViejo, "
               // The change code's three parts, marked on the paper form.
               "CASE substr(%2, 1, 1) WHEN '1' THEN 'X' ELSE '' END AS MarcaNombre, "
               "CASE substr(%2, 2, 1) WHEN '2' THEN 'X' ELSE '' END AS MarcaLegal, "
               "CASE substr(%2, 3, 1) WHEN '3' THEN 'X' ELSE '' END AS MarcaReal "
               "FROM [0719Con] AS Con "
               "JOIN InicioActiv AS Act ON Act.nCuit = Con.nCuit "
               "JOIN [0719Loca] AS Loc ON Loc.nCodLoc = Con.nCodLoc "
               "JOIN [0719Loca] AS LocR ON LocR.nCodLoc = Act.nCodLocR "
               "WHERE Con.nCuit = %1")
        .arg(cuit.toLongLong())
        .arg(f.Constante(QStringLiteral("TipoCambio")), f.Constante(QStringLiteral("NuevoNombre")),
             f.Constante(QStringLiteral("NombreViejo")));
}

FormularioImpreso DescripcionImpresion2268(const QString& cuit, const QString& tipoCambio, const QString& nombreNuevo,
                                           const QString& nombreViejo, const QString& titulo) {
    FormularioImpreso f;
    f.consulta = ConsultaCambio;
    // These constants must be set before SqlCambio, which reads them back from f through
    // f.Constante.
    f.constantes = {{QStringLiteral("TipoCambio"), tipoCambio},
                    {QStringLiteral("NuevoNombre"), nombreNuevo},
                    {QStringLiteral("NombreViejo"), nombreViejo}};
    f.sql = SqlCambio(f, cuit);
    f.plantilla = PlantillaCambio;
    f.tituloVista = QStringLiteral("Form. 2268");
    // The strings are captured by value, and the record is built only when the print path calls
    // this.
    f.armarPayload = [cuit, nombreViejo, nombreNuevo](BaseDatos& b) {
        return Payload103(b, cuit, nombreViejo, nombreNuevo);
    };
    f.cuit = cuit;
    f.titulo = titulo;
    f.sufijoError = QStringLiteral("«Imprimir» «frmP110a»");
    f.mensajeSinPayload = QStringLiteral("Imposible generar código PDF.");
    f.mensajeSinImagen = QStringLiteral("Imposible generar imagen PDF.");
    f.mensajeSinFilas = QStringLiteral("No hay datos para imprimir el formulario.");
    return f;
}
