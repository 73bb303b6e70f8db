#pragma once
// Migration of the user's data into the newer database shipped with an
// update ("ZRT-VEVED.mdb" beside "ZRT-VELTA.mdb" in the program folder).
#include <QString>
#include <functional>

// Copies the user's tables into a working copy of the new file in one
// transaction, then keeps the user's file as "BD.OLD" and makes the filled
// copy "ZRT-VELTA.mdb" (the shipped file is removed). Any failure before the
// swap leaves both files as they were and is thrown as ExcepcionBD. Then the
// street names are brought up to date and the file compacted; BD() is left closed.
// accion writes the splash's progress label ("Actualizando...", "Compactando...").
void MigrarBaseDatos(const std::function<void(const QString&)>& accion);

// 0719Con.CNomCalle takes the name of its street code in 0719call; rows
// without a code, or with a code the street table lacks, keep theirs.
void ActualizarNombresCalle();
