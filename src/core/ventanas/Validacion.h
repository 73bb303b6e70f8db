#pragma once
// A window's validation as a table: the checks in order, each with the tab to
// show, the message (icon, title) and the control to flash and focus. The first
// failing check is shown and the rest are not run.
//   bool frmp110::ValidarTodo() {
//       return ValidarEnOrden({
//           {[this] { return TxtRazon_->text().trimmed().isEmpty(); }, SinPestana,
//            "Ingrese Nombre o Razón Social", Icono::Ninguno, TituloAplicacion(), TxtRazon_},
//           {[this] { return lblCalle_->text().trimmed().isEmpty(); }, 0,
//            "Ingrese nombre de Calle", Icono::Critico, "Error", lblCalle_},
//       }, [this](int i) { paginas_->Seleccionar(i); });
//   }
// A check needing more than a message (a second box, a computed text) stays a
// plain function of the window after or before its table.
#include <QList>
#include <QString>
#include <functional>

#include "platform/ui/Dialogos.h"

class QWidget;

inline constexpr int SinPestana = -1;

struct Regla {
    std::function<bool()> falla;   // true when the input fails this check
    int pestana = SinPestana;      // tab selected before the message
    QString mensaje;
    Icono icono = Icono::Ninguno;
    QString titulo;
    QWidget* control = nullptr;    // flashed red, then given the focus (ResaltarControl)
    bool resaltar = true;          // false: the focus only, without the red flash
};

// Runs the checks in order; at the first failure selects its tab (through
// mostrarPestana), shows its message, flashes its control and returns false.
bool ValidarEnOrden(const QList<Regla>& reglas, const std::function<void(int)>& mostrarPestana = {});
