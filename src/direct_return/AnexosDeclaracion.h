#pragma once
// The annex rows of the direct return (0719ReP), without widgets: the rows of
// one taxpayer, kind and period in load order, the incremental search of an
// agent among them, a new row numbered after the greatest order, the amount
// written into one row and a row deleted.
//   const AnexoDeclaracion anexo{cuit, TipoAnexo::Retencion, 202403};
//   Registros filas = LeerFilasAnexo(bd, anexo);          // Fila, nOrden, nCuitAgte, nImporte...
//   BusquedaAgente b = BuscarAgenteEnGrilla(agentes, "27");
//   std::optional<qlonglong> f = AgregarFilaAnexo(bd, anexo, 27234567891, alFallar);
//   GrabarImporteAnexo(bd, anexo, *f, Importe::DesdeCentavos(15000), alFallar);
//   EliminarFilaAnexo(bd, anexo, *f);
// A row is named by its stored row (rowid) together with its taxpayer, kind
// and period, so a row of another annex is never touched.
#include <QList>
#include <QString>
#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Importe.h"
#include "core/impresion/PreparacionImpresion.h"
#include "direct_return/DeclaracionDirecta.h"

class BaseDatos;
class Registros;

// One annex of one return: the taxpayer, the kind and the declared period (YYYYMM).
struct AnexoDeclaracion {
    qint64 cuit = 0;
    TipoAnexo tipo = TipoAnexo::Retencion;
    int periodo = 0;
};

// The annex's rows sorted by nOrden (then as stored): Fila (rowid), nOrden,
// nCuitAgte, nImporte, nCuit, nPeriodo, cTipReg. Throws ExcepcionBD.
Registros LeerFilasAnexo(BaseDatos& bd, const AnexoDeclaracion& anexo);

// The search while an agent's CUIT is typed, over the grid's agents in the
// grid's order. fila is the row made current (-1: the grid has no rows);
// cuit the whole CUIT (11 digits) of the first row whose CUIT begins with the
// typed digits, or "" when none does (the first row is then made current) or
// nothing is typed.
struct BusquedaAgente {
    int fila = -1;
    QString cuit;
};
BusquedaAgente BuscarAgenteEnGrilla(const QList<qint64>& agentes, const QString& digitos);

// A new row for that agent: nOrden = the annex's greatest plus 1 (1 for the
// first), amount 0, read and written in one transaction so two users adding at
// once never share an order. The annex's print is proved in that transaction
// on the rows as they would stand (its symbol: SimboloAnexo): an agent the
// symbol cannot take stores nothing and `noImprime` says why. The new row's
// Fila once committed; nullopt when refused or the failure was answered with Abandonar.
std::optional<qlonglong> AgregarFilaAnexo(BaseDatos& bd, const AnexoDeclaracion& anexo, qint64 cuitAgente,
                                          const AnteFalloBD& alFallar,
                                          std::optional<FalloPreparacion>* noImprime = nullptr);

// The amount of one row of the annex, its print proved as above (an agent's
// sum the symbol cannot carry stores nothing). True once committed (a row
// deleted meanwhile is left alone); false when refused or the failure was answered with Abandonar.
bool GrabarImporteAnexo(BaseDatos& bd, const AnexoDeclaracion& anexo, qlonglong fila, Importe importe,
                        const AnteFalloBD& alFallar, std::optional<FalloPreparacion>* noImprime = nullptr);

// Deletes one row of the annex. Throws ExcepcionBD.
void EliminarFilaAnexo(BaseDatos& bd, const AnexoDeclaracion& anexo, qlonglong fila);

// Every annex a unit's writes touch (a row typed, changed, deleted, imported,
// or any later road) proves its form at the commit, as a typed row does
// (VigilarImpresiones, core/impresion/PreparacionImpresion.h): the program sets
// it once at start-up.
void VigilarImpresionesAnexos();
