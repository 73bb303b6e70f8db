#pragma once
// A save proves its prints: the symbol step every form print runs (its
// payload built on the rows as stored, then encoded), run by a save on the
// values it is about to store, inside the save's own transaction, so that a
// value no form can carry is refused when it is typed, never found at the
// print of a row already kept. The print (ImprimirFormulario) runs the same
// step, so what the save proved is what the print does.
//
//   std::optional<FalloPreparacion> fallo;
//   GrabarSiImprime(bd, [&] { EscribirFila(bd, fila); },
//                   [&](BaseDatos& b) { return QList<FormularioImpreso>{DescripcionDelMes(b, fila)}; },
//                   alFallar, fallo);
//   if (fallo) ...   // nothing was stored: name the box of fallo->campo
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "core/impresion/ImpresionFormulario.h"

class BaseDatos;

// What a print would refuse before it draws anything.
struct FalloPreparacion {
    QString campo;   // the payload field that does not fit (may be empty: a row that is missing)
    QString texto;   // the refusal as the print words it (the field, or the symbol's capacity)
    bool simbolo = false;   // the encoder refused the payload (texto: its capacity, or empty)
    // With simbolo: the payload's length and how many of its first characters
    // one symbol holds (-1: unknown, the refusal was not the length).
    int largo = 0, capacidad = -1;
};

// The print's symbol step for `f` (nothing when it has no symbol): the
// payload built (armarPayload on the rows as the open transaction sees them,
// or the text) and handed to the encoder, whose symbol then waits for the
// image step. nullopt when both went through. Throws ExcepcionBD.
std::optional<FalloPreparacion> PrepararSimbolo(BaseDatos& bd, const FormularioImpreso& f);

// The save's unit, then, in the same transaction and on the rows it has just
// written, PrepararSimbolo of every form `impresiones` describes; the first
// that would fail rolls the whole unit back (nothing stored) and is returned
// in `fallo`. True only when the unit was committed; database failures are
// answered by `alFallar` as GrabarConReintento does.
bool GrabarSiImprime(BaseDatos& bd, const std::function<void()>& unidad,
                     const std::function<QList<FormularioImpreso>(BaseDatos&)>& impresiones, const AnteFalloBD& alFallar,
                     std::optional<FalloPreparacion>& fallo);
