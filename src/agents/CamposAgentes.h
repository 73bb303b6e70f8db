#pragma once
// The agents' field forms for their windows' field tables: an amount as the
// screen writes it, and the limit an amount box carries from the limits
// table (LimitesImportes.h), both for the leave check and for the save's.
//   t.Monto(marco, Campo("MEMonto", "Monto Imponible:", 3, 0).Comprueba(LimiteDelCampo("frmp410", tasa, concepto)),
//           Miembro(&DatosRetencion::valor, ImporteAgente));
//   if (const auto mensaje = ExcedeLimiteCaja("frmp410", MEMonto_, tasa, concepto)) RechazarControl(...);
#include <QString>
#include <functional>
#include <optional>

#include "core/ayudantes/Importe.h"
#include "core/ventanas/TablaCampos.h"

class QWidget;

// "#,##0.00" with the Windows symbols (TextoImporte); an empty box or a text
// that is no number reads as 0.
extern const Formato<Importe> ImporteAgente;
// An amount box's value as the form reads it.
Importe ImporteDeCaja(const QWidget* caja);

// The box's refusal from its row of the limits table (the window, the box's
// objectName and, when the box has a row of its own for it, the concept):
// nothing when its value fits every field it fills with that rate and concept.
std::optional<QString> ExcedeLimiteCaja(const char* ventana, const QWidget* caja, Importe tasa = {}, int concepto = 0);

// The same limit as a rule the field carries: refused with the critical icon
// and the flash, its message naming the largest value for the rate and the
// concept read as the check starts.
ReglaCampo LimiteDelCampo(const char* ventana, std::function<Importe()> tasa = {}, std::function<int()> concepto = {});
