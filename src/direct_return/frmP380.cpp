/*
 * Reprints the payment voucher stored for one taxpayer. The CUIT box picks the taxpayer, and
 * CargarVolanteDeCuit queries the stored payment rows. It hands the CUIT to a hidden frmp460
 * window, which loads the voucher and later does the preview or the print. Every edit of the CUIT
 * clears the name, the period and the frmp460 form, so a shown period always belongs to the last
 * lookup. Preview and print stop unless HayPeriodo accepts the controls, and both call SumaTodos
 * before handing off to frmp460 with PlantillaVolante.
 */
#include "direct_return/frmP380.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/inicio/Puntero.h"
#include "core/listas/Receptores.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/ListasVentana.h"
#include "direct_return/ImpresionVolante.h"
#include "direct_return/frmp460.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"

namespace {
// Help context handed to TerminarReimpresion at the end of the constructor.
constexpr int ContextoAyuda = 41;
}

// A print window: its CUIT box only chooses the stored voucher to print; nothing of a row is typed or stored.
frmP380::frmP380(QWidget* padre) : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmP380"));
    setWindowTitle(QStringLiteral("Impresion Formulario si2301"));
    // Builds the controls into c_; every c_ member used below exists only after this call.
    c_ = ArmarReimpresion(this);
    // The period is the stored voucher's: shown, never typed.
    c_.mskAno->setEnabled(false);
    c_.mskMes->setEnabled(false);

    // Loaded with this window, never shown, released with it.
    frmp460_ = new frmp460(this);
    frmp460_->hide();

    listas_ = new ListasVentana(this);
    // Registers the taxpayer list, opened by the select button or the C shortcut.
    listas_->Agregar({.lista = QStringLiteral("frmPContribuyentes"),
                      .boton = c_.cmdSeleccionar,
                      .atajo = Qt::Key_C,
                      .mostrar = MostrarLista<frmPContribuyentes>()});
    // Editing only clears; the lookup itself waits until the box is left.
    connect(c_.MECuit, &QLineEdit::textChanged, this, [this] { CambioCuit(); });
    AlSalirDentro(c_.MECuit, [this] { CargarVolanteDeCuit(); });
    AlPulsar(c_.CmdImprimir, [this] { Imprimir(); });
    AlPulsar(c_.CmdPreView, [this] { VistaPrevia(); });
    TerminarReimpresion(this, c_, ContextoAyuda);
}

void frmP380::AlActivarse() {
    listas_->AlActivarse();
    // A taxpayer chosen in the list is put in the box first, so the lookup that follows uses it.
    RecibirContribuyente(c_.MECuit, c_.lblRazon);
    CargarVolanteDeCuit();
}

void frmP380::CambioCuit() {
    c_.lblRazon->clear();
    AsignarTextoMascara(c_.mskAno, QString());
    AsignarTextoMascara(c_.mskMes, QString());
    frmp460_->IniciaForma(false);
}

void frmP380::CargarVolanteDeCuit() {
    // Nothing is queried unless CuitParaBuscar accepts the box.
    if (!CuitParaBuscar(c_))
        return;
    const QString cuit = c_.MECuit->digitos();
    Registros volante;
    try {
        // Only row 0 of the result is read below, so with several payment rows the period shown is
        // that of the first row returned.
        volante = BD().Consultar(QStringLiteral("SELECT Con.cRazSoc, P.nAno, P.nMes FROM [0719Con] AS Con "
                                                "JOIN [0719Pagos] AS P ON P.nCuit = Con.nCuit WHERE P.nCuit = ?"),
                                 {QVariant(cuit.toLongLong())});
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
        return;
    }
    if (volante.vacio()) {
        MsgBox(QStringLiteral("El contribuyente no tiene volantes para imprimir"), Botones::Aceptar,
               Icono::Informacion, QStringLiteral("Atención"));
        return;
    }
    frmp460_->setNCuit(cuit);
    AsignarTextoMascara(frmp460_->mskCuit(), cuit);
    if (!frmp460_->ExisteContribuyente(cuit)) {
        // Its locality is missing: the voucher cannot be loaded, and the user is told why nothing prints.
        MsgBox(QStringLiteral("Contribuyente no encontrado."), Botones::Aceptar, Icono::Critico, windowTitle());
        // The due date is still set on this path, although no voucher was loaded.
        frmp460_->AsignarVencimiento();
        return;
    }
    // When no voucher is loaded, the period and name stay as CambioCuit left them, empty.
    const bool cargado = frmp460_->ExisteBoleta();
    if (cargado) {
        frmp460_->IniciaFormulario();
        frmp460_->AsignarVencimiento();
        frmp460_->CompruebaParaAcerarTotales();
        AsignarTextoMascara(c_.mskAno, TextoDeValor(volante.valor(0, "nAno")));
        // Two digits, "03", as the other windows show the month.
        AsignarTextoMascara(c_.mskMes, QStringLiteral("%1").arg(volante.valor(0, "nMes").toInt(), 2, 10, QLatin1Char('0')));
        c_.lblRazon->setText(TextoDeValor(volante.valor(0, "cRazSoc")));
    }
    // The calendar's due date is set first, and the stored voucher's dates then overwrite it, so
    // the stored ones win.
    frmp460_->AsignarVencimiento();
    // What is printed again is the stored voucher, its dates included.
    if (cargado)
        frmp460_->FechasDelVolanteGuardado();
}

void frmP380::VistaPrevia() {
    if (!HayPeriodo(c_))
        return;
    c_.sbr310->showMessage(QStringLiteral("Generando vista previa..."));
    frmp460_->SumaTodos();
    // The busy pointer is put back only when frmp460 reports a failure.
    if (!frmp460_->VistaPreviaDesdeAfuera(PlantillaVolante))
        PunteroNormal();
    c_.sbr310->clearMessage();
}

void frmP380::Imprimir() {
    if (!HayPeriodo(c_))
        return;
    frmp460_->SumaTodos();
    if (!frmp460_->ImprimirDesdeAfuera(PlantillaVolante))
        PunteroNormal();
}
