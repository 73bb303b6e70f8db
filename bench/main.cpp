// One command runs every figure: scripts/bench.sh (or build/bench/bench_zrt
// [--rondas N] [names...]). `--hijo <mode>` is the program's own child process
// for the start-up figure,
// `--hijo-agentes <ret|per> <lines>` the one that measures an agents' import's memory,
// `--hijo-sellos <nucleo|ventana> <base> <file> <lines> <0|1>` the stamp import's.
// Every figure runs under the program's commit rules (the start-up figure's child sets them as main does).
#include <QApplication>
#include <cstring>

#include "Marco.h"
#include "app/programa/Programa.h"

void RegistrarBaseDatos();
void RegistrarInforme();
void RegistrarArranque();
void RegistrarImportacion();
void RegistrarSellos();
void RegistrarImportacionAgentes();
int HijoArranque(int argc, char** argv);
int HijoImportacionAgentes(int argc, char** argv);
int HijoImportacionSellos(int argc, char** argv);

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--hijo") == 0) return HijoArranque(argc, argv);
    // Every figure writes under the program's own commit rules, as a user's run does.
    FijarReglasPrograma();
    if (argc > 2 && std::strcmp(argv[1], "--hijo-agentes") == 0) return HijoImportacionAgentes(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--hijo-sellos") == 0) return HijoImportacionSellos(argc, argv);
    QApplication app(argc, argv);
    RegistrarBaseDatos();
    RegistrarInforme();
    RegistrarArranque();
    RegistrarImportacion();
    RegistrarSellos();
    RegistrarImportacionAgentes();
    return marco::Principal(argc, argv);
}
