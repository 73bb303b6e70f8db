#pragma once
// The Windows services under the names the windows call them (the services
// themselves live in platform/ui: Ini.h, Sistema.h).
//   if (EspacioLibreDisco(destino) > tamanio) ...
#include <QString>
#include <QtGlobal>

#include "platform/ui/Ini.h"   // LeerIni, EscribirIni

bool ExisteArchivo(const QString& ruta);             // wildcards; a folder counts; never fails
QString ObtenerCarpetaTemporal();                    // with its trailing "/"
QString ObtenerArchivoTemporal(const QString& carpeta, const QString& prefijo);   // creates the empty file
QString ObtenerCarpetaWindows();                     // no trailing "/"
QString ObtenerCarpetaSistema();                     // no trailing "/"
qint64 EspacioLibreDisco(const QString& raiz);       // bytes; 0 when unknown
