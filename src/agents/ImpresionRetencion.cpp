/*
 * Builds the withholding certificate's printable parts: payload 213 from the stored row, the
 * payment-code digits, the product text, and the print descriptions for the form with payment
 * (2213) and without it (2214). DesdeYFiltro gives both report queries the same joins and filters.
 * DescripcionComprobante sets its constants first, and its SQL then refers to them through
 * f.Constante. ImpresionesDeRetencion checks the agent and returns the certificate preview
 * together with the declaration's symbol.
 */
#include "agents/ImpresionRetencion.h"
#include "agents/LimitesImportes.h"

#include "agents/DeclaracionAgente.h"
#include "agents/Retenciones.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Importes.h"
#include "platform/db/BaseDatos.h"

namespace {

// Passes a stored value through Importe so that nCantUnit and nValor enter the payload in cents,
// like the other amounts.
qlonglong Centavos(const QVariant& v) { return Importe::DesdeValor(v).Centavos(); }

// The certificate number as "00-00000#", from the stored nRet.
const QString NumeroFormateado = QStringLiteral("printf('%02d-%06d', R.nRet / 1000000, R.nRet % 1000000)");

// The joins and filters both queries share: a registered agent with its
// agent row, a withholding concept, the one certificate.
QString DesdeYFiltro(const QString& cuit, qlonglong nRet, bool conImagen) {
    // With conImagen the query also inner-joins PDF, so an agent with no PDF row yields no row at
    // all. The %1 slot comes before WHERE, and the inserted join ends in a space to keep the text
    // well formed. A CUIT that is not a number is parsed by toLongLong as 0.
    return QStringLiteral(
               "FROM [0719Con] AS C "
               "JOIN [0719ParAgen] AS A ON A.nCuit = C.nCuit "
               "JOIN [0719Reten] AS R ON R.nCuit = A.nCuit "
               "JOIN [0719Conceptos] AS K ON K.nCodCptoRP = R.nCodConcepto "
               "%1"
               "WHERE R.nCuit = %2 AND C.cTipoCont = 'D' AND K.cTipoConcepto = 'R' AND R.nRet = %3")
        .arg(conImagen ? QStringLiteral("JOIN PDF ON PDF.nCuit = R.nCuit ") : QString())
        .arg(cuit.toLongLong())
        .arg(nRet);
}

}  // namespace

// Unlike DesdeYFiltro, this query has no concept join. The CUIT and nRet are bound as parameters,
// and a missing row throws ErrorCampoFijo.
QString Payload213(BaseDatos& bd, const QString& cuit, qlonglong nRet) {
    const Registros f = bd.Consultar(
        QStringLiteral("SELECT A.nCuit, R.FecRet, R.nRet, C.cRazSoc, R.nCuit3, R.cRazSoc AS cRazSocR, R.cDomicilio, "
                       "R.nCodConcepto, R.nCantUnit, R.nValor, R.nImpuesto, R.nAdicional "
                       "FROM [0719Con] AS C JOIN [0719ParAgen] AS A ON A.nCuit = C.nCuit "
                       "JOIN [0719Reten] AS R ON R.nCuit = A.nCuit "
                       "WHERE R.nCuit = ? AND C.cTipoCont = 'D' AND R.nRet = ?"),
        {QVariant(cuit.toLongLong()), nRet});
    if (f.vacio())
        throw ErrorCampoFijo(QStringLiteral("No se encontró la retención."));
    const auto v = [&](const char* c) { return f.valor(0, QString::fromLatin1(c)); };
    // Only the first ten characters are read, as ISO yyyy-MM-dd, so any time part is dropped. Text
    // that does not parse gives an invalid QDate, whose year() and month() are 0.
    const QDate fecha = QDate::fromString(v("FecRet").toString().left(10), Qt::ISODate);
    const Importe impuesto = Importe::DesdeValor(v("nImpuesto"));
    const Importe adicional = Importe::DesdeValor(v("nAdicional"));
    RegistroFijo r;
    r.Fijo(QStringLiteral("213"))
        .Cuit(TextoCuit(v("nCuit")), "nCuit")
        .Numero(fecha.year(), 4, "Año FecRet")
        .Numero(fecha.month(), 2, "Mes FecRet")
        .Fecha(fecha, "FecRet")
        .Numero(SecuenciaDe(v("nRet").toLongLong()), 8, "nRet")
        .Texto(v("cRazSoc").toString(), 30, "cRazSoc")
        .Numero(v("nCuit3").toLongLong(), 11, "nCuit3")
        .Texto(v("cRazSocR").toString(), 30, "cRazSoc del proveedor")
        .Texto(v("cDomicilio").toString(), 50, "cDomicilio")
        .Numero(v("nCodConcepto").toLongLong(), 3, "nCodConcepto")
        .Centavos(Centavos(v("nCantUnit")), AnchoImporte::Tasa, "nCantUnit")
        .Centavos(Centavos(v("nValor")), AnchoImporte::Payload, "nValor")
        .Centavos(impuesto.Centavos(), AnchoImporte::Payload, "nImpuesto")
        .Centavos(adicional.Centavos(), AnchoImporte::Payload, "nAdicional")
        .Centavos((impuesto + adicional).Centavos(), AnchoImporte::Payload, "Total");
    return r.texto();
}

// Returns nullopt instead of throwing when the row is missing, when the date is invalid, or when a
// field does not fit. The columns are read by position, nImpuesto then nAdicional, as selected.
// The due date is fecha plus ten days, and nRet takes six digits here but eight in the payload.
std::optional<QString> DigitosCodigoRetencion(BaseDatos& bd, const QString& cuit, qlonglong nRet, const QDate& fecha) {
    const Registros f = bd.Consultar(
        QStringLiteral("SELECT R.nImpuesto, R.nAdicional FROM [0719Reten] AS R "
                       "JOIN [0719ParAgen] AS A ON A.nCuit = R.nCuit WHERE R.nCuit = ? AND R.nRet = ?"),
        {QVariant(cuit.toLongLong()), nRet});
    // The date is checked before building so that an invalid one never writes a zero year or
    // month.
    if (f.vacio() || !fecha.isValid())
        return std::nullopt;
    const Importe total = Importe::DesdeValor(f.valor(0, 0)) + Importe::DesdeValor(f.valor(0, 1));
    RegistroFijo r;
    try {
        r.Fijo(QStringLiteral("213"))
            .Cuit(cuit, "nCuit")
            .Numero(fecha.year(), 4, "Año")
            .Numero(fecha.month(), 2, "Mes")
            .Centavos(total.Centavos(), AnchoImporte::Payload, "Total")
            .Fecha(fecha.addDays(10), "Vencimiento")
            .Numero(SecuenciaDe(nRet), 6, "nRet");
    } catch (const ErrorCampoFijo&) {
        return std::nullopt;
    }
    return r.texto();
}

// Gives "" for any concept other than ConceptoPorProducto. Otherwise the product is padded to four
// digits: product 7 gives "0007 - " followed by its description.
QString TextoProducto(BaseDatos& bd, int concepto, int producto) {
    if (concepto != ConceptoPorProducto)
        return {};
    return QStringLiteral("%1 - %2").arg(producto, 4, 10, QLatin1Char('0')).arg(DescripcionProducto(bd, producto));
}

// Returns an empty list unless the CUIT is a registered taxpayer of kind 'D' with an agent row.
QList<FormularioImpreso> ImpresionesDeRetencion(BaseDatos& bd, const QString& cuit, qlonglong nRet, const QDate& fecha) {
    if (bd.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM [0719Con] AS C JOIN [0719ParAgen] AS A ON A.nCuit = C.nCuit "
                                         "WHERE C.nCuit = ? AND C.cTipoCont = 'D'"),
                          {cuit.toLongLong()})
            .toInt() == 0)
        return {};
    // Only cuit, nRet and fecha are set here, so the preview is built without this function giving
    // a bar code, product or total.
    ComprobanteRetencion c;
    c.cuit = cuit;
    c.nRet = nRet;
    c.fecha = fecha;
    return {DescripcionComprobante(c, true, DestinoInforme::VistaPrevia, {}),
            SimboloDDJJ(RegimenDDJJ::De(TipoDDJJAgente::Retenciones), cuit, fecha)};
}

FormularioImpreso DescripcionComprobante(const ComprobanteRetencion& c, bool conPago, DestinoInforme destino,
                                         const QString& titulo) {
    FormularioImpreso f;
    f.consulta = conPago ? ConsultaConPago : ConsultaSinPago;
    f.constantes = {{QStringLiteral("BarCode"), c.codigoBarras},
                    {QStringLiteral("Producto"), c.producto}};
    // The total in words and the due date (fecha plus ten days) are constants only on the form
    // with payment.
    if (conPago)
        f.constantes += {{QStringLiteral("Total"), NumeroALetras(c.total.AReal())},
                         {QStringLiteral("FechaVenc"), c.fecha.addDays(10)}};
    // Constante gives the text the SQL uses to refer to a constant, so these must be read after
    // f.constantes is final.
    const QString barCode = f.Constante(QStringLiteral("BarCode"));
    const QString producto = f.Constante(QStringLiteral("Producto"));
    if (conPago) {
        f.sql = QStringLiteral(
                    "SELECT C.cNomCalle AS Calle, C.cRazSoc AS A, A.nCuit AS B, R.nCuit3 AS C, K.cNomConcepto AS D, "
                    "R.nCantUnit AS E, R.cRazSoc AS F, C.nNroDom AS nNroDom, C.cPisoDom AS cPisoDom, "
                    "C.cDeptoDom AS cDeptoDom, C.cBarrioDom AS cBarrioDom, C.cNomCalle AS cNomCalle, "
                    "R.nCodConcepto AS nCodConcepto, R.cDomicilio AS G, R.nImpuesto AS H, R.nRecargo AS J, "
                    "R.nImpEvo AS L, R.nCheque AS M, R.nImpCheq AS N, R.cBanco AS S, R.FecChq AS P, "
                    "R.cLocaBco AS Q, %1 AS BarCode, %2 AS Total, R.FecRet AS FecRet, %3 AS nRet, "
                    "R.nValor AS nValor, PDF.PDFCode AS PDFCode, %4 AS Producto, %5 AS FechaVenc ")
                    .arg(barCode, f.Constante(QStringLiteral("Total")), NumeroFormateado, producto,
                         f.Constante(QStringLiteral("FechaVenc"))) +
                DesdeYFiltro(c.cuit, c.nRet, true);
    } else {
        // The additional is 10 % of the stored tax again, not the stored nAdicional.
        const QString adicional = QStringLiteral("(IFNULL(R.nImpuesto, 0) * 0.1)");
        // Column L is recomputed as 10 % of nImpuesto, and M adds L, nImpuesto and nRecargo with
        // nulls as 0. With an nImpuesto of 200 and no nRecargo, L is 20 and M is 220.
        f.sql = QStringLiteral(
                    "SELECT C.cNomCalle AS Calle, R.FecRet AS A, %1 AS B, C.cRazSoc AS C, A.nCuit AS D, "
                    "R.nCuit3 AS E, C.cNomCalle AS cNomCalle, C.nNroDom AS nNroDom, C.cPisoDom AS cPisoDom, "
                    "C.cDeptoDom AS cDeptoDom, C.cBarrioDom AS cBarrioDom, K.cNomConcepto AS F, R.nCantUnit AS G, "
                    "R.cRazSoc AS H, R.cDomicilio AS I, R.nValor AS J, R.nImpuesto AS K, %2 AS L, "
                    "R.nRecargo AS nRecargo, "
                    // An empty surcharge counts as 0.
                    "%2 + IFNULL(R.nImpuesto, 0) + IFNULL(R.nRecargo, 0) AS M, %3 AS Producto, "
                    "R.nCodConcepto AS nCodConcepto, %4 AS BarCode ")
                    .arg(NumeroFormateado, adicional, producto, barCode) +
                DesdeYFiltro(c.cuit, c.nRet, false);
    }
    f.plantilla = conPago ? PlantillaConPago : PlantillaSinPago;
    // Two copies, a third for Z.R.T. when paid, and only the first copy in a preview.
    f.destinatarios = {QStringLiteral("P/ Agente Retención"), QStringLiteral("P/ Contribuyente Retenido")};
    if (conPago)
        f.destinatarios << QStringLiteral("P/ Z.R.T.");
    // A preview shows the first copy only.
    if (destino == DestinoInforme::VistaPrevia)
        f.destinatarios = f.destinatarios.mid(0, 1);
    // Only the form with payment builds a payload, capturing cuit and nRet by value. The form
    // without payment switches off the symbol instead.
    if (conPago) {
        const QString cuit = c.cuit;
        const qlonglong nRet = c.nRet;
        f.armarPayload = [cuit, nRet](BaseDatos& bd) { return Payload213(bd, cuit, nRet); };
    } else {
        f.conSimbolo = false;
    }
    f.cuit = c.cuit;
    f.destino = destino;
    f.tituloVista = conPago ? QStringLiteral("Formulario S.I. 2213") : QStringLiteral("S.I. 2214");
    f.titulo = titulo;
    return f;
}
