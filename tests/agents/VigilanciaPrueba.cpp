// The program watches what the agents store from its start (main); so does
// every test of this binary, whatever road its test drives.
#include "agents/ImpresionesVigiladas.h"

namespace {
const bool vigilado = (VigilarImpresionesAgentes(), true);
}  // namespace
