#pragma once
// Form 2268, change of name or domicile, without widgets: the change code
// worked out against the stored rows and the save of the new name and legal
// domicile (0719Con) with the real domicile (InicioActiv), as one unit of
// work on the save-and-retry path.
//   DatosCambio d{cuit, "PEREZ Y CIA.", legal, real};
//   QString tipo;
//   switch (GrabarCambio(BD(), d, PreguntarReintento({windowTitle(), " (Grabar0719Det)", {}}), &tipo)) ...
#include <QString>

#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "core/impresion/PreparacionImpresion.h"
#include "registry/DomiciliosFormulario.h"

class BaseDatos;

struct DatosCambio {
    QString cuit;          // 11 digits
    QString nuevoNombre;   // cRazSoc
    DomicilioTipeado legal;
    DomicilioTipeado real;
};

// Three characters: "1" when the stored name differs from the new one
// (letter case ignored, Unicode case folding), "2" when the legal domicile
// differs in street name, neighbourhood, number, floor, flat, postal code,
// telephone or locality, "3" when the real one does or has no row; "0" for
// each part that did not change. A stored null or blank text equals an empty
// box, a stored null number a box holding 0 or nothing; street codes take no
// part. Throws ExcepcionBD.
QString CalculaTipoCambio(BaseDatos& bd, const DatosCambio& d);

// The change code and both writes in one transaction, so a failure leaves
// both rows as they were and the next save computes the same code. The
// 0719Con row is read again inside it. Empty neighbourhood, floor and flat
// are stored as a single blank, except the neighbourhood of a new
// InicioActiv row, which stays "".
// The change code of a committed save goes into tipoCambio. The form's print
// (payload 103 and its symbol) is proved on the rows as they would stand,
// inside the same transaction: a value it would refuse writes nothing, gives
// NoImprime and says why in `noImprime`.
ResultadoFormulario GrabarCambio(BaseDatos& bd, const DatosCambio& d, const AnteFalloBD& alFallar,
                                 QString* tipoCambio, std::optional<FalloPreparacion>* noImprime = nullptr);
