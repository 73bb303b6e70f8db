#pragma once
// Folders and files as the windows expect them from Windows, mapped to this
// system: temporary folder and files, the "Windows", "system" and "fonts"
// folders (stand-ins under the user's data folder, each overridable by an
// environment variable), free disk space, wildcard file tests and lookups that
// ignore letter case (Windows file names do).
#include <QString>
#include <QtGlobal>
#include <memory>

// The program's own temporary folder, with its trailing "/": only the user
// may enter it ($ZRT_CARPETA_TEMPORAL, else ZRT/temporal in the user's cache folder).
QString CarpetaTemporal();
// At start-up: removes what runs that were killed left in that folder, unless
// another running program is using it.
void LimpiarCarpetaTemporal();
// Creates a new empty file "<first 3 chars of prefix><number>.tmp" in the folder,
// readable by the user only, and returns its full path; "" when it cannot be created.
QString ArchivoTemporal(const QString& carpeta, const QString& prefijo);

// Before a file is written beside its target and renamed over it: removes the
// partial copies ("<name>.XXXXXX") that a run killed half way left beside it.
void QuitarCopiasAMedias(const QString& destino);

// No trailing "/". Created when missing. Overrides: ZRT_CARPETA_WINDOWS,
// ZRT_CARPETA_SISTEMA, ZRT_CARPETA_FONTS.
QString CarpetaWindows();
QString CarpetaSistema();
QString CarpetaFontsSistema();

// Free bytes for the user on the volume holding the path; 0 when unknown.
// Asked of the installed source: the real one reads statvfs on the path itself
// (not the mount table, which containers and chroots do not show); tests
// install another.
qint64 EspacioLibre(const QString& ruta);

class FuenteEspacioLibre {
public:
    virtual ~FuenteEspacioLibre() = default;
    // Free bytes for the user where the path lies; negative or 0 when unknown.
    virtual qint64 Libre(const QString& ruta) = 0;
};
FuenteEspacioLibre& fuenteEspacioLibre();
// nullptr puts the real source back.
void instalarFuenteEspacioLibre(std::unique_ptr<FuenteEspacioLibre> f);

// True when at least one file or folder matches; the last path element may
// hold the wildcards * and ?. Letter case is ignored; "\" separates folders
// as "/" does. Never throws.
bool ExisteArchivoComodin(const QString& ruta);

// The existing path that equals this one ignoring the letter case of its last
// element (file name); the path itself when it exists or nothing matches.
QString RutaSinMayusculas(const QString& ruta);
