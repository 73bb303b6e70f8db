#include "stamps/DialogoImporteLinea.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/Constructores.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"
#include "platform/ui/Ventanas.h"
#include "stamps/EditorSellos.h"
#include "stamps/FiltroImporte.h"
#include "stamps/RutinasSellos.h"

DialogoImporteLinea::DialogoImporteLinea(const QString& nombre, const QString& titulo, QWidget* padre) : QDialog(padre) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    setModal(true);
    auto* v = new QVBoxLayout(this);
    rejilla_ = new QGridLayout;
    TxtImporte_ = CajaImporteSello("TxtImporte", 9, 2, 12, this);
    TxtImporte_->setAlignment(Qt::AlignRight);
    rejilla_->addWidget(Rotulo(QStringLiteral("Importe : "), TxtImporte_), 1, 0);
    rejilla_->addWidget(TxtImporte_, 1, 1);
    v->addLayout(rejilla_);
    auto* botones = new QHBoxLayout;
    auto* aceptar = Boton("cmdAceptar", QStringLiteral("&Aceptar"), this);
    auto* cancelar = Boton("cmdCancelar", QStringLiteral("&Cancelar"), this);
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    v->addLayout(botones);
    AlSalirDentro(TxtImporte_, [this] { FormatearCaja(TxtImporte_); });
    AlPulsar(aceptar, [this] { Aceptar(); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    InstalarEnterSiguiente(this);
}

QString DialogoImporteLinea::MostrarYResponder() {
    respuesta_.clear();
    CentrarFormulario(nullptr, this);
    MostrarModal(this);
    return respuesta_;
}

QString DialogoImporteLinea::Centavos13() const {
    return QStringLiteral("%1").arg(ImporteANumero(TxtImporte_->text()).Centavos(), 13, 10, QLatin1Char('0'));
}

void DialogoImporteLinea::Aceptar() {
    if (!ValidarAntes())
        return;
    if (ImporteANumero(TxtImporte_->text()).EsCero()) {
        AvisoSello(QStringLiteral("Debe ingresar un importe."));
        TxtImporte_->setFocus(Qt::OtherFocusReason);
        return;
    }
    respuesta_ = Armar();
    accept();
}
