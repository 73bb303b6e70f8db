#pragma once
// Table and saved-query checks on the open database, a one-value lookup, the
// common answer to lock and conflict errors, and the one save-and-retry path:
//
//   // domain code: the unit and who answers a failure, no message box here
//   bool GrabarAlgo(BaseDatos& bd, const Datos& d, const AnteFalloBD& alFallar) {
//       return GrabarConReintento(bd, [&] { bd.Ejecutar(...); bd.Ejecutar(...); }, alFallar);
//   }
//   // window: the answer with the window's message variant
//   GrabarAlgo(BD(), datos, PreguntarReintento({"Contribuyentes", {}, "Error"}));
#include <QString>
#include <QVariantList>
#include <functional>

class BaseDatos;
class ExcepcionBD;
enum class ModoTransaccion;

// The database comes from the caller (a window passes BD()).
bool ExisteTabla(BaseDatos& bd, const QString& nombre);           // letter case ignored
bool ExisteTablaEn(BaseDatos& bd, const QString& nombre);         // the same; failures reach the caller
void BorrarTabla(BaseDatos& bd, const QString& nombre);           // when ExisteTabla
bool ExisteQuery(BaseDatos& bd, const QString& nombre);           // exact name, case counts
// Deletes the saved query when it exists; lock errors offer Retry/Cancel, any
// other error shows "Error Nº: n" CR description titled "ZRT-Zeroze (ruqBorraQuery)".
// True when the query is gone.
bool ruqBorraQuery(BaseDatos& bd, const QString& nombre);

// "SELECT campo FROM tabla WHERE condicion": the first column of the first row
// as text (Null or no row: ""). The condition binds its "?" to `parametros`;
// tabla, campo and a condition without parameters come from the code only.
QString BuscarValor(BaseDatos& bd, const QString& tabla, const QString& campo, const QString& condicion,
                    const QVariantList& parametros = {});

// A value as the windows show it: whole numbers (CUITs) without ".0", Null as "".
QString TextoDeValor(const QVariant& v);

// An engine error as the windows show it: "Error Nº: n" CR description.
QString TextoErrorBD(const ExcepcionBD& e);

// For 3260, 3186, 3197 and 3022: the box titled "Atención" with Retry/Cancel,
// returning 4 or 2; for any other error 0 and no box.
int ErrorDeBloqueo(long numeroError);
int ErrorDeBloqueo(const ExcepcionBD& e);

// Every "'" doubled, in the caller's text and in the result.
QString DuplicarApostrofes(QString& texto);

// ---------------------------------------------------------------- save and retry

// What a failed unit of work does next.
enum class Reintento { Reintentar, Abandonar };
// Asked once per failure, after the unit's transaction was rolled back.
using AnteFalloBD = std::function<Reintento(const ExcepcionBD&)>;

// Runs `unidad` inside one Transaccion on bd and commits it; true once committed.
// A failure (ExcepcionBD, from the unit or the commit) rolls the whole unit
// back first, so no box is ever shown while the database is held, then asks
// alFallar: Reintentar runs the whole unit again, Abandonar gives up (false).
// Without alFallar the first failure gives up. Called inside a transaction
// already open, the unit runs as a savepoint and a failure is thrown on to
// the owner of the outer transaction, which answers it once the outer one ended.
bool GrabarConReintento(BaseDatos& bd, const std::function<void()>& unidad, const AnteFalloBD& alFallar);
// The same with the moment the file's write lock is taken (ModoTransaccion in
// BaseDatos.h; the above is Escritura).
bool GrabarConReintento(BaseDatos& bd, const std::function<void()>& unidad, const AnteFalloBD& alFallar,
                        ModoTransaccion modo);

// How a window words a failure that is not a lock or conflict: "Error Nº: n" CR
// description, then sufijoTexto (" (GrabarInicioActiv)", "«Imprimir» «frmP110a»"),
// critical icon, titled titulo (empty: the application's title) + sufijoTitulo.
struct AvisoFalloBD {
    QString titulo;
    QString sufijoTitulo;
    QString sufijoTexto;
};
// The common answer: ErrorDeBloqueo's Retry/Cancel box for 3260, 3186, 3197 and
// 3022 (Retry: Reintentar), any other error the message of `aviso` and Abandonar.
Reintento ResponderFalloBD(const ExcepcionBD& e, const AvisoFalloBD& aviso);
// ResponderFalloBD bound to one message variant, for GrabarConReintento.
AnteFalloBD PreguntarReintento(AvisoFalloBD aviso);
