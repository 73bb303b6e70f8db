/*
 * Builds the controls shared by the two print-again windows and the checks they run before a
 * lookup or a print. ArmarReimpresion lays out the taxpayer strip, the four buttons and the status
 * bar and hands the pointers back in one struct. The window then connects its own events and only
 * after that calls TerminarReimpresion, which sets help, exit, Enter and the window's size.
 * CuitParaBuscar and HayPeriodo read the same struct's boxes on leaving the CUIT box and before a
 * print.
 */
#include "direct_return/ReimpresionDirecta.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "direct_return/MarcosDirecto.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"

ControlesReimpresion ArmarReimpresion(QDialog* ventana) {
    ControlesReimpresion c;
    auto* capa = new QVBoxLayout(ventana);
    const TiraContribuyente tira = ConstruirTiraContribuyente(ventana, "MECuit", "lblRazon");
    c.MECuit = tira.cuit;
    c.cmdSeleccionar = tira.cmdSeleccionar;
    c.lblRazon = tira.nombre;
    c.mskAno = tira.mskAno;
    c.mskMes = tira.mskMes;
    capa->addLayout(tira.grilla);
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
    // A click on "Ayuda" puts the focus back on the CUIT box.
    QObject::connect(c.CmdAyuda, &QPushButton::clicked, ventana, [cuit] { cuit->setFocus(); });
    QObject::connect(c.CmdSalir, &QPushButton::clicked, ventana, [ventana] { ventana->reject(); });
    InstalarEnterSiguiente(ventana);
    // The size is fixed from sizeHint, so every control must already be laid out when this runs.
    ventana->setFixedSize(ventana->sizeHint());
    CentrarFormulario(ventana->parentWidget(), ventana);
}

void Rechazar(QWidget* caja, const QString& mensaje) {
    RechazarControl(caja, mensaje, QStringLiteral("Error"));
}

bool CuitParaBuscar(ControlesReimpresion& c) {
    // The focus read here is where the user went on leaving the box: heading to "Ayuda" or "Salir"
    // skips the check, so an invalid CUIT never keeps the user from leaving.
    QWidget* foco = QApplication::focusWidget();
    if (c.MECuit->digitos().isEmpty() || foco == c.CmdAyuda || foco == c.CmdSalir)
        return false;
    if (!ValidarCuit(c.MECuit->digitos())) {
        Rechazar(c.MECuit, QStringLiteral("C.U.I.T. Inválido."));
        return false;
    }
    return true;
}

bool HayPeriodo(const ControlesReimpresion& c) {
    bool anio = false, mes = false;
    // Only parseability is tested: empty digits fail, while "0" or "99" pass, since no range is
    // checked.
    c.mskAno->digitos().toInt(&anio);
    c.mskMes->digitos().toInt(&mes);
    return anio && mes;
}
