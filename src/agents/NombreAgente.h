#pragma once
// The agent windows' CUIT box left with a valid CUIT: the name label shows the
// registered taxpayer's name ("" when there is none).
//   cabecera_->cuitValido = NombreAgenteAlSalir(cabecera_, this);
#include <functional>

class CabeceraPeriodo;
class QWidget;

// A read failure shows the engine's error titled with the window's caption.
std::function<void()> NombreAgenteAlSalir(CabeceraPeriodo* cabecera, QWidget* ventana);
