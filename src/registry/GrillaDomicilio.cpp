#include "registry/GrillaDomicilio.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>

#include "core/ventanas/Constructores.h"

void DisponerDomicilio(QGridLayout* g, const ControlesDomicilio& c, const RotulosDomicilio& r) {
    g->addWidget(Rotulo(r.calle, c.codCalle), 0, 0);
    g->addWidget(c.codCalle, 0, 1);
    g->addWidget(c.botonCalle, 0, 2);
    g->addWidget(c.nombreCalle, 0, 3, 1, 3);
    g->addWidget(Rotulo(r.numero, c.numero), 1, 0);
    g->addWidget(c.numero, 1, 1);
    g->addWidget(Rotulo(r.piso, c.piso), 1, 3);
    g->addWidget(c.piso, 1, 4);
    g->addWidget(Rotulo(r.barrio, c.barrio), 2, 0);
    g->addWidget(c.barrio, 2, 1, 1, 2);
    g->addWidget(Rotulo(r.dpto, c.dpto), 2, 3);
    g->addWidget(c.dpto, 2, 4);
    g->addWidget(Rotulo(r.estPostal, c.estPostal), 3, 0);
    g->addWidget(c.estPostal, 3, 1, 1, 2);
    g->addWidget(Rotulo(r.telefono, c.telefono), 3, 3);
    g->addWidget(c.telefono, 3, 4, 1, 2);
    g->addWidget(Rotulo(r.localidad, c.codLocalidad), 4, 0);
    g->addWidget(c.codLocalidad, 4, 1);
    g->addWidget(c.botonLocalidad, 4, 2);
    g->addWidget(c.nombreLocalidad, 4, 3, 1, 3);
    g->addWidget(Rotulo(r.codPostal, c.codPostal), 5, 0);
    g->addWidget(c.codPostal, 5, 1, 1, 2);
    g->addWidget(Rotulo(r.provincia, c.provincia), 5, 3);
    g->addWidget(c.provincia, 5, 4, 1, 2);
    g->setColumnStretch(5, 1);
}
