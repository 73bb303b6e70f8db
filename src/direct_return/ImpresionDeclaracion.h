#pragma once
// The direct return's print without widgets: payload 201 and the 39 digits of
// the Code 128 payment code from what the window shows, the saved query Q210a
// the template reads (the stored return's header and activity amounts, with
// the payment code as a constant column), and the print description for the
// one form-print path; the totals come from the screen through the formulas.
// Each annex (withholdings, perceptions suffered) prints the same way on its
// own form: payload 202 or 203 with the per-agent sums, Q210a1, crppsi2201a.rpt.
//   PantallaDeclaracionDirecta p = ...;                 // the boxes as shown
//   FormularioImpreso f = DescripcionImpresionDeclaracion(p, codigo128, {"Para ZRT", "P/Contribuyente"}, caption);
//   ImprimirFormulario(BD(), f, this);
//   FormularioImpreso a = DescripcionImpresionAnexo({cuit, anio, mes, NumeroALetras(total)}, TipoAnexo::Retencion,
//                                                   {"Para ZRT", "P/ Contribuyente"}, caption);
//   ImprimirFormulario(BD(), a, this);                  // an annex without rows: SinFilas, quietly
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "core/ayudantes/Importe.h"
#include "core/impresion/ImpresionFormulario.h"
#include "direct_return/DeclaracionDirecta.h"

inline constexpr int LargoPayload201 = 478;
inline constexpr int LargoCodigoPago201 = 39;
inline const QString ConsultaDeclaracion = QStringLiteral("Q210a");
inline const QString PlantillaDeclaracion = QStringLiteral("crppsi2201.rpt");
inline const QString ConsultaAnexo = QStringLiteral("Q210a1");
inline const QString PlantillaAnexo = QStringLiteral("crppsi2201a.rpt");

// What the return window shows, as the payload, the payment code and the formulas take it.
struct PantallaDeclaracionDirecta {
    QString cuit;            // 11 digits
    QString anio, mes;       // the boxes' digits
    bool original = true;
    QDate vencimiento;       // null when the box holds no date
    QString nombre;          // the name label (empty in a hidden instance)
    struct Fila {
        std::optional<qint64> codigo;   // nullopt: a row without an activity
        Importe base, alicuota, impuesto;
    };
    std::array<Fila, kRenglonesActividad> filas{};
    Importe baseFondo, ingresos, adicional, retenciones, percepciones, pagosACuenta, fondo, saldoAnterior,
        aporteSolidario, total;
    // The texts as shown, for the formulas.
    QString textoIngresos, textoAdicional, textoSaldoAnterior, textoPagoACuenta, textoRetenciones, textoPercepciones,
        textoSaldo, textoFSP, textoFondoSP, textoTotal, textoAporteSolidario, rotuloSaldo;
};

// The 478 characters. Throws ErrorCampoFijo naming a field that does not fit
// (a name beyond 30 characters, an amount too large for its field). A negative
// amount is "-" and its cents zero-padded to the field's width.
QString Payload201(const PantallaDeclaracionDirecta& p);
// "201", CUIT, year, month, the total in cents (11), the due date. Throws
// ErrorCampoFijo as Payload201; nullopt when the due date box holds no date.
std::optional<QString> DigitosCodigoPago201(const PantallaDeclaracionDirecta& p);

// Q210a for the CUIT (a number from the code): one row per activity of the stored return.
QString SqlDeclaracion(const FormularioImpreso& f, qint64 cuit);

// Whether the CUIT has a stored return of that period (the 0719Bol row's
// nAnoDec and nMesDec) with activities to print.
bool HayDeclaracionParaImprimir(BaseDatos& bd, qint64 cuit, int anio, int mes);

// One copy per recipient, formula 12 (Destinatario) set for each; formula 10
// takes the total in words. Throws ErrorCampoFijo as Payload201, before anything is written.
FormularioImpreso DescripcionImpresionDeclaracion(const PantallaDeclaracionDirecta& p, const QString& codigo128,
                                                  const QString& totalEnLetras, const QStringList& destinatarios,
                                                  const QString& titulo);

// What an annex print takes from the return window.
struct PantallaAnexo {
    QString cuit;            // 11 digits
    QString anio, mes;       // the boxes' digits
    QString totalEnLetras;   // the kind's total label in words
};

// Payload 202 (withholdings) or 203 (perceptions): 23 + 22 characters per
// agent, the agents in the order given (ascending CUIT). A negative sum keeps
// its field's width with a leading "-". Throws ErrorCampoFijo naming a field
// that does not fit (an agent's CUIT that is not 11 digits, more than 999
// agents, a sum beyond eleven digits).
QString PayloadAnexo(TipoAnexo tipo, const QString& cuit, const QString& anio, const QString& mes,
                     const QList<SumaAgente>& agentes);

// The annex's payload from its rows as stored: the agents of the kind for the
// CUIT and the period of the boxes, with their sums. Throws ErrorCampoFijo as PayloadAnexo.
QString GenerarCodigoPDFRep(BaseDatos& bd, const PantallaAnexo& p, TipoAnexo tipo);

// Q210a1: one row per agent of the taxpayer's annex rows of that period and kind.
QString SqlAnexo(qint64 cuit, int periodo, TipoAnexo tipo);

// One copy per recipient, formula 1 (Destinatario) set for each. The payload
// is built inside the print's transaction from the rows as stored; a period
// without rows of the kind prints nothing and says nothing.
FormularioImpreso DescripcionImpresionAnexo(const PantallaAnexo& p, TipoAnexo tipo, const QStringList& destinatarios,
                                            const QString& titulo);
