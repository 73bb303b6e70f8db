#pragma once
// "Resultados.log", the report every file import of the program writes in its
// folder: lines in the Windows code page, each ended by CR LF, then the notice
// and the text viewer.
//   QFile::remove(RutaResultados());
//   if (!AgregarResultados({"Importación de Anexos"})) ...;   // appended
//   MostrarResultados();   // "Se ha generado el archivo 'Resultados.log'", then the viewer
#include <QByteArray>
#include <QString>
#include <QStringList>

QString RutaResultados();

// Each line as its Windows-1252 bytes followed by CR LF.
QByteArray LineasWindows(const QStringList& lineas);

// The lines appended to the file (made when missing). False when it cannot be written.
bool AgregarLineas(const QString& ruta, const QStringList& lineas);
// The same on RutaResultados(); when it cannot be written the user is told so
// once per call (critical box titled "Error") and false is returned.
bool AgregarResultados(const QStringList& lineas);

// When the report exists: normal pointer, "Se ha generado el archivo
// 'Resultados.log'" (information, "Importación") and the report opened in the
// text viewer, not waited for. Nothing when it does not exist.
void MostrarResultados();
