#pragma once
// Code 128 payment codes: the text that the Code 128 barcode font draws as
// bars (code set C, two digits per character), and the font's installation.
#include <QString>

// Offset from a code value (0-102) to its Windows-1252 character: 33, 71 or 76.
int DesplazamientoCode128(int valor);

// The font text of a digit string: start "}", one character per pair of digits,
// the check character ((105 + sum of position x pair value) mod 103), stop "~".
// An odd-length text first gets a "0" appended, in the caller's variable too.
// A text that is not all digits (or is empty) gives "". With duplicarApostrofes
// every "'" of the result is doubled, for texts that go into quoted formulas.
QString CodigoBarras128(QString& digitos, bool duplicarApostrofes);

// Font file shipped in the program folder.
inline constexpr const char* ArchivoFuenteCode128 = "Code128.ttf";
// Family name the reports use to draw the text.
inline constexpr const char* FamiliaFuenteCode128 = "Code128";

// Where the installation puts the font: Code128.ttf in the fonts folder.
QString FuenteCode128Instalada();

// Copies Code128.ttf from the program folder into the fonts folder when it is
// not there (through a partial copy renamed over its name, so another copy of
// the program installing it at the same time never sees half a file and does
// not fail), then registers it (AgregarFuente). When the copy fails but the
// font can still be registered from the program folder, `aviso` gets the reason
// and the program goes on. Throws ExcepcionBD (number, description) when the
// font can be neither copied nor registered: start-up's failure rule applies.
void InstalarFuenteCode128(QString* aviso = nullptr);

// Registers a font file with the application (a bare name is looked up in the
// fonts folder, then in the program folder); the number of fonts added. A file
// start-up's font reading registered already, unchanged since, is not registered again.
short AgregarFuente(const QString& archivo);
