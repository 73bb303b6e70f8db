#include "direct_return/MarcosDirecto.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/ayudantes/AyudantesBD.h"
#include "core/ventanas/Constructores.h"
#include "direct_return/VolantePago.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"

MarcoDomicilio ConstruirMarcoDomicilio(QWidget* padre) {
    MarcoDomicilio m;
    m.marco = new QGroupBox(QStringLiteral("Domicilio"), padre);
    m.marco->setObjectName(QStringLiteral("fraDomicilio"));
    auto* g = new QGridLayout(m.marco);
    for (const char* nombre :
         {"lblnCodCalle", "lblcNomCalle", "lblNro", "lblPiso", "lblDpto", "lblCodLoca", "lblLoca", "lblPostal", "lblProv"})
        m.etiquetas << Etiqueta(nombre, m.marco);
    // Each label at its row and column, with the caption before it (none for the names beside a code).
    const struct {
        const char* rotulo;
        int fila, columna, ancho;
    } lugares[] = {{"Calle:", 0, 1, 1}, {nullptr, 0, 2, 4},        {"Nº:", 1, 1, 1}, {"Piso:", 1, 3, 1}, {"Depto.:", 1, 5, 1},
                   {"Localidad:", 2, 1, 1}, {nullptr, 2, 2, 4}, {"C.P.:", 3, 1, 1}, {"Provincia:", 3, 3, 3}};
    for (int i = 0; i < m.etiquetas.size(); ++i) {
        const auto& l = lugares[i];
        if (l.rotulo)
            g->addWidget(Rotulo(QString::fromUtf8(l.rotulo), m.etiquetas[i]), l.fila, l.columna - 1);
        g->addWidget(m.etiquetas[i], l.fila, l.columna, 1, l.ancho);
    }
    return m;
}

void MarcoDomicilio::Mostrar(const DomicilioVolante& d) const {
    const QVariantList v{d.codCalle, d.nomCalle, d.nroDom, d.piso, d.depto, d.codLoc, d.nomLoc, d.codPost, d.provincia};
    for (int i = 0; i < etiquetas.size(); ++i)
        etiquetas[i]->setText(TextoDeValor(v[i]));
}

void MarcoDomicilio::Vaciar() const {
    for (QLabel* l : etiquetas)
        l->clear();
}

MarcoCheque ConstruirMarcoCheque(QWidget* padre) {
    MarcoCheque m;
    m.marco = new QGroupBox(QStringLiteral("Cheque"), padre);
    m.marco->setObjectName(QStringLiteral("fraCheque"));
    auto* g = new QGridLayout(m.marco);
    m.mskNroCheque = Mascara("mskNroCheque", QStringLiteral(">AAAAAAAAAA"), 0, m.marco);
    m.fudFechaCheque = new CajaFecha(m.marco);
    m.fudFechaCheque->setObjectName(QStringLiteral("fudFechaCheque"));
    m.txtBanco = Texto("txtBanco", 10, m.marco);
    m.txtLocaBanco = Texto("txtLocaBanco", 15, m.marco);
    g->addWidget(Rotulo(QStringLiteral("Nº:"), m.mskNroCheque), 0, 0);
    g->addWidget(m.mskNroCheque, 0, 1);
    g->addWidget(Rotulo(QStringLiteral("Fecha:"), m.fudFechaCheque), 0, 2);
    g->addWidget(m.fudFechaCheque, 0, 3);
    g->addWidget(Rotulo(QStringLiteral("Banco:"), m.txtBanco), 1, 0);
    g->addWidget(m.txtBanco, 1, 1);
    g->addWidget(Rotulo(QStringLiteral("Localidad:"), m.txtLocaBanco), 1, 2);
    g->addWidget(m.txtLocaBanco, 1, 3);
    return m;
}

TiraContribuyente ConstruirTiraContribuyente(QWidget* ventana, const char* nombreCuit, const char* nombreEtiqueta) {
    TiraContribuyente t;
    t.grilla = new QGridLayout;
    t.cuit = Mascara(nombreCuit, QStringLiteral("##-########-#"), 0, ventana);
    t.cmdSeleccionar = BotonLista("cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"), ventana);
    t.nombre = Etiqueta(nombreEtiqueta, ventana);
    t.mskAno = Mascara("mskAno", QStringLiteral("####"), 0, ventana);
    t.mskMes = Mascara("mskMes", QStringLiteral("##"), 0, ventana);
    QGridLayout* g = t.grilla;
    g->addWidget(Rotulo(QStringLiteral("C.U.I.T."), t.cuit), 0, 0);
    g->addWidget(t.cuit, 0, 1);
    g->addWidget(t.cmdSeleccionar, 0, 2);
    g->addWidget(t.nombre, 0, 3, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Año:"), t.mskAno), 1, 0);
    g->addWidget(t.mskAno, 1, 1);
    g->addWidget(Rotulo(QStringLiteral("Mes:"), t.mskMes), 1, 2);
    g->addWidget(t.mskMes, 1, 3);
    g->setColumnStretch(5, 1);
    return t;
}

namespace {

class ImpresionTrasGrabar : public QObject {
public:
    ImpresionTrasGrabar(QPushButton* grabar, const QList<QPushButton*>& impresiones)
        : QObject(grabar), grabar_(grabar), impresiones_(impresiones) {
        grabar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::EnabledChange && grabar_->isEnabled())
            for (QPushButton* b : impresiones_)
                b->setEnabled(false);
        return false;
    }

private:
    QPushButton* grabar_;
    QList<QPushButton*> impresiones_;
};

}  // namespace

void ImprimirSoloLoGrabado(QPushButton* grabar, const QList<QPushButton*>& impresiones) {
    new ImpresionTrasGrabar(grabar, impresiones);
}
