#pragma once
// Folders and files as the windows expect them from Windows, mapped to this
// system: temporary folder and files, the "Windows", "system" and "fonts"
// folders (stand-ins under the user's data folder, each overridable by an
// environment variable), free disk space, wildcard file tests and lookups that
// ignore letter case (Windows file names do).
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

// The program's own temporary folder, with its trailing "/": only the user
// may enter it. Always a subfolder of $ZRT_CARPETA_TEMPORAL (else of ZRT in
// the user's cache folder), never that folder itself, and each system user's
// own: "zrt-temporal-<user id>", used only while it is the user's and has
// mode 0700 (else the first of "zrt-temporal-<user id>-1" ... "-7" that is, or
// can be made so). Made again, with its mode and lock, whenever it is missing.
// When none can be had, ArchivoTemporal makes no file there.
QString CarpetaTemporal();
// At start-up: removes the temporary files ("ZRT<hex>.tmp") that runs that
// were killed left in that folder, unless another running program is using
// it. Nothing else there is touched.
void LimpiarCarpetaTemporal();
// Runs `accion` only while no other running copy of the program holds the
// temporary folder (each holds it from its first use); true when it ran.
bool SinOtraCopiaEnMarcha(const std::function<void()>& accion);
// Creates a new empty file "<first 3 chars of prefix><number>.tmp" in the folder,
// readable by the user only, and returns its full path; "" when it cannot be created.
QString ArchivoTemporal(const QString& carpeta, const QString& prefijo);

// Before a file is written beside its target and renamed over it: removes the
// partial copies ("<name>.zrt-parcial-XXXXXX", six letters or digits) that a
// run killed half way left beside it, unless another running program may be
// writing one. No other name is touched.
void QuitarCopiasAMedias(const QString& destino);

// A file's new content, written beside it as "<name>.zrt-parcial-XXXXXX" and
// renamed over it by commit(), so a failure or a kill half way leaves the
// previous file as it was (and a partial copy only the program names so,
// which the next write of that file removes). The target's permissions are
// kept. Not committed, the partial copy goes with the object. What Qt's save
// file promised holds: a target that is a symbolic link stays one, and the
// file it names is replaced, in that file's folder; a target the user may not
// write, or a folder, is refused with Qt's own words ("Existing file ... is
// not writable").
//   ArchivoReemplazo f(ruta);
//   if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || !f.commit()) ... f.errorString()
class ArchivoReemplazo : public QFile {
public:
    explicit ArchivoReemplazo(const QString& destino);
    ~ArchivoReemplazo() override;
    // Write only; removes the partial copies killed runs left first.
    bool open(OpenMode modo) override;
    // Flushes the copy to the disk and renames it over the target; false (the
    // copy removed, the target as it was) when either fails.
    bool commit();

private:
    QString destino_;
    QString final_;   // the file replaced: the target, or the file its links name
    bool confirmado_ = false;
};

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
