#pragma once
// The one database object of the program: a password-protected SQLCipher file
// opened shared or exclusive, standing in for the desktop engine the windows
// were written against. Errors reach callers as ExcepcionBD carrying the
// engine's numbers (see ErroresBD.h), which the windows test.
// Registered at open: IIf, Format, Left, Right, Mid, Year, Month, Day, DateSerial,
// CLng, CInt, CByte, CDbl, Nz, Val, Trim, UCase, LCase, Len, First (aggregate),
// Unicode lower/upper, and the collation ESPANOL (accents and case folded, Ñ
// after N) that the name columns of the schema declare, so ORDER BY on them
// sorts the Spanish way. A lock held by another user is waited for about two
// seconds before it is reported (3260, or 3186 on a row write-back).
// A UNIQUE or PRIMARY KEY refusal is ClaveDuplicada (3022); a trigger's refusal
// is ErrorGeneral with the trigger's own text. Damage (the engine's corruption
// codes, or a structure in sqlite_master that does not parse) is 3049, whose
// text names the file: the one the connection opened, or the one being
// attached (while another file is attached, damage a statement meets names
// none). Start-up answers it with the repair; damage a statement meets after
// the open marks the file ("<file>.revisar") so that the next open checks
// every page. An exclusive open removes a journal the engine found not hot (a
// kill left it zeroed): it is never replayed.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <exception>
#include <functional>
#include <future>
#include <memory>

#include "platform/db/ErroresBD.h"

struct sqlite3;
struct sqlite3_stmt;

// A value read or bound: an invalid QVariant is Null (kept apart from "" and 0);
// INTEGER -> qlonglong, REAL -> double, TEXT -> QString, BLOB -> QByteArray.
// Bound QDate values are stored as 'yyyy-mm-dd' text, bool as 0/1.
using Valor = QVariant;

// SoloLectura: a file only read, never written, not counted among the users
// (no lock file beside it), so it can lie on read-only media.
enum class ModoApertura { Compartido, Exclusivo, SoloLectura };

// One row of BaseDatos::RecorrerCrudo: each value as the engine holds it, read
// in place with no QVariant or QString made for it. Valid only inside the
// callback that receives it. Valor(c) is the value Recorrer would have given.
class FilaCruda {
public:
    enum class Clase { Nulo, Entero, Real, Texto, Binario };
    explicit FilaCruda(sqlite3_stmt* st) : st_(st) {}
    Clase ClaseDe(int columna) const;
    qint64 Entero(int columna) const;
    double Real(int columna) const;
    // The text's UTF-8 bytes (the engine's own, not checked).
    QByteArrayView Texto(int columna) const;
    QVariant Valor(int columna) const;

private:
    friend class BaseDatos;
    sqlite3_stmt* st_;
};

// A fully read result (snapshot): every row in memory.
class Registros {
public:
    QStringList campos;          // column names, as the statement gives them
    QList<QVariantList> filas;   // one list of values per row

    int cantidad() const { return filas.size(); }
    bool vacio() const { return filas.isEmpty(); }
    // Index of a column, ignoring case; -1 when missing.
    int indice(const QString& campo) const;
    // Value of a column by name (ignoring case); throws 3265 when the column is missing.
    QVariant valor(int fila, const QString& campo) const;
    QVariant valor(int fila, int columna) const { return filas.at(fila).at(columna); }

    // DAO-style cursor over the same rows.
    bool eof() const { return pos_ >= filas.size(); }
    bool bof() const { return pos_ < 0 || filas.isEmpty(); }
    void moverPrimero() { pos_ = 0; }
    void moverSiguiente() { ++pos_; }
    void moverAnterior() { --pos_; }
    void moverUltimo() { pos_ = filas.size() - 1; }
    int posicion() const { return pos_; }
    void irA(int fila) { pos_ = fila; }
    QVariant campo(const QString& nombre) const { return valor(pos_, nombre); }

private:
    int pos_ = 0;
};

class BaseDatos;

// When a transaction takes the file's write lock.
//   Escritura: at its start, after the busy wait (a save: two users never both
//     read and then deadlock on the upgrade).
//   Lectura: only at its first write to the file, if any. For a unit that
//     reads the file and writes only the connection's temporary objects (a
//     print): it neither waits for nor holds off the other users' saves. Its
//     reads still see one state of the file; a write to the file that meets
//     another user's lock then fails at once (3260) instead of waiting.
enum class ModoTransaccion { Escritura, Lectura };

// Rolls back unless Confirmar() was called: every multi-statement save uses one.
class Transaccion {
public:
    explicit Transaccion(BaseDatos& bd, ModoTransaccion modo = ModoTransaccion::Escritura);
    ~Transaccion();
    void Confirmar();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

private:
    BaseDatos& bd_;
    bool activa_ = false;
};

// An updatable result over one table (the engine's table/dynaset record set):
// rows are read with their key, changed in memory and written back with an
// optimistic check, so a row changed by another user since it was read
// fails with 3197 instead of being overwritten.
class RegistrosEditables {
public:
    RegistrosEditables(BaseDatos& bd, QString tabla, QStringList clave,
                       const QString& condicion = {}, const QVariantList& params = {});

    int cantidad() const { return filas_.size(); }
    bool eof() const { return pos_ >= filas_.size(); }
    void moverPrimero() { pos_ = 0; }
    void moverSiguiente() { ++pos_; }
    // Seek: positions on the first row whose key columns equal these values; false when none.
    bool Buscar(const QVariantList& valoresClave);
    QVariant campo(const QString& nombre) const;

    void AgregarNuevo();                               // starts a new row (defaults: Null)
    void Editar();                                     // starts editing the current row
    void Asignar(const QString& campo, const QVariant& valor);
    void Actualizar();                                 // writes the new or edited row
    void Borrar();                                     // deletes the current row
    void CancelarEdicion();

private:
    BaseDatos& bd_;
    QString tabla_;
    QStringList clave_;
    QStringList campos_;
    QList<QVariantList> filas_;
    int pos_ = 0;
    enum class Estado { Ninguno, Agregando, Editando } estado_ = Estado::Ninguno;
    QVariantList copia_;
    QList<bool> asignados_;   // columns given a value since AgregarNuevo/Editar
};

class BaseDatos {
public:
    BaseDatos();
    ~BaseDatos();
    BaseDatos(const BaseDatos&) = delete;
    BaseDatos& operator=(const BaseDatos&) = delete;

    // Opens read-write. Throws: 3024 missing file, 3031 wrong password (never taken
    // for damage), 3049 damaged file, 3045 file in use (exclusive refused while
    // others have it open, or shared refused while another holds it exclusively).
    // The user count is a lock file "<name>.ldb" beside the database, with the
    // database's own rights; the last user to close removes it.
    void Abrir(const QString& ruta, const QString& clave, ModoApertura modo = ModoApertura::Compartido);
    void Cerrar();
    // Makes a new empty database file, encrypted with the password when one is
    // given. Throws 3204 when the file already exists.
    static void Crear(const QString& ruta, const QString& clave);
    // Starts deriving the key of the file as it is now on the background thread
    // (EnSegundoPlano), so that a coming Abrir waits for it instead of deriving
    // it then. Nothing changes if the file is replaced meanwhile: its open
    // derives its own.
    static void AnticiparClave(const QString& ruta, const QString& clave);
    // Loads the crypto library and prepares what an open asks of it, once, on a
    // thread of its own beside the derivation. A library's load holds the system
    // loader's lock, which another load or a thread's start waits for: start-up
    // calls this once its own libraries and plugins are loaded.
    static void AnticiparBibliotecaCriptografica();
    // Waits for every derivation AnticiparClave started, for the crypto library's
    // preparation and for whatever was given to EnSegundoPlano (before the program ends).
    static void EsperarClavesAnticipadas();
    // Runs `tarea` on the layer's background thread, after what was given to it
    // before (the key derivations AnticiparClave started), or here and now when
    // no thread can be started. An open there waits for its key.
    static std::future<void> EnSegundoPlano(std::function<void()> tarea);
    // How long a statement waits for another user's lock before it gives up
    // with the lock error: 2 seconds in the program. Tests shorten it, so the
    // many that wait for a lock on purpose do not each spend the whole wait.
    // Applies to connections opened afterwards.
    static void FijarEsperaBloqueo(int milisegundos);
    bool EstaAbierta() const;
    QString Ruta() const;
    ModoApertura Modo() const;

    // Action statement with bound parameters. With falloEnError the failure is thrown;
    // without it the error is logged and swallowed, and false is returned.
    bool Ejecutar(const QString& sql, const QVariantList& params = {}, bool falloEnError = true);
    // An action statement whose values are the columns `columnas` of a row read
    // by RecorrerCrudo, in that order, bound as the engine holds them: rows
    // copied from one table to another with no value converted (the stamp
    // import moves its staged rows so). Fails on error.
    void Ejecutar(const QString& sql, const FilaCruda& fila, const QList<int>& columnas);
    // A script of several statements without parameters (schema files); fails on error.
    void EjecutarLote(const QString& sql);
    // As Ejecutar, for the write-back of a row read earlier: a lock is 3186, not 3260.
    void EjecutarActualizacionFila(const QString& sql, const QVariantList& params);
    // Rows changed by the last Ejecutar.
    long RecordsAffected() const;
    // Snapshot of a query.
    Registros Consultar(const QString& sql, const QVariantList& params = {});
    // First column of the first row; Null when there is no row.
    QVariant ConsultarValor(const QString& sql, const QVariantList& params = {});
    // Forward-only: the callback sees each row (values in column order); return false to stop.
    void Recorrer(const QString& sql, const QVariantList& params,
                  const std::function<bool(const QStringList& campos, const QVariantList& fila)>& porFila);
    // The same, for a long read that writes each value somewhere else at once
    // (a records file, a packed grid): the values are read in place.
    void RecorrerCrudo(const QString& sql, const QVariantList& params,
                       const std::function<bool(const QStringList& campos, const FilaCruda& fila)>& porFila);

    // Transactions (prefer the Transaccion guard). A nested one is a savepoint of
    // the outer, whose mode holds.
    void IniciarTransaccion(ModoTransaccion modo = ModoTransaccion::Escritura);
    void ConfirmarTransaccion();
    void DeshacerTransaccion();
    bool EnTransaccion() const;
    // The rows inserted into `tabla` since the outermost transaction began, as
    // ranges of rowids (first, last), for a commit rule that named the table
    // (ReglaConfirmacion::seguidas); empty for any other table.
    QList<QPair<qint64, qint64>> FilasInsertadas(const QString& tabla) const;
    // The same of the rows updated (by their rowid after the update): those
    // updated while the unit had inserted none into the table yet, or
    // (trasInsertar) those updated after its first insert into it.
    QList<QPair<qint64, qint64>> FilasActualizadas(const QString& tabla, bool trasInsertar) const;
    // The file as its last commit left it, on a connection of its own that only
    // reads and never waits: nothing of this connection's open unit is in it.
    // A unit larger than the page cache has already written pages of its own to
    // the file; it is then read from a private copy of the file whose journal
    // (the unit's) is played back as after a crash. Null when neither can be read.
    std::shared_ptr<BaseDatos> ComoEstaba() const;

    // Saved queries are views (the statement's trailing ';' is dropped). ExisteQuery compares the name exactly (case-sensitive).
    void CrearQuery(const QString& nombre, const QString& sqlSelect);
    bool ExisteQuery(const QString& nombre);
    void BorrarQuery(const QString& nombre);
    // Drops the saved query when it exists and creates it with this text, unless
    // it already holds exactly this text: then nothing is written (a schema
    // change makes every connection read the schema again and every prepared
    // statement be prepared again). True when it was created.
    bool RehacerQuery(const QString& nombre, const QString& sqlSelect);
    // The same for a temporary view of this connection only: it is never written
    // to the file, no other user sees it, and for unqualified names it hides a
    // saved query of the file with the same name (which stays as it is).
    bool RehacerQueryTemporal(const QString& nombre, const QString& sqlSelect);
    // Tables of the file (the connection's temporary tables are not counted):
    // the name is compared ignoring case.
    bool ExisteTabla(const QString& nombre);
    bool ExisteCampo(const QString& tabla, const QString& campo);
    QStringList Tablas();
    QStringList Campos(const QString& tabla);

    // A second file for the statements written as IN '<file>'. The path is bound, never spliced.
    void Adjuntar(const QString& ruta, const QString& alias, const QString& clave = {});
    void Separar(const QString& alias);

    // The engine's error list of the last failure (one message box per entry).
    QList<ErrorBD> Errores() const;

    // Maintenance on a file nobody has open (each takes the exclusive lock itself).
    static void CambiarClave(const QString& ruta, const QString& claveVieja, const QString& claveNueva);
    static void Compactar(const QString& ruta, const QString& clave);
    // Integrity check; when damaged (a truncated file too), every readable row of
    // every table is copied into a fresh keyed file that replaces the original.
    // Returns the tables that lost rows. The damaged original is kept beside it
    // as `<file>.<yyyyMMdd-HHmmss>.dañada` (only the newest such copy), whose
    // path goes to `copiaDaniada`. A file with no readable structure (empty,
    // header damaged) is refused with 3049 naming it, and left as it was.
    static QStringList Reparar(const QString& ruta, const QString& clave, QString* copiaDaniada = nullptr);

    sqlite3* handle() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// An identifier quoted for SQL ("0719Con" -> "\"0719Con\""); names come from code only.
QString CitarIdentificador(const QString& nombre);

// A CUIT as its 11 digits (stored as INTEGER, may come back as REAL or text).
QString TextoCuit(const QVariant& v);
