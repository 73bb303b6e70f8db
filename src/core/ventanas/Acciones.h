#pragma once
// A command button's action, run as the user's click runs it: the button takes
// the focus first, however it was pressed (mouse, access key, Space, a screen
// reader's action), so the box being left runs its leave step (a recompute, a
// look-up) before the action; when that leave step moved the focus elsewhere
// (it showed a message and put the focus back on its box), the action is skipped.
//   AlPulsar(CmdAgregar_, [this] { Agregar(); });
// For an exit button whose boxes must not run their leave step, check
// QApplication::focusWidget() in the leave step, as frmp110 does for CmdSalir.
//
// A box's enter and leave steps, without an event filter in the window:
//   AlEntrar(MECuit_, [this] { DeshabilitarBotones(); });
//   AlSalir(MELoca_, [this] { SalirLocalidad(); });
#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;

void AlPulsar(QAbstractButton* boton, std::function<void()> accion);

// Runs paso when the control gets / loses the keyboard focus while its window
// is shown (not when the window's closing takes the focus away). A leave step
// does not run while another leave step or a refusal of its window runs
// (SalidaCaja.h): the focus those move is no leave of the user's.
void AlEntrar(QWidget* control, std::function<void()> paso);
void AlSalir(QWidget* control, std::function<void()> paso);
// The same, only for the focus moving between the window's own controls: not
// when a message box, a pick-list or another window takes or gives it back
// (a leave step that shows a message would otherwise run again on its close).
void AlEntrarDentro(QWidget* control, std::function<void()> paso);
void AlSalirDentro(QWidget* control, std::function<void()> paso);

// Return or keypad Enter pressed in the control runs accion and goes no further
// (a grid whose Enter takes its current row, a box whose Enter confirms it).
//   AlPulsarEnter(dbgComprobantes_, [this] { MostrarPercepcion(); });
void AlPulsarEnter(QWidget* control, std::function<void()> accion);

