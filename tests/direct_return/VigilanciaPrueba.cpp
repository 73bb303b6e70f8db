// The program watches what the direct return's annexes store from its start
// (main); so does every test of this binary, whatever road its test drives.
#include "direct_return/AnexosDeclaracion.h"

namespace {
const bool vigilado = (VigilarImpresionesAnexos(), true);
}  // namespace
