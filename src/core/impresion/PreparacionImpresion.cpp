#include "core/impresion/PreparacionImpresion.h"

#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/TextoWindows1252.h"
#include "core/barras/ImagenPDF.h"
#include "platform/pdf417/CodificadorPDF417.h"
#include "platform/db/BaseDatos.h"

namespace {
// Leaves the save's unit with its transaction rolled back by the guard.
struct ImpresionImposible {
    FalloPreparacion fallo;
};
}  // namespace

std::optional<FalloPreparacion> PrepararSimbolo(BaseDatos& bd, const FormularioImpreso& f) {
    if (!f.conSimbolo)
        return std::nullopt;
    QString payload;
    try {
        payload = f.armarPayload ? f.armarPayload(bd) : f.payload;
    } catch (const ErrorCampoFijo& e) {
        return FalloPreparacion{e.Campo(), e.Texto()};
    }
    if (!payload.isEmpty() && CodificarPDF417(payload))
        return std::nullopt;
    const QByteArray bytes = TextoCp1252(payload);
    FalloPreparacion fallo{{}, MotivoRechazoPDF417(bytes), true, static_cast<int>(bytes.size())};
    if (!fallo.texto.isEmpty())
        fallo.capacidad = PDF417::Capacidad(bytes);
    return fallo;
}

bool GrabarSiImprime(BaseDatos& bd, const std::function<void()>& unidad,
                     const std::function<QList<FormularioImpreso>(BaseDatos&)>& impresiones, const AnteFalloBD& alFallar,
                     std::optional<FalloPreparacion>& fallo) {
    fallo.reset();
    try {
        return GrabarConReintento(
            bd,
            [&] {
                unidad();
                for (const FormularioImpreso& f : impresiones(bd))
                    if (std::optional<FalloPreparacion> m = PrepararSimbolo(bd, f))
                        throw ImpresionImposible{*m};
            },
            alFallar);
    } catch (const ImpresionImposible& e) {
        fallo = e.fallo;
        return false;
    }
}
