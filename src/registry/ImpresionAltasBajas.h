#pragma once
// Form 2267's print without widgets: payload 102 from the stored rows and
// the movements on screen (the print gate keeps them equal to what was just
// saved), the saved query Q2263b over DetTemporal, the formulas by slot, and
// the whole print description for the one form-print path.
//   PantallaAltasBajas p{cuit, impuestos, actividades, conMovimientos, "Responsable Inscripto", "Escribano"};
//   ImprimirFormulario(BD(), DescripcionImpresion2267(p, windowTitle()), this);
#include <QList>
#include <QString>

#include "core/impresion/ImpresionFormulario.h"
#include "registry/AltasBajas.h"

class BaseDatos;

inline constexpr int LargoPayload102 = 524;
inline constexpr int MaxMovimientos2267 = 10;   // tax and activity slots of payload 102 each
inline const QString ConsultaAltasBajas = QStringLiteral("Q2263b");
inline const QString PlantillaAltasBajas = QStringLiteral("crppSI2102.rpt");

// What the print takes from the window.
struct PantallaAltasBajas {
    QString cuit;
    QList<MovimientoImpuesto> impuestos;      // every tax row, in row order, ticks as after the save
    QList<MovimientoActividad> actividades;   // the grid rows that hold a code, in grid order
    bool conMovimientos = false;              // what the last save left in DetTemporal
    QString regimen;                          // the VAT text without its "n - "
    QString descripcionSello;                 // the stored agent kind in words
};

// The 524 characters. Throws ErrorCampoFijo when the registration or its
// taxpayer is missing or a value does not fit its field (the message names
// it); ExcepcionBD on a failed read. No 0719Det row is needed: removing the
// last activity is an ordinary 2267.
QString Payload102(BaseDatos& bd, const PantallaAltasBajas& p);

// Q2263b: one row per DetTemporal row of the CUIT, the real locality under
// cNomLocR, nCodPostR, cNomProvR; NombreRubro from 0719Rub when movements
// were declared, "" (0719Rub left out) otherwise.
QString SqlQ2263b(const QString& cuit, bool conMovimientos);

// Slots 3i "Impuesto" i, 3i + 1 "AB" i, 3i + 2 "Fecha" i per tax row, 35
// "cSello" when the stamp-duty row is ticked, 3N + 3 "Regimen".
QList<FormulaFormulario> Formulas2267(const PantallaAltasBajas& p);

// Everything the print needs; `titulo` is the window's caption.
FormularioImpreso DescripcionImpresion2267(const PantallaAltasBajas& p, const QString& titulo);
