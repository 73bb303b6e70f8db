#include "stamps/ErroresSellos.h"

#include "platform/db/ErroresBD.h"
#include "platform/ui/Dialogos.h"

void MostrarErrorSellos(const ExcepcionBD& e) {
    MsgBox(e.descripcion(), Botones::Aceptar, Icono::Informacion, QStringLiteral("Error"));
}
