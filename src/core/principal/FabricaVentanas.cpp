#include "core/principal/FabricaVentanas.h"

#include <QHash>

namespace {
QHash<QString, FabricaVentana>& fabricas() {
    static QHash<QString, FabricaVentana> f;
    return f;
}
ImportadorArchivos& importador() {
    static ImportadorArchivos i;
    return i;
}
}  // namespace

void RegistrarVentana(const QString& nombre, FabricaVentana fabrica) {
    if (fabrica)
        fabricas().insert(nombre, std::move(fabrica));
    else
        fabricas().remove(nombre);
}

void QuitarFabricaVentana(const QString& nombre) { fabricas().remove(nombre); }

void QuitarFabricasVentanas() {
    fabricas().clear();
    importador() = {};
}

bool VentanaRegistrada(const QString& nombre) { return fabricas().contains(nombre); }

QStringList VentanasRegistradas() {
    QStringList n = fabricas().keys();
    n.sort();
    return n;
}

QWidget* CrearVentana(const QString& nombre, QWidget* padre) {
    auto it = fabricas().constFind(nombre);
    if (it == fabricas().constEnd())
        return nullptr;
    return (*it)(padre);
}

void RegistrarCargarArchivos(ImportadorArchivos i) { importador() = std::move(i); }

bool CargarArchivosRegistrado() { return static_cast<bool>(importador()); }

bool CargarArchivos(const QStringList& rutas) {
    if (!importador())
        return false;
    importador()(rutas);
    return true;
}
