#pragma once
// Form 2275's print without widgets: payload 104 from the rows as stored
// after the save, the saved query Q2275 (one row per activity of the
// catalogue) the template reads, and the whole print description for the one
// form-print path. The activities go by nRubro, then nCodRubro, in the query
// (through the template's order) and in the payload alike.
//   if (!HayActividadesImprimibles(BD(), cuit)) ...   // the window's message
//   ImprimirFormulario(BD(), DescripcionImpresion2275(cuit, cese, windowTitle()), this);
#include <QDate>
#include <QString>

#include "core/impresion/ImpresionFormulario.h"

class BaseDatos;

inline constexpr int LargoPayload104 = 267;
inline const QString ConsultaCese = QStringLiteral("Q2275");
inline const QString PlantillaCese = QStringLiteral("crppsi2104.rpt");
inline const QString MensajeSinActividades = QStringLiteral(
    "No puede imprimirse el formulario, dado que el contribuyente no tiene informadas actividades. ");

// The 267 characters: "104", the CUIT, the name, the legal and the real
// domicile fields, "N" (never added to ZRT 2000), the date ("yyyymmdd", 8
// blanks without one) and ten activity codes of 6 ("000000" for each place
// left). An activity missing from 0719Rub is among them. Throws
// ErrorCampoFijo without a row (no activity, a locality missing), with more
// than ten activities or a value that does not fit; ExcepcionBD on a failed read.
QString Payload104(BaseDatos& bd, const QString& cuit, const QDate& cese);

// Q2275's text for the CUIT (a number from the code): the 28 columns, then
// nRubro for the order.
QString SqlQ2275(const FormularioImpreso& f, const QString& cuit);

// Whether Q2275 would have a row: an activity of the catalogue, the
// taxpayer's row and both localities. Throws ExcepcionBD.
bool HayActividadesImprimibles(BaseDatos& bd, const QString& cuit);

FormularioImpreso DescripcionImpresion2275(const QString& cuit, const QDate& cese, const QString& titulo);
