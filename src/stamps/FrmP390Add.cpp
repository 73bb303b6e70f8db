#include "stamps/FrmP390Add.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QLabel>

#include "core/Globales.h"
#include "core/ventanas/Constructores.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Dialogos.h"
#include "stamps/EditorSellos.h"
#include "stamps/ErroresSellos.h"
#include "stamps/RutinasSellos.h"

// Keeps its own list: it answers a text, not a row; the amount is DialogoImporteLinea's field.
FrmP390Add::FrmP390Add(QWidget* padre) : DialogoImporteLinea(QStringLiteral("FrmP390Add"), QStringLiteral("Seleccionar DDJJ"), padre) {
    DBCSello_ = new QComboBox(this);
    DBCSello_->setObjectName(QStringLiteral("DBCSello"));
    rejilla_->addWidget(Rotulo(QStringLiteral("Clase de Sello : "), DBCSello_), 0, 0);
    rejilla_->addWidget(DBCSello_, 0, 1);
    setTabOrder(DBCSello_, TxtImporte_);
    try {
        const Registros r =
            BD().Consultar(QStringLiteral("SELECT nClasSell, cDesClas FROM SellClas WHERE nClasSell > 4 ORDER BY cDesClas"));
        for (const QVariantList& f : r.filas)
            DBCSello_->addItem(f.at(1).toString(), f.at(0));
    } catch (const ExcepcionBD& e) {
        MostrarErrorSellos(e);
    }
    DBCSello_->setCurrentIndex(-1);
}

QString FrmP390Add::Activar() {
    return MostrarYResponder();
}

bool FrmP390Add::ValidarAntes() {
    if (DBCSello_->currentIndex() >= 0 && DBCSello_->currentData().toInt() != 0)
        return true;
    AvisoSello(QStringLiteral("Debe ingresar un sello."));
    DBCSello_->setFocus(Qt::OtherFocusReason);
    return false;
}

QString FrmP390Add::Armar() const {
    return RellenarDerecha(DBCSello_->currentText(), 50) + Centavos13() +
           QStringLiteral("%1").arg(DBCSello_->currentData().toLongLong(), 8, 10, QLatin1Char('0'));
}
