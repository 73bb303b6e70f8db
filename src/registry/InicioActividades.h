#pragma once
// Form 2263, start of activities, without widgets: the registration row
// (InicioActiv), the activities with the stamp-agent kind, the partners and
// the taxes, each saved as one unit of work on the save-and-retry path, and
// the reads the window loads them with. The window copies its boxes into
// these structures; nothing here shows a box.
//
//   RegistroInicioActiv r;  r.cuit = "20123456786";  r.inicioAct = QDate(2024, 3, 1); ...
//   GrabarInicioActiv(BD(), r, PreguntarReintento({windowTitle(), " (GrabarInicioActiv)", {}}));
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "platform/db/BaseDatos.h"
#include "registry/Contribuyentes.h"

// The real domicile's columns of InicioActiv, as the registration forms' boxes hold them.
struct DomicilioReal {
    qlonglong codCalleR = 0;
    QString nomCalleR;
    QString barrioR;
    qlonglong nroDomR = 0;
    QString pisoR;
    QString deptoR;
    QString estPostalR;
    QString telR;
    qlonglong codLocR = 0;
};

// The 26 columns form 2263 writes (fCese, set by the cessation form, is never
// touched), as they are stored.
struct RegistroInicioActiv {
    QString cuit;                     // 11 digits
    QDate inicioAct;                  // null: no date
    DomicilioReal real;               // the post code is stored without blanks around it
    int forJuridica = 1;              // 1..17
    qlonglong qLocales = 0;
    QDate contSocial;
    qlonglong anoDura = 0;
    std::optional<int> cierreEjer;    // 100 * day + month; nullopt: no close given
    QDate fechaInscRegCom;
    QString inscRegCom;
    qlonglong locaRegCom = 0;
    qlonglong qEmpl = 0;
    bool lContab = false;
    QString lugConta;
    int tipoDocum = 1;                // 1..4
    std::optional<qlonglong> docum;
    std::optional<qlonglong> ctaCte;  // digits without "/", check digit last
    int tipoIva = 1;                  // 1..4 (the list's item data + 1)
    std::optional<qlonglong> inscripcion;
};

struct SocioInicio {
    QString nombre;      // cAyNSoc, 30
    QString cuit;        // digits; empty: no CUIT (stored as 0)
    QString funcion;     // cFuncSoc, 15
    QString domicilio;   // cDomiSoc, 35
};

// Tax codes with a meaning of their own in this form.
inline constexpr int ImpuestoConEmpleados = 2;
inline constexpr int ImpuestoSellos = 7;
inline constexpr int ImpuestoFueraDe2263 = 8;

// The form's fixed lists (item data, text), in their order; each starts on its first item.
const QList<QPair<int, QString>>& ListaTiposDocumento();   // 1..4, stored as is
const QList<QPair<int, QString>>& ListaTiposIva();         // 0..3, stored + 1
const QList<QPair<int, QString>>& ListaFormasJuridicas();  // 1..17, stored as is
// Names of their mirror tables (the combo boxes' names).
inline const QString TablaTiposDocumento = QStringLiteral("cbonTipoDocum");
inline const QString TablaTiposIva = QStringLiteral("cbonTipoIVA");
inline const QString TablaFormasJuridicas = QStringLiteral("cbonForJuridica");

// Close of the business year: 100 * day + month, and back. The date is built
// in a leap year, so 29 February survives a load and a save.
int CodigoCierre(const QDate& diaYMes);
QDate FechaCierre(int codigo);   // null when the code is no day and month

// ---------------------------------------------------------------- reads (throw ExcepcionBD)

// The taxes the form offers: Impuesto by code, without code 8.
QList<QPair<int, QString>> LeerImpuestosFormulario(BaseDatos& bd);
// The taxpayer's ContribImpuesto codes, by code.
QList<int> LeerImpuestosContribuyente(BaseDatos& bd, const QString& cuit);
// The partners by nSocio, without gaps.
QList<SocioInicio> LeerSocios(BaseDatos& bd, const QString& cuit);
// nSellTipo of the agent row; nullopt without one.
std::optional<int> LeerTipoSello(BaseDatos& bd, const QString& cuit);
// The stored InicioActiv row (every column, as the binding by name reads it);
// an empty result when the taxpayer has none.
Registros LeerFilaInicioActiv(BaseDatos& bd, const QString& cuit);

// Description of a stamp-agent kind ("Escribano" ... "Escribano y Reg.Automotor"); "" for any other.
QString DescripcionTipoSello(int tipo);

// ---------------------------------------------------------------- save steps

// Each step is one unit of work on the save-and-retry path: Retry runs the
// whole step again, Cancel rolls it back, so the stored rows are never left
// half replaced. True once committed.

// Updates the row's 26 columns, or inserts the row when the taxpayer has none.
bool GrabarInicioActiv(BaseDatos& bd, const RegistroInicioActiv& r, const AnteFalloBD& alFallar);
// The activities (nRubro 1..n in the order given, amounts not written; the
// codes of `noMostradas` kept as stored) and, when tipoSello is given,
// nSellTipo of the agent row (by update only).
bool Grabar0719Det(BaseDatos& bd, const QString& cuit, const QList<ActividadContribuyente>& actividades,
                   std::optional<int> tipoSello, const AnteFalloBD& alFallar,
                   const QList<qlonglong>& noMostradas = {});
// The partner rows whose name is not empty, nSocio = screen row + 1.
bool GrabarContSocio(BaseDatos& bd, const QString& cuit, const QList<SocioInicio>& socios,
                     const AnteFalloBD& alFallar);
// Rewrites only the codes the form offers (ofrecidos): a code it does not
// show (8, stored by the activity-movements form) is kept.
bool GrabarContribImpuesto(BaseDatos& bd, const QString& cuit, const QList<int>& marcados,
                           const QList<int>& ofrecidos, const AnteFalloBD& alFallar);

// ---------------------------------------------------------------- mirror tables

// A fixed list copied into a table of its name (Code 16-bit integer with the
// primary index "PrimaryKey", Desc text) for the print's query: created when
// missing and rebuilt only when its rows differ from the list, in one unit of
// work, so a load does not drop a table another computer's print may be reading.
bool GrabarTablaEspejo(BaseDatos& bd, const QString& tabla, const QList<QPair<int, QString>>& items,
                       const AnteFalloBD& alFallar);
