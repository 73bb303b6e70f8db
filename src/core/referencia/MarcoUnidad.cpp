#include "core/referencia/MarcoUnidad.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "core/referencia/ListaCarpetas.h"
#include "core/referencia/ListaUnidades.h"

MarcoUnidad ConstruirMarcoUnidad(QWidget* padre, const QString& inicial) {
    MarcoUnidad u;
    u.marco = new QGroupBox(QStringLiteral("Unidad:"), padre);
    u.marco->setObjectName(QStringLiteral("fraDiskette"));
    u.unidades = new ListaUnidades(u.marco);
    u.unidades->setObjectName(QStringLiteral("drvDestino"));
    u.carpetas = new ListaCarpetas(u.marco);
    u.carpetas->setObjectName(QStringLiteral("dirDestino"));
    auto* d = new QVBoxLayout(u.marco);
    d->addWidget(u.unidades);
    d->addWidget(u.carpetas, 1);
    u.unidades->Acompanar(u.carpetas, inicial);
    return u;
}
