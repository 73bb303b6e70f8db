# One name, one definition: the program is linked once with link-time
# optimisation, where the compiler sees every translation unit of every
# library at once and -Werror=odr turns any class, enum or function defined
# apart under one name in two of them into a failed link. The normal build
# cannot see it: each library compiles alone and the linker keeps one of the
# two definitions without a word (two structs ResultadoImportacion once did: it
# kept one destructor for both). A failure prints the compiler's lines about it.
# Run as: cmake -DFUENTES=<source tree> -DBINARIO=<build folder> -DGENERADOR=<generator>
#               -DCOMPILADOR_C=<cc> -DCOMPILADOR_CXX=<c++> [-DLANZADOR=<ccache>] -P ComprobarOdr.cmake
# The check's own build needs no optimisation: at -O0 without fat objects the
# libraries compile only to the compiler's intermediate form, and the types are
# compared when the link reads them.
cmake_minimum_required(VERSION 3.25)
set(opciones
    -G ${GENERADOR}
    -DCMAKE_BUILD_TYPE=
    -DCMAKE_C_COMPILER=${COMPILADOR_C}
    -DCMAKE_CXX_COMPILER=${COMPILADOR_CXX}
    -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON
    "-DCMAKE_C_FLAGS=-O0 -g0"
    "-DCMAKE_CXX_FLAGS=-O0 -g0"
    "-DCMAKE_EXE_LINKER_FLAGS=-Werror=odr -Werror=lto-type-mismatch"
    -DZRT_COMPROBAR_ODR=OFF)
if(LANZADOR)
  list(APPEND opciones -DCMAKE_C_COMPILER_LAUNCHER=${LANZADOR} -DCMAKE_CXX_COMPILER_LAUNCHER=${LANZADOR})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${FUENTES} -B ${BINARIO} ${opciones}
                RESULT_VARIABLE r OUTPUT_QUIET)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "No se pudo configurar la comprobación en ${BINARIO}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARIO} --target zrt
                RESULT_VARIABLE r OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
if(NOT r EQUAL 0)
  # Only what explains the failure: the compiler's lines about the clash.
  string(REGEX MATCHALL "[^\n]*(One Definition Rule|another translation unit|first difference|note:|error)[^\n]*" lineas "${salida}")
  list(JOIN lineas "\n" resumen)
  message(FATAL_ERROR "El programa no enlaza con una sola definición por nombre:\n${resumen}")
endif()
message(STATUS "Una sola definición por nombre en todo el programa.")
