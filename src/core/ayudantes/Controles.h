#pragma once
// Helpers every data-entry window uses on its controls.
//   SeleccionarAlEntrar(txtNombre);   // got focus: the whole text is selected
//   AsignarTextoMascara(mskCuit, "20123456789");
//   ResaltarControl(txtNombre);   // field in error: red flash, then the focus
//   RechazarControl(msknCuit_, "C.U.I.T. inválido.", windowTitle());   // message, flash, focus
//   CentrarFormulario(parentWidget(), this);   // nullptr: the screen
//   if (FormularioCargado("frmPCalles")) ...   // 1-based position, 0 = not loaded
#include <QString>

#include "platform/ui/Dialogos.h"

class QAbstractItemView;
class QLineEdit;
class QWidget;

// A grid whose cells are not edited in place: read-only, and Tab / Shift+Tab
// leave it for the next / previous control instead of walking its cells
// (a keyboard user could not get out of it otherwise).
void GrillaSoloLectura(QAbstractItemView* grilla);

// Selects the whole text of a text box: a line edit (a masked box included), a
// multi-line box, an editable combo box or a spin box; nothing for other controls.
void SeleccionarTexto(QWidget* control);

// Makes SeleccionarTexto the box's got-focus reaction (also when entered with the mouse).
void SeleccionarAlEntrar(QLineEdit* caja);

// Writes a value into a (masked) box past its mask: the value shows through the
// mask, textChanged fires as for typing, "" empties the box.
void AsignarTextoMascara(QLineEdit* caja, const QString& valor);

// Twice: background red (255, 0, 0) for 0.1 s, then back to its own for 0.1 s,
// repainting meanwhile but ignoring the user's input; then the focus. A hidden,
// disabled or missing control is left alone, without an error.
void ResaltarControl(QWidget* control);

// A box refused, on leaving it or at a save: the message, then ResaltarControl
// (or, with resaltar false, the focus only). It is the window's one refusal at
// a time (SalidaCaja.h): the focus it takes from another box runs no leave
// check of that box, and a refusal asked for while another of the same window
// runs is not shown (false); true when shown.
bool RechazarControl(QWidget* control, const QString& mensaje, const QString& titulo,
                     Icono icono = Icono::Critico, bool resaltar = true);

// Centres the window on its screen when the container is null, otherwise over
// the frame of the container's top-level window (the main window or any other),
// then moves it wholly onto the screen's available area. A window not shown
// yet is placed when it is first shown, once its layout has given it its size.
void CentrarFormulario(QWidget* contenedor, QWidget* ventana);

// The window's 1-based position among the loaded windows; 0 when not loaded.
int FormularioCargado(const QWidget* ventana);
int FormularioCargado(const QString& nombre);
