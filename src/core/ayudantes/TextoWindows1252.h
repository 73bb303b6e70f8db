#pragma once
// Text as the single-byte Windows code page 1252 bytes the agency's readers
// take: PDF417 payloads, records files and diskette files.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Each character as its CP1252 byte; a character the code page lacks becomes
// "?", as the system's own conversion writes it. The fixed-width writer
// (RegistroFijo) refuses such a text, naming its field, before it gets here.
//   TextoCp1252("Peña €") == "Pe\xF1" "a \x80"      TextoCp1252("Łódź") == "?\xF3" "d?"
QByteArray TextoCp1252(const QString& texto);

// The text of CP1252 bytes read from an agency file (the import files): every
// byte is one character, so a field cut by byte positions decodes on its own.
//   TextoDesdeCp1252("Pe\xF1" "a") == "Peña"
QString TextoDesdeCp1252(QByteArrayView bytes);

// What no import stores: a control byte (below 0x20, 0x7F: a bare CR, a NUL,
// a TAB splits or cuts the agency's fixed-width record) or one of the five
// bytes Windows-1252 leaves without a character (0x81, 0x8D, 0x8F, 0x90, 0x9D:
// "ü", "ì", "Å", "É", "Ø" of the old DOS code page, or half of a UTF-8 letter,
// as the 0x8D of "Í"), which the agency's files refuse once it is stored. The
// position of the first such byte of a line or field, or -1; every import
// refuses the line that holds one, with the line's own error.
//   PrimerByteQueNoEsTexto("PE\xD1" "A") == -1     PrimerByteQueNoEsTexto("D\xC3\x8D" "AZ") == 2
qsizetype PrimerByteQueNoEsTexto(QByteArrayView bytes);
// The same on a line already decoded by TextoDesdeCp1252 (the five decode to
// the C1 controls U+0081...): a control character or one Windows-1252 lacks.
qsizetype PrimerCaracterQueNoEsTexto(QStringView texto);

// Older exporting systems end a text file with one Ctrl+Z (0x1A, the DOS
// end-of-file mark): it is no part of the file. The bytes without that one
// mark at the very end; the imports read every file, or its last piece, through it.
//   SinMarcaFinDeArchivo("L1\r\n\x1A") == "L1\r\n"     SinMarcaFinDeArchivo("L1\x1A\x1A") == "L1\x1A"
QByteArrayView SinMarcaFinDeArchivo(QByteArrayView contenido);

// The file begins with UTF-8's byte-order mark: it was saved as UTF-8, not as
// the ANSI text (Windows-1252) the agency's layouts are.
bool EmpiezaConMarcaUtf8(QByteArrayView contenido);
inline const QString MensajeArchivoUtf8 =
    QStringLiteral("El archivo está en UTF-8: guárdelo como texto ANSI (Windows-1252).");

// The file begins with UTF-16's byte-order mark (Notepad's "Unicode", either
// byte order): every character is two bytes, so no line has the layout's width.
bool EmpiezaConMarcaUtf16(QByteArrayView contenido);
inline const QString MensajeArchivoUtf16 =
    QStringLiteral("El archivo está en Unicode: guárdelo como texto ANSI (Windows-1252).");
