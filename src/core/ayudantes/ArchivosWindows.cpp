#include "core/ayudantes/ArchivosWindows.h"

#include "platform/ui/Sistema.h"

bool ExisteArchivo(const QString& ruta) { return ExisteArchivoComodin(ruta); }
QString ObtenerCarpetaTemporal() { return CarpetaTemporal(); }
QString ObtenerArchivoTemporal(const QString& carpeta, const QString& prefijo) { return ArchivoTemporal(carpeta, prefijo); }
QString ObtenerCarpetaWindows() { return CarpetaWindows(); }
QString ObtenerCarpetaSistema() { return CarpetaSistema(); }
qint64 EspacioLibreDisco(const QString& raiz) { return EspacioLibre(raiz); }
