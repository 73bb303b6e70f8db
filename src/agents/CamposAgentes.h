#pragma once
// The agents' field forms for their windows' field tables: an amount as the
// screen writes it, the entry windows' refusal, a computed label read into
// the row, a kind list shown within its items, and the limit an amount box
// carries from the limits table (LimitesImportes.h), both for the leave check
// and for the save's.
//   t.Monto(marco, Campo("MEMonto", "Monto Imponible:", 3, 0).Comprueba(LimiteDelCampo("frmp410", tasa, concepto)),
//           Miembro(&DatosRetencion::valor, ImporteAgente));
//   if (const auto mensaje = ExcedeLimiteCaja("frmp410", MEMonto_, tasa, concepto)) RechazarControl(...);
#include <QComboBox>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "core/ayudantes/Importe.h"
#include "core/ventanas/TablaCampos.h"
#include "core/ventanas/Validacion.h"

class QWidget;

// "#,##0.00" with the regional symbols (TextoImporte); an empty box or a text
// that is no number reads as 0.
extern const Formato<Importe> ImporteAgente;
// The payments' and perceptions' refusal: critical, titled "Error.".
Regla FaltaDatoAgente(std::function<bool()> falla, const QString& mensaje, QWidget* control);

// A label the window computes (a tax, a rate) read into the row, never shown from it.
template <class Fila, class T>
Enlace<Fila> LeidoDe(T Fila::*miembro, Formato<T> formato) {
    return {{}, [miembro, formato](QWidget* c, Fila& f) { f.*miembro = formato.deTexto(TextoDe(c)); }};
}

// A list whose item i is the value base + i; a stored value outside its items
// shows the nearest one (the first when the list is empty).
template <class Fila>
Enlace<Fila> IndiceAcotadoDe(int Fila::*miembro, int base) {
    return {[miembro, base](QWidget* c, const Fila& f) {
                if (auto* l = qobject_cast<QComboBox*>(c))
                    l->setCurrentIndex(qBound(0, f.*miembro - base, l->count() - 1));
            },
            [miembro, base](QWidget* c, Fila& f) { f.*miembro = IndiceDeLista(c) + base; }};
}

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
