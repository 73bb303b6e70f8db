// One command runs every figure: scripts/bench.sh (or build/bench/bench_zrt
// [--rondas N] [names...]). `--hijo <mode>` is the program's own child process
// for the start-up figure.
#include <QApplication>
#include <cstring>

#include "Marco.h"

void RegistrarBaseDatos();
void RegistrarInforme();
void RegistrarArranque();
void RegistrarImportacion();
void RegistrarSellos();
int HijoArranque(int argc, char** argv);

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--hijo") == 0) return HijoArranque(argc, argv);
    QApplication app(argc, argv);
    RegistrarBaseDatos();
    RegistrarInforme();
    RegistrarArranque();
    RegistrarImportacion();
    RegistrarSellos();
    return marco::Principal(argc, argv);
}
