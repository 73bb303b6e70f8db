#pragma once
// Enter moves to the next field, as in every data-entry window: install once
// on the window; Return/Enter in a line edit, combo box, spin or date box moves
// the focus on instead of pressing the default button.
//   InstalarEnterSiguiente(this);
class QWidget;
void InstalarEnterSiguiente(QWidget* ventana);
