#pragma once
// The general agent's monthly returns without widgets: the month's lines of
// withholdings (0719Reten, by concept and rate, concept 22 as one line) or of
// perceptions (0719Percep, credit notes counting negative), their totals and
// amount due, the saved queries the template reads, payloads 211 and 221, the
// payment code, and the agent state written with the print.
//   const RegimenDDJJ& r = RegimenDDJJ::De(TipoDDJJAgente::Retenciones);
//   auto lineas = LineasDDJJ(bd, r, cuit, anio, mes);            // more than 10: refused by the window
//   DatosDDJJ d{...};
//   FormularioImpreso f = DescripcionDDJJ(r, d, lineas, DestinoInforme::Impresora);
//   ImprimirFormulario(bd, f, ventana);                          // the state is written inside it
#include <QDate>
#include <QList>
#include <QString>

#include "core/ayudantes/Importe.h"
#include "core/impresion/ImpresionFormulario.h"

class BaseDatos;

enum class TipoDDJJAgente { Retenciones, Percepciones };

// What differs between the two returns, as data.
struct RegimenDDJJ {
    TipoDDJJAgente tipo;
    QString consulta;              // "Q320Prev" / "Q330Prev"
    QString vista;                 // "Q320" / "Q330": the query joined to table PDF, read by the template
    QString plantilla;             // "crppsi2211.rpt" / "crppsi2221.rpt"
    QString codigo;                // payload and payment code: "211" / "221"
    int conceptoVencimiento;       // 1 / 2 in the fiscal calendar
    QStringList destinatarios;     // the printed copies in order; a preview shows the first
    bool estadoEnVistaPrevia;      // the perception return records its state on a preview too
    QString palabra;               // "retenciones" / "percepciones" in the messages
    static const RegimenDDJJ& De(TipoDDJJAgente tipo);
};

// One line of the return: a concept at one rate (concept 22 of the
// withholdings: one line, rate 0). Amounts exact, as summed.
struct LineaDDJJ {
    int concepto = 0;
    QString nombre;
    Importe tasa;
    Importe impuesto;
    Importe adicional;
    Importe retenciones;   // tax plus additional of the rows paid with their certificate ('B')
    Importe valor;         // taxable base; tonnes for concept 22
};

inline constexpr int MaximoLineasDDJJ = 10;

// The agent's lines of the month (a 'D' taxpayer's rows of concepts of the
// kind; annulled withholdings left out), by concept and rate. Throws ExcepcionBD.
QList<LineaDDJJ> LineasDDJJ(BaseDatos& bd, const RegimenDDJJ& r, qint64 cuit, int anio, int mes);

// What the window holds when the return is issued.
struct DatosDDJJ {
    QString cuit;          // 11 digits
    QString razonSocial;   // the name label
    int anio = 0;
    int mes = 0;
    QDate vencimiento;
    Importe pagoACuenta;
    bool original = true;
    QString nroCheque, banco, localidad;   // as typed (already cleared when there is no cheque number)
    QDate fechaCheque;                     // invalid: none
};

struct TotalesDDJJ {
    Importe impuesto, adicional, retenciones, pagoACuenta;
    Importe total;   // impuesto + adicional - retenciones - pago a cuenta, never below 0
};
TotalesDDJJ SumarDDJJ(const QList<LineaDDJJ>& lineas, Importe pagoACuenta);

// Payload 211 (296 characters) or 221 (283). Throws ErrorCampoFijo naming a
// field that does not fit (an amount of a thousand million or more, a rate of 100 % or more).
QString PayloadDDJJ(const RegimenDDJJ& r, const DatosDDJJ& d, const QList<LineaDDJJ>& lineas);
// The payment code's 39 digits: code, CUIT, year, month, amount due in cents (11), due date.
// Throws ErrorCampoFijo.
QString DigitosPagoDDJJ(const RegimenDDJJ& r, const DatosDDJJ& d, Importe total);

// The whole print: the saved queries (a nil return when there are no lines:
// one row for the agent, concept 0 "---" and zero amounts), the constants, the
// payload, the copies for the destination, and the agent state
// (MarcarDDJJEmitida) inside the print's transaction when the kind records it
// for that destination. `datos` already holds what a nil return prints.
FormularioImpreso DescripcionDDJJ(const RegimenDDJJ& r, const DatosDDJJ& datos, const QList<LineaDDJJ>& lineas,
                                  DestinoInforme destino, const QString& titulo);

// The month's return as a save proves it will print: payload 211 or 221 built
// inside the save's transaction from the month's lines as they then stand,
// the values a save does not touch at their own widths (no name, the first of
// the month as the due date). A save of a row of that month runs it with
// PrepararSimbolo (core/impresion/PreparacionImpresion.h).
FormularioImpreso SimboloDDJJ(const RegimenDDJJ& r, const QString& cuit, const QDate& enElMes);

// The agent row records the issued return: nCodEstR / nCodEstP = 1 and
// nPeriRet / nPeriPer = month * 10000 + year. Throws ExcepcionBD.
void MarcarDDJJEmitida(BaseDatos& bd, const RegimenDDJJ& r, qint64 cuit, int anio, int mes);

// An amount as the return's texts carry it: "#,##0.00", with a third decimal
// when the value has one (conTercerDecimal).
QString TextoImporteDDJJ(Importe importe, bool conTercerDecimal);
