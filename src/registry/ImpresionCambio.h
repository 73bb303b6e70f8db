#pragma once
// Form 2268's print without widgets: payload 103 from the rows as stored
// after the save, the saved query Cambio the template reads, and the whole
// print description for the one form-print path. The change code and both
// names reach Cambio as constant columns, never spliced into its text.
//   FormularioImpreso f = DescripcionImpresion2268(cuit, tipoCambio, txtNombre, strNomAnt, windowTitle());
//   ImprimirFormulario(BD(), f, this);
#include <QString>

#include "core/impresion/ImpresionFormulario.h"

class BaseDatos;

inline constexpr int LargoPayload103 = 228;
inline const QString ConsultaCambio = QStringLiteral("Cambio");
inline const QString PlantillaCambio = QStringLiteral("crppsi2103.rpt");

// The 228 characters: "103", the CUIT, the old and the new name, the legal
// and the real domicile fields. Throws ErrorCampoFijo when the real row or a
// locality is missing, the legal locality is 0, or a value does not fit;
// ExcepcionBD on a failed read.
QString Payload103(BaseDatos& bd, const QString& cuit, const QString& nombreViejo, const QString& nombreNuevo);

// Cambio's text for the CUIT (a number from the code): one row, every column
// under a name of its own (the real locality's as cNomLocR, nCodPostR, cNomProvR),
// then MarcaNombre, MarcaLegal and MarcaReal: "X" for each part that changed.
QString SqlCambio(const FormularioImpreso& f, const QString& cuit);

FormularioImpreso DescripcionImpresion2268(const QString& cuit, const QString& tipoCambio, const QString& nombreNuevo,
                                           const QString& nombreViejo, const QString& titulo);
