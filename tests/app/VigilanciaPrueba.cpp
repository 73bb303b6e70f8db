// The program sets its commit rules from its start (main, PrepararPrograma);
// so does every test of this binary, whatever road its test drives.
#include "app/programa/Programa.h"

namespace {
const bool vigilado = (FijarReglasPrograma(), true);
}  // namespace
