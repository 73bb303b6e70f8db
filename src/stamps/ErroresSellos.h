#pragma once
// How every stamp window reports a database error: the error's description,
// information icon, title "Error". The window keeps its content.
class ExcepcionBD;
void MostrarErrorSellos(const ExcepcionBD& e);
