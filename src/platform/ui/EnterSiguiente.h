#pragma once
// Enter moves to the next control, as in every data-entry window: install once
// on the window; Return/Enter moves the focus on (as Tab) instead of pressing
// the default button. TodoControl, a window that sees every key first: from
// every control, a button too (the Space bar presses it), but those that act
// on Return themselves, which keep it: the default button the window names
// (setDefault) is pressed, a list or grid that opens or chooses something on
// activation activates its current row, a control given an Enter action of its
// own (ConservarEnter, AlPulsarEnter) runs it, and a multi-line text types its
// line. SoloCampos: only from line edits, combo, spin and date boxes; Enter on
// a button presses it (as the Space bar does) and on a grid is the grid's own.
//   InstalarEnterSiguiente(this);
//   InstalarEnterSiguiente(this, EnterSiguiente::SoloCampos);
//   ConservarEnter(grilla_);   // Enter in the grid runs its own action
#include <optional>

class QWidget;
enum class EnterSiguiente { TodoControl, SoloCampos };
void InstalarEnterSiguiente(QWidget* ventana, EnterSiguiente alcance = EnterSiguiente::TodoControl);
// The control handles Enter itself: a TodoControl window does not move on from it.
void ConservarEnter(QWidget* control);
// Whether Return acts on this control rather than moving on from it (the rule above).
bool ActuaConEnter(const QWidget* control);
// How Enter moves on in the control's window; none where it does not.
std::optional<EnterSiguiente> AlcanceEnter(const QWidget* control);
