#pragma once
// The taxpayer number check. Pass the 11 digits only (CajaMascara::digitos()),
// never the text with hyphens, which fails.
//   if (!ValidarCuit(mskCuit->digitos())) MsgBox("C.U.I.T. inválido.", ...);
#include <QString>

// True for 11 ASCII digits, not all zero, whose check digit matches the
// weights 5432765432 (mod 11; a remainder of 1 has no valid check digit).
bool ValidarCuit(const QString& texto);
