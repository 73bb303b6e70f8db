#pragma once
// Databases made from the schema file (data/schema.sql) and the reference data
// (data/referencia/*.sql): the update template, the transfer file, test files.
#include <QString>
#include <QStringList>

namespace Esquema {
// Sections of the schema file, marked "-- @seccion <name>".
inline const QString Usuario = QStringLiteral("usuario");
inline const QString UltRet = QStringLiteral("ultret");
inline const QString Imagen = QStringLiteral("imagen");
inline const QString Referencia = QStringLiteral("referencia");

// The statements of the named sections, in file order. Throws 3024 when the file is missing.
QString Secciones(const QString& archivoEsquema, const QStringList& secciones);

// Makes a new database file (3204 when it exists) holding the named sections,
// then runs each data file in the order given, in one transaction.
void CrearBase(const QString& ruta, const QString& clave, const QString& archivoEsquema,
               const QStringList& secciones, const QStringList& archivosDatos = {});

// The *.sql files of a folder, sorted by name.
QStringList ArchivosDatos(const QString& carpeta);
}
