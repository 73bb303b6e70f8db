#pragma once
// Enter moves to the next control, as in every data-entry window: install once
// on the window; Return/Enter moves the focus on (as Tab) instead of pressing
// the default button. By default from every control: boxes, buttons, option
// buttons, check boxes and grids, but a grid with an Enter action of its own
// (ConservarEnter) keeps it and a multi-line text types its line; the Space bar
// still presses a button. SoloCampos: only from line edits, combo, spin and
// date boxes (where Enter on a button is the button's own business).
//   InstalarEnterSiguiente(this);
//   InstalarEnterSiguiente(this, EnterSiguiente::SoloCampos);
//   ConservarEnter(grilla_);   // Enter in the grid runs its own action
class QWidget;
enum class EnterSiguiente { TodoControl, SoloCampos };
void InstalarEnterSiguiente(QWidget* ventana, EnterSiguiente alcance = EnterSiguiente::TodoControl);
// The control handles Enter itself: a TodoControl window does not move on from it.
void ConservarEnter(QWidget* control);
