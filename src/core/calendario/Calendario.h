#pragma once
// The fiscal calendar (table 0719CalFis): due dates by tax (ImpCod), concept
// (CptoCod), period (CalPerFisc, YYYYMM) and last CUIT digit or week (CalUltDig).
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/db/BaseDatos.h"

// Due date of tax 1 for that concept, period (YYYYMM) and last CUIT digit; a
// null QDate when the calendar has no such row (callers show it as ""). The
// first argument, the box's current text, plays no part. Failures reach the caller.
QDate ObtenerVencimiento(BaseDatos& bd, const QString& actual, long periodo, int concepto, int ultimoDigito);

// A stored date (ISO text, possibly with a time, or a date value) as a QDate.
QDate FechaDeValor(const QVariant& v);

// Spanish abbreviation of a month, 1 to 12 ("ene" ... "dic").
QString AbreviaturaMes(int mes);
// "dd/mmm/yyyy": "05/ene/2024"; "" for a null date.
QString FormatoFechaCalendario(const QDate& d);

// One row per period of the year, in period order: MES (the month's
// abbreviation) then the fields "0" to "9", each the latest due date of that
// last digit (Null when none). Concept 18 reads the calendar of 17.
Registros ConsultaCalendario(BaseDatos& bd, int anio, int impuesto, int concepto);

// How the grid shows a tax and concept: its caption, and the caption and
// visibility of its 11 columns (MES, then "0" to "9").
struct DisposicionCalendario {
    QString titulo;
    QStringList titulos;
    QList<bool> visibles;
};
DisposicionCalendario DisposicionPara(int impuesto, int concepto);

// Taxes and concepts offered, in order: text and code.
struct OpcionCalendario {
    QString texto;
    int codigo;
};
const QList<OpcionCalendario>& ImpuestosCalendario();
const QList<OpcionCalendario>& ConceptosCalendario();
