#pragma once
// The primary-production database the direct return reads payments on account
// from: created with its two tables and the rows given, and named in WIN.INI.
#include <QString>

#include "platform/db/BaseDatos.h"
#include "platform/ui/Ini.h"

inline void CrearCampestra(const QString& archivo, const QString& carpeta, const QString& filas = QString()) {
    BaseDatos::Crear(archivo, QString());
    BaseDatos c;
    c.Abrir(archivo, QString());
    c.EjecutarLote("CREATE TABLE CUERPOP (SBTINGBRUT REAL, MESPF TEXT, \"AÑOPF\" TEXT, IDCONTREM TEXT);"
                   "CREATE TABLE CUERPOT (IMPINGBRUTOS REAL, ADICIONAL REAL, MESPF TEXT, \"AÑOPF\" TEXT, IDCONT TEXT);" +
                   filas);
    c.Cerrar();
    EscribirIni("ZRT-VELTA", "PathCampestra", carpeta);
}
