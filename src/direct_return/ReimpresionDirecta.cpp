#include "direct_return/ReimpresionDirecta.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"

ControlesReimpresion ArmarReimpresion(QDialog* ventana) {
    ControlesReimpresion c;
    auto* capa = new QVBoxLayout(ventana);
    auto* g = new QGridLayout;
    c.MECuit = Mascara("MECuit", QStringLiteral("##-########-#"), 0, ventana);
    c.cmdSeleccionar = BotonLista("cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"), ventana);
    c.lblRazon = Etiqueta("lblRazon", ventana);
    c.mskAno = Mascara("mskAno", QStringLiteral("####"), 0, ventana);
    c.mskMes = Mascara("mskMes", QStringLiteral("##"), 0, ventana);
    g->addWidget(Rotulo(QStringLiteral("C.U.I.T."), c.MECuit), 0, 0);
    g->addWidget(c.MECuit, 0, 1);
    g->addWidget(c.cmdSeleccionar, 0, 2);
    g->addWidget(c.lblRazon, 0, 3, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Año:"), c.mskAno), 1, 0);
    g->addWidget(c.mskAno, 1, 1);
    g->addWidget(Rotulo(QStringLiteral("Mes:"), c.mskMes), 1, 2);
    g->addWidget(c.mskMes, 1, 3);
    g->setColumnStretch(5, 1);
    capa->addLayout(g);
    c.CmdImprimir = Boton("CmdImprimir", QStringLiteral("Imprimir"), ventana);
    c.CmdPreView = Boton("CmdPreView", QStringLiteral("&Vista Previa"), ventana);
    c.CmdAyuda = Boton("CmdAyuda", QStringLiteral("Ayuda"), ventana);
    c.CmdSalir = Boton("CmdSalir", QStringLiteral("Salir"), ventana);
    capa->addLayout(FilaBotones({c.CmdImprimir, c.CmdPreView, c.CmdAyuda, c.CmdSalir}));
    c.sbr310 = new QStatusBar(ventana);
    c.sbr310->setObjectName(QStringLiteral("sbr310"));
    c.sbr310->setSizeGripEnabled(false);
    capa->addWidget(c.sbr310);
    return c;
}

void TerminarReimpresion(QDialog* ventana, const ControlesReimpresion& c, int contextoAyuda) {
    InstalarAyuda(ventana, contextoAyuda, c.CmdAyuda);
    CajaMascara* cuit = c.MECuit;
    QObject::connect(c.CmdAyuda, &QPushButton::clicked, ventana, [cuit] { cuit->setFocus(); });
    QObject::connect(c.CmdSalir, &QPushButton::clicked, ventana, [ventana] { ventana->reject(); });
    InstalarEnterSiguiente(ventana);
    ventana->setFixedSize(ventana->sizeHint());
    CentrarFormulario(ventana->parentWidget(), ventana);
}

void Rechazar(ControlesReimpresion& c, QWidget* caja, const QString& mensaje) {
    c.rechazando = true;
    MsgBox(mensaje, Botones::Aceptar, Icono::Critico, QStringLiteral("Error"));
    ResaltarControl(caja);
    c.rechazando = false;
}

bool CuitParaBuscar(ControlesReimpresion& c) {
    QWidget* foco = QApplication::focusWidget();
    if (c.rechazando || c.MECuit->digitos().isEmpty() || foco == c.CmdAyuda || foco == c.CmdSalir)
        return false;
    if (!ValidarCuit(c.MECuit->digitos())) {
        Rechazar(c, c.MECuit, QStringLiteral("C.U.I.T. Inválido."));
        return false;
    }
    return true;
}

bool HayPeriodo(const ControlesReimpresion& c) {
    bool anio = false, mes = false;
    c.mskAno->digitos().toInt(&anio);
    c.mskMes->digitos().toInt(&mes);
    return anio && mes;
}
