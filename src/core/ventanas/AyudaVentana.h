#pragma once
// A window's help: F1 anywhere in the window, and its Help button when it has
// one, open the program's help file (or the one given) at the window's context number.
//   InstalarAyuda(this, 2, CmdAyuda_);
//   InstalarAyuda(this, 11, cmdAyuda_, CarpetaPrograma() + "zrt-sellos.hlp");
#include <QString>

class QAbstractButton;
class QWidget;

void InstalarAyuda(QWidget* ventana, int contexto, QAbstractButton* boton = nullptr, const QString& archivo = {});
