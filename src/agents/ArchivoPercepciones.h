#pragma once
// The perception diskette file without widgets: the agent's perceptions of one
// month, credit notes included, their 127-character lines and the file's name.
//   const Registros filas = FilasArchivoPercepciones(bd, cuit, periodo);
//   const QList<QByteArray> lineas = LineasPercepciones(filas, periodo);   // throws ErrorCampoFijo
//   const QString nombre = NombreArchivoPercepciones(carpeta, msknCuit->text(), periodo);
#include <QByteArray>
#include <QList>
#include <QString>

class BaseDatos;
class Registros;

inline constexpr int LargoLineaPercepciones = 127;

// The agent's perceptions dated in the period (month x 10000 + year), in the
// order they were stored. Throws ExcepcionBD.
Registros FilasArchivoPercepciones(BaseDatos& bd, qlonglong cuit, int periodoMMAAAA);

// One line per row, Windows-1252; amounts in whole cents without their sign
// (a credit note is told by its voucher type). A value wider than its field
// stops the file (ErrorCampoFijo naming it).
QList<QByteArray> LineasPercepciones(const Registros& filas, int periodoMMAAAA);

// In the chosen folder: "Per", the CUIT as displayed with its hyphens, the
// period in six digits (month first), ".txt".
QString NombreArchivoPercepciones(const QString& carpeta, const QString& cuitMostrado, int periodoMMAAAA);
