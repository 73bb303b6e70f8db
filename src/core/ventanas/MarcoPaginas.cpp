#include "core/ventanas/MarcoPaginas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "core/ayudantes/Controles.h"
#include "core/ventanas/Constructores.h"
#include "platform/ui/CajaMascara.h"

MarcoPaginas::MarcoPaginas(QWidget* ventana) : QObject(ventana) {
    marco = new QGroupBox(QStringLiteral("Páginas"), ventana);
    marco->setObjectName(QStringLiteral("fraImprimir"));
    optTodas = new QRadioButton(QStringLiteral("Todas"), marco);
    optTodas->setObjectName(QStringLiteral("optPaginas(0)"));
    optPaginas = new QRadioButton(QStringLiteral("Páginas"), marco);
    optPaginas->setObjectName(QStringLiteral("optPaginas(1)"));
    optTodas->setChecked(true);
    mskDesde = Mascara("mskDesde", QStringLiteral("###"), marco);
    mskHasta = Mascara("mskHasta", QStringLiteral("###"), marco);
    SeleccionarAlEntrar(mskDesde);
    SeleccionarAlEntrar(mskHasta);
    lblDesde = Rotulo(QStringLiteral("Desde:"), mskDesde);
    lblHasta = Rotulo(QStringLiteral("Hasta:"), mskHasta);
    auto* g = new QGridLayout(marco);
    g->addWidget(optTodas, 0, 0);
    g->addWidget(optPaginas, 1, 0);
    g->addWidget(lblDesde, 1, 1);
    g->addWidget(mskDesde, 1, 2);
    g->addWidget(lblHasta, 1, 3);
    g->addWidget(mskHasta, 1, 4);
    connect(optTodas, &QRadioButton::toggled, this, [this] { Elegir(); });
    Elegir();
}

void MarcoPaginas::Elegir() {
    const bool paginas = optPaginas->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(mskDesde), static_cast<QWidget*>(mskHasta),
                       static_cast<QWidget*>(lblDesde), static_cast<QWidget*>(lblHasta)})
        w->setEnabled(paginas);
    if (!paginas) {
        AsignarTextoMascara(mskDesde, QString());
        AsignarTextoMascara(mskHasta, QString());
    }
}

int MarcoPaginas::PaginaInicial() const {
    const QString d = mskDesde->digitos();
    return d.isEmpty() ? 1 : d.toInt();
}

int MarcoPaginas::PaginaFinal() const {
    const QString d = mskHasta->digitos();
    return d.isEmpty() ? 999 : d.toInt();
}
