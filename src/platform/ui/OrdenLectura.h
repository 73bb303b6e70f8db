#pragma once
// Tab (and Enter, which moves as Tab) follows the window as a clerk reads it,
// not the order its controls happened to be built in: the window's layout is
// walked top to bottom and left to right within a row (a grid by row then
// column, a tall one after what lies to its left in its rows), a box in its
// direction, a stack or a splitter part by part, a scrolled panel
// through its contents, a frame through its own layout), and the focus chain
// is linked in that order. Controls in no layout keep their place after those
// of their container. Call once the window is wholly built.
//   OrdenarTabPorLectura(this);
class QWidget;
void OrdenarTabPorLectura(QWidget* ventana);
