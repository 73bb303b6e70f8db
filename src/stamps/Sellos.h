#pragma once
// Registers the stamp-duty windows with the window factory; main() calls it at start.
void RegistrarVentanasSellos();
