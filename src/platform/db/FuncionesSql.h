#pragma once
// The desktop engine's value functions, also callable from C++ so that code and
// SQL format alike.
#include <QString>
#include <QVariant>

// Format(value, pattern): "00000000", "#,##0.00", "00-00000#", "dd/mm/yyyy",
// "yyyymmdd", "mmm" (Spanish month abbreviations), "Fixed", "Standard".
// Numbers use the default QLocale's decimal and group symbols. Null gives Null.
QVariant FormatoJet(const QVariant& valor, const QString& patron);
// Val(text): the leading number of the text, blanks skipped; 0 when none.
QVariant ValJet(const QString& texto);
// Spanish sort order: accents and case folded, Ñ after N.
int CompararEspanol(const QString& a, const QString& b);
QString ClaveOrdenEspanol(const QString& s);
