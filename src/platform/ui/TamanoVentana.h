#pragma once
// The most a window may measure, frame apart: what the smallest screen the
// program supports (1024 x 768) leaves once a window frame, its caption and a
// task bar have their room. A window whose content asks for more scrolls it
// (Pestanas::PaginasDesplazables, the fiscal calendar's grid); on a larger
// screen a window is no larger, so what a user of the smallest screen sees is
// what every user sees.
//   setFixedSize(sizeHint().boundedTo(TamanoMaximoVentana()));
#include <QSize>

class QWidget;

QSize TamanoMaximoVentana();
// The same bound held also to the free area of the screen the window is on
// (a smaller screen, a large task bar), its frame apart.
QSize TamanoMaximoVentana(const QWidget* ventana);
