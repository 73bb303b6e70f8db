/*
 * Turns a stored payment voucher into its print description. ValoresVolante reads the stored
 * voucher into the values the forms carry, recomputing the total from the amounts. Payload301 and
 * DigitosCodigoPago301 lay those values out as fixed-width records through RegistroFijo.
 * DescripcionImpresionVolante then fills a FormularioImpreso whose query QBoleta reads the total,
 * its words, the Code 128 code and the recipient as constant columns. The stored-voucher overload
 * adds a check that reads the voucher again inside the print and compares it with the one the
 * description was built from.
 */
#include "direct_return/ImpresionVolante.h"

#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Importes.h"
#include "core/barras/CodigoBarras128.h"
#include "platform/db/BaseDatos.h"

namespace {

// A blank or non-numeric box gives nullopt rather than 0, because toLongLong reports the failure
// through ok; Numero then receives no value for that field.
std::optional<qlonglong> Digitos(const QString& t) {
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

// The head both records share, in this order: CUIT, four-digit year, two-digit month, so the
// payload and the payment code open with the same digits.
void Periodo(RegistroFijo& r, const PantallaVolante& p) {
    r.Cuit(p.cuit, QStringLiteral("nCuit"))
        .Numero(Digitos(p.anio), 4, QStringLiteral("nAno"))
        .Numero(Digitos(p.mes), 2, QStringLiteral("nMes"));
}

}  // namespace

// Field order: "301", the period head, due date, the name in 30, each amount 11 wide in the order
// of CamposImporteVolante and named by its column, then the total; those names are what an
// ErrorCampoFijo reports.
QString Payload301(const PantallaVolante& p) {
    RegistroFijo r;
    r.Fijo(QStringLiteral("301"));
    Periodo(r, p);
    r.Fecha(p.vencimiento, QStringLiteral("FecVto")).Texto(p.nombre, 30, QStringLiteral("cRazSoc"));
    for (int i = 0; i < CantidadImportesVolante; ++i)
        r.CentavosConSigno(p.importes[i].Centavos(), 11, QString::fromLatin1(CamposImporteVolante()[i].columna));
    r.CentavosConSigno(p.total.Centavos(), 11, QStringLiteral("TOTAL"));
    return r.texto();
}

// Same head, then the total before the due date, unlike the payload: "301" (3), CUIT (11), year
// (4), month (2) and total (11) make 31 of the 39 digits ahead of the date.
QString DigitosCodigoPago301(const PantallaVolante& p) {
    RegistroFijo r;
    r.Fijo(QStringLiteral("301"));
    Periodo(r, p);
    r.Centavos(p.total.Centavos(), 11, QStringLiteral("TOTAL")).Fecha(p.vencimiento, QStringLiteral("FecVto"));
    return r.texto();
}

// %1 is the CUIT parsed to a number, so only digits reach the statement and a non-numeric text
// becomes 0. %2 to %5 are filled in one call with the constants as f.Constante renders them. The
// inner joins leave no row when the taxpayer's locality or payment row is missing.
QString SqlBoleta(const FormularioImpreso& f, const QString& cuit) {
    return QStringLiteral(
               "SELECT %2 AS TotalTexto, %3 AS TOTAL, %4 AS BarCode, Con.cNomCalle AS cNomCalle, "
               "Con.cRazSoc AS cRazSoc, Con.nCuit AS nCuit, P.nAno AS nAno, P.nMes AS nMes, P.FecVto AS FecVto, "
               "Con.nNroDom AS nNroDom, Con.nCodLoc AS nCodLoc, Loc.nCodPost AS nCodPost, Loc.cNomLoc AS cNomLoc, "
               "Loc.cNomProv AS cNomProv, P.nCheque AS nCheque, P.cBanco AS cBanco, P.cLocaBco AS cLocaBco, "
               "P.FecChq AS FecChq, P.nIngBrutos AS nIngBrutos, P.nAdicional AS nAdicional, "
               "P.NFondoPSP AS NFondoPSP, P.nSellos AS nSellos, P.nLJuegos AS nLJuegos, P.nTasaRs AS nTasaRs, "
               "P.nTasaDAI AS nTasaDAI, P.nAporteSol AS nAporteSol, P.nMulta AS nMulta, "
               "P.nActualizacion AS nActualizacion, P.nIntPun AS nIntPun, P.nImpBLoteria AS nImpBLoteria, "
               "%5 AS AQuien "
               "FROM [0719Con] AS Con "
               "JOIN [0719Loca] AS Loc ON Loc.nCodLoc = Con.nCodLoc "
               "JOIN [0719Pagos] AS P ON P.nCuit = Con.nCuit "
               "WHERE Con.nCuit = %1")
        .arg(cuit.toLongLong())
        .arg(f.Constante(QStringLiteral("TotalTexto")), f.Constante(QStringLiteral("TOTAL")),
             f.Constante(QStringLiteral("BarCode")), f.Constante(QStringLiteral("AQuien")));
}

FormularioImpreso DescripcionImpresionVolante(const PantallaVolante& p, const QString& codigo128,
                                              const QString& totalTexto, const QStringList& destinatarios,
                                              const QString& titulo) {
    FormularioImpreso f;
    f.consulta = ConsultaBoleta;
    // The constants are set before SqlBoleta because it reads them back through f.Constante;
    // AQuien starts as the first recipient, and an empty list gives an empty string.
    f.constantes = {{QStringLiteral("TotalTexto"), totalTexto},
                    {QStringLiteral("TOTAL"), p.total.Redondeado(2).ParaSQL()},
                    {QStringLiteral("BarCode"), codigo128},
                    {QStringLiteral("AQuien"), destinatarios.value(0)}};
    f.sql = SqlBoleta(f, p.cuit);
    f.plantilla = PlantillaVolante;
    f.tituloVista = TituloFormularioSI(PlantillaVolante);
    f.destinatarios = destinatarios;
    f.columnaDestinatario = QStringLiteral("AQuien");
    // Built here, so a field that does not fit throws before any print begins.
    f.payload = Payload301(p);
    f.cuit = p.cuit;
    // The taxpayer's locality gone from 0719Loca (a reference reload) leaves the query without its row.
    f.mensajeSinFilas = MensajeSinVolante;
    f.titulo = titulo;
    f.sufijoError = QStringLiteral("«Imprimir»");
    return f;
}

PantallaVolante ValoresVolante(const VolanteGuardado& g) {
    const VolantePago& v = g.volante;
    PantallaVolante p;
    p.cuit = v.cuit;
    p.anio = v.anio ? QString::number(*v.anio) : QString();
    p.mes = v.mes ? QString::number(*v.mes) : QString();
    p.vencimiento = v.vencimiento;
    p.nombre = g.nombre;
    p.importes = v.importes;
    // The total is recomputed from the amounts, not read from storage: each amount is copied into
    // the array SumarVolante takes, and the sum is rounded to two decimals.
    std::array<std::optional<Importe>, CantidadImportesVolante> importes;
    for (int i = 0; i < CantidadImportesVolante; ++i)
        importes[i] = v.importes[i];
    p.total = SumarVolante(importes).total.Redondeado(2);
    return p;
}

std::optional<ErrorCampoFijo> CampoQueNoCabe301(const PantallaVolante& p) {
    try {
        // Both builders run only for their throw; the payload goes first, so a name that is too
        // long is reported before the code's total.
        Payload301(p);
        DigitosCodigoPago301(p);
    } catch (const ErrorCampoFijo& e) {
        return e;
    }
    return std::nullopt;
}

FormularioImpreso DescripcionImpresionVolante(const VolanteGuardado& v, const QStringList& destinatarios,
                                              const QString& titulo) {
    const PantallaVolante p = ValoresVolante(v);
    // The code reaches the query as a bound constant: its apostrophes stay single.
    QString digitos = DigitosCodigoPago301(p);
    // The words come from the same recomputed total, so the words, TOTAL and the code all carry
    // one rounded figure.
    FormularioImpreso f = DescripcionImpresionVolante(p, CodigoBarras128(digitos, false),
                                                      NumeroALetras(p.total.AReal()), destinatarios, titulo);
    // Another user's save between the read and the print would mix two vouchers on one form.
    f.comprobar = [v](BaseDatos& bd) { return LeerVolanteGuardado(bd, v.volante.cuit) == v; };
    return f;
}
