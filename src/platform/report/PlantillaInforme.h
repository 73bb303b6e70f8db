#pragma once
// Report templates (rpt/*.rpt): UTF-8 JSON text, one file per printed form.
//
//   {
//     "version": 1,
//     "nombre": "crppSI2101",
//     "papel": { "ancho": 210, "alto": 297, "apaisado": false,
//                "margenes": [izquierdo, superior, derecho, inferior] },     (mm)
//     "origen": { "consulta": "Q2263a", "laterales": ["PDF"], "orden": "nCodRubro",
//                 "destinatario": "cDestino" },        (optional: the recipient's column)
//     "formulas": { "Destinatario": "", "cSello": "" },           (names and defaults)
//     "secciones": [
//       { "tipo": "encabezadoInforme" | "encabezadoPagina" | "detalle" | "piePagina" | "pieInforme",
//         "nombre": "Detalle", "alto": 8,
//         "elementos": [
//           { "tipo": "etiqueta", "nombre": "Label1", "x": 10, "y": 2, "ancho": 60, "alto": 5,
//             "texto": "C.U.I.T. {=cSello} {nCuit}" },
//           { "tipo": "campo", "campo": "nCuit", "formato": "##-########-#", ... },
//           { "tipo": "campo", "formula": "Destinatario", ... },
//           { "tipo": "linea", "x": 10, "y": 0, "x2": 200, "y2": 0, "grosor": 0.3 },
//           { "tipo": "caja", "x": .., "y": .., "ancho": .., "alto": .. },
//           { "tipo": "imagen", "campo": "PDFCode", ... },     (BMP bytes; modules kept sharp)
//           { "tipo": "code128", "campo" | "formula": ..., ... },   (font text, bar height = alto)
//           { "tipo": "pagina", "texto": "Página {pagina} de {paginas}" },
//           { "tipo": "suma", "campo": "nImporte", "formato": "#,##0.00" } ] } ] }
//
// Element keys besides those: "fuente" (family, "Arial"), "puntos" (9),
// "negrita", "cursiva", "ajustar" (word wrap), "alineacion" ("izquierda",
// "centro", "derecha"), "formato". x is in mm from the paper's left edge, y in
// mm from the band's top; the top and bottom margins place the bands. "consulta", "laterales",
// "orden" and "destinatario" name a saved query, tables and columns: letters, digits and "_".
// Errors give the line and column of a syntax error, or the place of the
// wrong entry ("sección 2, elemento 3").
#include <QString>

#include "platform/report/DefinicionInforme.h"
#include "platform/report/ErroresInforme.h"

namespace PlantillaInforme {
// Reads a template file; false with `error` set on failure.
bool Leer(const QString& ruta, DefinicionInforme& definicion, ErrorInforme& error);
// Parses a template text (`origen` names the file in messages).
bool Interpretar(const QByteArray& texto, const QString& origen, DefinicionInforme& definicion,
                 ErrorInforme& error);
// Whether a name may stand as an identifier in SQL (letters, digits, "_").
bool IdentificadorValido(const QString& nombre);
}
