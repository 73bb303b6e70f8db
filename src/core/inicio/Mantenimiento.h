#pragma once
// Lifecycle of the one database file: where it lies, opening it (repairing it
// when the engine reports it damaged), repair and compaction, and the two
// maintenance commands of the "Utilidades de la &Base de Datos" menu.
#include <QString>
#include <exception>
#include <functional>
#include <future>

// Database folder, without a trailing separator (from WIN.INI or the first-start choice).
QString& CarpetaBaseDatos();
// Full path of the database file last opened (CarpetaBaseDatos + "/ZRT-VELTA.mdb",
// with the letter case the file has on disk).
QString& RutaBaseDatos();

// Opens BD() shared or exclusively on RutaBaseDatos. A damaged file (3049) is
// repaired once and opened again; a wrong password (3031) or any other error,
// and a file that stays damaged, are thrown to the caller as ExcepcionBD.
void AbrirBaseDatos(bool exclusivo);
// AbrirBaseDatos in two halves, so that other work goes on meanwhile: the
// constructor starts the open itself on the database layer's background thread,
// after the key's derivation (it shows nothing; without a thread it runs there
// and then); Terminar waits for it and goes on as AbrirBaseDatos does (a damaged
// file's repair, with its boxes), throwing what AbrirBaseDatos throws. Nothing
// may use BD() in between.
class AperturaBaseDatos {
public:
    explicit AperturaBaseDatos(bool exclusivo);
    ~AperturaBaseDatos();   // waits for the open when Terminar did not
    AperturaBaseDatos(const AperturaBaseDatos&) = delete;
    AperturaBaseDatos& operator=(const AperturaBaseDatos&) = delete;
    void Terminar();

private:
    bool exclusivo_;
    std::future<void> hecha_;
    std::exception_ptr error_;
};
// Starts deriving the key of the database in that folder meanwhile, for the
// AbrirBaseDatos to come (the derivation is most of an open's cost).
void AnticiparAperturaBaseDatos(const QString& carpeta);

// Closes BD(), repairs the file and opens it again shared. On failure one box
// per engine error is shown and false is returned (BD() may be left closed).
bool RepararBaseDatos();

// Closes BD(), compacts the file in place (it keeps its password) and opens it
// again shared. On failure BD() is opened again, one box per engine error is
// shown and false is returned; the file is never replaced by a partial copy.
bool CompactarBaseDatos();

// The main window's status-bar writer ("Mensaje").
using EscribirMensaje = std::function<void(const QString&)>;

// "&Compactar..." (mnuCompactarBD): question with Help, "Compactando...", the
// compaction, and "Bases de Datos Compactada" when it succeeded.
void mnuCompactarBD_Click(const EscribirMensaje& mensaje);
// "&Reparar..." (mnuRepararBD): question with Help, "Reparando...", the repair,
// the database opened again, and "Base de datos reparada" when it succeeded.
void mnuRepararBD_Click(const EscribirMensaje& mensaje);
