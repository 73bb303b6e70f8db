/*
 * Builds the payment-on-account voucher's printable parts from the row LeerPagoACuenta returns:
 * the fixed-width payload 231, the digits behind the Code 128 payment code, and the text of query
 * Q440. DescripcionImpresion231 joins them. It reads the payment digits at once and puts every
 * screen value into the FormularioImpreso constants. Only then does it build the SQL, because
 * SqlQ440 reads those constants back. The payload is kept as a closure that takes a BaseDatos and
 * runs when the form is printed.
 */
#include "agents/ImpresionPagoACuenta.h"
#include "agents/LimitesImportes.h"

#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Importes.h"
#include "core/barras/CodigoBarras128.h"
#include "platform/db/BaseDatos.h"

// Writes each field in this order at its fixed width. A missing row throws, while
// DigitosPagoACuenta returns "" instead. nTotal is worked out here from impuesto plus adicional,
// not read from the row: an impuesto of 100.00 and an adicional of 10.00 give 11000 cents.
QString Payload231(BaseDatos& bd, const ClavePagoACuenta& clave) {
    const std::optional<PagoACuenta> p = LeerPagoACuenta(bd, clave);
    if (!p)
        throw ErrorCampoFijo(QStringLiteral("No se encontró el comprobante grabado de ese número."));
    RegistroFijo r;
    r.Fijo(QStringLiteral("231"))
        .Cuit(clave.cuit, QStringLiteral("nCuit"))
        .Fecha(p->fecFact, QStringLiteral("FecFact"))
        .Numero(p->tipDocum, 1, QStringLiteral("nTipDocum"))
        .Numero(p->docum, 11, QStringLiteral("nDocum"))
        .Texto(p->nombre, 30, QStringLiteral("cNombre"))
        .Texto(p->clave.tipFact, 1, QStringLiteral("cTipFact"))
        .Texto(FacturaAlineada(p->clave.fact), 12, QStringLiteral("cFact"))
        .Centavos(p->totFact.Centavos(), AnchoImporte::Payload, QStringLiteral("nTotFact"))
        .Texto(p->marca, 10, QStringLiteral("cMarca"))
        .Texto(p->modelo, 15, QStringLiteral("cModelo"))
        .Texto(p->motor, 25, QStringLiteral("cMotor"))
        .Texto(p->chasis, 20, QStringLiteral("cChasis"))
        .Centavos(p->montoImp.Centavos(), AnchoImporte::Payload, QStringLiteral("nMontoImp"))
        .Centavos(p->alicuota.Centavos(), AnchoImporte::Tasa, QStringLiteral("nAlicuota"))
        .Centavos(p->impuesto.Centavos(), AnchoImporte::Payload, QStringLiteral("nImpuesto"))
        .Centavos(p->adicional.Centavos(), AnchoImporte::Payload, QStringLiteral("nAdicional"))
        .Centavos((p->impuesto + p->adicional).Centavos(), AnchoImporte::Payload, QStringLiteral("nTotal"));
    return r.texto();
}

// The row is read again, separately from Payload231. A missing key gives "", which
// DescripcionImpresion231 turns into an empty CodigoBarras.
QString DigitosPagoACuenta(BaseDatos& bd, const ClavePagoACuenta& clave) {
    const std::optional<PagoACuenta> p = LeerPagoACuenta(bd, clave);
    if (!p)
        return {};
    // When the stored date is invalid, the year and month go out as zeros ("0000" and "00"), so
    // the digits keep their width instead of failing.
    const bool fecha = p->fecFact.isValid();
    RegistroFijo r;
    r.Fijo(QStringLiteral("231"))
        .Cuit(p->clave.cuit, QStringLiteral("nCuit"))
        .Numero(fecha ? p->fecFact.year() : 0, 4, QStringLiteral("Año"))
        .Numero(fecha ? p->fecFact.month() : 0, 2, QStringLiteral("Mes"))
        .Centavos((p->impuesto + p->adicional).Centavos(), AnchoImporte::Payload, QStringLiteral("nTotal"))
        .Fijo(QStringLiteral("00000000"));
    return r.texto();
}

// The text must first parse as ddMMyyyy. The slice then takes characters 3-4 as the month and 5-8
// as the year. Anything that is not a calendar date gives "".
QString PeriodoDeFactura(const QString& digitosFecha) {
    if (!QDate::fromString(digitosFecha, QStringLiteral("ddMMyyyy")).isValid())
        return {};
    return digitosFecha.mid(2, 2) + u'/' + digitosFecha.mid(4, 4);
}

// QString::arg fills the lowest-numbered markers that remain. The nine-string call takes %1..%9,
// the CUIT takes %10, and the last call takes %11 and %12, so the three calls must stay in this
// order. The CUIT is the only value written into the text itself, as a number.
QString SqlQ440(const FormularioImpreso& f, const ClavePagoACuenta& clave) {
    // Looks up a constant by name. Each name must match one set in DescripcionImpresion231's
    // constant list.
    const auto c = [&f](const char* nombre) { return f.Constante(QString::fromLatin1(nombre)); };
    return QStringLiteral(
               "SELECT %1 AS FechaVencimiento, %2 AS CodigoBarras, %3 AS tDestino, %4 AS PeriRet, "
               "%5 AS cImpEnLetras, %6 AS ChequeNo, %7 AS ChequeBanco, %8 AS ChequeFecha, %9 AS ChequeLocalidad, "
               "P.nImpuesto + P.nAdicional AS nTotal, P.nCuit AS nCuit, P.nTotFact AS nTotFact, "
               "C.cRazSoc AS cRazSoc, C.cTipoCont AS cTipoCont, C.nCodCalle AS nCodCalle, C.cNomCalle AS cNomCalle, "
               "C.nNroDom AS nNroDom, C.cPisoDom AS cPisoDom, C.cDeptoDom AS cDeptoDom, C.cBarrioDom AS cBarrioDom, "
               "C.nCodLoc AS nCodLoc, L.cNomLoc AS cNomLoc, L.nCodPost AS nCodPost, L.cNomProv AS cNomProv, "
               "A.nPeriRet AS nPeriRet, P.cMarca AS cMarca, P.cMotor AS cMotor, P.cChasis AS cChasis, "
               "P.cNombre AS cNombre, P.cTipFact AS cTipFact, P.cFact AS cFact, P.cModelo AS cModelo, "
               "P.nTipDocum AS nTipDocum, P.nDocum AS nDocum, P.FecFact AS FecFact, P.nImpuesto AS nImpuesto, "
               "P.nMontoImp AS nMontoImp, P.nAdicional AS nAdicional, P.nAlicuota AS nAlicuota "
               "FROM \"0719PagCta\" AS P JOIN \"0719Con\" AS C ON C.nCuit = P.nCuit "
               "JOIN \"0719ParAgen\" AS A ON A.nCuit = P.nCuit JOIN \"0719Loca\" AS L ON L.nCodLoc = C.nCodLoc "
               "WHERE C.cTipoCont = 'D' AND P.nCuit = %10 AND P.cTipFact = %11 AND P.cFact = %12")
        .arg(c("FechaVencimiento"), c("CodigoBarras"), c("tDestino"), c("PeriRet"), c("cImpEnLetras"),
             c("ChequeNo"), c("ChequeBanco"), c("ChequeFecha"), c("ChequeLocalidad"))
        .arg(clave.cuit.toLongLong())
        .arg(c("ClaveTipFact"), c("ClaveFact"));
}

FormularioImpreso DescripcionImpresion231(BaseDatos& bd, const ClavePagoACuenta& clave,
                                          const DatosChequeEnPantalla& cheque, const QString& destino,
                                          const QString& digitosFechaFactura, Importe totalEnPantalla,
                                          const QString& titulo) {
    // The digits come from the stored row, not the screen. When they are empty, CodigoBarras is an
    // empty text instead of an encoded empty code.
    QString digitos = DigitosPagoACuenta(bd, clave);
    FormularioImpreso f;
    // The amount in words comes from totalEnPantalla, while the payment code's total comes from
    // the stored row, so the two can differ.
    f.consulta = ConsultaPagoACuenta;
    // Bound, not quoted: the font text's apostrophes stay single.
    f.constantes = {{QStringLiteral("FechaVencimiento"), QStringLiteral("  ")},
                    {QStringLiteral("CodigoBarras"), digitos.isEmpty() ? QString() : CodigoBarras128(digitos, false)},
                    {QStringLiteral("tDestino"), destino},
                    {QStringLiteral("PeriRet"), PeriodoDeFactura(digitosFechaFactura)},
                    {QStringLiteral("cImpEnLetras"), NumeroALetras(totalEnPantalla.AReal())},
                    {QStringLiteral("ChequeNo"), cheque.numero},
                    {QStringLiteral("ChequeBanco"), cheque.banco},
                    {QStringLiteral("ChequeFecha"), cheque.fecha},
                    {QStringLiteral("ChequeLocalidad"), cheque.localidad},
                    {QStringLiteral("ClaveTipFact"), clave.tipFact},
                    {QStringLiteral("ClaveFact"), FacturaAlineada(clave.fact)}};
    // Must come after f.constantes is set, because SqlQ440 reads the constants through
    // f.Constante.
    f.sql = SqlQ440(f, clave);
    f.plantilla = PlantillaPagoACuenta;
    f.tituloVista = TituloFormularioSI(PlantillaPagoACuenta);
    // The key is captured by value so the closure can outlive this call. The payload is built
    // later with whatever BaseDatos is passed in then.
    f.armarPayload = [clave](BaseDatos& b) { return Payload231(b, clave); };
    f.cuit = clave.cuit;
    f.titulo = titulo;
    f.sufijoError = QStringLiteral("\r«Imprimir»");
    f.mensajeSinPayload = MensajeSinPayload231;
    // This voucher's own wording of a failed report, capital I included.
    f.mensajeErrorInforme = QStringLiteral("Error de Impresión.");
    return f;
}
