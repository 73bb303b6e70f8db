/*
 * Builds and drives the general agent's monthly return dialog: a period header, a due-date frame,
 * a payment-on-account box, a cheque group and an original/rectifying choice, with the fields
 * registered in one table whose Leer fills a DatosDDJJ. Header callbacks clear or refill the due
 * date as the agent and period change. When the settings ask for it, leaving the month proposes a
 * payment from the folder read at load. Both print buttons go through Emitir, which validates,
 * drops a cheque that has no number, and calls EmitirDDJJ. EmitirDDJJ reads the month's lines,
 * refuses more than MaximoLineasDDJJ, warns when there are none, and hands the form description to
 * ImprimirFormulario.
 */
#include "agents/VentanaDDJJAgente.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QVBoxLayout>
#include <tuple>

#include "agents/NombreAgente.h"
#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CajaImporte.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Importes.h"
#include "core/ayudantes/Periodos.h"
#include "core/calendario/Calendario.h"
#include "core/inicio/Puntero.h"
#include "core/referencia/Campestra.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/CabeceraPeriodo.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/MarcoVencimiento.h"
#include "core/ventanas/Validacion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"
#include "platform/ui/Ini.h"
#include "platform/report/MotorInforme.h"

namespace {
// 9120 x 4680 twips at 15 twips a pixel.
constexpr int Ancho = 9120 / 15, Alto = 4680 / 15;
}  // namespace

// The settings are copied into ajustes_, while regimen_ refers to the kind's RegimenDDJJ. The
// table's rule factory turns each check into a critical message with no tab, titled with
// windowTitle() as read when the factory runs.
VentanaDDJJAgente::VentanaDDJJAgente(TipoDDJJAgente tipo, const Ajustes& ajustes, QWidget* padre)
    : QDialog(padre),
      regimen_(RegimenDDJJ::De(tipo)),
      ajustes_(ajustes),
      campos_([this](std::function<bool()> falla, const QString& mensaje, QWidget* control) {
          return Regla{std::move(falla), SinPestana, mensaje, Icono::Critico, windowTitle(), control};
      }) {
    // Keeps the busy pointer for the whole construction; it is released when espera leaves scope
    // at the end of the constructor.
    PunteroOcupado espera;
    setObjectName(QString::fromLatin1(ajustes.nombre));
    setWindowTitle(ajustes.titulo);

    auto* v = new QVBoxLayout(this);
    // The agent, the period and the due date are the kit's header and due-date frame; the rest is the table.
    cabecera_ = CabeceraPeriodo::EnMarco("fraCuit", this);
    cabecera_->mesConCero = true;
    v->addWidget(cabecera_->marco);

    auto* fila = new QHBoxLayout;
    QGroupBox* fraVenc = nullptr;
    // MarcoVencimiento returns the frame and its date box; only the box is kept as a member, and
    // the frame is placed in the row.
    std::tie(fraVenc, fudFechaVenc_) = MarcoVencimiento("fraVencimiento", "fudFechaVenc", this);
    fila->addWidget(fraVenc);
    using D = DatosDDJJ;
    TablaCampos<D>& t = campos_;
    auto* fraPago = new QWidget(this);
    // Typed as a plain number, shown "#,##0.00" once left; read to the cent.
    txtPagoACuenta_ = t.Monto(fraPago, Campo("txtPagoACuenta", QStringLiteral("Pagado a Cuenta:"), 0, 0)
                                           .Comprueba({[this](QWidget*) { return PagoACuenta() < Importe(); },
                                                       QStringLiteral("Importe incorrecto.")}),
                              {{}, [this](QWidget*, D& d) { d.pagoACuenta = PagoACuenta(); }});
    fila->addWidget(fraPago);
    auto* fraDDJJ = new QGroupBox(QStringLiteral("DDJJ"), this);
    fraDDJJ->setObjectName(QStringLiteral("fraDDJJ"));
    // Only Original has a reader: d.original is true when it is checked, so a rectifying return
    // reads as false.
    optOriginal_ = t.Agregar(fraDDJJ, Campo("optDDJJ(0)", QString(), 0, 0),
                             new QRadioButton(QStringLiteral("Original"), fraDDJJ),
                             {{}, [](QWidget* c, D& d) { d.original = qobject_cast<QRadioButton*>(c)->isChecked(); }});
    optRectificativa_ = t.Agregar(fraDDJJ, Campo("optDDJJ(1)", QString(), 0, 1),
                                  new QRadioButton(QStringLiteral("Rectificativa"), fraDDJJ));
    // Original is the choice at load.
    optOriginal_->setChecked(true);
    fila->addWidget(fraDDJJ);
    v->addLayout(fila);

    auto* fraCheque = new QGroupBox(QStringLiteral("Datos del cheque"), this);
    fraCheque->setObjectName(QStringLiteral("fraCheque"));
    // The cheque is printed on the return only: it is not stored.
    mskNo_ = t.Mascara(fraCheque, Campo("mskNo", QStringLiteral("&Nº:"), 0, 0), SinColumna(10), Miembro(&D::nroCheque));
    mskBanco_ = t.Mascara(fraCheque, Campo("mskBanco", QStringLiteral("&Banco:"), 0, 2), SinColumna(10),
                          Miembro(&D::banco));
    fudFecha_ = t.Fecha(fraCheque, Campo("fudFecha", QStringLiteral("&Fecha:"), 1, 0), Miembro(&D::fechaCheque));
    mskLocalidad_ = t.Mascara(fraCheque, Campo("mskLocalidad", QStringLiteral("Lo&calidad:"), 1, 2), SinColumna(15),
                              Miembro(&D::localidad));
    v->addWidget(fraCheque);

    cmdImprimir_ = Boton("cmdImprimir", QStringLiteral("&Imprimir"), this);
    cmdVistaPrevia_ = Boton("cmdVistaPrevia", QStringLiteral("&Vista Previa"), this);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("&Ayuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);
    v->addLayout(FilaBotones({cmdImprimir_, cmdVistaPrevia_, cmdAyuda_, cmdSalir_}));
    sbrMsg_ = new QStatusBar(this);
    sbrMsg_->setObjectName(QStringLiteral("sbrMsg"));
    sbrMsg_->setSizeGripEnabled(false);
    v->addWidget(sbrMsg_);
    // Fixed size from the twip constants: 9120 / 15 = 608 and 4680 / 15 = 312 pixels.
    setFixedSize(Ancho, Alto);

    listas_ = new ListasVentana(this);
    // Opening the taxpayer list first clears the due date, so a date belonging to the previous
    // agent does not survive the choice.
    cabecera_->antesDeLista = [this] { fudFechaVenc_->vaciar(); };
    // A taxpayer chosen in the list: the due date waits for a period box to be left.
    cabecera_->alResponder = [this] {
        fudFechaVenc_->vaciar();
        fudFecha_->vaciar();
    };
    cabecera_->cuitValido = NombreAgenteAlSalir(cabecera_, this);
    // Leaving a valid period refills the due date from the fiscal calendar, using the regime's
    // due-date concept.
    cabecera_->periodoValido = [this] { cabecera_->LlenarVencimiento(fudFechaVenc_, regimen_.conceptoVencimiento); };
    // Only kinds whose settings propose a payment get the month callback; the others leave
    // mesValido unset.
    if (ajustes_.proponePagoACuenta)
        cabecera_->mesValido = [this] { ProponerPagoACuenta(); };
    listas_->Agregar(cabecera_->Lista());

    // Starts the box at 0 so that PagoACuenta reads zero before anything is typed.
    txtPagoACuenta_->setText(QStringLiteral("0"));
    // On entry the box shows a plain number for editing, every edit is checked by
    // CambiarPagoACuenta, and leaving the box reformats it to #,##0.00.
    AlEntrar(txtPagoACuenta_, [this] { EntrarPagoACuenta(); });
    connect(txtPagoACuenta_, &QLineEdit::textChanged, this, [this] { CambiarPagoACuenta(); });
    AlSalirDentro(txtPagoACuenta_, [this] { SalirPagoACuenta(); });
    SeleccionarAlEntrar(fudFecha_);

    // Both print buttons share Emitir and differ only in their destination.
    AlPulsar(cmdVistaPrevia_, [this] { Emitir(DestinoInforme::VistaPrevia); });
    AlPulsar(cmdImprimir_, [this] { Emitir(DestinoInforme::Impresora); });
    InstalarAyuda(this, ajustes_.contextoAyuda, cmdAyuda_);
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    InstalarEnterSiguiente(this);

    // The Campestra folder is read from the ini only when the proposal will use it; otherwise
    // carpetaCampestra_ stays empty.
    if (ajustes_.proponePagoACuenta)
        carpetaCampestra_ = LeerIni(QStringLiteral("ZRT-VELTA"), QStringLiteral("PathCampestra"), QString());
    CentrarFormulario(parentWidget(), this);
}

void VentanaDDJJAgente::AlActivarse() {
    listas_->AlActivarse();
}

// ProponerDesdeCampestra gets the folder, the title and a lambda. The lambda sums the three named
// fields for the header's CUIT digits, month and year digits, and shows the busy pointer only
// while the sum runs.
void VentanaDDJJAgente::ProponerPagoACuenta() {
    const Importe p = ProponerDesdeCampestra(carpetaCampestra_, windowTitle(), [this] {
        PunteroOcupado espera;
        return SumaCampestra(carpetaCampestra_,
                             {QStringLiteral("CUERPOP"), QStringLiteral("SBTCOSMEC"), QStringLiteral("IDCONTREM")},
                             cabecera_->msknCuit->digitos(), cabecera_->Mes(), cabecera_->mskAno->digitos(),
                             Importe::DesdeEntero(110));
    });
    // A plain number: no thousands symbol, no trailing zeros.
    txtPagoACuenta_->setText(TextoANumero(p.Texto(2, SimboloDecimal().at(0))));
}

// Turns the shown #,##0.00 text back into a plain number and selects it, so typing replaces the
// whole amount.
void VentanaDDJJAgente::EntrarPagoACuenta() {
    txtPagoACuenta_->setText(TextoANumero(txtPagoACuenta_->text()));
    SeleccionarTexto(txtPagoACuenta_);
}

// Text that reads as a number is kept. So is text that reads as one once a 0 is appended: with a
// comma as the decimal symbol, "12," passes as "12,0". Anything else, such as "1a", is replaced by
// 0.
void VentanaDDJJAgente::CambiarPagoACuenta() {
    const QString t = txtPagoACuenta_->text();
    // A number being typed may end in its decimal symbol.
    if (LeerNumero(t) || LeerNumero(t + u'0'))
        return;
    // Setting the text fires textChanged and re-enters this handler once; "0" reads as a number,
    // so that second call returns at the check above.
    txtPagoACuenta_->setText(QStringLiteral("0"));
}

// Formats the amount as PagoACuenta reads it, so unreadable text shows as 0.00, and 1234.567 is
// rounded to 1234.57 before formatting.
void VentanaDDJJAgente::SalirPagoACuenta() {
    txtPagoACuenta_->setText(MotorInforme::FormatearDiezmilesimos(PagoACuenta().Diezmilesimos(),
                                                                  QStringLiteral("#,##0.00")));
}

// Rounds the box's amount to two decimals. Unreadable text gives the default Importe(), the same
// value the negative-amount rule compares against.
Importe VentanaDDJJAgente::PagoACuenta() const {
    const std::optional<double> v = LeerNumero(txtPagoACuenta_->text());
    return v ? Importe::DesdeReal(*v).Redondeado(2) : Importe();
}

// A cheque without a number is dropped: bank, date and locality are cleared before the table is
// read. When a number is present, nothing is touched.
void VentanaDDJJAgente::LimpiarCheque() {
    if (!mskNo_->text().trimmed().isEmpty())
        return;
    mskBanco_->clear();
    fudFecha_->vaciar();
    mskLocalidad_->clear();
}

// Pairs each header rule and the due-date rule with an empty name and hands them to Verificar,
// together with the table's own rules.
bool VentanaDDJJAgente::ValidarDatos() {
    QList<std::pair<const char*, Regla>> antes;
    for (const Regla& r : cabecera_->Reglas(windowTitle()))
        antes.append({"", r});
    // An empty or unreadable due date stops the print with "Fecha Inválida.".
    antes.append({"", Regla{[this] { return !fudFechaVenc_->fecha().isValid(); }, SinPestana,
                            QStringLiteral("Fecha Inválida."), Icono::Critico, windowTitle(), fudFechaVenc_}});
    return campos_.Verificar(antes);
}

// The order matters: the cheque is cleared only after validation passes and before EmitirDDJJ
// reads the table. A cheque without a number therefore never reaches the form.
void VentanaDDJJAgente::Emitir(DestinoInforme destino) {
    if (!ValidarDatos())
        return;
    LimpiarCheque();
    EmitirDDJJ(destino);
}

// The status text is shown for the whole build. The scope guard clears it on every return path,
// including the early returns after a read error or too many lines.
void VentanaDDJJAgente::EmitirDDJJ(DestinoInforme destino) {
    PunteroOcupado espera;
    sbrMsg_->showMessage(QStringLiteral("Generando Impresión..."));
    const auto fin = qScopeGuard([this] { sbrMsg_->clearMessage(); });
    // Month and year are kept as typed digits for the nil-return message, while the query uses the
    // header's numeric Ano and Mes.
    const QString mes = cabecera_->mskMes->digitos(), anio = cabecera_->mskAno->digitos();
    QList<LineaDDJJ> lineas;
    try {
        lineas = LineasDDJJ(BD(), regimen_, cabecera_->Cuit(), cabecera_->Ano(), cabecera_->Mes());
    } catch (const ExcepcionBD& e) {
        // A failed read is not an empty period (that one is the nil return below): the error itself.
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
        return;
    }
    // Cancels the print before anything is built when there are more than MaximoLineasDDJJ concept
    // lines.
    if (lineas.size() > MaximoLineasDDJJ) {
        MsgBox(QStringLiteral("Impresión cancelada.\rTiene cargado más de 10 códigos de conceptos."), Botones::Aceptar,
               Icono::Informacion, QStringLiteral("Atención"));
        return;
    }
    // An empty month still prints a nil return: the notice comes first, and the payment box is
    // reset to 0.00.
    if (lineas.isEmpty()) {
        MsgBox(QStringLiteral("El contribuyente (%1)\rno emitió %2 en el período: %3/%4")
                   .arg(cabecera_->lblcRazSoc->text(), regimen_.palabra, mes, anio),
               Botones::Aceptar, Icono::Informacion, windowTitle());
        txtPagoACuenta_->setText(MotorInforme::FormatearDiezmilesimos(0, QStringLiteral("#,##0.00")));
    }
    DatosDDJJ d;
    d.cuit = cabecera_->msknCuit->digitos();
    d.razonSocial = cabecera_->lblcRazSoc->text();
    d.anio = cabecera_->Ano();
    d.mes = cabecera_->Mes();
    d.vencimiento = fudFechaVenc_->fecha();
    // The table's readers fill the payment on account, the cheque fields and the original flag
    // after the header values set above.
    campos_.Leer(d);
    // A nil return always carries a zero payment on account, whatever the box held.
    if (lineas.isEmpty())
        d.pagoACuenta = Importe();
    // ImprimirFormulario sends the form built from the regime, the data and the lines to the
    // chosen destination.
    ImprimirFormulario(BD(), DescripcionDDJJ(regimen_, d, lineas, destino, windowTitle()), this);
}
