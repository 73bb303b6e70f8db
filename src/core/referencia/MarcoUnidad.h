#pragma once
// The "Unidad:" frame of the windows that write a file into a folder the user
// picks (the diskette and records files): the volume list drvDestino over the
// folder list dirDestino, tied together and started on a folder.
//   const MarcoUnidad u = ConstruirMarcoUnidad(this, QDir::cleanPath(CarpetaPrograma()));
//   drvDestino_ = u.unidades; dirDestino_ = u.carpetas; capa->addWidget(u.marco);
#include <QString>

class ListaCarpetas;
class ListaUnidades;
class QGroupBox;
class QWidget;

struct MarcoUnidad {
    QGroupBox* marco = nullptr;         // fraDiskette
    ListaUnidades* unidades = nullptr;  // drvDestino
    ListaCarpetas* carpetas = nullptr;  // dirDestino
};

MarcoUnidad ConstruirMarcoUnidad(QWidget* padre, const QString& inicial);
