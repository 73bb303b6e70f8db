#pragma once
// How every stamp window reports a database error: the error's description,
// information icon, title "Error". The window keeps its content.
#include <QString>
#include <functional>

#include "core/ayudantes/AyudantesBD.h"

class ExcepcionBD;
class QWidget;
struct FalloPreparacion;
void MostrarErrorSellos(const ExcepcionBD& e);
// The same as the answer of a failed unit of work: shown once, then given up (no retry).
AnteFalloBD AnteFalloSellos();
// Runs a step of a stamp window on the database; a database error is shown as
// above and gives false, so the window stays usable.
//   if (!IntentarConAviso([&] { fila = LeerAuto(BD(), Clave()); })) return;
bool IntentarConAviso(const std::function<void()>& paso);

// A save its month's return refused (ImpresionesSellos.h): nothing was stored
// and the window keeps what was typed. "El valor de «Total» no cabe en la
// declaración jurada del mes; no se grabó.", then the refusal's own words (the
// return and its month, the field), error icon, the application's title; the
// focus goes to `caja`. Without a label, "Un valor"; without a box, the focus
// stays. (Worded by QueNoVaEnElFormulario: a text refused for a character
// would say it cannot go on the return as it stands.)
void AvisarQueNoCabeSello(const FalloPreparacion& fallo, const QString& rotulo, QWidget* caja);
// AnteFalloSellos and IntentarConAviso for a save whose box `caja` (its label
// `rotulo`) is what the month's return could not hold: that refusal is told as
// above, any other failure as MostrarErrorSellos.
//   GuardarAuto(BD(), fila, AnteFalloSellos(QStringLiteral("Total"), TxtImporte_));
AnteFalloBD AnteFalloSellos(const QString& rotulo, QWidget* caja);
bool IntentarConAviso(const std::function<void()>& paso, const QString& rotulo, QWidget* caja);
