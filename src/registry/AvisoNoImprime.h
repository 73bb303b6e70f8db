#pragma once
// What a registration form says when its save is refused because its print
// would refuse a value (the save's proof, GrabarSiImprime): nothing was
// stored, the values stay as typed, and the box whose column carries the
// refused payload field is named and flashed.
//   if (noImprime) AvisarQueNoImprime(this, *noImprime);
#include "core/impresion/PreparacionImpresion.h"

class QWidget;

// The window's box of a payload field: the one named after its column
// ("nCodCalleR" is msknCodCalleR, "cAyNSoc" a txtcAyNSoc holding the refused
// value); null when the window has none.
QWidget* CajaDeCampo(QWidget* ventana, const FalloPreparacion& fallo);

// "El valor de «Calle» no cabe en el formulario; no se grabó." (a text refused
// for a character: "El texto de «Calle» no puede ir tal como está en el
// formulario; ...") and the print's own words, titled with the window's
// caption; `caja` (may be null: "Un valor") named by its label and flashed.
void AvisarQueNoImprime(QWidget* ventana, const FalloPreparacion& fallo, QWidget* caja);
