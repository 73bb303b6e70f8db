#pragma once
// A fresh database file for a test, made from data/schema.sql: every table of a
// user's database (ULTRET included unless asked otherwise), encrypted with the
// database password setting, optionally with the sample reference data of
// data/referencia. Each test makes its own in its CarpetaPrueba folder.
#include <QString>

struct OpcionesBasePrueba {
    bool conReferencia = false;   // load data/referencia/*.sql
    bool conUltRet = true;        // a user's database after start-up holds ULTRET
};

// The database password the program uses: ZRT_CLAVE_BD, or the built-in default.
QString ClaveBDPrueba();
// Source folder (data/ lives there): ZRT_CARPETA_FUENTES, which the test main
// sets to the one compiled in when the run did not.
QString CarpetaFuentesPrueba();
// Makes the file at ruta (which must not exist) and returns ruta. Throws ExcepcionBD.
QString CrearBasePrueba(const QString& ruta, const OpcionesBasePrueba& opciones = {});

#include <functional>
// The engine error number f throws (0 when it throws none).
long NumeroDe(const std::function<void()>& f);
