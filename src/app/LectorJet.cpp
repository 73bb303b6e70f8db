// The program's reading process of the desktop engine's files: started by
// the program for each reading, never by the user.
#include "core/referencia/jet/LecturaJet.h"

int main(int argc, char** argv) {
    return LeerJetEnSalida(argc, argv);
}
