// The program watches what the agents, the direct return's annexes and the
// stamp agents' months store from its start (main); so does every test of this binary.
#include "agents/ImpresionesVigiladas.h"
#include "direct_return/AnexosDeclaracion.h"
#include "stamps/ImpresionesSellos.h"

namespace {
const bool vigilado = (VigilarImpresionesAgentes(), VigilarImpresionesAnexos(), VigilarImpresionesSellos(), true);
}  // namespace
