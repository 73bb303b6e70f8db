#pragma once
// A window's leave checks, one at a time. A leave check that refuses its box
// shows a message and gives the focus back to the box; that focus is taken
// from the control the user was going to, whose own leave check would answer
// the same way, and two wrong boxes would then take the focus from each other
// until the stack runs out. So, per window:
//   - a leave step runs through PasoAlSalir, which skips it while another leave
//     step or a refusal of the same window runs (the focus moved by the program
//     is no leave of the user's);
//   - a refusal runs through RechazarAlSalir, which skips it while another
//     refusal of the same window runs; leave steps are skipped meanwhile.
// Other windows (a pick-list opened by a leave step) keep their own checks.
//   PasoAlSalir(caja, [&] { if (mal) RechazarAlSalir(caja, [&] { MsgBox(...); caja->setFocus(); }); });
// The windows use the kit's AlSalir and RechazarControl, which come here.
#include <functional>

class QWidget;

// Runs paso as a leave step of the control's window; false (paso not run) while
// a leave step or a refusal of that window runs.
bool PasoAlSalir(QWidget* control, const std::function<void()>& paso);

// Runs aviso (message, focus back) as the refusal of the control on leaving;
// false (aviso not run) while another refusal of its window runs.
bool RechazarAlSalir(QWidget* control, const std::function<void()>& aviso);

// A refusal of the control's window is running.
bool RechazoEnCurso(const QWidget* control);
