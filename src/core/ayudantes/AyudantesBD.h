#pragma once
// Table and saved-query checks on the open database, a one-value lookup, and
// the common answer to lock and conflict errors.
//   for (;;) { try { BD().Ejecutar(sql, params); break; }
//              catch (const ExcepcionBD& e) { int r = ErrorDeBloqueo(e);
//                  if (r == vbRetry) continue; if (r == 0) MsgBox(...own message...); return; } }
#include <QString>
#include <QVariantList>

class BaseDatos;
class ExcepcionBD;

bool ExisteTabla(const QString& nombre);                          // BD(), letter case ignored
bool ExisteTablaEn(BaseDatos& bd, const QString& nombre);         // failures reach the caller
void BorrarTabla(const QString& nombre);                          // when ExisteTabla
bool ExisteQuery(const QString& nombre);                          // exact name, case counts
// Deletes the saved query when it exists; lock errors offer Retry/Cancel, any
// other error shows "Error Nº: n" CR description titled "ZRT-Zeroze (ruqBorraQuery)".
void ruqBorraQuery(const QString& nombre);

// "SELECT campo FROM tabla WHERE condicion": the first column of the first row
// as text (Null or no row: ""). The condition binds its "?" to `parametros`;
// tabla, campo and a condition without parameters come from the code only.
QString BuscarValor(const QString& tabla, const QString& campo, const QString& condicion,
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
