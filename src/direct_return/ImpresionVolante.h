#pragma once
// The payment voucher's print without widgets, every value from the stored
// voucher (LeerVolanteGuardado): payload 301 and the 39 digits of the Code 128
// payment code, the saved query QBoleta the template reads (the stored row,
// its total, the total's words and the code as constant columns), and the
// whole print description for the one form-print path. The voucher window and
// the print window print through it, so both give the same bytes.
//   std::optional<VolanteGuardado> v = LeerVolanteGuardado(BD(), cuit);
//   FormularioImpreso f = DescripcionImpresionVolante(*v, {"Para ZRT"}, caption);
//   ImprimirFormulario(BD(), f, this);
#include <QDate>
#include <QString>
#include <QStringList>

#include "core/ayudantes/CamposFijos.h"
#include "core/impresion/ImpresionFormulario.h"
#include "direct_return/VolantePago.h"

inline constexpr int LargoPayload301 = 201;
inline constexpr int LargoCodigoPago301 = 39;
inline const QString ConsultaBoleta = QStringLiteral("QBoleta");
inline const QString PlantillaVolante = QStringLiteral("crppsi2301.rpt");
inline const QString ParaZrt = QStringLiteral("Para ZRT");
inline const QString ParaContribuyente = QStringLiteral("Para Contribuyente");
// No voucher to print: none stored, or the print's query finds no row for it.
inline const QString MensajeSinVolante = QStringLiteral("El contribuyente no tiene volantes para imprimir");

// The voucher as its forms carry it: the payload and the payment code take it.
struct PantallaVolante {
    QString cuit;          // 11 digits
    QString anio, mes;     // the boxes' digits ("" none)
    QDate vencimiento;     // null when the box holds no date
    QString nombre;        // the name label
    ImportesVolante importes{};   // two decimals
    Importe total;                // two decimals
};
// The stored voucher's values: its own dates, amounts and name, and its total as the window adds it.
PantallaVolante ValoresVolante(const VolanteGuardado& v);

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

// The first value of the voucher its forms cannot carry (payload 301, the
// payment code's amount), as the ErrorCampoFijo naming its field; nullopt when all fit.
std::optional<ErrorCampoFijo> CampoQueNoCabe301(const PantallaVolante& p);

// One copy per recipient, in order; `comprobar` says no when the CUIT has no
// stored voucher (the caller words it), so nothing is printed then. Throws
// ErrorCampoFijo as Payload301 does, before anything is written.
FormularioImpreso DescripcionImpresionVolante(const PantallaVolante& p, const QString& codigo128,
                                              const QString& totalTexto, const QStringList& destinatarios,
                                              const QString& titulo);

// The stored voucher's print: one copy per recipient; it goes on only while
// the voucher stored is still `v` (read again inside the print's transaction),
// otherwise it ends as SinFilas, for the caller to look again. Throws
// ErrorCampoFijo as Payload301, before anything is written.
FormularioImpreso DescripcionImpresionVolante(const VolanteGuardado& v, const QStringList& destinatarios,
                                              const QString& titulo);
