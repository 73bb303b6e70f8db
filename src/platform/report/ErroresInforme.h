#pragma once
// Error numbers of the report engine; the callers show them as
// "Error de impresión." CR "Error Número: " n CR text.
#include <QString>

namespace ErrInforme {
constexpr int PlantillaNoEncontrada = 20507;   // the template file is missing or unreadable
constexpr int PlantillaInvalida = 20510;       // syntax or content error, with line and column
constexpr int FormulaDesconocida = 20515;      // a formula the template does not declare, or a malformed one
constexpr int CampoDesconocido = 20520;        // a column the row source does not give
constexpr int ErrorBaseDatos = 20525;          // the row source could not be read
constexpr int SinImpresora = 20530;            // no printer installed
constexpr int ErrorArchivoPdf = 20535;         // the PDF file could not be written
constexpr int RangoInvalido = 20540;           // page range outside the report
constexpr int SinBaseDatos = 20545;            // a row source but no open database
constexpr int CodigoNoCabe = 20550;            // a Code 128 symbol that does not fit its element at a scannable width
constexpr int TextoNoCabe = 20555;             // a text wider than its element (or, wrapped, taller): never printed cut
}

struct ErrorInforme {
    int numero = 0;
    QString texto;
};
