#pragma once
// Amounts: typed with the Windows decimal symbol (SimboloDecimal()), rounded
// once with the shared rule, sent to SQL as bound numbers, and written as
// whole cents in barcodes and fixed-width files.
//   double v = Redondear(a * b);             // 2 decimals, halves away from zero
//   qint64 c = ACentavos(v);                 // 0.29 -> 29
//   QString t = NumeroALetras(115.5);        // "Ciento quince con cincuenta centavos."
#include <QString>
#include <QtGlobal>
#include <optional>

// Thousands symbol paired with SimboloDecimal(): the regional one when it
// differs from the decimal symbol, else the other of "." and ",".
QString SimboloMiles();

// Accepted: optional blanks, an optional leading "+" or "-", digits with
// thousands symbols anywhere among the integer digits, an optional decimal
// symbol followed by digits; at least one digit. The number comes back in the
// same symbols without thousands symbols, leading or trailing zeros
// ("1.234,50" -> "1234,5", "-,5" -> "-0,5"); "" when not a number.
QString TextoANumero(const QString& texto);

// Reads a number written with SimboloDecimal() (and its thousands symbol) as a
// double; nullopt when TextoANumero refuses it. What to bind into SQL.
std::optional<double> LeerNumero(const QString& texto);

// Replaces the first "," of the value by "." in the caller's variable and returns it.
QString ComaAPunto(QString& valor);

// With the symbol ".", a text holding "," but no "." gets its first "," turned
// into "."; otherwise the text comes back unchanged.
QString NormalizarDecimal(const QString& texto, const QString& simboloDecimal);

// The decimal key of every number and amount box: a typed "." and a typed ","
// alike (a Spanish keyboard user types the comma). TeclaDecimal gives `simbolo`
// for it, or 0 with a beep when `texto` already holds `simbolo`: one decimal
// separator per box.
bool EsTeclaDecimal(int tecla);
int TeclaDecimal(const QString& texto, const QString& simbolo);

// Key filter of number boxes (key codes are character codes; 8 is Backspace):
// digits and Backspace pass; the decimal key ("." or ",") becomes
// SimboloDecimal() through TeclaDecimal; anything else is refused (0). The new
// code is written back and returned.
qint16 FiltrarTeclaNumerica(const QString& textoCaja, qint16& tecla);

// Rounds to `decimales` places, halves away from zero, on the value as written
// in decimal (1.005 -> 1.01, 2.675 -> 2.68), as "format #,##0.00 and read back" did.
double Redondear(double valor, int decimales = 2);
// Whole cents of an amount, rounded as Redondear (never a truncation: 0.29 -> 29).
qint64 ACentavos(double importe);

// The amount in Spanish words, to the nearest cent: "Un mil con cero centavos.".
// Outside 0 .. 999 999 999 999.99 (or a text that is not an amount) it shows
// "Importe fuera de rango para escribirlo en letras." and gives "".
QString NumeroALetras(double importe);
// The same for an amount text in the Windows format ("1.234,56" or "1234,56");
// thousands symbols must group by three, or the amount is refused as above.
QString NumeroALetras(const QString& importe);
// As NumeroALetras of the text, where a total may be negative: "Menos " and
// the words of its absolute value ("Menos ciento cincuenta con cero centavos.").
QString NumeroALetrasConSigno(const QString& importe);
