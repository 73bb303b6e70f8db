#include "stamps/FrmP390Modi.h"

#include <QGridLayout>
#include <QLabel>

#include "core/ventanas/Constructores.h"
#include "core/ventanas/TablaCampos.h"

// Keeps its own label: it answers a text, not a row; the amount is DialogoImporteLinea's field.
FrmP390Modi::FrmP390Modi(QWidget* padre) : DialogoImporteLinea(QStringLiteral("FrmP390Modi"), QStringLiteral("Modificar Importe"), padre) {
    LblDesc_ = Etiqueta("LblDesc", this);
    rejilla_->addWidget(Rotulo(QStringLiteral("Clase de Sello : "), LblDesc_), 0, 0);
    rejilla_->addWidget(LblDesc_, 0, 1);
}

void FrmP390Modi::Cargar(const QString& concepto, const Importe& importe) {
    LblDesc_->setText(concepto);
    campos_->Mostrar(LineaImporte{importe});
}

QString FrmP390Modi::Activar(const QString& concepto, const Importe& importe) {
    Cargar(concepto, importe);
    return MostrarYResponder();
}
