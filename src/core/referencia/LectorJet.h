#pragma once
// Reader of the agency's desktop-engine (Jet 3/4) transfer files, read only.
#include <memory>

#include "core/referencia/ArchivoTransferencia.h"

// Throws ExcepcionBD when the file cannot be read (or this build has no Jet reader).
std::unique_ptr<ArchivoTransferencia> AbrirTransferenciaJet(const QString& ruta);
