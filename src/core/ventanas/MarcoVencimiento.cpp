#include "core/ventanas/MarcoVencimiento.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <tuple>

#include "core/ventanas/Constructores.h"
#include "core/ventanas/MarcoPaginas.h"
#include "platform/ui/CajaFecha.h"

std::pair<QGroupBox*, CajaFecha*> MarcoVencimiento(const char* nombreMarco, const char* nombreCaja, QWidget* padre) {
    auto* marco = new QGroupBox(QStringLiteral("Fecha de Vencimiento:"), padre);
    marco->setObjectName(QString::fromLatin1(nombreMarco));
    auto* fecha = new CajaFecha(marco);
    fecha->setObjectName(QString::fromLatin1(nombreCaja));
    fecha->setReadOnly(true);
    fecha->setEnabled(false);
    fecha->vaciar();
    auto* h = new QHBoxLayout(marco);
    h->addWidget(Rotulo(QStringLiteral("Fecha:"), fecha));
    h->addWidget(fecha);
    return {marco, fecha};
}

FilaVencimientoPaginas ConstruirFilaVencimientoPaginas(QWidget* ventana) {
    FilaVencimientoPaginas f;
    f.fila = new QHBoxLayout;
    QGroupBox* marco = nullptr;
    std::tie(marco, f.fecha) = MarcoVencimiento("fraFecha", "fudFechaVencimiento", ventana);
    f.fila->addWidget(marco);
    f.paginas = new MarcoPaginas(ventana);
    f.fila->addWidget(f.paginas->marco);
    return f;
}
