#pragma once
// The primary-production database "Campestra.mdb", another system's file that
// this one only reads: a month's amounts of one taxpayer, summed from one of
// its tables (CUERPOP, CUERPOT). Its rows carry the month as text without a
// leading zero (MESPF "3"), the year as text (AÑOPF "2024") and the CUIT as
// eleven-digit text.
//   Importe p = SumaCampestra(carpeta, {"CUERPOP", "SBTCOSMEC", "IDCONTREM"}, cuit, 3, "2024", Importe::DesdeEntero(110));   // x 1.1
#include <QString>
#include <functional>

#include "core/ayudantes/Importe.h"

inline constexpr const char* ArchivoCampestra = "Campestra.mdb";

struct ColumnasCampestra {
    QString tabla;
    QString importe;   // the amount summed
    QString cuit;      // the taxpayer's column (IDCONTREM, IDCONT)
};

// Sum over the taxpayer's rows of that month and year of importe x porcentaje / 100,
// each product rounded to two decimals (halves away from zero) before the sum;
// an empty folder gives 0 without opening anything, and a Null amount counts 0.
// Throws ExcepcionBD when the file or its table cannot be read.
Importe SumaCampestra(const QString& carpeta, const ColumnasCampestra& columnas, const QString& cuit, int mes,
                      const QString& anio, Importe porcentaje);

// The one road by which a window proposes amounts from the file in carpeta:
// lectura runs its sums (SumaCampestra); when the file is missing, refuses its
// password or is damaged, the window's load goes on with 0 and the user is told
// "No se pudo leer Campestra.mdb en <carpeta>: <motivo>." (information, titulo).
//   Importe p = ProponerDesdeCampestra(carpeta, windowTitle(), [&] { return SumaCampestra(carpeta, ...); });
Importe ProponerDesdeCampestra(const QString& carpeta, const QString& titulo, const std::function<Importe()>& lectura);
