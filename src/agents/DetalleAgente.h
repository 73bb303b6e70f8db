#pragma once
// The general agent's monthly detail listings without widgets: every
// withholding certificate (annulled ones marked) or every perception of the
// month with the month's totals, the saved query Q350 / Q360 the template
// reads, the one-line listing of a month without movements, and the check that
// the month's return was issued first.
//   const RegimenDetalle& r = RegimenDetalle::De(TipoDDJJAgente::Retenciones);
//   if (!ExisteDDJJEmitida(bd, r, cuit, mes * 10000 + anio)) ...
//   FormularioImpreso f = DescripcionDetalle(bd, r, datos, DestinoInforme::Impresora, titulo);
#include <QDate>
#include <QString>
#include <QStringList>

#include "agents/DeclaracionAgente.h"

struct RegimenDetalle {
    TipoDDJJAgente tipo;
    QString consulta;             // "Q350" / "Q360"
    QString plantilla;            // "crppSI2212.rpt" / "crppsi2222.rpt"
    int conceptoVencimiento;      // 8 / 7 in the fiscal calendar
    QStringList destinatarios;    // printed in order; a preview shows the first
    QString palabra;              // "retenciones" / "percepciones"
    QString faltaDDJJ;            // the refusal when the month's return was not issued
    QString errorInforme;         // the first line of a failed report's box
    static const RegimenDetalle& De(TipoDDJJAgente tipo);
};

// The agent row holds that period (month * 10000 + year) with the return issued. Throws ExcepcionBD.
bool ExisteDDJJEmitida(BaseDatos& bd, const RegimenDetalle& r, qint64 cuit, int periodoMMAAAA);

struct TotalesDetalle {
    Importe impuesto, adicional;   // annulled withholdings left out; credit notes subtract
    Importe retencionesRI;         // tax plus additional of the certificates paid with them ('B')
    Importe total;                 // impuesto + adicional - retencionesRI, not limited at zero
};
TotalesDetalle SumarDetalle(BaseDatos& bd, const RegimenDetalle& r, qint64 cuit, int anio, int mes);

struct DatosDetalle {
    qint64 cuit = 0;
    int anio = 0, mes = 0;
    QString vencimiento;   // the due date as the window shows it
};

// Rows the month's listing has (0: the one-line listing of an empty month). Throws ExcepcionBD.
int FilasDetalle(BaseDatos& bd, const RegimenDetalle& r, const DatosDetalle& d);

// The whole print without a symbol: the saved query (the empty-month line when
// `vacio`), the totals as constants, the copies for the destination.
FormularioImpreso DescripcionDetalle(const RegimenDetalle& r, const DatosDetalle& d, const TotalesDetalle& t, bool vacio,
                                     DestinoInforme destino, const QString& titulo);
