#pragma once
// Amount texts of the screens that show "#,##0.00" in the Windows symbols
// (SimboloDecimal() and its thousands symbol), read back exactly into Importe.
//   caja->setText(TextoImporteRegional(impuesto));          // "1.234,56"
//   const auto base = LeerImporteRegional(caja->text());     // nullopt: not a number
#include <QString>
#include <optional>

#include "core/ayudantes/Importe.h"

// Rounded to `decimales` (halves away from zero), thousands symbols every
// three digits, "-" for a negative value; 0 gives "0,00".
QString TextoImporteRegional(Importe valor, int decimales = 2);

// A number as TextoANumero accepts it (thousands symbols anywhere among the
// integer digits); digits beyond the fourth decimal are rounded off, halves
// away from zero. nullopt for a text that is no number or does not fit.
std::optional<Importe> LeerImporteRegional(const QString& texto);
