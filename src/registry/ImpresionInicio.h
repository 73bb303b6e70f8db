#pragma once
// Form 2263's print without widgets: payload 101 from the stored rows, the
// saved query Q2263a the template reads, the tax formulas, and the whole
// print description for the one form-print path.
//   FormularioImpreso f = DescripcionImpresion2263(BD(), cuit, sociosEnPantalla, windowTitle());
//   ImprimirFormulario(BD(), f, this);
#include <QList>
#include <QString>

#include "core/impresion/ImpresionFormulario.h"
#include "registry/InicioActividades.h"

class BaseDatos;

inline constexpr int LargoPayload101 = 904;
inline const QString ConsultaInicio = QStringLiteral("Q2263a");
inline const QString PlantillaInicio = QStringLiteral("crppSI2101.rpt");

// The 904 characters for the CUIT's stored registration: activities by
// nRubro, taxes by code, partners by nSocio. Throws ErrorCampoFijo when a
// row is missing (registration with its legal locality and an activity of
// the catalogue, or a tax) or a value does not fit its field; ExcepcionBD on
// a failed read.
QString Payload101(BaseDatos& bd, const QString& cuit);

// Q2263a: one row per activity of the catalogue, ordered by its column
// nRubro; every column under a name of its own. The registry locality's name
// is blank when the code names no locality. The CUIT is the print's constant
// ConstanteCuit2263 (a number), so the text is the same for every taxpayer and
// a print after another one leaves the saved query as it is.
inline const QString ConstanteCuit2263 = QStringLiteral("nCuit");
QString SqlQ2263a(const FormularioImpreso& f);

// "cDescImpuesto" n and "nImpuesto" n ("Sí"/"No") for each tax the form
// offers, then "cSello" (the stored agent kind in words). Throws ExcepcionBD.
QList<FormulaFormulario> FormulasImpuestos2263(BaseDatos& bd, const QString& cuit);
// "cAyNSoc" i, "nDocSoc" i (the CUIT as "##-########-#"), "cFuncSoc" i and
// "cDomiSoc" i of the five partner rows as the window shows them.
QList<FormulaFormulario> FormulasSocios2263(const QList<SocioInicio>& socios);

// What every registration form's print says and checks: the window's caption
// as title, its error suffix, "Imposible generar código PDF." / "Imposible
// generar imagen PDF.", and no print when the saved query has no row (the
// report's read tells).
void CompletarImpresionRegistro(FormularioImpreso& f, const QString& titulo, const QString& sufijoError);

// Everything the print needs; `titulo` is the window's caption.
FormularioImpreso DescripcionImpresion2263(BaseDatos& bd, const QString& cuit, const QList<SocioInicio>& socios,
                                           const QString& titulo);
