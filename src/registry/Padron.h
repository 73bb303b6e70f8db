#pragma once
// Registers the registry's windows with the main window's factory by name.
void RegistrarVentanasPadron();
