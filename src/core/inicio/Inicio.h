#pragma once
// Start-up: the printer check, the database folder (WIN.INI or the first-start
// question), the template rename or the migration, the password conversion,
// the open with repair, the structure fixes, then the main window.
#include <QString>
#include <functional>

// The windows start-up drives. Real() gives the program's own (the main
// window, its splash, the printers service and the Code 128 font); tests give
// recording ones.
struct EntornoInicio {
    std::function<bool()> hayImpresora;
    std::function<void()> mostrarSplash;
    std::function<void(const QString&)> accionSplash;   // progress label of the splash
    std::function<void()> cerrarSplash;
    // Optional: builds the main window ahead, nothing shown and nothing asked,
    // while the database is opened on a thread; the load below then uses it. A start
    // that fails before that load has it discarded through descargarVentanaPrincipal.
    std::function<void()> prepararVentanaPrincipal;
    // Loads the main window (its load runs the regional-settings check); false
    // when that load ended the program.
    std::function<bool()> cargarVentanaPrincipal;
    std::function<void()> configurarMenues;              // the four flags read and applied
    std::function<QString()> instalarFuente;             // the Code 128 font; the warning of a failed copy, if any
    // Optional: the font file instalarFuente registers, when it is installed
    // already; start-up registers it ahead, with the font list.
    std::function<QString()> fuenteInstalada;
    std::function<void()> mostrarVentanaPrincipal;
    std::function<void()> descargarVentanaPrincipal;     // after a failure once it is loaded

    static EntornoInicio Real();
};

// What start-up will wait for, begun on threads of its own: the key of the
// database the settings name and the system's font configuration. The program calls it first thing, before its
// application object exists (it needs none); Main calls it again, which then
// finds the derivation already under way.
void AnticiparInicio();

// Runs start-up. True when the main window is shown and the program goes on
// to its message loop; false when the program ends (after its message, if any).
bool Main(const EntornoInicio& entorno);

// True when a printer is installed; otherwise shows
// "Debe instalar una Impresora, en el panel de control." and gives false.
bool VerificarImpresora(const std::function<bool()>& hayImpresora);

// Closes every window and ends the program.
void TerminarAplicacion();
// True once TerminarAplicacion ran (start-up and main() then stop).
bool AplicacionTerminada();

// Changes the password of the file from the former to the new one on an
// exclusive open; false, silently, when the file is missing, has another
// password or is in use.
bool CambiarClaveBase(const QString& ruta, const QString& claveVieja, const QString& claveNueva);

// Two folders compared as Windows does: letter case and a trailing separator ignored.
bool MismaCarpeta(const QString& a, const QString& b);
