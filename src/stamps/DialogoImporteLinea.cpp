/*
 * Builds the amount line dialog: a grid whose row 0 the subclass fills, an amount box bound
 * through a field table to LineaImporte, and an accept and cancel row. MostrarYResponder clears
 * the answer and runs the dialog modally. Accepting runs the subclass's ValidarAntes, then the
 * table's rules, and only when both pass stores Armar's text and closes. A cancel or a refusal
 * therefore leaves the answer empty.
 */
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
#include "core/ventanas/TablaCampos.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"
#include "platform/ui/Ventanas.h"
#include "stamps/EditorSellos.h"
#include "stamps/FiltroImporte.h"
#include "stamps/RutinasSellos.h"

DialogoImporteLinea::DialogoImporteLinea(const QString& nombre, const QString& titulo, QWidget* padre)
    : QDialog(padre), campos_(std::make_unique<TablaCampos<LineaImporte>>(FaltaSello)) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    setModal(true);
    auto* v = new QVBoxLayout(this);
    rejilla_ = new QGridLayout;
    campos_->UsarGrilla(this, rejilla_);
    // Placed at row 1, column 0. The Comprueba lambda is the failure test: it is true for a zero
    // amount.
    TxtImporte_ = campos_->Agregar(this,
                                  Campo("TxtImporte", QStringLiteral("Importe : "), 1, 0)
                                      .Comprueba({[](QWidget* c) { return ImporteANumero(TextoDe(c)).EsCero(); },
                                                  QStringLiteral("Debe ingresar un importe.")}),
                                  CajaImporteSello("TxtImporte", 9, 2, 12, this), Miembro(&LineaImporte::importe, ImporteSello));
    TxtImporte_->setAlignment(Qt::AlignRight);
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

DialogoImporteLinea::~DialogoImporteLinea() = default;

QString DialogoImporteLinea::MostrarYResponder() {
    // Cleared first, so a cancel returns "" even when the dialog was answered on an earlier
    // showing.
    respuesta_.clear();
    CentrarFormulario(nullptr, this);
    MostrarModal(this);
    return respuesta_;
}

QString DialogoImporteLinea::Centavos13() const {
    LineaImporte l;
    campos_->Leer(l);
    // Width 13, base 10, zero fill: an amount of 1234,50 is 123450 cents and gives
    // "0000000123450".
    return QStringLiteral("%1").arg(l.importe.Centavos(), 13, 10, QLatin1Char('0'));
}

void DialogoImporteLinea::Aceptar() {
    // The subclass's checks come before the amount rule; if either refuses, the dialog stays open
    // and the answer stays empty.
    if (!ValidarAntes() || !campos_->Verificar())
        return;
    respuesta_ = Armar();
    accept();
}
