#pragma once
// Enter moves to the next control, as in every data-entry window: install once
// on the window; Return/Enter moves the focus on (as Tab) instead of pressing
// the default button. By default from every control but those that act on
// Return themselves, which keep it: a push or tool button is pressed (as the
// Space bar presses it), a list or grid that opens or chooses something on
// activation activates its current row, a control given an Enter action of its
// own (ConservarEnter, AlPulsarEnter) runs it, and a multi-line text types its
// line. SoloCampos: only from line edits, combo, spin and date boxes (where
// Enter on a button or a grid is the control's own business).
//   InstalarEnterSiguiente(this);
//   InstalarEnterSiguiente(this, EnterSiguiente::SoloCampos);
//   ConservarEnter(grilla_);   // Enter in the grid runs its own action
class QWidget;
enum class EnterSiguiente { TodoControl, SoloCampos };
void InstalarEnterSiguiente(QWidget* ventana, EnterSiguiente alcance = EnterSiguiente::TodoControl);
// The control handles Enter itself: a TodoControl window does not move on from it.
void ConservarEnter(QWidget* control);
// Whether Return acts on this control rather than moving on from it (the rule above).
bool ActuaConEnter(const QWidget* control);
