/*
 * Builds the three widgets of the taxpayer row, parented to the window, and appends them to `capa`
 * as one horizontal layout. The name label gets stretch factor 1, so it takes up the row's spare
 * width.
 */
#include "registry/FilaContribuyente.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "core/ventanas/Constructores.h"
#include "platform/ui/CajaMascara.h"

FilaContribuyente ConstruirFilaContribuyente(QWidget* ventana, QBoxLayout* capa) {
    FilaContribuyente f;
    // The mask groups the CUIT's 11 digits as 2-8-1.
    f.mskCuit = Mascara("mskCuit", QStringLiteral("##-########-#"), ventana);
    f.mskCuit->setFixedWidth(110);
    f.cmdSeleccionar = BotonLista("cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"), ventana);
    f.lblContribuyente = Etiqueta("lblContribuyente", ventana);
    auto* fila = new QHBoxLayout;
    fila->addWidget(Rotulo(QStringLiteral("Contribuyente:"), f.mskCuit));
    fila->addWidget(f.mskCuit);
    fila->addWidget(f.cmdSeleccionar);
    fila->addWidget(f.lblContribuyente, 1);
    capa->addLayout(fila);
    return f;
}
