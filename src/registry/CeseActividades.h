#pragma once
// Form 2275, cessation of activities, without widgets: the real domicile at
// the cessation and its date stored in InicioActiv, as one unit of work on the
// save-and-retry path.
//   DatosCese d{cuit, real, QDate(2024, 6, 30)};
//   switch (GrabarCese(BD(), d, PreguntarReintento({windowTitle(), " (Actualizar)", {}}))) ...
#include <QDate>
#include <QString>

#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "core/impresion/PreparacionImpresion.h"
#include "registry/DomiciliosFormulario.h"

class BaseDatos;

struct DatosCese {
    QString cuit;   // 11 digits
    DomicilioTipeado real;
    QDate cese;     // null: no date
};

// Updates the nine real-domicile columns and fCese of the InicioActiv row,
// or inserts the row, for a CUIT that has a 0719Con row (read again inside
// the transaction). Texts as typed ("" when empty), numbers 0 when empty,
// fCese "yyyy-mm-dd" or null. The form's print (payload 104 and its symbol)
// is proved on the rows as they would stand, inside the same transaction,
// when the taxpayer has an activity to print it with: a value it would refuse
// writes nothing, gives NoImprime and says why in `noImprime`.
ResultadoFormulario GrabarCese(BaseDatos& bd, const DatosCese& d, const AnteFalloBD& alFallar,
                               std::optional<FalloPreparacion>* noImprime = nullptr);
