#pragma once
// Pieces of the database layer shared by its sources; not for callers.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QString>

#include "platform/db/ErroresBD.h"
#include <QVariant>
#include <functional>
#include <future>

namespace BDInterno {
// The engine and its crypto library are loaded on the program's first call
// into them, not at start-up (BibliotecasDiferidas.cpp). Start-up has tried
// them already (Bibliotecas.h) and said so in a box; one that still cannot be
// loaded (gone since) ends the program with its name and the reason.
void* CargarBiblioteca(const char* nombre);
// Whether the engine is loaded by now.
bool MotorCargado();

// Binds one value: invalid QVariant -> NULL, QDate -> 'yyyy-mm-dd', bool -> 0/1.
int Enlazar(sqlite3_stmt* st, int indice, const QVariant& v);
QVariant LeerColumna(sqlite3_stmt* st, int columna);
QVariant LeerValor(sqlite3_value* v);
void Devolver(sqlite3_context* ctx, const QVariant& v);
// Desktop-engine functions, the Spanish collation and a Unicode lower/upper.
void RegistrarFunciones(sqlite3* db);

// The lock file beside a database: a read lock per shared open, a write lock
// for an exclusive one; the last user to close removes it. TomarBloqueo gives
// 0 when taken, -1 when another holder refuses, -2 when the lock file cannot be made.
struct BloqueoArchivo {
    int fd = -1;
    QByteArray ruta;
};
int TomarBloqueo(const QString& rutaAbsoluta, bool exclusivo, BloqueoArchivo& bloqueo);
void SoltarBloqueo(BloqueoArchivo& bloqueo);
// Key probe right after opening: 0 when the first page reads, -1 for the
// engine's own error, else the engine number (3031 wrong password, 3049
// damaged file) or kCabeceraDaniada; ErrorDeClave gives the error to report.
constexpr long kCabeceraDaniada = 1;
// The busy wait every connection is opened with (BaseDatos::FijarEsperaBloqueo).
int EsperaBloqueo();
long ProbarClave(sqlite3* db, const QString& rutaAbsoluta, const QString& clave);
ErrorBD ErrorDeClave(long numero, const QString& ruta);
// The encrypted file format's fixed settings: pages of 1024 bytes, a 16-byte
// salt at the start of the file, 32-byte keys by PBKDF2-HMAC-SHA1 of the
// password with that salt in 64000 rounds.
constexpr int kPagina = 1024;
constexpr int kLargoSal = 16;
constexpr int kLargoLlave = 32;
constexpr int kIteraciones = 64000;
QByteArray Pbkdf2HmacSha1(const QByteArray& clave, const QByteArray& sal, int iteraciones, int largo);
// The file's key for the password and that salt, derived once per process.
QByteArray LlaveDerivada(const QString& clave, const QByteArray& sal);
// Gives the derivation of the key of the file as it is now to the background
// thread; the open that needs it waits for it (or, when the thread has not
// started it yet, computes it) instead of deriving it again.
void AnticiparLlave(const QString& rutaAbsoluta, const QString& clave);
// The layer's background thread (BaseDatos::EnSegundoPlano): tasks run in
// the order given, so a task may wait for one given before it, never after.
std::future<void> EnSegundoPlano(std::function<void()> tarea);
// The same on a second thread, for work that runs beside the first's.
std::future<void> AParte(std::function<void()> tarea);
// Prepares the crypto library's first use on the second thread, once.
void AnticiparBibliotecaCriptografica();
// Waits until both threads have run every task given to them (every derivation
// AnticiparLlave gave the first among them) and have ended.
void EsperarSegundoPlano();
// What the encryption library is keyed with: the derived key as a raw key
// ("x'<hex>'") for an encrypted file, the password itself when the file has
// no salt to derive from (plain, too short), nothing without a password.
QByteArray ClaveParaAbrir(const QString& rutaAbsoluta, const QString& clave);
// Keys a connection just opened on the file with what ClaveParaAbrir gives.
void Llavear(sqlite3* db, const QString& rutaAbsoluta, const QString& clave);
// A first page that does not decrypt while the key proves right on a later
// page, or whose salt was wiped: damage, not a wrong password.
bool PrimeraPaginaDaniada(const QString& rutaAbsoluta, const QString& clave);
// Damage the engine reported in a file after its open: marked beside the file,
// so that the next open checks every page (3049 when damaged) instead of only
// the first; a check or repair that finds it sound takes the mark away.
void MarcarRevision(const QString& rutaAbsoluta);
bool RevisionPendiente(const QString& rutaAbsoluta);
void QuitarRevision(const QString& rutaAbsoluta);

// Under an exclusive open: removes a journal beside the file that the engine
// found not hot, so never replays.
void QuitarDiarioFrio(sqlite3* db, const QString& rutaAbsoluta);

// Called while maintenance holds the file exclusively (tests wait on it).
inline std::function<void()>& GanchoMantenimiento() {
    static std::function<void()> gancho;
    return gancho;
}
}
