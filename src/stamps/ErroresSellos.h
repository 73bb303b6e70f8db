#pragma once
// How every stamp window reports a database error: the error's description,
// information icon, title "Error". The window keeps its content.
#include <functional>

#include "core/ayudantes/AyudantesBD.h"

class ExcepcionBD;
void MostrarErrorSellos(const ExcepcionBD& e);
// The same as the answer of a failed unit of work: shown once, then given up (no retry).
AnteFalloBD AnteFalloSellos();
// Runs a step of a stamp window on the database; a database error is shown as
// above and gives false, so the window stays usable.
//   if (!IntentarConAviso([&] { fila = LeerAuto(BD(), Clave()); })) return;
bool IntentarConAviso(const std::function<void()>& paso);
