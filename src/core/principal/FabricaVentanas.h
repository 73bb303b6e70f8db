#pragma once
// Windows of other subsystems are reached by name: each subsystem registers a
// factory for its windows at start-up, and the main window enables a menu item
// only when the window behind it has been registered. The core thus opens
// windows it cannot include.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Creates (loads) the window with the given parent; the caller shows it modally
// and owns it. A window that needs a tag before it is shown reads the dynamic
// property "Tag" (set by the caller after creation) when it is shown.
using FabricaVentana = std::function<QWidget*(QWidget* padre)>;

// Registers (or replaces) the factory of a window, by its form name ("frmp110").
// The name is compared exactly (case-sensitive), as the windows are named.
void RegistrarVentana(const QString& nombre, FabricaVentana fabrica);
// Removes a registration (tests).
void QuitarFabricaVentana(const QString& nombre);
// Removes every registration and the file import below (tests, between cases).
void QuitarFabricasVentanas();
bool VentanaRegistrada(const QString& nombre);
// Every registered form name, in order.
QStringList VentanasRegistradas();
// Loads the window; nullptr when no factory is registered.
QWidget* CrearVentana(const QString& nombre, QWidget* padre);

// Operations that other subsystems carry out for the main window.
// The general-regime file import: receives every file the user picked, as full paths.
using ImportadorArchivos = std::function<void(const QStringList& rutas)>;
void RegistrarCargarArchivos(ImportadorArchivos importador);
bool CargarArchivosRegistrado();
// Hands the paths to the registered import; false when none is registered.
bool CargarArchivos(const QStringList& rutas);

// Registers the core's own task windows (fiscal calendar, reference reload)
// so the main window's items for them are enabled; main() calls it at start.
void RegistrarVentanasNucleo();
