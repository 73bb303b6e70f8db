#pragma once
// The late-payment estimate of the direct return and the payment voucher: what
// the total would grow to when paid on the reference date (the payment date,
// else today) after the due date, at nPorcRec of 0719Pref percent per 30 days.
// It is shown in the first panel of the window's status bar and never stored.
//   if (auto t = TextoEstimacionAtraso(BD(), venc, pago, total, reloj().Hoy(), "No se pudo calcular el interés.!!!"))
//       barra_->MostrarMensaje(*t);
#include <QDate>
#include <QString>
#include <optional>

#include "core/ayudantes/Importe.h"

class BaseDatos;

// nullopt: nothing to change (no due date, or 0719Pref has no row); "": the
// panel is emptied (not late); otherwise "Al (dd/mm/yyyy), el monto aproximado
// a abonar es de $#,##0.00". A day count out of range or a failed read gives
// textoFallo, the window's own wording.
std::optional<QString> TextoEstimacionAtraso(BaseDatos& bd, const QDate& vencimiento, const QDate& pago,
                                             Importe total, const QDate& hoy, const QString& textoFallo);
