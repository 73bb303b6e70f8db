#pragma once
// The withholding diskette file without widgets: the agent's withholdings of
// one month that are not annulled, their 104-character lines and the file's name.
//   const Registros filas = FilasArchivoRetenciones(bd, cuit, periodo);
//   const QList<QByteArray> lineas = LineasRetenciones(filas, periodo);   // throws ErrorCampoFijo
//   const QString nombre = NombreArchivoRetenciones(carpeta, msknCuit->text(), periodo);
#include <QByteArray>
#include <QList>
#include <QString>

class BaseDatos;
class Registros;

inline constexpr int LargoLineaRetenciones = 104;

// The agent's withholdings dated in the period (month x 10000 + year) whose state
// is not 'A' (an empty state is taken), in the order they were stored. Throws ExcepcionBD.
Registros FilasArchivoRetenciones(BaseDatos& bd, qlonglong cuit, int periodoMMAAAA);

// One line per row, Windows-1252. A value wider than its field (or negative)
// stops the file (ErrorCampoFijo naming it) instead of shifting the rest of the line.
QList<QByteArray> LineasRetenciones(const Registros& filas, int periodoMMAAAA);

// In the chosen folder: "Ret", the CUIT as displayed with its hyphens, the
// period in six digits (month first), ".txt".
QString NombreArchivoRetenciones(const QString& carpeta, const QString& cuitMostrado, int periodoMMAAAA);
