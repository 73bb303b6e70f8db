#pragma once
// Fiscal periods: PeriodoAAAAMM (year*100+month), PeriodoMMAAAA (month*10000+year),
// PeriodoTexto "MM/YYYY"; and the SQL range of a month's dates.
//   int p = ArmarPeriodo(txtAnio->text(), txtMes->text());   // 0: not a period
//   auto entre = ruqBetween("02/2004");   // "BETWEEN '2004-02-01' AND '2004-02-29'"
//   if (!entre) return;                   // the user was told
#include <QString>
#include <optional>
#include <utility>

class CajaFecha;

qint32 ArmarPeriodo(const QString& anio, const QString& mes);
QString FormatearPeriodo(qint32 periodoMMAAAA);

// The dates are stored as ISO text, so the range is written with SQL text
// literals. On a bad period the box "Error número:60000..." is shown and the
// result is empty: the caller stops.
std::optional<QString> ruqBetween(const QString& periodoTexto);

// A month's dates as two ISO texts, its first day and the first day of the
// next month, bound as `col >= ? AND col < ?` so that a stored date with a time
// part on the last day still counts. A month outside 1..12 gives two empty texts.
std::pair<QString, QString> LimitesMes(int anio, int mes);

// True when the box is empty (a blank masked date counts as empty) or holds a valid date.
bool FechaValidaOVacia(const CajaFecha& caja);
bool FechaValidaOVacia(const QString& texto);
