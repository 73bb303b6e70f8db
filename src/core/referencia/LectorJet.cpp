#include "core/referencia/LectorJet.h"

#include "platform/db/BaseDatos.h"

std::unique_ptr<ArchivoTransferencia> AbrirTransferenciaJet(const QString& ruta) {
    throw ExcepcionBD(ErrBD::NoSePuedeAbrir,
                      QStringLiteral("No se puede leer el archivo %1 en este equipo.").arg(ruta));
}
