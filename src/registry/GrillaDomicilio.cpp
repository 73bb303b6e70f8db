/*
 * Places the domicile block's two "..." buttons and defines the registry's shared code format and
 * refusal rules. AvisoRegistro builds the same rule as FaltaRegistro and then reshapes it through
 * FormaAviso, so the two kinds differ only in icon and title.
 */
#include "registry/GrillaDomicilio.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>

#include "core/Globales.h"
#include "core/ayudantes/Domicilios.h"
#include "core/ventanas/Constructores.h"
#include "platform/ui/Dialogos.h"

void ColocarBotonesDomicilio(QGridLayout* g, QAbstractButton* calle, QAbstractButton* localidad) {
    g->addWidget(calle, 0, 2);
    g->addWidget(localidad, 4, 2);
    // The names start at column 3 and span three columns, so column 5 is their last. Stretching
    // only that column gives the names the width left over.
    g->setColumnStretch(5, 1);
}

const Formato<qlonglong> CodigoRegistro{[](const qlonglong& v) { return QString::number(v); },
                                        [](const QString& t) { return LeerCodigo(t).value_or(0); }};

Regla FaltaRegistro(std::function<bool()> falla, const QString& mensaje, QWidget* control) {
    return {std::move(falla), SinPestana, mensaje, Icono::Critico, QStringLiteral("Error"), control};
}

Regla AvisoRegistro(std::function<bool()> falla, const QString& mensaje, QWidget* control) {
    Regla r{std::move(falla), SinPestana, mensaje, Icono::Critico, QString(), control};
    FormaAviso(r);
    return r;
}

void FormaAviso(Regla& r) {
    r.icono = Icono::Ninguno;
    r.titulo = TituloAplicacion();
}
