#include "direct_return/frmp310.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Periodos.h"
#include "core/listas/Receptores.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/ListasVentana.h"
#include "direct_return/frmp210a.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"

namespace {
constexpr int ContextoAyuda = 7;
// The print window holds no return of its own to save: the user is sent to the one that does.
const QString MensajeAnexosCambiaron = QStringLiteral(
    "Los anexos cambiaron desde que se grabó la declaración. Ábrala en el Formulario SI2201 y actualícela.");
}

// A print window: its CUIT and period boxes only choose the stored return to print; nothing of a row is typed or stored.
frmp310::frmp310(QWidget* padre) : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmp310"));
    setWindowTitle(QStringLiteral("Impresión Formulario  201"));
    c_ = ArmarReimpresion(this);

    // Loaded with this window, never shown, released with it.
    frmp210a_ = new frmp210a(this);
    frmp210a_->hide();

    listas_ = new ListasVentana(this);
    // The list kind last chosen applies; the period is typed next.
    listas_->Agregar({.lista = QStringLiteral("frmPContribuyentes"),
                      .boton = c_.cmdSeleccionar,
                      .atajo = Qt::Key_C,
                      .mostrar = [this](QWidget* ventana) {
                          MostrarLista<frmPContribuyentes>()(ventana);
                          c_.mskAno->setFocus();
                      }});
    connect(c_.MECuit, &QLineEdit::textChanged, this, [this] { CambioCuit(); });
    AlSalirDentro(c_.MECuit, [this] { SalirCuit(); });
    // Another period is another return: the one loaded for the previous period never prints for this one.
    for (CajaMascara* m : {c_.mskAno, c_.mskMes})
        connect(m, &QLineEdit::textChanged, this, [this] { frmp210a_->LimpiarForma(); });
    SeleccionarAlEntrar(c_.mskAno);
    SeleccionarAlEntrar(c_.mskMes);
    AlSalirDentro(c_.mskAno, [this] { SalirAno(); });
    AlSalirDentro(c_.mskMes, [this] { SalirMes(); });
    AlPulsar(c_.CmdImprimir, [this] { Imprimir(); });
    AlPulsar(c_.CmdPreView, [this] { VistaPrevia(); });
    TerminarReimpresion(this, c_, ContextoAyuda);
}

void frmp310::AlActivarse() {
    listas_->AlActivarse();
    RecibirContribuyente(c_.MECuit, c_.lblRazon);
}

void frmp310::CambioCuit() {
    // Nothing of the previous taxpayer stays loaded: the period is typed again.
    c_.lblRazon->clear();
    AsignarTextoMascara(c_.mskAno, QString());
    AsignarTextoMascara(c_.mskMes, QString());
    frmp210a_->LimpiarForma();
}

void frmp310::SalirCuit() {
    if (!CuitParaBuscar(c_))
        return;
    // Any kind of taxpayer: the return window's load says what is missing.
    QVariant nombre;
    try {
        nombre = BD().ConsultarValor(QStringLiteral("SELECT cRazSoc FROM [0719Con] WHERE nCuit = ?"),
                                     {QVariant(c_.MECuit->digitos().toLongLong())});
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
        return;
    }
    if (nombre.isValid() && !nombre.isNull())
        c_.lblRazon->setText(TextoDeValor(nombre));
}

void frmp310::SalirAno() {
    const qsizetype largo = c_.mskAno->digitos().size();
    if (largo >= 1 && largo <= 3) {
        Rechazar(c_.mskAno, QStringLiteral("Año inválido."));
        return;
    }
    CargarDeclaracion();
}

void frmp310::SalirMes() {
    const int mes = c_.mskMes->digitos().toInt();
    if (mes < 1 || mes > 12) {
        Rechazar(c_.mskMes, QStringLiteral("Mes inválido."));
        return;
    }
    CargarDeclaracion();
}

void frmp310::CargarDeclaracion() {
    c_.sbr310->showMessage(QStringLiteral("Cargando datos..."));
    AsignarTextoMascara(frmp210a_->mskCuit(), c_.MECuit->digitos());
    AsignarTextoMascara(frmp210a_->mskAno(), c_.mskAno->digitos());
    AsignarTextoMascara(frmp210a_->mskMes(), c_.mskMes->digitos());
    if (ArmarPeriodo(c_.mskAno->digitos(), c_.mskMes->digitos()) != 0)
        frmp210a_->CargarForma();
    c_.sbr310->clearMessage();
}

void frmp310::VistaPrevia() {
    // A load that stopped has said why; what it left is no return to print.
    if (!HayPeriodo(c_) || !frmp210a_->Cargada())
        return;
    c_.sbr310->showMessage(QStringLiteral("Generando vista previa..."));
    frmp210a_->Reimprimir(0, false, windowTitle(), MensajeAnexosCambiaron);
    c_.sbr310->clearMessage();
}

void frmp310::Imprimir() {
    if (!HayPeriodo(c_) || !frmp210a_->Cargada())
        return;
    c_.sbr310->showMessage(QStringLiteral("Generando impresion..."));
    frmp210a_->Reimprimir(1, true, windowTitle(), MensajeAnexosCambiaron);
    c_.sbr310->clearMessage();
}
