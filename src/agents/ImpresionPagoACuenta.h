#pragma once
// The payment-on-account voucher (form 231) without widgets: payload 231 and
// the Code 128 payment code from the stored row, the saved query Q440 the
// template reads, and the print description for the one form-print path.
// Every text typed on screen (the cheque, the invoice number) reaches Q440 as
// a constant column, never spliced into its text.
//   FormularioImpreso f = DescripcionImpresion231(clave, cheque, "Para ZRT", mskFecFact->digitos(), total, titulo);
//   ImprimirFormulario(BD(), f, this);
#include <QString>
#include <optional>

#include "agents/PagosACuenta.h"
#include "core/impresion/ImpresionFormulario.h"

class BaseDatos;

inline constexpr int LargoPayload231 = 208;
inline const QString ConsultaPagoACuenta = QStringLiteral("Q440");
inline const QString PlantillaPagoACuenta = QStringLiteral("crppsi2231.rpt");

// The cheque boxes as displayed: printed on the voucher only, never stored.
struct DatosChequeEnPantalla {
    QString numero, banco, fecha, localidad;
};

// The 208 characters of the stored row. Throws ErrorCampoFijo when the row is
// missing or a value does not fit (an amount of a thousand million or more);
// ExcepcionBD on a failed read.
QString Payload231(BaseDatos& bd, const ClavePagoACuenta& clave);
// The 39 payment digits: "231", the CUIT, year and month of the invoice date
// ("000000" when it is no date), the total in cents, eight zeros; "" when no
// row has the key. Throws ExcepcionBD.
QString DigitosPagoACuenta(BaseDatos& bd, const ClavePagoACuenta& clave);
// "MM/YYYY" of the invoice date box's digits (ddmmyyyy); "" when they form no date.
QString PeriodoDeFactura(const QString& digitosFecha);

// Q440's text for the key: one row (none when the payment, its taxpayer of
// kind 'D', its agent row or its locality is missing).
QString SqlQ440(const FormularioImpreso& f, const ClavePagoACuenta& clave);

// The voucher's box when its PDF417 symbol or payment code cannot be made.
inline const QString MensajeSinPayload231 = QStringLiteral("Imposible generar código PDF.");

// One copy for `destino` ("Para ZRT", "Para Contribuyente"). The payment code
// is read from the stored row now; the payload inside the print's transaction.
// Throws ExcepcionBD on the payment code's read, ErrorCampoFijo when the stored
// total does not fit the payment code.
FormularioImpreso DescripcionImpresion231(BaseDatos& bd, const ClavePagoACuenta& clave,
                                          const DatosChequeEnPantalla& cheque, const QString& destino,
                                          const QString& digitosFechaFactura, Importe totalEnPantalla,
                                          const QString& titulo);
