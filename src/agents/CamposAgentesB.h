#pragma once
// The agents' field forms for the field table (core/ventanas/TablaCampos.h):
// the amount as their boxes write it, the refusal of their entry windows, a
// computed label read into the row, a list of kinds shown within its items,
// and an amount box's limit (LimitesImportes.h) as a rule the field carries.
//   TablaCampos<PagoACuenta> campos_{FaltaDatoAgente};
//   t.Monto(marco, Campo("msknMontoImp", "&Base Imponible:", 6, 2), Miembro(&PagoACuenta::montoImp, ImporteAgente));
//   t.Valor(marco, Campo("lblnImpuesto", "Impuesto:", 7, 0), 0, LeidoDe(&PagoACuenta::impuesto, ImporteAgente));
#include <QComboBox>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "core/ayudantes/Importe.h"
#include "core/ventanas/TablaCampos.h"
#include "core/ventanas/Validacion.h"

// "#,##0.00" with the regional symbols (TextoImporte); read back by LeerImporte,
// a text that is not a number reading as 0.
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

// The box's refusal when its value is larger than every field it fills can
// carry at this rate (the box's row of the limits table, by its objectName);
// nothing when it fits.
std::optional<QString> ExcedeLimiteCaja(const char* ventana, const QWidget* caja, Importe tasa = {});
// The same as a rule of the field: the rate is read at each check, and so is the largest value the message names.
ReglaCampo LimiteDeImporte(const char* ventana, std::function<Importe()> tasa = {});
