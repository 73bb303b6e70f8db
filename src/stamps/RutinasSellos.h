#pragma once
// The stamp screens' input and text routines. Amounts on these screens are
// always written with a comma and two decimals, no thousands separator,
// whatever the Windows decimal symbol; they are read exactly (Importe).
//   QString t = caja->text(); caja->setText(FormatearImporte(t));   // "" -> "0,00"
//   bd.Ejecutar(sql, {ImporteParaSQL(t)});
//   CondicionFila c; c.Y("nCuit", cuit).Y("nRecibo", 15);
//   if (ExisteRegistro(bd, "SellAuto", c)) ...
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "core/ayudantes/Importe.h"

class BaseDatos;
class CajaFecha;

// One typed character (its code: 8 Backspace, 13 Enter) in an amount box with
// the given limits. With a selection any key but Enter first empties `texto`
// (the whole text, not only the selection). Returns the character to insert
// (the decimal key, "." or ",", gives ","; a second one is refused with a beep),
// 8 to pass Backspace on, or 0 to swallow the key.
int FiltrarTeclaImporte(int tecla, QString& texto, bool haySeleccion, int maxEnteros, int maxDecimales);

// The two-decimal text with "," (halves away from zero). An empty text is set
// to "0,00" in the caller's variable too. A text that is not an amount (the
// filter of the boxes never produces one) comes back unchanged.
QString FormatearImporte(QString& texto);
// The amount of a text ("," or "." as separator; "" is 0; not an amount: 0).
Importe ImporteANumero(const QString& texto);
// The value to bind for an amount text; an empty text is set to "0" in the caller's variable too.
QVariant ImporteParaSQL(QString& texto);
// The value to bind for a date box: its date (stored as 'yyyy-mm-dd'), or Null when it holds none.
QVariant FechaSQL(const CajaFecha& caja);

// Every ' and | turned into "´" (stored texts), or into a blank (car brand, model and type).
QString ReemplazarApostrofes(const QString& texto);
QString QuitarApostrofes(const QString& texto);

// "DDMMYYYY..." (day 1-2, month 3-4, year from 5 on) is a real date read day
// first; a month above 12 is never read month first. Never fails.
bool FechaDDMMAAAAValida(const QString& texto);

// The text padded with blanks to `ancho` characters, or cut to them; Null counts as empty.
QString RellenarDerecha(const QVariant& texto, int ancho);

// A row condition: column = value pairs, joined by AND, every value bound.
// Column names come from the code only.
class CondicionFila {
public:
    CondicionFila& Y(const QString& columna, const QVariant& valor);
    // "\"nCuit\" = ? AND \"nRecibo\" = ?"; "1=1" when empty.
    QString Sql() const;
    QVariantList Parametros() const;

private:
    QList<QPair<QString, QVariant>> pares_;
};

// Whether the table holds a row that meets the condition. Failures reach the caller (ExcepcionBD).
bool ExisteRegistro(BaseDatos& bd, const QString& tabla, const CondicionFila& condicion);
