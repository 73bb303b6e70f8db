#pragma once
// A free-space source with a fixed figure, for the windows that check room
// before they copy; it records the paths asked.
//   EspacioLibrePrueba& e = EspacioLibrePrueba::instalar(1000);
//   ...; instalarFuenteEspacioLibre(nullptr);   // the real one back
#include <QStringList>
#include <memory>

#include "platform/ui/Sistema.h"

class EspacioLibrePrueba : public FuenteEspacioLibre {
public:
    static EspacioLibrePrueba& instalar(qint64 libre) {
        auto p = std::make_unique<EspacioLibrePrueba>();
        EspacioLibrePrueba& r = *p;
        r.libre = libre;
        instalarFuenteEspacioLibre(std::move(p));
        return r;
    }
    qint64 Libre(const QString& ruta) override {
        pedidas << ruta;
        return libre;
    }
    qint64 libre = 0;
    QStringList pedidas;
};
