#pragma once
// Taxpayer registry: the 0719Con row of a registered taxpayer ('D'), its
// activities (0719Det), its agent row (0719ParAgen) and its InicioActiv row.
// Plain data and SQL only; the maintenance window copies its boxes into
// DatosContribuyente and asks the user through the ManejadorFallo it passes.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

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
};

// One used row of the activity grid.
struct ActividadContribuyente {
    qlonglong codRubro = 0;   // nCodRubro of 0719Rub
    double alicuota = 0;      // nAlicuota, percent 0..99.99
    QString nombre;           // cNomExtend; empty when the code left the catalogue
};

struct Localidad {
    QString nombre;      // cNomLoc
    QString codPostal;   // nCodPost as text
    QString provincia;   // cNomProv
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
// cNomCalle of a street code; nullopt when not in 0719Call.
std::optional<QString> BuscarCalle(BaseDatos& bd, qlonglong codCalle);
std::optional<Localidad> BuscarLocalidad(BaseDatos& bd, qlonglong codLoc);

enum class OrdenActividades { PorPosicion, PorCodigo };
// The taxpayer's 0719Det rows. Codes no longer in 0719Rub are kept, with an empty
// name, so that a wholesale save does not drop them.
QList<ActividadContribuyente> LeerActividades(BaseDatos& bd, const QString& cuit,
                                              OrdenActividades orden = OrdenActividades::PorPosicion);

// Asked for every failed statement: vbRetry runs the failed unit again; any other
// answer gives that step up (the handler shows whatever message is due).
using ManejadorFallo = std::function<int(const ExcepcionBD&)>;

// Writes the 0719Con row (a new one when alta) and, only when that worked, the
// agent row, the activities and the InicioActiv row, each a step of its own.
// Returns false when the 0719Con row could not be written.
bool GrabarContribuyente(BaseDatos& bd, const DatosContribuyente& datos, bool alta,
                         const QList<ActividadContribuyente>& actividades, const ManejadorFallo& fallo);
// Creates the agent row when missing; sets every general-regime state and the
// payments on account to 0 and keeps the stored periods. nSellTipo, the stamp
// state and nCorrela are not touched.
bool GrabarParAgen(BaseDatos& bd, const QString& cuit, const ManejadorFallo& fallo);
// Replaces the taxpayer's 0719Det rows in one transaction, nRubro 1..n in order.
bool GrabarActividades(BaseDatos& bd, const QString& cuit, const QList<ActividadContribuyente>& actividades,
                       const ManejadorFallo& fallo);
// An InicioActiv row holding only nCuit when the taxpayer has none.
bool AsegurarInicioActiv(BaseDatos& bd, const QString& cuit, const ManejadorFallo& fallo);

// Tables emptied of the taxpayer's rows by the delete, in order. The stamp-duty
// tables are not among them: a deleted taxpayer keeps its stamp records.
const QStringList& TablasEliminacionContribuyente();
// Deletes the taxpayer everywhere in one transaction (tables missing from the
// database are skipped). Returns false when it was given up: nothing is deleted then.
bool EliminarContribuyente(BaseDatos& bd, const QString& cuit, const ManejadorFallo& fallo);

// Empty floor, flat and neighbourhood are stored as a single blank.
QString TextoOBlanco(const QString& texto);
// A code typed in a box (street, locality, activity), blanks around it allowed;
// nullopt when the box is empty or does not hold a whole number.
std::optional<qlonglong> LeerCodigo(const QString& texto);
