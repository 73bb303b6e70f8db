#pragma once
// The save of a row that the window read at look-up, on the save-and-retry
// path: before the first write the stored row must still be the one read.
//   return GrabarSobreFilaLeida<Datos>(bd, leido, [&] { return Buscar(bd, cuit); },
//                                      [&] { leido ? Actualizar(bd, d) : Insertar(bd, d); }, alFallar);
#include <functional>
#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "platform/db/ErroresBD.h"

enum class ResultadoFilaLeida {
    Grabado,           // committed
    Abandonado,        // a failure answered Cancel (or not a lock): nothing written
    CambiadoPorOtro,   // another user changed the row since it was read, answered Cancel: nothing written
    EliminadoPorOtro   // another user deleted the row since it was read: nothing written, nothing re-created
};

// Runs escribir in one transaction (GrabarConReintento). With `leido` (a row
// read earlier) leer() is compared with it first: a row gone ends the unit with
// EliminadoPorOtro; a different row is 3197 for alFallar, whose Retry takes the
// stored row as the new reference, so this user's values go over the other
// user's knowingly. Without `leido` (a new row) nothing is compared.
// `grabar` runs the unit in its transaction: GrabarConReintento unless given
// (a save that proves its prints passes GrabarSiImprime; a unit it rolls back
// without a database failure gives Abandonado).
using GrabacionUnidad = std::function<bool(const std::function<void()>& unidad, const AnteFalloBD& alFallar)>;
template <class Fila>
ResultadoFilaLeida GrabarSobreFilaLeida(BaseDatos& bd, const std::optional<Fila>& leido,
                                        const std::function<std::optional<Fila>()>& leer,
                                        const std::function<void()>& escribir, const AnteFalloBD& alFallar,
                                        const GrabacionUnidad& grabar = {}) {
    std::optional<Fila> referencia = leido;
    std::optional<Fila> almacenado;
    bool eliminado = false;
    long ultimoError = 0;
    const std::function<void()> unidad = [&] {
        eliminado = false;
        if (referencia) {
            almacenado = leer();
            if (!almacenado) {
                eliminado = true;
                return;
            }
            if (!(*almacenado == *referencia))
                throw ExcepcionBD(ErrBD::CambiadoPorOtroUsuario,
                                  QStringLiteral("La información ha sido cambiada por otro usuario."));
        }
        escribir();
    };
    const AnteFalloBD responder = [&](const ExcepcionBD& e) {
        ultimoError = e.numero();
        const Reintento r = alFallar ? alFallar(e) : Reintento::Abandonar;
        if (r == Reintento::Reintentar && e.numero() == ErrBD::CambiadoPorOtroUsuario && almacenado)
            referencia = almacenado;
        return r;
    };
    const bool confirmado = grabar ? grabar(unidad, responder) : GrabarConReintento(bd, unidad, responder);
    if (!confirmado)
        return ultimoError == ErrBD::CambiadoPorOtroUsuario ? ResultadoFilaLeida::CambiadoPorOtro
                                                             : ResultadoFilaLeida::Abandonado;
    return eliminado ? ResultadoFilaLeida::EliminadoPorOtro : ResultadoFilaLeida::Grabado;
}
