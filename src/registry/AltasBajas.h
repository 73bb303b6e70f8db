#pragma once
// Form 2267, addition and removal of activities and taxes, without widgets:
// the movements the window declares and the three save steps that apply each
// one as its own statement. Each step is one unit of work on the
// save-and-retry path (Retry runs the whole step again, Cancel rolls it
// back), so a step is never left half applied. The activity movements are
// kept in DetTemporal, per CUIT, for the print.
//
//   RegistroAltasBajas d;  d.cuit = "20123456786";  d.real.nomCalleR = "SAN MARTIN"; ...
//   GrabarInicioActiv2267(BD(), d, PreguntarReintento({windowTitle(), " (GrabarInicioActiv)", {}}));
//   bool conMovimientos = false;
//   GrabarRubros(BD(), cuit, actividades, &conMovimientos, aviso("GrabarRubros"));
//   QList<bool> marcas;
//   GrabarContribImpuesto2267(BD(), cuit, impuestos, tipoSello, &marcas, aviso("GrabarContribImpuesto"));
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "registry/InicioActividades.h"

class BaseDatos;

// A movement list's item data: "Alta" 0, "Baja" 1, "--" 2 (no movement).
enum class Movimiento { Alta = 0, Baja = 1, Ninguno = 2 };
QString TextoMovimiento(Movimiento m);   // "Alta", "Baja", "--"

// One tax row of the window.
struct MovimientoImpuesto {
    int codigo = 0;            // nImpuesto
    QString descripcion;       // cDescImpu, the check box's caption
    bool marcado = false;      // the taxpayer has it (ContribImpuesto), as the box shows it
    Movimiento movimiento = Movimiento::Ninguno;
    QDate fecha;
};

// One grid row that holds an activity code.
struct MovimientoActividad {
    qlonglong codigo = 0;      // nCodRubro
    double alicuota = 0;       // percent, read in the regional format
    Movimiento movimiento = Movimiento::Ninguno;
    QDate fecha;
};

// The twelve InicioActiv columns form 2267 writes.
struct RegistroAltasBajas {
    QString cuit;
    DomicilioReal real;        // the post code trimmed when the row is inserted
    qlonglong qEmpl = 0;
    int tipoIva = 1;           // 1..4
};

inline const QString TablaDetTemporal = QStringLiteral("DetTemporal");
// Mirror tables of the movement lists (the tax rows' and the grid's).
inline const QString TablaAltaBaja = QStringLiteral("cboAltaBaja");
inline const QString TablaAltaBajaAct = QStringLiteral("cboAltaBajaAct");
const QList<QPair<int, QString>>& ListaAltaBaja();      // 0 "Alta", 1 "Baja", 2 "--"
const QList<QPair<int, QString>>& ListaAltaBajaAct();   // 0 "Alta", 1 "Baja"

// The text DetTemporal and the print's formulas carry for a movement date.
QString TextoFechaMovimiento(const QDate& fecha);   // "dd/mm/yyyy"

// Impuesto by code. Throws ExcepcionBD.
QList<QPair<int, QString>> LeerImpuestos(BaseDatos& bd);

// Creates DetTemporal with its definition when it is missing (never dropped:
// the other computers' rows stay).
void CrearDetTemporal(BaseDatos& bd);

// Updates the twelve columns, or inserts them (post code trimmed) when the
// taxpayer has no row; the other columns keep their values.
bool GrabarInicioActiv2267(BaseDatos& bd, const RegistroAltasBajas& d, const AnteFalloBD& alFallar);

// Replaces the CUIT's DetTemporal rows with one per "Alta" or "Baja" and
// applies each movement to 0719Det: "Alta" inserts the code (nRubro empty) or
// updates its rate, "Baja" deletes it, "--" updates the rate of a stored
// code. Without movements DetTemporal gets the zero row (CUIT, 0, 0, "", "").
// *conMovimientos: whether any movement was declared (set once committed).
bool GrabarRubros(BaseDatos& bd, const QString& cuit, const QList<MovimientoActividad>& actividades,
                  bool* conMovimientos, const AnteFalloBD& alFallar);

// nSellTipo by update only (tipoSello: nullopt leaves it, 0 for "Baja",
// 1..4 for "Alta"), then each tax row: "Alta" of an unticked tax inserts
// it, "Baja" deletes it. *marcas: each row's tick after the step, set only
// once committed (a cancelled step leaves the caller's ticks as they were).
bool GrabarContribImpuesto2267(BaseDatos& bd, const QString& cuit, const QList<MovimientoImpuesto>& impuestos,
                               std::optional<int> tipoSello, QList<bool>* marcas, const AnteFalloBD& alFallar);
