#pragma once
// The records file the agency's receiving system Tabex reads: one fixed-width
// line per withholding record of a period, in the layout of the agent's kind
// (RetSellE 232, RetSellA 289, RetSellV 173 characters), each line as
// Windows-1252 bytes ended by CR LF. A value that does not fit its field
// stops the whole file: Tabex must never get a line whose later fields moved.
//   const Registros filas = FilasTabex(bd, LayoutTabex::Automotores, cuit, 2024, 3);   // one reading
//   const QList<QByteArray> lineas = LineasTabex(LayoutTabex::Automotores, filas, 2024, 3);  // throws ErrorCampoFijo
//   LineasTabexDe(bd, LayoutTabex::Automotores, cuit, 2024, 3)   // the same lines, read as they come
//   NombreArchivoTabex(LayoutTabex::Automotores, "20-12345678-6", 2024, 3) == "RetSellA20-12345678-6032024.txt"
#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/db/BaseDatos.h"

enum class LayoutTabex { Escribanos = 1, Automotores = 2, Varios = 3 };

// "RetSellE", "RetSellA", "RetSellV".
QString PrefijoTabex(LayoutTabex layout);
// Characters of a line without its CR LF: 232, 289, 173.
int LargoTabex(LayoutTabex layout);
// The prefix, the CUIT as its box shows it (with hyphens), the month "00", the year "0000", ".txt".
QString NombreArchivoTabex(LayoutTabex layout, const QString& cuitConGuiones, int anio, int mes);

// The rows of the period for the agent, read by one statement in key order:
// deeds of the period (nPeriRet); receipts perceived in its month and not
// annulled; stamps dated in its month. Failures reach the caller (ExcepcionBD).
Registros FilasTabex(BaseDatos& bd, LayoutTabex layout, qint64 cuit, int anio, int mes);

// Every line of the rows (without CR LF), each exactly LargoTabex bytes. The
// first value that cannot be written in its field (too wide, negative, not a
// date) throws ErrorCampoFijo naming the record by its key and the field.
QList<QByteArray> LineasTabex(LayoutTabex layout, const Registros& filas, int anio, int mes);

// The lines of the period's rows as they are read (one statement, the same
// rows and order as FilasTabex, no snapshot held); empty when there is none.
// Throws ErrorCampoFijo as LineasTabex, ExcepcionBD on a failed read.
QList<QByteArray> LineasTabexDe(BaseDatos& bd, LayoutTabex layout, qint64 cuit, int anio, int mes);

// Whether the period (YYYYMM) may be written: the agent's stamp state says a
// return was saved (nSellCEst above 0) for that very period, and the return
// is still stored (a deleted return leaves the state as it was).
bool PeriodoAdmitidoTabex(BaseDatos& bd, qint64 cuit, int periodo);
