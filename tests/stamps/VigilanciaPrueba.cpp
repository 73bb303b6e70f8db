// The program watches what the stamp agents' months store from its start
// (main); so does every test of this binary, whatever road its test drives.
#include "stamps/ImpresionesSellos.h"

namespace {
const bool vigilado = (VigilarImpresionesSellos(), true);
}  // namespace
