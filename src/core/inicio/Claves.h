#pragma once
// The two database passwords are settings of the installation: the build
// gives their defaults and the environment may override them. They are never
// written to a log or shown.
#include <QString>

// Password of the database files of this release (ZRT_CLAVE_BD overrides).
QString ClaveBaseDatos();
// Password of the previous release's files, converted at start-up (ZRT_CLAVE_BD_ANTERIOR overrides).
QString ClaveBaseDatosAnterior();
