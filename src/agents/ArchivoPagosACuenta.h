#pragma once
// The payment-on-account diskette file without widgets: the rows of one
// agent's period, their 191-character lines and the file's name.
//   const Registros filas = FilasArchivoPagosACuenta(bd, cuit, periodo);
//   const QList<QByteArray> lineas = LineasPagosACuenta(filas, periodo);   // throws ErrorCampoFijo
//   const QString nombre = NombreArchivoPagosACuenta(carpeta, msknCuit->text(), periodo);
#include <QByteArray>
#include <QList>
#include <QString>

class BaseDatos;
class Registros;

inline constexpr int LargoLineaPagosACuenta = 191;

// The agent's rows whose invoice date falls in the period (month x 10000 + year),
// the date the listing, the closing and the direct return place them by.
Registros FilasArchivoPagosACuenta(BaseDatos& bd, qlonglong cuit, int periodoMMAAAA);

// One line per row, Windows-1252. A value wider than its field stops the
// file (ErrorCampoFijo naming it) instead of shifting the rest of the line.
QList<QByteArray> LineasPagosACuenta(const Registros& filas, int periodoMMAAAA);

// In the chosen folder: "PagCta", the CUIT as displayed with its hyphens, the
// period in six digits (month first), ".txt".
QString NombreArchivoPagosACuenta(const QString& carpeta, const QString& cuitMostrado, int periodoMMAAAA);

// The agent row's state once its file was copied: nCodEstPC = 4. Throws ExcepcionBD.
void MarcarArchivoPagosACuenta(BaseDatos& bd, qlonglong cuit);
