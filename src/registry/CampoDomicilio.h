#pragma once
// The 77-character domicile field every registration payload carries (101 to
// 104), read from the columns of a row: the legal domicile of 0719Con
// (nCodCalle, cNomCalle, ...) or, with sufijo "R", the real one of InicioActiv
// (nCodCalleR, cNomCalleR, ...). A value wider than its place is an error
// naming its column, never a shifted payload.
//   RegistroFijo r;
//   EscribirDomicilio(r, filas, 0, "");     // legal
//   EscribirDomicilio(r, filas, 0, "R");    // real
#include <QString>

class RegistroFijo;
class Registros;

inline constexpr int LargoCampoDomicilio = 77;

// Throws ErrorCampoFijo.
void EscribirDomicilio(RegistroFijo& r, const Registros& filas, int fila, const QString& sufijo);
