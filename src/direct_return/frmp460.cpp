/*
 * Edits and prints a direct taxpayer's payment voucher, in two pages (Datos with the domicile and
 * cheque, Totales with the amounts and dates) below a taxpayer strip. Leaving a valid CUIT reads
 * the taxpayer into rstContribuyente_ and the stored voucher into rstPagos_, and IniciaFormulario
 * shows both through the field table campos_, which also reads the screen back into a VolantePago.
 * Edits to the amounts recompute the additional amount and the total in SumaTodos, and changes to
 * gross income or to the period bring a due date from AsignarVencimiento and an interest estimate
 * in the status bar. Activa and Desactiva switch between an edit state (save enabled, prints
 * disabled) and a saved state; Actualizar checks and stores the voucher, and each print reads the
 * stored voucher again and refuses it when the screen differs.
 */
#include "direct_return/frmp460.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "core/Globales.h"
#include "core/ayudantes/CajaImporte.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/ayudantes/ImporteRegional.h"
#include "core/ayudantes/Importes.h"
#include "core/ayudantes/Periodos.h"
#include "core/calendario/Calendario.h"
#include "core/impresion/ImpresionFormulario.h"
#include "core/inicio/Puntero.h"
#include "core/listas/Receptores.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Pestanas.h"
#include "core/ventanas/SinEscape.h"
#include "core/ventanas/Validacion.h"
#include "direct_return/BarraEstadoDirecto.h"
#include "direct_return/EstimacionAtraso.h"
#include "direct_return/MarcosDirecto.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/CaracteresControl.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"
#include "platform/ui/Reloj.h"

namespace {

constexpr int ContextoAyuda = 40;
// Indices of the pages in the order their captions are given to Pestanas; the validation steps use
// them to bring the page of the failing box to the front.
constexpr int PaginaDatos = 0, PaginaTotales = 1;
// The number the system gives a value that does not fit its field (overflow).
constexpr int ErrorDesbordamiento = 6;
// The 11 characters limit what is typed: the shown "#,##0.00" of a large
// amount is longer, and a limit on it would cut its cents off.
constexpr int LargoImporteTipeado = 11;
// A stored voucher that changed again while it was being printed is looked up this many times.
constexpr int IntentosImpresion = 3;

// Any keystroke in an input box other than the CUIT enables the save alone.
class TeclaHabilitaGrabar : public QObject {
public:
    // Parented to the box, the filter goes away with it; once installed, every event of the box
    // passes through eventFilter first.
    TeclaHabilitaGrabar(QWidget* caja, QPushButton* grabar) : QObject(caja), grabar_(grabar) {
        caja->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // Only keys that produce text count: arrows, Tab or a modifier alone carry an empty text
        // and leave the save button as it is.
        if (e->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(e)->text().isEmpty())
            grabar_->setEnabled(true);
        // Returning false lets the box still receive the key: the filter only watches.
        return false;
    }

private:
    QPushButton* grabar_;
};

}  // namespace

frmp460::frmp460(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      // The voucher's checks run in steps of their own (ValidarVolante): no field carries one.
      campos_(CamposVentana::HacerRegla{}) {
    // The busy pointer lasts for the whole construction and goes back to normal when espera leaves
    // scope.
    PunteroOcupado espera;
    setObjectName(QStringLiteral("frmp460"));
    setWindowTitle(QStringLiteral("Volante de Pago"));
    auto* capa = new QVBoxLayout(this);

    pestanas_ = new Pestanas(this, "TabStrip", {QStringLiteral("Dat&os"), QStringLiteral("&Totales")}, "fra460");
    // The tab data holds each caption without its mnemonic ampersand.
    pestanas_->barra()->setTabData(PaginaDatos, QStringLiteral("Datos"));
    pestanas_->barra()->setTabData(PaginaTotales, QStringLiteral("Totales"));

    // The taxpayer strip, above both pages.
    const TiraContribuyente tira = ConstruirTiraContribuyente(this, "mskCuit", "lblContribuyente");
    mskCuit_ = tira.cuit;
    cmdSeleccionar_ = tira.cmdSeleccionar;
    lblContribuyente_ = tira.nombre;
    mskAno_ = tira.mskAno;
    mskMes_ = tira.mskMes;
    capa->addLayout(tira.grilla);
    capa->addWidget(pestanas_->barra());
    capa->addWidget(pestanas_->pilaPaginas(), 1);

    // Page "Datos": the domicile and the cheque.
    auto* datos = new QVBoxLayout(pestanas_->pagina(PaginaDatos));
    domicilio_ = ConstruirMarcoDomicilio(pestanas_->pagina(PaginaDatos));
    datos->addWidget(domicilio_.marco);
    using V = VolantePago;
    // t is campos_ itself seen as a typed table, so every field registered through it is shown by
    // campos_.Mostrar and read back by campos_.Leer.
    TablaCampos<V>& t = campos_;
    // The cheque number has a link of its own, shown as text and read back through NumeroChequeDe;
    // the bank and its locality take their limits from the 0719Pagos columns.
    const MarcoCheque cheque = CamposCheque(t, pestanas_->pagina(PaginaDatos),
                                            Enlace<V>{[](QWidget* c, const V& v) { PonerTexto(c, v.cheque); },
                                                      [](QWidget* c, V& v) { v.cheque = NumeroChequeDe(c); }},
                                            &V::fechaCheque, &V::banco, &V::localidadBanco,
                                            {DeColumna("0719Pagos.cBanco"), DeColumna("0719Pagos.cLocaBco")});
    mskNroCheque_ = cheque.mskNroCheque;
    fudFechaCheque_ = cheque.fudFechaCheque;
    txtBanco_ = cheque.txtBanco;
    txtLocaBanco_ = cheque.txtLocaBanco;
    datos->addWidget(cheque.marco);
    datos->addStretch(1);

    // Page "Totales": the twelve amounts, the total and the dates.
    QWidget* totales = pestanas_->pagina(PaginaTotales);
    QGridLayout* gt = t.Grilla(totales);
    QFont negrita = font();
    negrita.setBold(true);
    auto* impuestos = new QLabel(QStringLiteral("IMPUESTOS"), totales);
    auto* aPagar = new QLabel(QStringLiteral("IMPORTE A PAGAR"), totales);
    impuestos->setObjectName(QStringLiteral("lblTImpuestos"));
    aPagar->setObjectName(QStringLiteral("lblTImporte"));
    impuestos->setFont(negrita);
    aPagar->setFont(negrita);
    gt->addWidget(impuestos, 0, 0);
    gt->addWidget(aPagar, 0, 1);
    // Each amount as the forms carry it (to the cent); a load shows it without its colour.
    for (int i = 0; i < CantidadImportesVolante; ++i) {
        const CampoImporteVolante& c = CamposImporteVolante()[i];
        // Each amount is linked to v.importes[i]: shown in the regional format and read back
        // rounded to two decimals, an empty or unreadable box counting as zero; row i + 1 leaves
        // row 0 to the headings.
        importes_[i] = t.Monto(totales, Campo(c.control, QString::fromUtf8(c.rotulo), i + 1, 0),
                               {[i](QWidget* caja, const V& v) { PonerTexto(caja, TextoImporteRegional(v.importes[i])); },
                                [this, i](QWidget* caja, V& v) {
                                    v.importes[i] = ValorDe(static_cast<QLineEdit*>(caja)).value_or(Importe()).Redondeado(2);
                                }});
        // Clearing shows a zero through MostrarImporte, not an empty box, so the red colour of a
        // negative amount goes too.
        t.AlLimpiar(c.control, [this](QWidget* caja) { MostrarImporte(static_cast<QLineEdit*>(caja), Importe()); });
    }
    // The additional amount is never typed: SumaTodos fills it from the others, and the
    // connections below skip it.
    importes_[Adicional]->setEnabled(false);
    // The total is computed from the amounts, not kept in the voucher's row.
    MskTotalAPagar_ = Monto("MskTotalAPagar", totales);
    MskTotalAPagar_->setEnabled(false);
    QLabel* rotuloTotal = Rotulo(QStringLiteral("Total a Pagar:"), MskTotalAPagar_);
    rotuloTotal->setFont(negrita);
    // The total takes the row after the last amount.
    gt->addWidget(rotuloTotal, CantidadImportesVolante + 1, 0);
    gt->addWidget(MskTotalAPagar_, CantidadImportesVolante + 1, 1);
    auto* fraPago = new QGroupBox(QStringLiteral("Pago"), totales);
    fraPago->setObjectName(QStringLiteral("fraPago"));
    fudVencimiento_ = t.Fecha(fraPago, Campo("fudVencimiento", QStringLiteral("Vencimiento:"), 0, 0), Miembro(&V::vencimiento));
    fudPago_ = t.Fecha(fraPago, Campo("fudPago", QStringLiteral("Fecha Pago:"), 1, 0), Miembro(&V::fechaPago));
    // The Pago frame spans rows 1 to 4 of the third column, beside the amounts.
    gt->addWidget(fraPago, 1, 2, 4, 1);

    // Buttons.
    cmdAnterior_ = Boton("cmdAnterior", QStringLiteral("< Anterior"), this);
    cmdSiguiente_ = Boton("cmdSiguiente", QStringLiteral("Siguiente >"), this);
    capa->addLayout(FilaBotones({cmdAnterior_, cmdSiguiente_}));
    cmdActualizar_ = Boton("cmdActualizar", QStringLiteral("Actuali&zar"), this);
    cmdVistaPrevia_ = Boton("cmdVistaPrevia", QStringLiteral("&Vista Previa"), this);
    cmdImprimir_ = Boton("cmdImprimir", QStringLiteral("Im&primir"), this);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("&Ayuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);
    capa->addLayout(FilaBotones({cmdActualizar_, cmdVistaPrevia_, cmdImprimir_, cmdAyuda_, cmdSalir_}));
    barra_ = new BarraEstadoDirecto("sbr460", this);
    capa->addWidget(barra_);
    picPDF_ = new QLabel(this);
    picPDF_->setObjectName(QStringLiteral("picPDF"));
    picPDF_->hide();

    // Tab order: the strip, the page in front, the buttons.
    QList<QWidget*> orden{mskCuit_, mskAno_, mskMes_, mskNroCheque_, fudFechaCheque_, txtBanco_, txtLocaBanco_};
    for (CajaImporte* c : importes_)
        orden << c;
    orden << MskTotalAPagar_ << fudVencimiento_ << fudPago_ << cmdAnterior_ << cmdSiguiente_ << cmdActualizar_
          << cmdVistaPrevia_ << cmdImprimir_ << cmdAyuda_ << cmdSalir_;
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    // The taxpayer.
    listas_ = new ListasVentana(this);
    // Choosing from the list first empties the whole window, CUIT included, so the chosen taxpayer
    // arrives in a clean window.
    listas_->Agregar({.lista = QStringLiteral("frmPContribuyentes"),
                      .boton = cmdSeleccionar_,
                      .atajo = Qt::Key_C,
                      .antes = [this] { IniciaForma(true); },
                      .mostrar = MostrarLista<frmPContribuyentes>()});
    connect(mskCuit_, &QLineEdit::textChanged, this, [this] { CambioCuit(); });
    AlSalirDentro(mskCuit_, [this] {
        // An empty CUIT can be left freely; only typed digits are checked.
        if (!mskCuit_->digitos().isEmpty())
            SalirCuit();
    });

    // The period.
    for (CajaMascara* m : {mskAno_, mskMes_}) {
        SeleccionarAlEntrar(m);
        AlSalirDentro(m, [this] { SalirPeriodo(); });
    }
    SeleccionarAlEntrar(fudPago_);

    // The amounts.
    for (int i = 0; i < CantidadImportesVolante; ++i) {
        if (i == Adicional)
            continue;
        CajaImporte* c = importes_[i];
        // Entering shows the bare number for typing, leaving formats it again, and each change
        // recomputes the totals.
        AlEntrar(c, [this, c] { EntrarImporte(c); });
        AlSalir(c, [this, i] { SalirImporte(i); });
        connect(c, &QLineEdit::textChanged, this, [this, i] { CambioImporte(i); });
    }
    connect(MskTotalAPagar_, &QLineEdit::textChanged, this, [this] { CambioTotal(); });
    connect(fudVencimiento_, &QLineEdit::textChanged, this, [this] { CambioFecha(true); });
    connect(fudPago_, &QLineEdit::textChanged, this, [this] { CambioFecha(false); });

    // The cheque: any change goes back to the edit state.
    for (QLineEdit* c : {static_cast<QLineEdit*>(mskNroCheque_), static_cast<QLineEdit*>(fudFechaCheque_), txtBanco_,
                         txtLocaBanco_})
        connect(c, &QLineEdit::textChanged, this, [this] { Activa(); });
    // Run after every box exists, so the filter reaches each QLineEdit child of the window, the
    // amounts and the total among them; the CUIT alone is left out.
    for (QLineEdit* c : findChildren<QLineEdit*>())
        if (c != mskCuit_)
            new TeclaHabilitaGrabar(c, cmdActualizar_);
    // Whatever enables the save, the prints wait for it: they take the stored voucher.
    ImprimirSoloLoGrabado(cmdActualizar_, {cmdVistaPrevia_, cmdImprimir_});

    // Pages.
    pestanas_->EnlazarBotones(cmdAnterior_, cmdSiguiente_);
    // admitir is asked before a page is shown and may refuse it; alCambiar runs once it is shown.
    pestanas_->admitir = [this](int i) { return AdmitirPagina(i); };
    pestanas_->alCambiar = [this](int i) { AlCambiarPagina(i); };

    AlPulsar(cmdActualizar_, [this] { Actualizar(); });
    // A refused print leaves the save enabled: saving is what mends it.
    AlPulsar(cmdVistaPrevia_, [this] {
        // The totals are brought up to date first: the additional amount on screen is part of what
        // is compared with the stored voucher.
        SumaTodos();
        VistaPrevia(PlantillaVolante);
        // Any end but a refusal goes to the saved state; a refusal keeps the save that
        // ImprimirVolanteGuardado re-enabled.
        if (ultimaImpresion_ != FinImpresion::Rechazado)
            Desactiva();
    });
    AlPulsar(cmdImprimir_, [this] {
        SumaTodos();
        Imprimir(PlantillaVolante);
        if (ultimaImpresion_ != FinImpresion::Rechazado)
            Desactiva();
    });
    connect(cmdSalir_, &QPushButton::clicked, this, [this] { reject(); });
    InstalarAyuda(this, ContextoAyuda, cmdAyuda_);
    InstalarEnterSiguiente(this);
    SinEscape(this);

    // The window opens empty and in the edit state; the fixed size comes from the finished layout.
    IniciaForma(false);
    Activa();
    setFixedSize(sizeHint());
    CentrarFormulario(parentWidget(), this);
}

// ---------------------------------------------------------------- the taxpayer

void frmp460::AlActivarse() {
    try {
        // Takes the taxpayer chosen from the list into the CUIT box and its name label.
        listas_->AlActivarse();
        RecibirContribuyente(mskCuit_, lblContribuyente_);
        const QString cuit = mskCuit_->digitos();
        // Loads only a taxpayer the list filled in and that the database still holds; otherwise
        // the window is left as it stands.
        if (!lblContribuyente_->text().isEmpty() && ValidarCuit(cuit) && ExisteContribuyente(cuit)) {
            nCuit_ = cuit;
            CargarContribuyente();
        }
    } catch (const ExcepcionBD& e) {
        // A database failure is shown with its number and the Activate tag; focus goes back to the
        // CUIT whatever happened.
        MsgBox(QStringLiteral("Error Nº: %1\r%2 «Activate»").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar,
               Icono::Critico, windowTitle());
    }
    mskCuit_->setFocus();
}

// The stored voucher and the domicile into the window, ready to edit.
void frmp460::CargarContribuyente() {
    // Order matters: the voucher is read first so IniciaFormulario can show it, then the edit
    // state is set, and last the name replaces the one IniciaFormulario put in the label.
    ExisteBoleta();
    IniciaFormulario();
    Activa();
    // A client or provider ('I') loads under an empty name.
    lblContribuyente_->setText(NombreContribuyenteVolante(BD(), nCuit_));
}

void frmp460::CambioCuit() {
    const QString digitos = mskCuit_->digitos();
    // nCuit_ keeps the last non-empty digits, so erasing the box does not forget the taxpayer.
    if (!digitos.isEmpty())
        nCuit_ = digitos;
    // Another CUIT being typed: what was shown belonged to the previous one.
    if (!lblContribuyente_->text().isEmpty())
        IniciaForma(false);
}

void frmp460::SalirCuit() {
    // The CUIT is checked for its form before the database is asked for the taxpayer.
    nCuit_ = mskCuit_->digitos();
    QString mensaje;
    if (!ValidarCuit(nCuit_))
        mensaje = QStringLiteral("C.U.I.T. inválido.");
    else if (!ExisteContribuyente(nCuit_))
        mensaje = QStringLiteral("Contribuyente no encontrado.");
    if (!mensaje.isEmpty()) {
        // RechazarControl is given the CUIT box and the message; the load below is skipped.
        RechazarControl(mskCuit_, mensaje, windowTitle());
        return;
    }
    // A taxpayer whose name is already shown is not loaded again each time the box is left.
    if (lblContribuyente_->text().isEmpty()) {
        try {
            CargarContribuyente();
        } catch (const ExcepcionBD& e) {
            MostrarError(TextoErrorBD(e));
        }
    }
}

bool frmp460::ExisteContribuyente(const QString& cuit) {
    try {
        // A failed read is shown and counted as no taxpayer; the flag set below gates the save in
        // CambioTotal, CambioFecha and AsignarVencimiento.
        rstContribuyente_ = LeerContribuyenteVolante(BD(), cuit);
    } catch (const ExcepcionBD& e) {
        MostrarError(TextoErrorBD(e));
        rstContribuyente_.reset();
    }
    blnExisteContribuyente_ = rstContribuyente_.has_value();
    return blnExisteContribuyente_;
}

bool frmp460::ExisteBoleta() {
    // Set before the read, even if it fails: CompruebaParaAcerarTotales does nothing until a
    // voucher read has been tried once.
    rstPagosAbierto_ = true;
    try {
        rstPagos_ = LeerVolante(BD(), nCuit_);
    } catch (const ExcepcionBD& e) {
        // A failed read leaves no voucher, so the window behaves as for a taxpayer without one.
        MsgBox(e.descripcion(), Botones::Aceptar, Icono::Ninguno, TituloAplicacion());
        rstPagos_.reset();
    }
    blnExisteBoleta_ = rstPagos_.has_value();
    return blnExisteBoleta_;
}

void frmp460::IniciaFormulario() {
    // The domicile and name are shown only for a taxpayer that was found and read.
    if (blnExisteContribuyente_ && rstContribuyente_) {
        const DomicilioVolante& d = *rstContribuyente_;
        lblContribuyente_->setText(TextoDeValor(d.razonSocial));
        domicilio_.Mostrar(d);
    }
    if (blnExisteBoleta_ && rstPagos_) {
        const VolantePago& v = *rstPagos_;
        // The period boxes are the voucher's key, in the taxpayer strip.
        AsignarTextoMascara(mskAno_, v.anio ? QString::number(*v.anio) : QString());
        AsignarTextoMascara(mskMes_, v.mes ? QString::number(*v.mes) : QString());
        campos_.Mostrar(v);
        // The period on screen as year times 100 plus month, e.g. 2023 and 7 give 202307; with
        // either part missing, none.
        periodoEnPantalla_ = v.anio && v.mes ? std::optional<int>(*v.anio * 100 + *v.mes) : std::nullopt;
    }
    // The loaded gross income is the stored one, so it does not count as changed.
    blnCambioIngBrutos_ = false;
}

void frmp460::IniciaForma(bool blnCuit) {
    lblContribuyente_->clear();
    domicilio_.Vaciar();
    campos_.Limpiar();
    MostrarImporte(MskTotalAPagar_, Importe());
    for (CajaMascara* m : {mskAno_, mskMes_})
        AsignarTextoMascara(m, QString());
    if (blnCuit)
        AsignarTextoMascara(mskCuit_, QString());
    // Unlocks the period boxes that AdmitirPagina locks when the Totales page is shown.
    mskAno_->setEnabled(true);
    mskMes_->setEnabled(true);
    periodoEnPantalla_.reset();
}

// ---------------------------------------------------------------- amounts

std::optional<Importe> frmp460::ValorDe(const QLineEdit* caja) const { return LeerImporteRegional(caja->text()); }

void frmp460::MostrarImporte(QLineEdit* caja, Importe valor) {
    AsignarTextoMascara(caja, TextoImporteRegional(valor));
    QPalette p = caja->palette();
    // A negative amount shows in red; any other takes the application's ButtonText colour.
    p.setColor(QPalette::Text, valor < Importe() ? QColor(0xFF, 0, 0) : QApplication::palette().color(QPalette::ButtonText));
    caja->setPalette(p);
}

void frmp460::EntrarImporte(CajaImporte* caja) {
    // The formatted text becomes a bare number, limited to LargoImporteTipeado characters and
    // selected so typing replaces it.
    caja->setText(TextoANumero(caja->text()));
    LimitarLargo(caja, LargoImporteTipeado);
    caja->selectAll();
}

void frmp460::SalirImporte(int indice) {
    CajaImporte* caja = importes_[indice];
    // The limit is lifted before the formatted text is written back, so a long amount keeps its
    // cents.
    LimitarLargo(caja, 0);
    Importe valor = ValorDe(caja).value_or(Importe());
    // Gross income that differs from the stored voucher's makes AsignarVencimiento ask the
    // database for a new due date instead of restoring the stored one.
    if (indice == IngBrutos && blnExisteBoleta_ && rstPagos_ && valor != rstPagos_->importes[IngBrutos])
        blnCambioIngBrutos_ = true;
    MostrarImporte(caja, valor);
}

void frmp460::CambioImporte(int indice) {
    SumaTodos();
    if (indice == IngBrutos)
        AsignarVencimiento();
}

void frmp460::SumaTodos() {
    // An empty or unreadable box is passed as no value, not as zero, leaving SumarVolante to
    // decide how it counts.
    std::array<std::optional<Importe>, CantidadImportesVolante> tipeados;
    for (int i = 0; i < CantidadImportesVolante; ++i)
        tipeados[i] = ValorDe(importes_[i]);
    const TotalesVolante t = SumarVolante(tipeados);
    // The additional amount is shown only when SumarVolante gives one; otherwise the box keeps
    // what it had.
    if (t.adicional)
        MostrarImporte(importes_[Adicional], t.adicional->Redondeado(2));
    MostrarImporte(MskTotalAPagar_, t.total.Redondeado(2));
}

void frmp460::AcerarTotales() {
    for (CajaImporte* c : importes_)
        if (ValorDe(c))
            MostrarImporte(c, Importe());
}

bool frmp460::HayIngresosBrutos() const {
    const std::optional<Importe> ib = ValorDe(importes_[IngBrutos]);
    // An unreadable or zero amount counts as no gross income.
    return ib && !ib->EsCero();
}

void frmp460::CambioTotal() {
    // The interest needs a valid due date and a readable total; the payment date and today come
    // from the boxes and the clock.
    if (fudVencimiento_->fecha().isValid() && ValorDe(MskTotalAPagar_))
        CalcularInteres();
    // A change of total can be saved only for a taxpayer that was found.
    if (blnExisteContribuyente_)
        cmdActualizar_->setEnabled(true);
}

void frmp460::CalcularInteres() {
    const std::optional<QString> t =
        TextoEstimacionAtraso(BD(), fudVencimiento_->fecha(), fudPago_->fecha(), ValorDe(MskTotalAPagar_).value_or(Importe()),
                              reloj().Hoy(), QStringLiteral("No se pudo calcular el interés.!!!"));
    // When no text comes back the status bar keeps its previous message.
    if (t)
        barra_->MostrarMensaje(*t);
}

void frmp460::CambioFecha(bool vencimiento) {
    SumaTodos();
    if (fudVencimiento_->fecha().isValid() && ValorDe(MskTotalAPagar_)) {
        // The due date follows gross income, so it is looked up again before the interest only
        // when there is some.
        if (HayIngresosBrutos()) {
            AsignarVencimiento();
            CalcularInteres();
        }
        if (blnExisteContribuyente_)
            cmdActualizar_->setEnabled(true);
    }
    // Only a change of due date goes back to the edit state; a payment date can enable the save
    // above without disabling the prints.
    if (vencimiento)
        Activa();
}

// ---------------------------------------------------------------- period and due date

bool frmp460::PeriodoValido() {
    const bool anio = AnioValido(mskAno_->digitos());
    const bool mes = MesValido(mskMes_->digitos());
    // Only the first wrong box is highlighted, the year before the month; empty boxes are not.
    if (!anio && !mskAno_->digitos().isEmpty())
        ResaltarControl(mskAno_);
    else if (!mes && !mskMes_->digitos().isEmpty())
        ResaltarControl(mskMes_);
    return anio && mes;
}

void frmp460::SalirPeriodo() {
    try {
        // A voucher for another period empties the amounts; the due date follows gross income
        // either way.
        if (PeriodoValido())
            CompruebaParaAcerarTotales();
        if (HayIngresosBrutos())
            AsignarVencimiento();
    } catch (const ExcepcionBD&) {
        // A failure while leaving the period boxes is not the user's business.
    }
}

void frmp460::CompruebaParaAcerarTotales() {
    // Before any voucher read there is nothing to compare the period with.
    if (!rstPagosAbierto_)
        return;
    for (CajaMascara* m : {mskAno_, mskMes_})
        if (!m->digitos().isEmpty() && LeerNumero(m->digitos()) == std::nullopt)
            AsignarTextoMascara(m, QStringLiteral("0"));
    const QString anio = mskAno_->digitos();
    const int mes = mskMes_->digitos().toInt();
    const int periodo = ArmarPeriodo(anio, mskMes_->digitos());
    const VolantePago* v = blnExisteBoleta_ && rstPagos_ ? &*rstPagos_ : nullptr;
    // Records the new period as the one on screen while keeping the previous one for the
    // comparison below.
    const std::optional<int> enPantalla = std::exchange(periodoEnPantalla_, periodo);
    // The period of the stored voucher: its amounts stay and the due date may be restored from it.
    if (v && v->anio && v->mes && QString::number(*v->anio) == anio && *v->mes == mes) {
        blnCambioPeriodo_ = false;
        return;
    }
    blnCambioPeriodo_ = true;
    // Compared as numbers, this also matches a year whose digits differ from the stored number's
    // text only in form, such as a leading zero; then the period counts as changed but the amounts
    // are kept.
    const bool mismoPeriodo = v && v->anio && v->mes && *v->anio == anio.toInt() && *v->mes == mes;
    // Every page change comes here: the amounts typed for the period on screen
    // are kept; only another period starts from zero.
    if (!mismoPeriodo && enPantalla != periodo)
        AcerarTotales();
}

bool frmp460::AsignarVencimiento() {
    // Every path returns true; the due date is touched only for a found taxpayer with a valid
    // period.
    if (!blnExisteContribuyente_ || !AnioValido(mskAno_->digitos()) || !MesValido(mskMes_->digitos()))
        return true;
    const std::optional<Importe> ib = ValorDe(importes_[IngBrutos]);
    // Without a readable gross income the due date is left as it is.
    if (importes_[IngBrutos]->text().trimmed().isEmpty() || !ib)
        return true;
    // No gross income means no due date and no payment date: both are emptied.
    if (ib->EsCero()) {
        fudVencimiento_->vaciar();
        fudPago_->vaciar();
        return true;
    }
    // A due date already shown is never replaced.
    if (!fudVencimiento_->estaVacia())
        return true;
    // Neither the period nor gross income changed: the stored voucher's due date comes back.
    if (!blnCambioPeriodo_ && !blnCambioIngBrutos_) {
        if (blnExisteBoleta_ && rstPagos_)
            fudVencimiento_->setFecha(rstPagos_->vencimiento);
        return true;
    }
    try {
        // The last digit of the CUIT, e.g. 20123456789 gives 9; an empty CUIT gives 0.
        const int ultimo = nCuit_.isEmpty() ? 0 : nCuit_.right(1).toInt();
        fudVencimiento_->setFecha(ObtenerVencimiento(
            BD(), fudVencimiento_->text(), ArmarPeriodo(mskAno_->digitos(), mskMes_->digitos()), 3, ultimo));
    } catch (const ExcepcionBD& e) {
        MostrarError(TextoErrorBD(e));
    }
    return true;
}

void frmp460::FechasDelVolanteGuardado() {
    // With no stored voucher both dates stay as they are.
    if (!blnExisteBoleta_ || !rstPagos_)
        return;
    fudVencimiento_->setFecha(rstPagos_->vencimiento);
    fudPago_->setFecha(rstPagos_->fechaPago);
}

// ---------------------------------------------------------------- pages

bool frmp460::AdmitirPagina(int pagina) {
    // Only the move to Totales is checked, in order, and the first failing step stops the rest.
    if (pagina != PaginaTotales)
        return true;
    const QString atencion = QStringLiteral("Atención");
    const bool ok = ValidarEnOrden({
        {[this] { return mskCuit_->digitos().isEmpty(); }, SinPestana, QStringLiteral("Falta Cuit"), Icono::Critico,
         atencion, mskCuit_, false},
        {[this] { return !ValidarCuit(mskCuit_->digitos()); }, SinPestana, QStringLiteral("Cuit no válido"),
         Icono::Critico, atencion, mskCuit_, false},
        {[this] { return mskMes_->digitos().isEmpty(); }, SinPestana, QStringLiteral("Falta Mes."), Icono::Critico,
         atencion, mskMes_, false},
        {[this] { return !MesValido(mskMes_->digitos()); }, SinPestana, QStringLiteral("Mes no válido."),
         Icono::Critico, atencion, mskMes_, false},
        {[this] { return mskAno_->digitos().isEmpty(); }, SinPestana, QStringLiteral("Falta año."), Icono::Critico,
         atencion, mskAno_, false},
        {[this] { return !AnioValido(mskAno_->digitos()); }, SinPestana, QStringLiteral("Año no válido."),
         Icono::Critico, QStringLiteral("Atencion"), mskAno_, false},
    });
    if (ok) {
        // While the Totales page is shown the period cannot change under the amounts.
        mskAno_->setEnabled(false);
        mskMes_->setEnabled(false);
    }
    return ok;
}

void frmp460::AlCambiarPagina(int pagina) {
    const bool primera = pagina == PaginaDatos;
    // The taxpayer can be changed only from the Datos page.
    cmdSeleccionar_->setEnabled(primera);
    mskCuit_->setEnabled(primera);
    lblContribuyente_->setEnabled(primera);
    if (pagina == PaginaTotales)
        importes_[IngBrutos]->setFocus();
    // Emptied on every page change so AsignarVencimiento, which leaves a filled due date alone,
    // can set it again.
    fudVencimiento_->vaciar();
    CompruebaParaAcerarTotales();
}

// ---------------------------------------------------------------- edit and saved states

void frmp460::Activa() {
    // Edit state: save and exit enabled, both prints disabled until the voucher is stored.
    cmdActualizar_->setEnabled(true);
    cmdSalir_->setEnabled(true);
    cmdVistaPrevia_->setEnabled(false);
    cmdImprimir_->setEnabled(false);
}

void frmp460::Desactiva() {
    // Saved state: nothing to save, the stored voucher can be printed.
    cmdActualizar_->setEnabled(false);
    cmdVistaPrevia_->setEnabled(true);
    cmdImprimir_->setEnabled(true);
}

void frmp460::MostrarError(const QString& texto) { MsgBox(texto, Botones::Aceptar, Icono::Critico, windowTitle()); }

// ---------------------------------------------------------------- saving

// In steps, not in the fields' order: the period, the due date, the payment
// date (filled with today's when refused), then the cheque, then the taxes.
bool frmp460::ValidarVolante() {
    // Each failing step brings its page to the front through this.
    const auto pagina = [this](int i) { pestanas_->Seleccionar(i); };
    const QString titulo = TituloAplicacion();
    // True when the cheque number has no digits; taken once before the steps.
    const bool cheque = mskNroCheque_->textoSinLiterales().trimmed().isEmpty();
    bool ok = ValidarEnOrden(
        {
            {[this] { return !AnioValido(mskAno_->digitos()); }, PaginaDatos, QStringLiteral("Año inválido"),
             Icono::Ninguno, titulo, mskAno_},
            {[this] { return !MesValido(mskMes_->digitos()); }, PaginaDatos, QStringLiteral("Mes inválido"),
             Icono::Ninguno, titulo, mskMes_},
            {[this] { return !fudVencimiento_->fecha().isValid(); }, PaginaTotales, QStringLiteral("Ingrese una fecha"),
             Icono::Critico, windowTitle(), fudVencimiento_},
        },
        pagina);
    // An empty payment date is reported, then filled with today; the save is still refused so the
    // user sees the date and saves again.
    if (ok && !fudPago_->fecha().isValid()) {
        ValidarEnOrden({{[] { return true; }, PaginaTotales, QStringLiteral("Ingrese una fecha"), Icono::Critico,
                         windowTitle(), fudPago_}},
                       pagina);
        fudPago_->setFecha(reloj().Hoy());
        ok = false;
    }
    if (ok)
        ok = ValidarEnOrden(
            {
                {[this, cheque] {
                     // A number is required only when a bank, a locality or a cheque date was
                     // given: all empty means no cheque.
                     return cheque && (!txtBanco_->text().isEmpty() || !txtLocaBanco_->text().isEmpty() ||
                                       !fudFechaCheque_->estaVacia());
                 },
                 PaginaDatos, QStringLiteral("Ingrese número de cheque"), Icono::Ninguno, titulo, mskNroCheque_},
                {[this] { return !fudFechaCheque_->estaVacia() && !fudFechaCheque_->fecha().isValid(); }, PaginaDatos,
                 QStringLiteral("Fecha inválida"), Icono::Ninguno, titulo, fudFechaCheque_},
            },
            pagina);
    if (ok) {
        const PantallaVolante p = Pantalla();
        // The amounts are checked together against the year; a non-empty text is the reason to
        // refuse.
        const QString aviso = VerificarImpuestosJuntos(p.importes, mskAno_->digitos().toInt());
        if (!aviso.isEmpty()) {
            pestanas_->Seleccionar(PaginaTotales);
            MsgBox(aviso, Botones::Aceptar, Icono::Ninguno, titulo);
            ok = false;
        }
    }
    // Any refusal returns to the edit state.
    if (!ok)
        Activa();
    return ok;
}

void frmp460::Actualizar() {
    if (!ValidarVolante())
        return;
    const QString cuit = mskCuit_->digitos();
    // Checked again at save time: the taxpayer may have gone since it was loaded.
    if (!ExisteContribuyente(cuit)) {
        // Nothing can be stored for a CUIT without its taxpayer: said, not passed over.
        RechazarControl(mskCuit_, QStringLiteral("Contribuyente no encontrado."), windowTitle());
        return;
    }
    // CabeEnLosFormularios shows which value does not fit and returns false.
    if (!CabeEnLosFormularios())
        return;
    const VolantePago v = VolanteDePantalla();
    bool grabado = false;
    {
        PunteroOcupado espera;
        // On a database error the pointer goes back to normal, the error is shown and the save is
        // abandoned, not retried.
        grabado = GrabarVolante(BD(), v, [this](const ExcepcionBD& e) {
            PunteroNormal();
            MsgBox(QStringLiteral("%1 %2").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar, Icono::Ninguno,
                   TituloAplicacion());
            return Reintento::Abandonar;
        });
    }
    if (!grabado) {
        Activa();
        return;
    }
    // After a save the stored voucher is read again, so rstPagos_ and blnExisteBoleta_ describe
    // what is in the database.
    nCuit_ = cuit;
    ExisteBoleta();
    Desactiva();
}

// ---------------------------------------------------------------- printing

PantallaVolante frmp460::Pantalla() const {
    const VolantePago v = VolanteDePantalla();
    PantallaVolante p;
    p.cuit = nCuit_;
    p.anio = mskAno_->digitos();
    p.mes = mskMes_->digitos();
    p.vencimiento = v.vencimiento;
    p.nombre = lblContribuyente_->text();
    p.importes = v.importes;
    // The total is read from its box, which is no field of the voucher.
    p.total = ValorDe(MskTotalAPagar_).value_or(Importe()).Redondeado(2);
    return p;
}

VolantePago frmp460::VolanteDePantalla() const {
    VolantePago v;
    v.cuit = mskCuit_->digitos();
    // The period comes from the boxes; empty digits read as 0.
    v.anio = mskAno_->digitos().toInt();
    v.mes = mskMes_->digitos().toInt();
    campos_.Leer(v);
    return v;
}

bool frmp460::CabeEnLosFormularios() {
    PantallaVolante p = Pantalla();
    // The form is checked with the CUIT in the box, which may differ from nCuit_.
    p.cuit = mskCuit_->digitos();
    const std::optional<ErrorCampoFijo> error = CampoQueNoCabe301(p);
    if (!error)
        return true;
    // The box each field of the forms takes its value from, with its caption:
    // an amount, or the registered name (the one text the forms carry).
    QString rotulo;
    QWidget* caja = nullptr;
    // The registered name has a caption but no box to focus.
    const bool nombre = error->Campo() == QLatin1String("cRazSoc");
    if (nombre)
        rotulo = QStringLiteral("Contribuyente");
    for (int i = 0; i < CantidadImportesVolante; ++i)
        if (error->Campo() == QLatin1String(CamposImporteVolante()[i].columna)) {
            rotulo = QString::fromUtf8(CamposImporteVolante()[i].rotulo);
            // A disabled box, such as the additional amount, is named but not given the focus.
            caja = importes_[i]->isEnabled() ? importes_[i] : nullptr;
        }
    if (error->Campo() == QLatin1String("TOTAL"))
        rotulo = QStringLiteral("Total a Pagar:");
    // A step that always fails only shows the message, brings Totales to the front and focuses the
    // box when there is one.
    ValidarEnOrden({{[] { return true; }, PaginaTotales,
                     QueNoVaEnElFormulario(*error, rotulo, nombre, QStringLiteral("el formulario del volante")) +
                         QStringLiteral("; el volante no se grabó.\r") + error->Texto(),
                     Icono::Critico, windowTitle(), caja}},
                   [this](int i) { pestanas_->Seleccionar(i); });
    Activa();
    return false;
}

frmp460::FinImpresion frmp460::ImprimirVolante(const QString& plantilla, DestinoInforme destino,
                                               const QStringList& destinatarios, bool conPantalla) {
    // Kept so the print buttons know whether the print was refused.
    ultimaImpresion_ = ImprimirVolanteGuardado(plantilla, destino, destinatarios, conPantalla);
    return ultimaImpresion_;
}

frmp460::FinImpresion frmp460::ImprimirVolanteGuardado(const QString& plantilla, DestinoInforme destino,
                                                       const QStringList& destinatarios, bool conPantalla) {
    PunteroOcupado espera;
    // A print refused because the stored voucher changed reads it again, up to IntentosImpresion
    // times.
    for (int intento = 0; intento < IntentosImpresion; ++intento) {
        std::optional<VolanteGuardado> v;
        try {
            v = LeerVolanteGuardado(BD(), nCuit_);
        } catch (const ExcepcionBD& e) {
            PunteroNormal();
            MsgBox(QStringLiteral("Error Nº: %1\r%2«Imprimir»").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar,
                   Icono::Critico, windowTitle());
            return FinImpresion::Error;
        }
        // No stored voucher: the callers say so.
        if (!v)
            return FinImpresion::SinVolante;
        // What is on screen must be what is stored, whatever changed it (another user's save included).
        if (conPantalla && VolanteDePantalla() != v->volante) {
            PunteroNormal();
            MsgBox(QStringLiteral("El volante tiene cambios sin grabar. Actualice antes de imprimir."), Botones::Aceptar,
                   Icono::Informacion, windowTitle());
            // The save is enabled and focused: saving is what makes the print possible.
            cmdActualizar_->setEnabled(true);
            cmdActualizar_->setFocus();
            return FinImpresion::Rechazado;
        }
        FormularioImpreso f;
        try {
            f = DescripcionImpresionVolante(*v, destinatarios, windowTitle());
        } catch (const ErrorCampoFijo& e) {
            PunteroNormal();
            MsgBox(QStringLiteral("Error Nº: %1\r%2«Imprimir»").arg(ErrorDesbordamiento).arg(e.Texto()),
                   Botones::Aceptar, Icono::Critico, windowTitle());
            return FinImpresion::Error;
        }
        f.plantilla = plantilla;
        f.tituloVista = TituloFormularioSI(plantilla);
        f.destino = destino;
        switch (ImprimirFormulario(BD(), f, this)) {
        case ResultadoImpresion::Rechazado:
            continue;   // saved again between the read and the print: read it again and compare again
        case ResultadoImpresion::Impreso:
            return FinImpresion::Impreso;
        default:
            return FinImpresion::Error;   // its box was shown: nothing was printed
        }
    }
    // Reached only when every attempt was refused because the stored voucher kept changing.
    PunteroNormal();
    MsgBox(MensajeCambioEnCadaIntento, Botones::Aceptar, Icono::Informacion, windowTitle());
    return FinImpresion::Error;
}

void frmp460::VistaPrevia(const QString& strNombreReporte) {
    // The preview goes to ParaZrt alone; a missing voucher is said here.
    if (ImprimirVolante(strNombreReporte, DestinoInforme::VistaPrevia, {ParaZrt}, true) == FinImpresion::SinVolante)
        MsgBox(QStringLiteral("Boleta no encontrada"), Botones::Aceptar, Icono::Ninguno, TituloAplicacion());
}

void frmp460::Imprimir(const QString& strNombreReporte) {
    // The paper print goes to ParaZrt and to ParaContribuyente.
    if (ImprimirVolante(strNombreReporte, DestinoInforme::Impresora, {ParaZrt, ParaContribuyente}, true) ==
        FinImpresion::SinVolante)
        MsgBox(QStringLiteral("Boleta no encontrada"), Botones::Aceptar, Icono::Ninguno, TituloAplicacion());
}

void frmp460::ImprimirBoleta(const QString& strNombreReporte, const QString& strAquien) {
    // One print for the one recipient given.
    if (ImprimirVolante(strNombreReporte, DestinoInforme::Impresora, {strAquien}, true) == FinImpresion::SinVolante)
        MsgBox(QStringLiteral("Boleta no encontrada"), Botones::Aceptar, Icono::Ninguno, TituloAplicacion());
}

bool frmp460::VistaPreviaDesdeAfuera(const QString& strNombreReporte) {
    // From outside the screen is not compared; true only when the preview was produced.
    const FinImpresion r = ImprimirVolante(strNombreReporte, DestinoInforme::VistaPrevia, {ParaZrt}, false);
    if (r == FinImpresion::SinVolante)
        MsgBox(QStringLiteral("Boleta no encontrada"), Botones::Aceptar, Icono::Ninguno, TituloAplicacion());
    return r == FinImpresion::Impreso;
}

bool frmp460::ImprimirDesdeAfuera(const QString& strNombreReporte) {
    const FinImpresion r =
        ImprimirVolante(strNombreReporte, DestinoInforme::Impresora, {ParaZrt, ParaContribuyente}, false);
    // Same recipients as Imprimir, without comparing the screen; true only when printed.
    if (r == FinImpresion::SinVolante)
        MsgBox(MensajeSinVolante, Botones::Aceptar,
               Icono::Informacion, QStringLiteral("Atención"));
    return r == FinImpresion::Impreso;
}
