#pragma once
// A data-entry window with no Esc button: Esc closes nothing, so what was
// typed and not yet saved stays on screen. A control that uses Esc itself (a
// grid cell being edited) still gets it first.
//   SinEscape(this);
class QDialog;
void SinEscape(QDialog* ventana);
