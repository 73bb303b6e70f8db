#pragma once
// The payment voucher's print without widgets: payload 301 and the 39 digits
// of the Code 128 payment code from what the window shows, the saved query
// QBoleta the template reads (the stored row for the itemised amounts, the
// shown total, its words and the code as constant columns), and the whole
// print description for the one form-print path.
//   PantallaVolante p = ...;                        // the boxes as shown
//   FormularioImpreso f = DescripcionImpresionVolante(p, codigo128, NumeroALetras(total), {"Para ZRT"}, caption);
//   ImprimirFormulario(BD(), f, this);
#include <QDate>
#include <QString>
#include <QStringList>

#include "core/impresion/ImpresionFormulario.h"
#include "direct_return/VolantePago.h"

inline constexpr int LargoPayload301 = 201;
inline constexpr int LargoCodigoPago301 = 39;
inline const QString ConsultaBoleta = QStringLiteral("QBoleta");
inline const QString PlantillaVolante = QStringLiteral("crppsi2301.rpt");
inline const QString ParaZrt = QStringLiteral("Para ZRT");
inline const QString ParaContribuyente = QStringLiteral("Para Contribuyente");

// What the voucher window shows, as the payload and the payment code take it.
struct PantallaVolante {
    QString cuit;          // 11 digits
    QString anio, mes;     // the boxes' digits ("" none)
    QDate vencimiento;     // null when the box holds no date
    QString nombre;        // the name label
    ImportesVolante importes{};   // as shown, two decimals
    Importe total;                // as shown
};

// The 201 characters: "301", CUIT, year, month, due date, name, the twelve
// amounts and the total in whole cents. Throws ErrorCampoFijo naming the field
// that does not fit (a name beyond 30 characters, 12 digits of cents). A negative amount is "-"
// and its cents zero-padded to the field's width.
QString Payload301(const PantallaVolante& p);
// The 39 digits: "301", CUIT, year, month, the total in cents (11), due date.
QString DigitosCodigoPago301(const PantallaVolante& p);

// QBoleta for the CUIT (a number from the code): one row of 0719Con, 0719Loca
// and 0719Pagos, with TotalTexto, TOTAL, BarCode and AQuien as constants.
QString SqlBoleta(const FormularioImpreso& f, const QString& cuit);

// One copy per recipient, in order; `comprobar` says no when the CUIT has no
// stored voucher (the caller words it), so nothing is printed then. Throws
// ErrorCampoFijo as Payload301 does, before anything is written.
FormularioImpreso DescripcionImpresionVolante(const PantallaVolante& p, const QString& codigo128,
                                              const QString& totalTexto, const QStringList& destinatarios,
                                              const QString& titulo);
