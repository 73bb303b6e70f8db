// The program watches what the agents and the direct return's annexes store
// from its start (main); so does every test of this binary.
#include "agents/ImpresionesVigiladas.h"
#include "direct_return/AnexosDeclaracion.h"

namespace {
const bool vigilado = (VigilarImpresionesAgentes(), VigilarImpresionesAnexos(), true);
}  // namespace
