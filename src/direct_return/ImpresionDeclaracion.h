#pragma once
// The direct return's print without widgets, every value from the stored
// return (LeerDeclaracionGuardada): payload 201, the 39 digits of the Code 128
// payment code, the saved query Q210a the template reads (the stored header
// and the declared activities' lines, the payment code as a constant column)
// and the formulas with the stored totals, as one print description for the
// form-print path. Each annex (withholdings, perceptions suffered) prints the
// same way on its own form: payload 202 or 203 with the per-agent sums,
// Q210a1, crppsi2201a.rpt. The return window and the print window print
// through these, so both give the same bytes for one stored return.
//   std::optional<DeclaracionDirectaGuardada> d = LeerDeclaracionGuardada(BD(), cuit, 2024, 3);
//   FormularioImpreso f = DescripcionImpresionDeclaracion(*d, {"Para ZRT", "P/Contribuyente"}, caption);
//   ImprimirFormulario(BD(), f, this);
//   FormularioImpreso a = DescripcionImpresionAnexo(*d, TipoAnexo::Retencion, {"Para ZRT", "P/ Contribuyente"}, caption);
//   ImprimirFormulario(BD(), a, this);                  // an annex without rows: SinFilas, quietly
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Importe.h"
#include "core/impresion/ImpresionFormulario.h"
#include "core/impresion/PreparacionImpresion.h"
#include "direct_return/DeclaracionDirecta.h"

inline constexpr int LargoPayload201 = 478;
inline constexpr int LargoCodigoPago201 = 39;
// Payloads 202 and 203: the head (form code, CUIT, year, month, count), then one block per agent.
inline constexpr int LargoCabeceraAnexo = 23;
inline constexpr int LargoBloqueAgente = 22;
inline const QString ConsultaDeclaracion = QStringLiteral("Q210a");
inline const QString PlantillaDeclaracion = QStringLiteral("crppsi2201.rpt");
inline const QString ConsultaAnexo = QStringLiteral("Q210a1");
inline const QString PlantillaAnexo = QStringLiteral("crppsi2201a.rpt");

// The 478 characters of the stored return. Throws ErrorCampoFijo naming a
// field that does not fit (a name beyond 30 characters, an amount too large
// for its field). A negative amount is "-" and its cents zero-padded to the
// field's width.
QString Payload201(const DeclaracionDirectaGuardada& d);
// "201", CUIT, year, month, the total in cents (11), the due date. Throws
// ErrorCampoFijo as Payload201; nullopt when the return stored no due date.
std::optional<QString> DigitosCodigoPago201(const DeclaracionDirectaGuardada& d);

// Q210a: one row per declared line of the stored return, in its grid's order
// (0719BolDet; stored before those were kept, its activities' 0719Det rows;
// the codes are numbers from the code).
QString SqlDeclaracion(const FormularioImpreso& f, const DeclaracionDirectaGuardada& d);

// The return as its forms carry it: every payload 201 field and the payment
// code's amount; the ErrorCampoFijo of the first value that does not fit, or nullopt.
std::optional<ErrorCampoFijo> CampoQueNoCabe201(const DeclaracionDirectaGuardada& d);

// One copy per recipient, formula 12 (Destinatario) set for each; every value
// from the stored return, the total in words too. The print goes on only while
// the return stored is still `d` (read again inside the print's transaction):
// otherwise it ends as SinFilas, quietly, for the caller to look again.
// Throws ErrorCampoFijo as Payload201, before anything is written.
FormularioImpreso DescripcionImpresionDeclaracion(const DeclaracionDirectaGuardada& d, const QStringList& destinatarios,
                                                  const QString& titulo);

// Payload 202 (withholdings) or 203 (perceptions): 23 + 22 characters per
// agent, the agents in the order given (ascending CUIT). A negative sum keeps
// its field's width with a leading "-". Throws ErrorCampoFijo naming a field
// that does not fit (an agent's CUIT that is not 11 digits, more than 999
// agents, a sum beyond eleven digits).
QString PayloadAnexo(TipoAnexo tipo, const QString& cuit, const QString& anio, const QString& mes,
                     const QList<SumaAgente>& agentes);

// The annex's payload from its rows as stored: the agents of the kind for the
// stored return's CUIT and period, with their sums. Throws ErrorCampoFijo as PayloadAnexo.
QString GenerarCodigoPDFRep(BaseDatos& bd, const DeclaracionDirectaGuardada& d, TipoAnexo tipo);

// Q210a1: one row per agent of the taxpayer's annex rows of that period and kind.
QString SqlAnexo(qint64 cuit, int periodo, TipoAnexo tipo);

// The first annex whose print would fail on its rows as stored, found by the
// print's own symbol step (PrepararSimbolo): a field that does not fit (an
// agent's CUIT, a per-agent sum, the count of agents), or more agents than its
// one PDF417 symbol holds; nullopt when both print. Throws ExcepcionBD.
std::optional<std::pair<TipoAnexo, FalloPreparacion>> AnexoQueNoCabe(BaseDatos& bd, const DeclaracionDirectaGuardada& d);

// An annex refused by its symbol: its agents and the most its one symbol
// holds (the whole agent blocks of this payload within the symbol's capacity);
// nullopt when the refusal was a field.
struct AgentesDelSimbolo {
    int agentes = 0, admitidos = 0;
};
std::optional<AgentesDelSimbolo> AgentesQueNoCaben(const FalloPreparacion& fallo);

// The annex's print as a save proves it: its symbol from the rows as stored.
// An annex prints on one form with one symbol holding all of it, so it holds as
// many agents as that symbol's capacity for its digits allows: 118 at the
// symbol's fixed settings (some 2,620 digits), while its count field would allow
// 999. The agent that would pass it is not added, the import of a file that
// would pass it stores nothing and says so in its report, and a return whose
// stored annex passes it is not saved; each refusal names the annex and both
// counts (AgentesQueNoCaben).
FormularioImpreso SimboloAnexo(qint64 cuit, int periodo, TipoAnexo tipo);

// One copy per recipient, formula 1 (Destinatario) set for each; the total in
// words is the one the return stored. The payload is built inside the print's
// transaction from the rows as stored; a period without rows of the kind
// prints nothing and says nothing.
FormularioImpreso DescripcionImpresionAnexo(const DeclaracionDirectaGuardada& d, TipoAnexo tipo, const QStringList& destinatarios,
                                            const QString& titulo);
