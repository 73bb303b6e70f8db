#pragma once
// Text as the single-byte Windows code page 1252 bytes the agency's readers
// take: PDF417 payloads, records files and diskette files.
#include <QByteArray>
#include <QString>

// Each character as its CP1252 byte; a character the code page lacks becomes
// "?", as the system's own conversion writes it, so one odd letter in a name
// does not stop a print or a file.
//   TextoCp1252("Peña €") == "Pe\xF1" "a \x80"      TextoCp1252("Łódź") == "?\xF3" "d?"
QByteArray TextoCp1252(const QString& texto);

// The text of CP1252 bytes read from an agency file (the import files): every
// byte is one character, so a field cut by byte positions decodes on its own.
//   TextoDesdeCp1252("Pe\xF1" "a") == "Peña"
QString TextoDesdeCp1252(const QByteArray& bytes);
