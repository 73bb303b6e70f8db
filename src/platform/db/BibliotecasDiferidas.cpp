// The database engine (SQLCipher) and the crypto library it encrypts with are
// loaded when the program first calls into them, not by the system loader at
// start-up: relocating them cost the main thread about as much as building
// the main window's menus, and their first callers are the threads that derive
// the key and open the database while the main window is built. The program
// links neither. Each function it calls is defined here with the signature
// its header declares (the compiler holds the two to one type) and calls the
// library's own; all of a library's functions are looked up together when it
// is loaded, so later first calls do not wait on the system loader's lock.
// A function the program starts calling is added to its list.
#include "platform/db/Interno.h"
#include "platform/db/Bibliotecas.h"
#include "platform/db/FuncionesBibliotecas.h"

#include "zrt_config.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {
using Destructor = void (*)(void*);
using Comparacion = int (*)(void*, int, const void*, int, const void*);
using FuncionSql = void (*)(sqlite3_context*, int, sqlite3_value**);
using FinalSql = void (*)(sqlite3_context*);
using RespuestaExec = int (*)(void*, int, char**, char**);
using RespuestaTraza = int (*)(unsigned, void*, void*, void*);
using RespuestaCambio = void (*)(void*, int, const char*, const char*, sqlite3_int64);

[[noreturn]] void Faltante(const char* biblioteca, const char* detalle) {
    std::fprintf(stderr, "No se pudo cargar la biblioteca %s: %s\n", biblioteca, detalle ? detalle : "");
    std::_Exit(127);
}

template <typename F>
F Funcion(void* biblioteca, const char* nombreBiblioteca, const char* nombre) {
    void* f = dlsym(biblioteca, nombre);
    if (!f) Faltante(nombreBiblioteca, dlerror());
    return reinterpret_cast<F>(f);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#define ZRT_PUNTERO(tipo, nombre, parametros, argumentos) decltype(&::nombre) nombre;
#define ZRT_BUSCAR(tipo, nombre, parametros, argumentos) \
    nombre = Funcion<decltype(&::nombre)>(h, biblioteca, #nombre);

// A library's functions, looked up once it is loaded.
struct Motor {
    ZRT_FUNCIONES_MOTOR(ZRT_PUNTERO)
    explicit Motor(const char* biblioteca) {
        void* h = BDInterno::CargarBiblioteca(biblioteca);
        ZRT_FUNCIONES_MOTOR(ZRT_BUSCAR)
    }
};
struct Cripto {
    ZRT_FUNCIONES_CRIPTO(ZRT_PUNTERO)
    explicit Cripto(const char* biblioteca) {
        void* h = BDInterno::CargarBiblioteca(biblioteca);
        ZRT_FUNCIONES_CRIPTO(ZRT_BUSCAR)
    }
};
#pragma GCC diagnostic pop

const Motor& ElMotor() {
    static const Motor m(ZRT_BIBLIOTECA_MOTOR);
    return m;
}

const Cripto& LaCripto() {
    static const Cripto c(ZRT_BIBLIOTECA_CRIPTO);
    return c;
}
}   // namespace

void* BDInterno::CargarBiblioteca(const char* nombre) {
    // Not before the program's own try of it has ended: a damaged file would
    // take this process down inside the loader. One that failed there is
    // refused here, and start-up says so in its box.
    if (const auto fallo = ResultadoBibliotecas(kHastaMotor))
        throw ExcepcionBD(kErrorCargaBiblioteca, DescripcionFallo(*fallo));
    // Its own symbols stay its own: the program's definitions of the same
    // names never stand in for them.
    void* h = dlopen(nombre, RTLD_NOW | RTLD_LOCAL);
    if (!h) Faltante(nombre, dlerror());
    return h;
}

bool BDInterno::MotorCargado() {
    void* h = dlopen(ZRT_BIBLIOTECA_MOTOR, RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#define ZRT_DEL_MOTOR(tipo, nombre, parametros, argumentos) \
    extern "C" tipo nombre parametros { return ElMotor().nombre argumentos; }
#define ZRT_DE_LA_CRIPTO(tipo, nombre, parametros, argumentos) \
    extern "C" tipo nombre parametros { return LaCripto().nombre argumentos; }
ZRT_FUNCIONES_MOTOR(ZRT_DEL_MOTOR)
ZRT_FUNCIONES_CRIPTO(ZRT_DE_LA_CRIPTO)
#pragma GCC diagnostic pop
