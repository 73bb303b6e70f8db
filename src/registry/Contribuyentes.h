#pragma once
// Taxpayer registry: the 0719Con row of a registered taxpayer ('D'), its
// activities (0719Det), its agent row (0719ParAgen) and its InicioActiv row.
// Plain data and SQL only; the maintenance window copies its boxes into
// DatosContribuyente and asks the user through the AnteFalloBD it passes
// (the save-and-retry path of core/ayudantes/AyudantesBD.h).
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Domicilios.h"
#include "core/ayudantes/FilaLeida.h"

class BaseDatos;
class ExcepcionBD;

// Kind of the rows this registry keeps in 0719Con (clients and providers are 'I').
inline const QString TipoContribuyenteRegistro = QStringLiteral("D");

struct DatosContribuyente {
    QString cuit;          // the 11 digits, no hyphens
    QString razonSocial;   // cRazSoc, up to 30 characters
    qlonglong codCalle = 0;   // nCodCalle; 0 = street typed by hand
    QString nomCalle;      // cNomCalle, up to 22
    qlonglong nroDom = 0;     // nNroDom
    QString piso;          // cPisoDom, 2
    QString depto;         // cDeptoDom, 3
    QString barrio;        // cBarrioDom, 15
    QString estPostal;     // cEstPostal, 6; may be empty
    QString tel;           // cTel, 15; may be empty
    qlonglong codLoc = 0;     // nCodLoc

    bool operator==(const DatosContribuyente&) const = default;
};

// One used row of the activity grid.
struct ActividadContribuyente {
    qlonglong codRubro = 0;   // nCodRubro of 0719Rub
    double alicuota = 0;      // nAlicuota, percent 0..99.99
    QString nombre;           // cNomExtend; empty when the code left the catalogue
};

// Withholding and perception periods (PeriodoMMAAAA) of the agent row.
struct PeriodosAgente {
    qlonglong periRet = 0;
    qlonglong periPer = 0;
};

// Lookup by CUIT and kind 'D'. Throws ExcepcionBD.
std::optional<DatosContribuyente> BuscarContribuyente(BaseDatos& bd, const QString& cuit);
// The agent row's periods; a missing row or empty column reads as 0. Throws ExcepcionBD.
PeriodosAgente LeerPeriodosAgente(BaseDatos& bd, const QString& cuit);

// The activity catalogue as the selector's tree shows it: categories >
// divisions > activities, each level in table order. Throws ExcepcionBD.
struct RubroCatalogo {
    qlonglong codigo = 0;   // nCodRubro
    QString nombre;         // cNomExtend
    double alicuota = 0;    // nAlicuota, percent; 0 when empty
};
struct DivisionCatalogo {
    QString clave;          // nDivCateg as text
    QString descripcion;    // tDescDivExten
    QList<RubroCatalogo> rubros;
};
struct CategoriaCatalogo {
    QString clave;          // cCategoria
    QString descripcion;    // tDescExten
    QList<DivisionCatalogo> divisiones;
};
QList<CategoriaCatalogo> LeerCatalogoActividades(BaseDatos& bd);
// One activity of 0719Rub; nullopt when the code is not there. Throws ExcepcionBD.
std::optional<RubroCatalogo> BuscarRubro(BaseDatos& bd, qlonglong codigo);

enum class OrdenActividades { PorPosicion, PorCodigo };
// The taxpayer's 0719Det rows. Codes no longer in 0719Rub are kept, with an empty
// name, so that a wholesale save does not drop them.
QList<ActividadContribuyente> LeerActividades(BaseDatos& bd, const QString& cuit,
                                              OrdenActividades orden = OrdenActividades::PorPosicion);

using ResultadoGrabacion = ResultadoFilaLeida;

// The whole save in one transaction on the save-and-retry path: the 0719Con row
// (a new one when `leido` is empty, else the row read at lookup, rewritten),
// the agent row, the activities and the InicioActiv row. Before the first
// write the stored row is compared with `leido`: a difference is 3197 for
// alFallar, whose Retry writes this user's values over the other user's.
// `comoQuedo`, when given, receives the row as this save stored it (the
// `leido` of the next save from the same screen). `noMostradas`: as for
// GrabarActividades.
ResultadoGrabacion GrabarContribuyente(BaseDatos& bd, const DatosContribuyente& datos,
                                       const std::optional<DatosContribuyente>& leido,
                                       const QList<ActividadContribuyente>& actividades, const AnteFalloBD& alFallar,
                                       DatosContribuyente* comoQuedo = nullptr,
                                       const QList<qlonglong>& noMostradas = {});
// Each step alone, in its own transaction on the same path.
// Creates the agent row when missing; sets every general-regime state and the
// payments on account to 0 and keeps the stored periods. nSellTipo, the stamp
// state and nCorrela are not touched.
bool GrabarParAgen(BaseDatos& bd, const QString& cuit, const AnteFalloBD& alFallar);
// Replaces the taxpayer's 0719Det rows, nRubro 1..n in order, except the codes
// of `noMostradas` (stored rows the grid did not load), which stay as stored.
bool GrabarActividades(BaseDatos& bd, const QString& cuit, const QList<ActividadContribuyente>& actividades,
                       const AnteFalloBD& alFallar, const QList<qlonglong>& noMostradas = {});
// An InicioActiv row holding only nCuit when the taxpayer has none.
bool AsegurarInicioActiv(BaseDatos& bd, const QString& cuit, const AnteFalloBD& alFallar);

// Tables emptied of the taxpayer's rows by the delete, in order. The stamp-duty
// tables are not among them: a deleted taxpayer keeps its stamp records.
const QStringList& TablasEliminacionContribuyente();
// Deletes the taxpayer everywhere in one transaction (tables missing from the
// database are skipped). Returns false when it was given up: nothing is deleted then.
bool EliminarContribuyente(BaseDatos& bd, const QString& cuit, const AnteFalloBD& alFallar);
