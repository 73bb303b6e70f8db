#pragma once
// The heading every stamp print carries (the return and the detail forms): the
// agency's logo and its two name lines, one source so the prints never differ.
//   r.ponerImagen("Logo", LogoZRT());
//   cab.agregar(TipoElemento::Etiqueta, "LblAgencia", {...}, NombreAgenciaZRT());
#include <QImage>
#include <QString>

// The neutral logo of the agency (a picture of our own, no real agency's emblem).
QImage LogoZRT();
// The agency's full name and its province, the lines under the logo.
QString NombreAgenciaZRT();
QString ProvinciaAgenciaZRT();
