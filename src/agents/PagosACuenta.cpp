/*
 * Reads and writes the payments on account of table 0719PagCta and computes their tax. Rows are
 * keyed by CUIT bound as a number, by invoice type, and by invoice number right-aligned to 12
 * characters. Every query and write pads the number with FacturaAlineada, and LeerPagoACuenta
 * trims it back, so callers deal in unpadded numbers. CalcularPagoACuenta derives the tax and then
 * the additional from the tax. GrabarPagoACuenta inserts or updates through GrabarConReintento and
 * reports whether the old key was found.
 */
#include "agents/PagosACuenta.h"

#include "core/Globales.h"
#include "core/ayudantes/ImporteRegional.h"
#include "core/ayudantes/Importes.h"
#include "platform/db/BaseDatos.h"

namespace {

// The CUIT text is bound as a 64-bit integer to match nCuit numerically. Text that is not a number
// binds as 0.
QVariant Clave(const QString& cuit) { return QVariant(cuit.toLongLong()); }

// A date may come back as a QDate or as text. Text is cut to its first 10 characters, so a
// "yyyy-MM-dd hh:mm:ss" value reads as its date part, and any other form gives an invalid date.
QDate LeerFecha(const QVariant& v) {
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

// Pads on the left with spaces to 12 characters, so "123" becomes nine spaces and "123". A longer
// text is left whole.
QString FacturaAlineada(const QString& digitos) { return digitos.rightJustified(12, u' '); }

// For example, "000100000123" shows as "0001-00000123", and "123" shows as "-", five spaces and
// "123".
QString FacturaMostrada(const QString& almacenada) {
    // The pattern fills from the right: the last eight characters after the hyphen, the rest before it.
    if (almacenada.size() <= 8)
        return QStringLiteral("-") + almacenada.rightJustified(8, u' ');
    return almacenada.left(almacenada.size() - 8) + QStringLiteral("-") + almacenada.right(8);
}

// GrabarPagoACuenta stores this date in place of an empty invoice date.
QDate FechaSinValor() { return QDate(1899, 12, 31); }

Importe AlicuotaPagoACuenta(BaseDatos& bd) {
    const QVariant v = bd.ConsultarValor(QStringLiteral("SELECT nAlicPCta FROM \"0719Pref\""));
    bool esNumero = false;
    const double d = v.toDouble(&esNumero);
    // A null or non-numeric preference gives a default Importe, and a stored number is rounded to
    // 2 decimals.
    if (v.isNull() || !esNumero)
        return {};
    return Importe::DesdeReal(d).Redondeado(2);
}

CalculoPagoACuenta CalcularPagoACuenta(Importe base, Importe alicuota) {
    CalculoPagoACuenta c;
    // The additional is taken from the already rounded tax, not from the base. The total is the
    // sum of the two rounded values, so it always equals tax plus additional to the cent.
    c.impuesto = Importe::Porcentaje(base, alicuota).Redondeado(2);
    c.adicional = Importe::Porcentaje(c.impuesto, Importe::DesdeEntero(10)).Redondeado(2);
    c.total = c.impuesto + c.adicional;
    return c;
}

QString TextoImporte(Importe importe) { return TextoImporteRegional(importe.Redondeado(2)); }

std::optional<Importe> LeerImporte(const QString& texto) {
    // Blank or whitespace-only text reads as a default Importe rather than a failure, and any
    // other text goes to the regional parser.
    if (texto.trimmed().isEmpty())
        return Importe();
    return LeerImporteRegional(texto);
}

Registros AgentesPagoACuenta(BaseDatos& bd) {
    // Only contributors of type 'D' that also have a row in 0719ParAgen are listed.
    return bd.Consultar(QStringLiteral(
        "SELECT A.nCuit, C.cRazSoc FROM \"0719ParAgen\" AS A JOIN \"0719Con\" AS C ON A.nCuit = C.nCuit "
        "WHERE C.cTipoCont = 'D'"));
}

Registros AgentesConPeriodoPagoACuenta(BaseDatos& bd) {
    // Only agents with a nonzero payment period are listed, sorted by name.
    return bd.Consultar(QStringLiteral(
        "SELECT A.nCuit, C.cRazSoc, A.nPeriPCta, A.nCodEstPC FROM \"0719ParAgen\" AS A "
        "JOIN \"0719Con\" AS C ON A.nCuit = C.nCuit WHERE A.nPeriPCta <> 0 AND C.cTipoCont = 'D' "
        "ORDER BY C.cRazSoc"));
}

std::optional<QString> RazonSocialPagoACuenta(BaseDatos& bd, const QString& cuit) {
    const Registros r = bd.Consultar(QStringLiteral("SELECT cRazSoc FROM \"0719Con\" WHERE nCuit = ?"), {Clave(cuit)});
    // nullopt means no contributor has this CUIT. A stored null name gives an empty string, which
    // keeps the two cases apart.
    if (r.vacio())
        return std::nullopt;
    return Texto(r.valor(0, 0));
}

Registros GrillaPagosACuenta(BaseDatos& bd, const QString& cuit) {
    // Only types '1' and '2' are listed, and any type other than '1' is labelled Factura B. Rows
    // are ordered by rowid.
    return bd.Consultar(QStringLiteral(
                            "SELECT cFact, cTipFact, CASE cTipFact WHEN '1' THEN 'Factura A' ELSE 'Factura B' END "
                            "AS DesFact, FecPago, cNombre, nImpuesto FROM \"0719PagCta\" "
                            "WHERE nCuit = ? AND cTipFact IN ('1', '2') ORDER BY rowid"),
                        {Clave(cuit)});
}

std::optional<PagoACuenta> LeerPagoACuenta(BaseDatos& bd, const ClavePagoACuenta& clave) {
    // The stored number is padded, so the key's number is padded for the match and trimmed when
    // read back into p.clave.
    const Registros r = bd.Consultar(
        QStringLiteral("SELECT * FROM \"0719PagCta\" WHERE nCuit = ? AND cTipFact = ? AND cFact = ?"),
        {Clave(clave.cuit), clave.tipFact, FacturaAlineada(clave.fact)});
    if (r.vacio())
        return std::nullopt;
    const auto v = [&](const char* c) { return r.valor(0, QString::fromLatin1(c)); };
    PagoACuenta p;
    p.clave = {TextoCuit(v("nCuit")), Texto(v("cTipFact")), Texto(v("cFact")).trimmed()};
    p.nombre = Texto(v("cNombre"));
    // A null document type reads as 5, and a null document number reads as 0.
    p.tipDocum = v("nTipDocum").isNull() ? 5 : v("nTipDocum").toInt();
    p.docum = v("nDocum").toLongLong();
    p.marca = Texto(v("cMarca"));
    p.modelo = Texto(v("cModelo"));
    p.motor = Texto(v("cMotor"));
    p.chasis = Texto(v("cChasis"));
    p.fecFact = LeerFecha(v("FecFact"));
    p.fecPago = LeerFecha(v("FecPago"));
    p.totFact = Importe::DesdeValor(v("nTotFact"));
    p.montoImp = Importe::DesdeValor(v("nMontoImp"));
    p.alicuota = Importe::DesdeValor(v("nAlicuota"));
    p.impuesto = Importe::DesdeValor(v("nImpuesto"));
    p.adicional = Importe::DesdeValor(v("nAdicional"));
    return p;
}

ResultadoPagoACuenta GrabarPagoACuenta(BaseDatos& bd, const PagoACuenta& p,
                                       const std::optional<ClavePagoACuenta>& anterior, const AnteFalloBD& alFallar) {
    // The values follow the INSERT column order, which the UPDATE's SET list repeats, so one list
    // serves both statements. An invalid invoice date is stored as FechaSinValor.
    const QVariantList valores{Clave(p.clave.cuit),
                               p.nombre,
                               p.tipDocum,
                               p.clave.tipFact,
                               p.docum,
                               p.marca,
                               p.modelo,
                               p.motor,
                               p.chasis,
                               FacturaAlineada(p.clave.fact),
                               p.fecFact.isValid() ? p.fecFact : FechaSinValor(),
                               p.totFact.ParaSQL(),
                               p.montoImp.ParaSQL(),
                               p.impuesto.ParaSQL(),
                               p.alicuota.ParaSQL(),
                               p.adicional.ParaSQL()};
    bool encontrado = true;
    const bool confirmado = GrabarConReintento(
        bd,
        [&] {
            // The flag is reset at the start of the block, so a repeated run never keeps an
            // earlier run's result.
            encontrado = true;
            if (!anterior) {
                bd.Ejecutar(QStringLiteral("INSERT INTO \"0719PagCta\" (nCuit, cNombre, nTipDocum, cTipFact, nDocum, "
                                           "cMarca, cModelo, cMotor, cChasis, cFact, FecFact, nTotFact, nMontoImp, "
                                           "nImpuesto, nAlicuota, nAdicional) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            valores);
                return;
            }
            QVariantList params = valores;
            // The old key's three values follow the sixteen SET values to fill the WHERE
            // placeholders, so an edit that changes the key moves the row.
            params << Clave(anterior->cuit) << anterior->tipFact << FacturaAlineada(anterior->fact);
            bd.Ejecutar(QStringLiteral("UPDATE \"0719PagCta\" SET nCuit = ?, cNombre = ?, nTipDocum = ?, "
                                       "cTipFact = ?, nDocum = ?, cMarca = ?, cModelo = ?, cMotor = ?, cChasis = ?, "
                                       "cFact = ?, FecFact = ?, nTotFact = ?, nMontoImp = ?, nImpuesto = ?, "
                                       "nAlicuota = ?, nAdicional = ? "
                                       "WHERE nCuit = ? AND cTipFact = ? AND cFact = ?"),
                        params);
            // An update that touches no row under the old key is reported as NoEncontrado, not as
            // a failure.
            encontrado = bd.RecordsAffected() > 0;
        },
        alFallar);
    // An unconfirmed save is reported as abandoned, whatever the found flag says.
    if (!confirmado)
        return ResultadoPagoACuenta::Abandonado;
    return encontrado ? ResultadoPagoACuenta::Grabado : ResultadoPagoACuenta::NoEncontrado;
}

bool BorrarPagoACuenta(BaseDatos& bd, const ClavePagoACuenta& clave) {
    bd.Ejecutar(QStringLiteral("DELETE FROM \"0719PagCta\" WHERE nCuit = ? AND cTipFact = ? AND cFact = ?"),
                {Clave(clave.cuit), clave.tipFact, FacturaAlineada(clave.fact)});
    // Returns true only when a row with that key was deleted.
    return bd.RecordsAffected() > 0;
}
