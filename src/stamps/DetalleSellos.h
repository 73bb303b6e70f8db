#pragma once
// What the detail prints SI 2701 to SI 2704 read: the choice of report by
// agent kind and option, its rows, the natures its lines
// name and the eight header texts. No widget here: frmP391 shows the results.
//   const int informe = CadenaDetalle(TipoSelloAgente(bd, cuit), opcion);   // 0: none
//   Registros filas = LeerFilasDetalle(bd, informe, cuit, 202405);
#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>

#include "platform/db/BaseDatos.h"

// The first and the day after the last day of a period's month as ISO text, for
// date columns stored as ISO text: col >= first AND col < next.
std::pair<QString, QString> RangoMes(int periodo);

// The report of a kind and the chosen option (0 to 3): 1 SI 2701, 2 SI 2702,
// 3 SI 2703, 4 SI 2704, 0 none.
int CadenaDetalle(int tipoAgente, int opcion);

// The report's rows of the agent and period, ordered so that a print repeats:
// deeds and stamps by their key, car receipts by number. The car rows carry
// cObserv1 ("Anulado" for an annulled receipt) and nTotImpu1 (0 for one).
Registros LeerFilasDetalle(BaseDatos& bd, int informe, qint64 cuit, int periodo);

// The natures of an operation kind: cCodNat -> cDesNat as stored.
QHash<QString, QString> LeerNaturalezas(BaseDatos& bd, int tipoOper);

// The header texts FldA to FldH: name, CUIT as shown, "MM/YYYY", due date as
// shown, address, locality, postcode, province; blanks of the printed widths
// without the taxpayer row or its locality.
QStringList CargaCabecera(BaseDatos& bd, qint64 cuit, const QString& cuitTexto, const QString& vencimiento, int ano,
                          int mes);
