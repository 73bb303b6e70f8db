#pragma once
// The withholding certificate's print without widgets: with a payment form
// S.I. 2213 (query Q340a, PDF417 payload 213 and the Code 128 payment code,
// three copies), without one form S.I. 2214 (query Q340b, the Code 128 code
// only, two copies); a preview shows the first copy. What the window shows
// (the total in words, the product, the date) reaches the query as constant
// columns, never spliced into its text.
//   auto digitos = DigitosCodigoRetencion(BD(), cuit, nRet, fecha);   // nullopt: no row
//   ComprobanteRetencion c{cuit, nRet, total, TextoProducto(BD(), 22, 7), fecha, CodigoBarras128(*digitos, false)};
//   ImprimirFormulario(BD(), DescripcionComprobante(c, true, DestinoInforme::Impresora, windowTitle()), this);
#include <QDate>
#include <QString>
#include <optional>

#include "core/ayudantes/Importe.h"
#include "core/impresion/ImpresionFormulario.h"

class BaseDatos;

inline constexpr int LargoPayload213 = 210;
inline constexpr int LargoCodigoRetencion = 45;
inline const QString ConsultaConPago = QStringLiteral("Q340a");
inline const QString ConsultaSinPago = QStringLiteral("Q340b");
inline const QString PlantillaConPago = QStringLiteral("crppsi2213.rpt");
inline const QString PlantillaSinPago = QStringLiteral("crppsi2214.rpt");

// The 210 characters of the stored row of a registered agent (cTipoCont 'D'
// with its agent row). Throws ErrorCampoFijo when there is no such row or a
// value does not fit; ExcepcionBD on a failed read.
QString Payload213(BaseDatos& bd, const QString& cuit, qlonglong nRet);

// The 45 digits of the payment code: "213", the CUIT, year and month of the
// date shown, the stored tax + additional in cents, the due date (the date
// shown + 10 days) and the sequence. nullopt when the withholding or its
// agent row is missing. Throws ExcepcionBD.
std::optional<QString> DigitosCodigoRetencion(BaseDatos& bd, const QString& cuit, qlonglong nRet, const QDate& fecha);

// Concept 22: the product code as "0000", " - " and its name; "" for any other concept.
QString TextoProducto(BaseDatos& bd, int concepto, int producto);

// What the certificate takes from the window besides the stored row.
struct ComprobanteRetencion {
    QString cuit;          // the agent, 11 digits
    qlonglong nRet = 0;
    Importe total;         // the withholding total shown, written in words
    QString producto;      // TextoProducto
    QDate fecha;           // the withholding date shown: the due date is 10 days later
    QString codigoBarras;  // the Code 128 font text ("" prints no code)
};

// The prints a stored withholding reaches, as its save proves them: the
// certificate with payment (payload 213 of the stored row) and the month's
// withholding return (payload 211 of the month's lines). A save runs each with
// PrepararSimbolo inside its transaction. An agent that is no registered agent
// (no 'D' row with its agent row) has no certificate to print: none. Throws ExcepcionBD.
QList<FormularioImpreso> ImpresionesDeRetencion(BaseDatos& bd, const QString& cuit, qlonglong nRet, const QDate& fecha);

// The whole print: S.I. 2213 (conPago) or S.I. 2214, to the destination.
FormularioImpreso DescripcionComprobante(const ComprobanteRetencion& c, bool conPago, DestinoInforme destino,
                                         const QString& titulo);
