/*
 * Builds the widgets of the shared frames. The domicile group's labels are display-only fields of
 * its own TablaCampos, bound to DomicilioVolante members. The cheque group is left empty for
 * CamposCheque to fill, and the taxpayer strip is built as a bare grid. An event filter ties the
 * print buttons to the save button. The builders only create and place widgets; the window fills
 * them and puts the grid in its layout.
 */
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
    using D = DomicilioVolante;
    const Formato<QVariant> valor{TextoDeValor, {}};
    // Each label at its row and column, with the caption before it (none for the names beside a code).
    const auto etiqueta = [&](const char* nombre, const char* rotulo, int fila, int columna, int ancho, QVariant D::*miembro) {
        const QString r = rotulo ? QString::fromUtf8(rotulo) : QString();
        m.campos.Valor(m.marco, Campo(nombre, r, fila, rotulo ? columna - 1 : columna).Columnas(ancho), 0,
                       SoloMostrar(miembro, valor));
    };
    etiqueta("lblnCodCalle", "Calle:", 0, 1, 1, &D::codCalle);
    etiqueta("lblcNomCalle", nullptr, 0, 2, 4, &D::nomCalle);
    etiqueta("lblNro", "Nº:", 1, 1, 1, &D::nroDom);
    etiqueta("lblPiso", "Piso:", 1, 3, 1, &D::piso);
    etiqueta("lblDpto", "Depto.:", 1, 5, 1, &D::depto);
    etiqueta("lblCodLoca", "Localidad:", 2, 1, 1, &D::codLoc);
    etiqueta("lblLoca", nullptr, 2, 2, 4, &D::nomLoc);
    etiqueta("lblPostal", "C.P.:", 3, 1, 1, &D::codPost);
    etiqueta("lblProv", "Provincia:", 3, 3, 3, &D::provincia);
    return m;
}

QGroupBox* MarcoDeCheque(QWidget* padre) {
    auto* marco = new QGroupBox(QStringLiteral("Cheque"), padre);
    marco->setObjectName(QStringLiteral("fraCheque"));
    return marco;
}

QString NumeroChequeDe(const QWidget* caja) {
    auto* m = qobject_cast<const CajaMascara*>(caja);
    // A mask box drops its literals before trimming; any other widget falls back to TextoDe,
    // trimmed the same way.
    return m ? m->textoSinLiterales().trimmed() : TextoDe(caja).trimmed();
}

TiraContribuyente ConstruirTiraContribuyente(QWidget* ventana, const char* nombreCuit, const char* nombreEtiqueta) {
    TiraContribuyente t;
    t.grilla = new QGridLayout;
    t.cuit = Mascara(nombreCuit, QStringLiteral("##-########-#"), ventana);
    t.cmdSeleccionar = BotonLista("cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"), ventana);
    t.nombre = Etiqueta(nombreEtiqueta, ventana);
    t.mskAno = Mascara("mskAno", QStringLiteral("####"), ventana);
    t.mskMes = Mascara("mskMes", QStringLiteral("##"), ventana);
    QGridLayout* g = t.grilla;
    g->addWidget(Rotulo(QStringLiteral("C.U.I.T."), t.cuit), 0, 0);
    g->addWidget(t.cuit, 0, 1);
    g->addWidget(t.cmdSeleccionar, 0, 2);
    g->addWidget(t.nombre, 0, 3, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Año:"), t.mskAno), 1, 0);
    g->addWidget(t.mskAno, 1, 1);
    g->addWidget(Rotulo(QStringLiteral("Mes:"), t.mskMes), 1, 2);
    g->addWidget(t.mskMes, 1, 3);
    // Only the last column stretches, so the boxes keep their width.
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
        // EnabledChange arrives after the state has changed, so isEnabled reads the new state.
        // Only becoming enabled disables the prints, and being disabled re-enables nothing.
        // Returning false lets the button handle the event as usual.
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
    // The pointer is not kept: the save button owns the filter as its parent.
    new ImpresionTrasGrabar(grabar, impresiones);
}
