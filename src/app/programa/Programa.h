#pragma once
// What the program sets before its start-up runs, in one place: main, the
// benchmark and every test program that writes the watched rows call it, so no
// rule is set in one and missed in another.
//   IniciarPrograma();       // main: first thing, before any thread and the application object
//   PrepararPrograma();      // main: once the application object stands
//   FijarReglasPrograma();   // a benchmark or a test program: the rules alone

// The rules every commit obeys: each watch of the prints a write reaches
// (VigilarImpresiones, core/impresion/PreparacionImpresion.h). A new watch is
// one more line in it. Setting them again changes nothing.
void FijarReglasPrograma();

// The program's first steps, before any thread and before its application
// object: the try of the libraries it loads on first use, in a child process
// that start-up waits for (BibliotecasAlUsarlas, platform/db/Bibliotecas.h),
// and the database key's derivation under way (AnticiparInicio).
void IniciarPrograma();

// Qt's translations, every subsystem's windows (the menus start-up configures
// find them) and the commit rules (FijarReglasPrograma).
void PrepararPrograma();
