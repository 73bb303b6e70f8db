#pragma once
// The program's own image clipboard: an in-process holder for the bitmap the
// PDF417 library draws, read at once by the image steps. The desktop
// clipboard is left alone (a pick-list answer may be waiting there).
#include <QImage>

namespace PortapapelesImagen {
void Poner(const QImage& imagen, const void* propietario = nullptr);
bool HayImagen();
// The bitmap on the holder (null when empty); it stays there until replaced or cleared.
QImage Tomar();
const void* Propietario();
void Vaciar();
}
