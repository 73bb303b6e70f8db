/*
 * A dialog for recording payments on account tied to car-sale invoices, kept per agent CUIT. On
 * first activation the agent is chosen: filled in directly when the database returns one, or
 * picked from a hidden grid when it returns several. That agent's stored rows then fill a grid.
 * The entry fields either add a new row, or show a grid row to be changed, deleted, previewed or
 * printed. Two TablaCampos tables bind the boxes to PagoACuenta and to the cheque data. The mode
 * lives in tagSalir_ ("Salir" or "Cancelar"), which CambiarModoPagoACuenta swaps. enPantalla_
 * holds the key of the row on screen, and cargando_ mutes CambioCuit while code writes the CUIT
 * box.
 */
#include "agents/frmP440.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "agents/CamposAgentes.h"
#include "agents/ImpresionPagoACuenta.h"
#include "agents/LimitesImportes.h"
#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/CajaImporte.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/impresion/ImpresionFormulario.h"
#include "core/inicio/Puntero.h"
#include "core/listas/ModeloRegistros.h"
#include "core/listas/Receptores.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Validacion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/CaracteresControl.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"
#include "platform/ui/Reloj.h"

namespace {
const QString Caption = QStringLiteral("Pagos a Cuenta");
constexpr int ContextoAyuda = 20;
const QString MascaraCuit = QStringLiteral("##-########-#");
const QString MascaraDocumento = QStringLiteral("########");
// The tipDocum value for a CUIT. The list index is one less: TipoCuit - 1 = 4, the fifth entry
// "Cuit". Both forms are compared below, so the two must stay in step with the list order.
constexpr int TipoCuit = 5;

}  // namespace

// Both field tables take FaltaDatoAgente, the same builder that ValidarPagoACuenta uses for its
// own extra refusals. The body builds the boxes, binds them to fields, lays them out and wires the
// reactions.
frmP440::frmP440(QWidget* padre) : QDialog(padre), campos_(FaltaDatoAgente), cheque_(FaltaDatoAgente) {
    PunteroOcupado espera;
    setObjectName(QStringLiteral("frmP440"));
    setWindowTitle(Caption);

    // The agent's CUIT is the key of the grid's rows, not a field of the one on screen.
    auto* fraCuit = new QGroupBox(this);
    fraCuit->setObjectName(QStringLiteral("fraCuit"));
    msknCuit_ = Mascara("msknCuit", MascaraCuit, fraCuit);
    cmdSeleccionar_ = BotonLista("cmdSeleccionar", QStringLiteral("Seleccionar contribuyente (Ctrl+C)"), fraCuit);
    lblContribuyente_ = Etiqueta("lblContribuyente", fraCuit);
    auto* c = new QHBoxLayout(fraCuit);
    c->addWidget(Rotulo(QStringLiteral("C.U.I.T.:"), msknCuit_));
    c->addWidget(msknCuit_);
    c->addWidget(cmdSeleccionar_);
    c->addWidget(lblContribuyente_, 1);

    auto* fraDatos = new QGroupBox(this);
    fraDatos->setObjectName(QStringLiteral("fraDatos"));
    using P = PagoACuenta;
    // t is captured by reference in the texto and importe helpers below, which are only called
    // inside this constructor.
    TablaCampos<P>& t = campos_;
    txtcNombre_ = t.Texto(fraDatos, Campo("txtcNombre", QStringLiteral("A&pellido y Nombre del Comprador:"), 0, 0)
                                        .Columnas(3).Ayuda(QStringLiteral("Nombre y apellido del comprador del auto"))
                                        .Requerido(QStringLiteral("Ingrese Apellido y Nombres.")),
                          DeColumna("0719PagCta.cNombre"), Miembro(&P::nombre));
    cboTipDocum_ = t.Lista(fraDatos, Campo("cboTipDocum", QStringLiteral("Tipo de I&dentificación:"), 1, 0)
                                         .Ayuda(QStringLiteral("Tipo de Documento de Identidad de quien compra el auto")),
                           {QStringLiteral("DNI"), QStringLiteral("LC"), QStringLiteral("LE"), QStringLiteral("Otros"),
                            QStringLiteral("Cuit")},
                           IndiceAcotadoDe(&P::tipDocum, 1));
    // After a clear, the identification kind defaults to "Cuit" (index 4), so the number box
    // starts with the CUIT mask set just below.
    t.AlLimpiar("cboTipDocum", [](QWidget* c) { PonerIndice(c, TipoCuit - 1); });
    // The number's mask follows its kind: a CUIT's, or eight digits.
    const Enlace<P> numero = DigitosDe(&P::docum);
    // Only an empty number under DNI (index 0) is refused here; other kinds pass when empty. Under
    // Cuit, any non-empty number whose check digit fails ValidarCuit is refused.
    msknDocum_ = t.Mascara(
        fraDatos, Campo("msknDocum", QString(), 1, 2).Columnas(2)
                      .NombreAccesible(QStringLiteral("Número de identificación"))
                      .Ayuda(QStringLiteral("Número de Documento de Identidad de quien compra el auto"))
                      .Comprueba({[this](QWidget* c) { return cboTipDocum_->currentIndex() == 0 && DigitosDeCaja(c).isEmpty(); },
                                  QStringLiteral("Ingrese Número de documento.")})
                      .Comprueba({[this](QWidget* c) {
                                      return cboTipDocum_->currentIndex() == TipoCuit - 1 && !ValidarCuit(DigitosDeCaja(c));
                                  },
                                  QStringLiteral("Cuit no válido")}),
        MascaraCuit,
        {[numero](QWidget* c, const P& p) {
             // The mask is set before the digits are shown, so they land in the right shape. With
             // tipDocum 5 an 11-digit number fills ##-########-#; with tipDocum 1 the mask is
             // eight plain digits.
             qobject_cast<CajaMascara*>(c)->setMascara(p.tipDocum == TipoCuit ? MascaraCuit : MascaraDocumento);
             numero.mostrar(c, p);
         },
         numero.leer});
    // Builds a required text box in fraDatos from a name, a caption, a grid cell, a length limit,
    // a help text, a refusal text and the PagoACuenta member it is bound to.
    const auto texto = [&](const char* nombre, const QString& rotulo, int fila, int columna, LargoCaja largo,
                           const QString& ayuda, const QString& falta, QString P::*miembro) {
        return t.Texto(fraDatos, Campo(nombre, rotulo, fila, columna).Ayuda(ayuda).Requerido(falta), largo,
                       Miembro(miembro));
    };
    txtcMarca_ = texto("txtcMarca", QStringLiteral("Ma&rca:"), 2, 0, DeColumna("0719PagCta.cMarca"),
                       QStringLiteral("Marca del auto vendido"), QStringLiteral("Ingrese Marca."), &P::marca);
    txtcModelo_ = texto("txtcModelo", QStringLiteral("Mode&lo:"), 2, 2, DeColumna("0719PagCta.cModelo"),
                        QStringLiteral("Modelo del auto vendido"), QStringLiteral("Ingrese Modelo."), &P::modelo);
    txtcMotor_ = texto("txtcMotor", QStringLiteral("M&otor:"), 3, 0, DeColumna("0719PagCta.cMotor"),
                       QStringLiteral("Número de motor del automotor"), QStringLiteral("Ingrese Motor."), &P::motor);
    txtcChasis_ = texto("txtcChasis", QStringLiteral("C&hasis:"), 3, 2, DeColumna("0719PagCta.cChasis"),
                        QStringLiteral("Número de chasis del automotor"), QStringLiteral("Ingrese Chasis."), &P::chasis);
    // The invoice kind and number are the row's key: "1" Factura A, "2" Factura B.
    cbocTipFact_ = t.Lista(fraDatos, Campo("cbocTipFact", QStringLiteral("&Comprobante:"), 4, 0)
                                         .Ayuda(QStringLiteral("Tipo de factura que origina el pago a cuenta")),
                           {QStringLiteral("Factura A"), QStringLiteral("Factura B")},
                           {[](QWidget* c, const P& p) { PonerIndice(c, p.clave.tipFact == u"2" ? 1 : 0); },
                            [](QWidget* c, P& p) { p.clave.tipFact = QString::number(IndiceDeLista(c) + 1); }});
    // Cleared, the kind is Factura A (index 0), which is read back as "1". When a row is shown,
    // any stored kind other than "2" shows as Factura A.
    t.AlLimpiar("cbocTipFact", [](QWidget* c) { PonerIndice(c, 0); });
    // The mask holds 12 digits, and only the digits are stored in clave.fact. SalirComprobante
    // refuses a partial number of 1 to 11 digits when focus leaves the box.
    mskcComp_ = t.Mascara(fraDatos, Campo("mskcComp", QString(), 4, 2)
                                        .NombreAccesible(QStringLiteral("Número de comprobante"))
                                        .Ayuda(QStringLiteral("Número de factura que origina el pago a cuenta"))
                                        .Requerido(QStringLiteral("Número del comprobante inválido.")),
                          QStringLiteral("####-########"),
                          {[](QWidget* c, const P& p) { PonerTexto(c, p.clave.fact); },
                           [](QWidget* c, P& p) { p.clave.fact = DigitosDeCaja(c); }});
    // A stored date of no value shows as none; a date typed but not a date is the box's own refusal.
    mskFecFact_ = t.FechaMascara(
        fraDatos, Campo("mskFecFact", QStringLiteral("&Fecha Factura:"), 5, 0)
                      .Ayuda(QStringLiteral("Fecha de la factura que origina el pago a cuenta"))
                      .Comprueba({[](QWidget* c) { return DigitosDeCaja(c).isEmpty(); },
                                  QStringLiteral("Ingrese Fecha de Factura.")}),
        {[](QWidget* c, const P& p) { PonerFecha(c, p.fecFact != FechaSinValor() ? p.fecFact : QDate()); },
         [](QWidget* c, P& p) { p.fecFact = FechaDe(c); }});
    // The cleared text of an amount box: "0,00" when the locale's decimal symbol is a comma.
    const QString cero = QStringLiteral("0") + SimboloDecimal() + QStringLiteral("00");
    // Builds a required amount box on row 6, reading and writing its member through ImporteAgente.
    // The text is capped at 64 characters, and a clear puts back the zero text above.
    const auto importe = [&](const char* nombre, const QString& rotulo, int columna, const QString& ayuda,
                             const QString& falta, Importe P::*miembro) {
        CajaImporte* m = t.Monto(fraDatos, Campo(nombre, rotulo, 6, columna).Ayuda(ayuda).Requerido(falta),
                                 Miembro(miembro, ImporteAgente));
        LimitarLargo(m, 64);
        t.AlLimpiar(nombre, [cero](QWidget* c) { PonerTexto(c, cero); });
        return m;
    };
    msknTotFact_ = importe("msknTotFact", QStringLiteral("&Total Facturado:"), 0,
                           QStringLiteral("Total de la factura emitida"), QStringLiteral("Ingrese Total Facturado."),
                           &P::totFact);
    msknMontoImp_ = importe("msknMontoImp", QStringLiteral("&Base Imponible:"), 2,
                            QStringLiteral("Monto de la operación sujeto a impuesto"),
                            QStringLiteral("Ingrese Base Imponible."), &P::montoImp);
    // Tax and additional are computed from the base; the rate is the preferences' until a stored row shows its own.
    lblnImpuesto_ = t.Valor(fraDatos, Campo("lblnImpuesto", QStringLiteral("Impuesto:"), 7, 0).Ayuda(QStringLiteral("Impuesto")),
                            0, LeidoDe(&P::impuesto, ImporteAgente));
    // The rate label starts as the preference rate (see LimpiarPagoACuenta). It is bound with
    // Miembro, so it is written back into the saved row.
    lblnAlicuota_ = t.Valor(fraDatos, Campo("lblnAlicuota", QStringLiteral("Alicuota:"), 7, 2), 0,
                            Miembro(&P::alicuota, ImporteAgente));
    lblnAdicional_ = t.Valor(fraDatos, Campo("lblnAdicional", QStringLiteral("Adicional 10%:"), 8, 0), 0,
                             LeidoDe(&P::adicional, ImporteAgente));
    // Not bound to any field: Recalcular writes it, and the save check, Descripcion and printing
    // read it back.
    lblnTotalADepositar_ = t.Valor(fraDatos, Campo("lblnTotalADepositar", QStringLiteral("Total a Depositar:"), 8, 2), 0);

    // The cheque is printed on the voucher only: it is not stored.
    auto* fraCheque = new QGroupBox(QStringLiteral("Información del Cheque:"), this);
    fraCheque->setObjectName(QStringLiteral("fraCheque"));
    using Q = DatosChequeEnPantalla;
    // The cheque boxes take their lengths from SinColumna rather than a table column; they are
    // cleared and read only through cheque_.
    mskChequeNo_ = cheque_.Mascara(fraCheque, Campo("mskChequeNo", QStringLiteral("Número:"), 0, 0), SinColumna(10),
                                   Miembro(&Q::numero));
    mskChequeBanco_ = cheque_.Mascara(fraCheque, Campo("mskChequeBanco", QStringLiteral("Banco:"), 0, 2), SinColumna(10),
                                      Miembro(&Q::banco));
    mskFecha_ = cheque_.FechaMascara(fraCheque, Campo("mskFecha", QStringLiteral("Fecha:"), 1, 0), Miembro(&Q::fecha));
    mskChequeLocalidad_ = cheque_.Mascara(fraCheque, Campo("mskChequeLocalidad", QStringLiteral("Localidad:"), 1, 2),
                                          SinColumna(15), Miembro(&Q::localidad));

    // The grid's rows also carry cTipFact, which SeleccionarComprobante reads for the key although
    // no column shows it.
    comprobantes_ = new ModeloRegistros(
        {{QStringLiteral("Comprobante"), QStringLiteral("cFact"),
          [](const QVariant& v) { return FacturaMostrada(v.toString()); }},
         {QStringLiteral("Tipo"), QStringLiteral("DesFact")},
         {QStringLiteral("Fecha"), QStringLiteral("FecPago")},
         {QStringLiteral("Apellido y Nombres"), QStringLiteral("cNombre")},
         {QStringLiteral("Impuesto"), QStringLiteral("nImpuesto"),
          [](const QVariant& v) { return TextoImporte(Importe::DesdeValor(v)); }}},
        this);
    dbgComprobantes_ = Grilla("dbgComprobantes", comprobantes_, this);
    dbgComprobantes_->setAccessibleName(QStringLiteral("Pagos a cuenta"));

    fraSeleccionarAgente_ = new QGroupBox(this);
    fraSeleccionarAgente_->setObjectName(QStringLiteral("fraSeleccionarAgente"));
    // The agent picker stays hidden until SeleccionarCUITAgente finds more than one agent, and
    // ElegirAgente hides it again.
    agentes_ = new ModeloRegistros({{QStringLiteral("C.U.I.T."), QStringLiteral("nCuit"), FormatoCuit},
                                    {QStringLiteral("Razón Social"), QStringLiteral("cRazSoc")}},
                                   this);
    dbgParAgen_ = Grilla("dbgParAgen", agentes_, fraSeleccionarAgente_);
    dbgParAgen_->setAccessibleName(QStringLiteral("Agentes"));
    (new QVBoxLayout(fraSeleccionarAgente_))->addWidget(dbgParAgen_);
    fraSeleccionarAgente_->hide();

    cmdAgregar_ = Boton("cmdAgregar", QStringLiteral("&Agregar"), this);
    cmdModificar_ = Boton("cmdModificar", QStringLiteral("&Modificar"), this);
    cmdEliminar_ = Boton("cmdEliminar", QStringLiteral("&Eliminar"), this);
    cmdVistaPrevia_ = Boton("cmdVistaPrevia", QStringLiteral("&Vista Previa"), this);
    cmdImprimir_ = Boton("cmdImprimir", QStringLiteral("&Imprimir"), this);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("A&yuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b :
         {cmdAgregar_, cmdModificar_, cmdEliminar_, cmdVistaPrevia_, cmdImprimir_, cmdAyuda_, cmdSalir_})
        botones->addWidget(b);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(fraCuit);
    capa->addWidget(fraDatos);
    capa->addWidget(fraCheque);
    capa->addLayout(botones);
    // Only the invoice grid stretches, taking whatever height the dialog gains.
    capa->addWidget(dbgComprobantes_, 1);
    capa->addWidget(fraSeleccionarAgente_);

    // Set directly because the agent's CUIT box belongs to neither field table.
    msknCuit_->setToolTip(QStringLiteral("Número de CUIT del contribuyente que efectúa el pago a cuenta"));

    // Reactions.
    for (QLineEdit* t : {static_cast<QLineEdit*>(txtcNombre_), static_cast<QLineEdit*>(msknDocum_), txtcMarca_,
                         txtcModelo_, txtcMotor_, txtcChasis_, static_cast<QLineEdit*>(mskcComp_),
                         static_cast<QLineEdit*>(mskFecFact_), static_cast<QLineEdit*>(msknTotFact_),
                         static_cast<QLineEdit*>(msknMontoImp_), static_cast<QLineEdit*>(mskChequeNo_),
                         static_cast<QLineEdit*>(mskChequeBanco_), static_cast<QLineEdit*>(mskFecha_),
                         static_cast<QLineEdit*>(mskChequeLocalidad_)})
        SeleccionarAlEntrar(t);
    // The contributor pick list opens from cmdSeleccionar_ or its Ctrl+C shortcut. It clears the
    // entry fields first, so no half-typed row survives a change of agent.
    listas_ = new ListasVentana(this);
    listas_->Agregar({.lista = QStringLiteral("frmPContribuyentes"),
                      .boton = cmdSeleccionar_,
                      .atajo = Qt::Key_C,
                      .antes = [this] { LimpiarPagoACuenta(); },
                      .mostrar = MostrarLista<frmPContribuyentes>(),
                      .alResponder =
                          [this] {
                              // The list's answer fills the CUIT box and label. The grid loads,
                              // and adding is enabled, only when the chosen contributor has a name
                              // under RazonSocialPagoACuenta.
                              if (!RecibirContribuyente(msknCuit_, lblContribuyente_))
                                  return;
                              if (ExisteContribuyente(msknCuit_->digitos())) {
                                  CargaContribuyente();
                                  HabilitarAlta();
                              }
                          }});
    // textChanged also fires when code writes the box, which is why every programmatic write sets
    // cargando_ around it.
    connect(msknCuit_, &QLineEdit::textChanged, this, [this] { CambioCuit(); });
    AlSalirDentro(msknCuit_, [this] { SalirCuit(); });
    AlEntrar(msknDocum_, [this] { EntrarDocumento(); });
    AlSalirDentro(msknDocum_, [this] { SalirDocumento(); });
    AlSalirDentro(mskcComp_, [this] { SalirComprobante(); });
    AlSalirDentro(mskFecFact_, [this] { SalirFechaFactura(); });
    AlSalirDentro(msknTotFact_, [this] { SalirImporte(msknTotFact_); });
    AlSalirDentro(msknMontoImp_, [this] { SalirImporte(msknMontoImp_); });
    // Each keystroke in the base updates tax, additional and total; the total-invoiced box feeds
    // no calculation.
    connect(msknMontoImp_, &QLineEdit::textChanged, this, [this] { Recalcular(); });
    // A click shows the row and switches to the row buttons. Enter (below) only shows the row,
    // leaving the buttons as CambiarModoPagoACuenta set them.
    connect(dbgComprobantes_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        SeleccionarComprobante(i.row());
        HabilitarComprobante();
    });
    connect(dbgParAgen_, &QTableView::clicked, this, [this](const QModelIndex& i) { ElegirAgente(i.row()); });
    AlPulsarEnter(dbgComprobantes_, [this] { SeleccionarComprobante(dbgComprobantes_->currentIndex().row()); });
    AlPulsarEnter(dbgParAgen_, [this] { ElegirAgente(dbgParAgen_->currentIndex().row()); });
    AlPulsar(cmdAgregar_, [this] { Agregar(); });
    AlPulsar(cmdModificar_, [this] { Modificar(); });
    AlPulsar(cmdEliminar_, [this] { Eliminar(); });
    AlPulsar(cmdVistaPrevia_, [this] { VistaPrevia(); });
    AlPulsar(cmdImprimir_, [this] { Imprimir(); });
    connect(cmdSalir_, &QPushButton::clicked, this, [this] { Salir(); });
    InstalarAyuda(this, ContextoAyuda, cmdAyuda_);
    InstalarEnterSiguiente(this, EnterSiguiente::SoloCampos);   // Enter moves on from the boxes only

    resize(588, 467);   // 8820 x 7005 twips
    CentrarFormulario(padre, this);
}

frmP440::~frmP440() = default;

void frmP440::AlActivarse() {
    // The agent choice runs once: later activations (a closed list, a preview)
    // keep the row on screen and take only the pick-list's answer.
    if (!activado_) {
        // The entry fields look unavailable until the first LimpiarPagoACuenta repaints them.
        PintarEntradas(false);
        SeleccionarCUITAgente();
        tagSalir_ = QStringLiteral("Salir");
    }
    listas_->AlActivarse();
    activado_ = true;
}

// Only the Base colour of the listed text and list boxes changes. It takes the application
// palette's Base colour when available and the Button colour otherwise; the amount and date boxes
// keep theirs.
void frmP440::PintarEntradas(bool disponibles) {
    // Until the entry fields are cleared they look unavailable (button-face colour).
    const QPalette::ColorRole rol = disponibles ? QPalette::Base : QPalette::Button;
    for (QWidget* w : std::initializer_list<QWidget*>{txtcNombre_, cboTipDocum_, txtcMarca_, txtcModelo_, txtcMotor_,
                                                      txtcChasis_, cbocTipFact_}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, QApplication::palette().color(rol));
        w->setPalette(p);
    }
}

// One agent is filled in directly and its grid loaded, ready to add. Several fill the hidden
// picker and show it. None leaves the form empty and points the help at the program folder's help
// file. A database error is reported with this routine's name, and nothing is loaded.
void frmP440::SeleccionarCUITAgente() {
    Registros r;
    try {
        PunteroOcupado espera;
        r = AgentesPagoACuenta(BD());
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e) + QStringLiteral("\r«SeleccionarCUITAgente»"), Botones::Aceptar, Icono::Informacion,
               windowTitle());
        return;
    }
    if (r.cantidad() == 1) {
        // Guards the CUIT write so CambioCuit does not clear what is about to be loaded.
        cargando_ = true;
        AsignarTextoMascara(msknCuit_, TextoCuit(r.valor(0, "nCuit")));
        lblContribuyente_->setText(TextoDeValor(r.valor(0, "cRazSoc")));
        cargando_ = false;
        CargarGrillaPagosACuenta(msknCuit_->digitos());
        HabilitarAlta();
    } else if (r.cantidad() > 1) {
        agentes_->setRegistros(r);
        fraSeleccionarAgente_->show();
    } else {
        EstablecerArchivoAyuda(CarpetaPrograma() + QStringLiteral("zrt-velta.hlp"));
    }
}

// A row outside the model, such as -1 from Enter with nothing selected, is ignored.
void frmP440::ElegirAgente(int fila) {
    if (fila < 0 || fila >= agentes_->rowCount())
        return;
    cargando_ = true;
    AsignarTextoMascara(msknCuit_, TextoCuit(agentes_->valor(fila, 0)));
    lblContribuyente_->setText(agentes_->texto(fila, 1));
    cargando_ = false;
    fraSeleccionarAgente_->hide();
    CargarGrillaPagosACuenta(msknCuit_->digitos());
    HabilitarAlta();
}

// A database error is reported and counts as not found. SalirCuit then follows the error box with
// its own "Contribuyente no encontrado." refusal.
bool frmP440::ExisteContribuyente(const QString& cuit) {
    try {
        return RazonSocialPagoACuenta(BD(), cuit).has_value();
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
        return false;
    }
}

// On a database error the label ends up empty, but the CUIT is rewritten and the grid is still
// loaded for it.
void frmP440::CargaContribuyente() {
    const QString cuit = msknCuit_->digitos();
    std::optional<QString> nombre;
    try {
        nombre = RazonSocialPagoACuenta(BD(), cuit);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
    }
    cargando_ = true;
    AsignarTextoMascara(msknCuit_, cuit);
    lblContribuyente_->setText(nombre.value_or(QString()));
    cargando_ = false;
    CargarGrillaPagosACuenta(cuit);
}

// A failed read leaves the grid empty. The grid is enabled only when it has rows, and every load
// ends with a clear, which also drops enPantalla_.
void frmP440::CargarGrillaPagosACuenta(const QString& cuit) {
    try {
        comprobantes_->setRegistros(GrillaPagosACuenta(BD(), cuit));
    } catch (const ExcepcionBD& e) {
        comprobantes_->limpiar();
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
    }
    dbgComprobantes_->setEnabled(comprobantes_->rowCount() > 0);
    LimpiarPagoACuenta();
}

// Every child widget is enabled except the four row buttons, the CUIT box, both grids and the CUIT
// frame itself, which keep their current state. The rate is reread from the preferences on each
// clear and falls back to a zero Importe on a database error. Recalcular then brings the three
// result labels in line with the cleared base.
void frmP440::LimpiarPagoACuenta() {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w == cmdModificar_ || w == cmdEliminar_ || w == cmdImprimir_ || w == cmdVistaPrevia_ ||
            w == msknCuit_ || w == dbgComprobantes_ || w == dbgParAgen_ || w->objectName() == u"fraCuit")
            continue;
        w->setEnabled(true);
    }
    PintarEntradas(true);
    campos_.Limpiar();
    cheque_.Limpiar();
    try {
        lblnAlicuota_->setText(TextoImporte(AlicuotaPagoACuenta(BD())));
    } catch (const ExcepcionBD&) {
        lblnAlicuota_->setText(TextoImporte(Importe()));
    }
    Recalcular();
    enPantalla_.reset();
}

// Add mode: selecting and Agregar are on, the four row buttons are off, and the exit button reads
// Salir again.
void frmP440::HabilitarAlta() {
    cmdSeleccionar_->setEnabled(true);
    for (QPushButton* b : {cmdAgregar_, cmdAyuda_, cmdSalir_})
        b->setEnabled(true);
    for (QPushButton* b : {cmdModificar_, cmdEliminar_, cmdVistaPrevia_, cmdImprimir_})
        b->setEnabled(false);
    tagSalir_ = QStringLiteral("Salir");
    cmdSalir_->setText(QStringLiteral("&Salir"));
}

// A row is on screen: its buttons are on, while Agregar and the grid are off, so another row
// cannot be picked until the mode changes.
void frmP440::HabilitarComprobante() {
    for (QPushButton* b : {cmdModificar_, cmdEliminar_, cmdVistaPrevia_, cmdImprimir_, cmdAyuda_, cmdSalir_})
        b->setEnabled(true);
    cmdSeleccionar_->setEnabled(true);
    cmdAgregar_->setEnabled(false);
    dbgComprobantes_->setEnabled(false);
}

// Flips the enabled state of the four row buttons and the grid, then settles the grid and Agregar
// by tagSalir_. From add mode (row buttons off, grid on, tag Salir), the row buttons come on, the
// grid and Agregar go off, the button reads Cancelar and the name box takes focus. A second call
// with tag Cancelar reverses this. The flip depends on the current state, so calls must come in
// pairs.
void frmP440::CambiarModoPagoACuenta() {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdModificar_, cmdEliminar_, cmdVistaPrevia_, cmdImprimir_,
                                                      dbgComprobantes_})
        w->setEnabled(!w->isEnabled());
    if (tagSalir_ == u"Salir") {
        dbgComprobantes_->setEnabled(false);
        cmdAgregar_->setEnabled(false);
        tagSalir_ = QStringLiteral("Cancelar");
        cmdSalir_->setText(QStringLiteral("Cancelar"));
        txtcNombre_->setFocus();
    } else if (tagSalir_ == u"Cancelar") {
        dbgComprobantes_->setEnabled(true);
        cmdAgregar_->setEnabled(true);
        tagSalir_ = QStringLiteral("Salir");
        cmdSalir_->setText(QStringLiteral("&Salir"));
    }
}

// The key is the agent's CUIT plus the row's kind and trimmed number, and the row is reread from
// the database rather than taken from the grid. A read error is reported and changes nothing on
// screen.
void frmP440::SeleccionarComprobante(int fila) {
    if (fila < 0 || fila >= comprobantes_->rowCount())
        return;
    const Registros& r = comprobantes_->registros();
    const ClavePagoACuenta clave{msknCuit_->digitos(), r.valor(fila, "cTipFact").toString(),
                                 r.valor(fila, "cFact").toString().trimmed()};
    std::optional<PagoACuenta> p;
    try {
        p = LeerPagoACuenta(BD(), clave);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e) + QStringLiteral("\r«SeleccionarComprobante»"), Botones::Aceptar, Icono::Critico,
               windowTitle());
        return;
    }
    // Clearing first resets any field the row leaves unset and puts back the preference rate, so
    // the computed labels start from it.
    LimpiarPagoACuenta();
    if (!p) {
        // Deleted by another user since the grid was read.
        CargarGrillaPagosACuenta(clave.cuit);
        return;
    }
    // Tax and additional are computed from the preference rate on screen: the
    // row's own rate (after the base in the table) is shown afterwards.
    campos_.Mostrar(*p);
    enPantalla_ = p->clave;
    CambiarModoPagoACuenta();
}

// If either the base or the rate text cannot be read, all three labels show a default-built
// CalculoPagoACuenta instead of a computed one.
void frmP440::Recalcular() {
    const std::optional<Importe> base = LeerImporte(msknMontoImp_->text());
    const std::optional<Importe> tasa = LeerImporte(lblnAlicuota_->text());
    const CalculoPagoACuenta c = base && tasa ? CalcularPagoACuenta(*base, *tasa) : CalculoPagoACuenta{};
    lblnImpuesto_->setText(TextoImporte(c.impuesto));
    lblnAdicional_->setText(TextoImporte(c.adicional));
    lblnTotalADepositar_->setText(TextoImporte(c.total));
}

// A user edit to the CUIT after an agent was loaded (label not empty) empties the grid, the entry
// fields and the label. Later keystrokes find the label empty and do nothing.
void frmP440::CambioCuit() {
    if (cargando_ || lblContribuyente_->text().isEmpty())
        return;
    comprobantes_->limpiar();
    LimpiarPagoACuenta();
    lblContribuyente_->clear();
}

// An empty box is left alone; a bad check digit or an unknown contributor is refused. When focus
// has moved to the pick-list button, the loading is left to the list's answer; otherwise the agent
// loads into add mode.
void frmP440::SalirCuit() {
    const QString cuit = msknCuit_->digitos();
    if (cuit.isEmpty())
        return;
    if (!ValidarCuit(cuit)) {
        RechazarControl(msknCuit_, QStringLiteral("C.U.I.T. inválido."), windowTitle());
        return;
    }
    if (!ExisteContribuyente(cuit)) {
        RechazarControl(msknCuit_, QStringLiteral("Contribuyente no encontrado."), windowTitle());
        return;
    }
    if (QApplication::focusWidget() == cmdSeleccionar_)
        return;
    CargaContribuyente();
    HabilitarAlta();
}

// On entry the mask follows the chosen kind, keeping the leading digits that fit. Switching from
// Cuit with "12345678901" to DNI keeps "12345678"; under Cuit the box also beeps.
void frmP440::EntrarDocumento() {
    const bool cuit = cboTipDocum_->currentIndex() == TipoCuit - 1;
    const QString digitos = msknDocum_->digitos();
    msknDocum_->setMascara(cuit ? MascaraCuit : MascaraDocumento);
    AsignarTextoMascara(msknDocum_, digitos.left(cuit ? 11 : 8));
    if (cuit)
        QApplication::beep();
    SeleccionarTexto(msknDocum_);
}

// Only a non-empty number under Cuit is checked here; the other kinds are refused, if at all, when
// the row is saved.
void frmP440::SalirDocumento() {
    if (cboTipDocum_->currentIndex() != TipoCuit - 1 || msknDocum_->digitos().isEmpty())
        return;
    if (!ValidarCuit(msknDocum_->digitos())) {
        RechazarControl(msknDocum_, QStringLiteral("Dígito no válido"), QStringLiteral("Error "));
    }
}

// Both 0 digits (left for the save check) and all 12 pass. A partial number such as "0001-123",
// with 7 digits, is refused, and its text is selected only when RechazarControl returns true.
void frmP440::SalirComprobante() {
    const int n = mskcComp_->digitos().size();
    if (n > 0 && n < 12) {
        if (RechazarControl(mskcComp_, QStringLiteral("Número de comprobante no válido."), windowTitle()))
            SeleccionarTexto(mskcComp_);
    }
}

// Any valid date after the clock's today is refused; today itself passes.
void frmP440::SalirFechaFactura() {
    // A text the box cannot read is refused by the box itself.
    const QDate f = mskFecFact_->fecha();
    if (f.isValid() && f > reloj().Hoy()) {
        RechazarControl(mskFecFact_, QStringLiteral("Fecha no válida."), windowTitle(), Icono::Critico, false);
    }
}

// The amount is rewritten in standard form, with unreadable text becoming a zero Importe, before
// its size is checked against the limits.
void frmP440::SalirImporte(CajaImporte* caja) {
    AsignarTextoMascara(caja, TextoImporte(LeerImporte(caja->text()).value_or(Importe())));
    // The value stays as typed, to be mended.
    if (const std::optional<QString> mensaje = ExcedeLimite(caja))
        RechazarControl(caja, *mensaje, windowTitle());
}

// The limits are those for "frmP440", given the rate now on screen, or a zero Importe when the
// rate label cannot be read.
std::optional<QString> frmP440::ExcedeLimite(CajaImporte* caja) const {
    return ExcedeLimiteCaja("frmP440", caja, LeerImporte(lblnAlicuota_->text()).value_or(Importe()));
}

// Returns true when something was refused, so every caller stops on true. The total to deposit is
// refused when it is zero or less, for example with a base of 0,00.
bool frmP440::ValidarPagoACuenta() {
    // Either amount larger than the voucher, its payment code or the diskette
    // file can carry: said once both are typed, the invoice's total first.
    const auto limite = [this](CajaImporte* caja) {
        return FaltaDatoAgente([this, caja] { return ExcedeLimite(caja).has_value(); },
                               ExcedeLimite(caja).value_or(QString()), caja);
    };
    const bool ok = campos_.Verificar({
        {"msknMontoImp", limite(msknTotFact_)},
        {"msknMontoImp", limite(msknMontoImp_)},
        {"msknMontoImp", {[this] { return LeerImporte(lblnTotalADepositar_->text()).value_or(Importe()) <= Importe(); },
                          SinPestana, QStringLiteral("El Total a Depositar debe ser mayor que 0"), Icono::Ninguno,
                          TituloAplicacion(), lblnTotalADepositar_}},
    });
    return !ok;
}

// The agent's CUIT is set first because the field table does not hold it; the table fills in the
// rest of the row and the key's kind and number.
PagoACuenta frmP440::PagoEnPantalla() const {
    PagoACuenta p;
    p.clave.cuit = msknCuit_->digitos();
    campos_.Leer(p);
    return p;
}

// The key as typed on screen, not enPantalla_. Descripcion prints with it.
ClavePagoACuenta frmP440::ClaveEnPantalla() const { return PagoEnPantalla().clave; }

// A new row is passed no old key; a change passes enPantalla_, so the old key is found even when
// kind or number were edited. Each database failure records its number and asks whether to retry.
// Abandoning after a duplicate key sends the user back to the invoice number. On success the grid
// is reread (a failure there is only reported), the grid is enabled, and enPantalla_ takes the
// saved key.
bool frmP440::GrabarPagoACuenta(bool nuevo) {
    const PagoACuenta p = PagoEnPantalla();
    long ultimoError = 0;
    const AnteFalloBD responder = PreguntarReintento({windowTitle(), {}, {}});
    ResultadoPagoACuenta r;
    {
        PunteroOcupado espera;
        r = ::GrabarPagoACuenta(BD(), p, nuevo ? std::nullopt : enPantalla_, [&](const ExcepcionBD& e) {
            ultimoError = e.numero();
            return responder(e);
        });
    }
    if (r == ResultadoPagoACuenta::Abandonado) {
        if (ultimoError == ErrBD::ClaveDuplicada) {
            ResaltarControl(mskcComp_);
            SeleccionarTexto(mskcComp_);
        }
        return false;
    }
    if (r == ResultadoPagoACuenta::NoEncontrado) {
        MsgBox(QStringLiteral("El comprobante fue eliminado por otro usuario."), Botones::Aceptar, Icono::Critico,
               windowTitle());
        CargarGrillaPagosACuenta(p.clave.cuit);
        return false;
    }
    try {
        comprobantes_->setRegistros(GrillaPagosACuenta(BD(), p.clave.cuit));
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
    }
    dbgComprobantes_->setEnabled(true);
    enPantalla_ = p.clave;
    return true;
}

// The rate is reread from the preferences before saving, so a new row takes the current rate; a
// database error keeps the rate on screen. Answering yes to printing moves to the row-on-screen
// mode first, then prints both copies; no clears the form for the next row.
void frmP440::Agregar() {
    if (ValidarPagoACuenta())
        return;
    try {
        lblnAlicuota_->setText(TextoImporte(AlicuotaPagoACuenta(BD())));
    } catch (const ExcepcionBD&) {
    }
    Recalcular();
    if (!GrabarPagoACuenta(true))
        return;
    if (MsgBox(QStringLiteral("¿Desea imprimir comprobante?"), Botones::SiNo, Icono::Pregunta,
               QStringLiteral("Imprimir")) == vbYes) {
        tagSalir_ = QStringLiteral("Salir");
        CambiarModoPagoACuenta();
        HabilitarComprobante();
        ImprimirPagoACuenta();
    } else {
        LimpiarPagoACuenta();
    }
}

// Saves over the row read into enPantalla_, then clears and returns to add mode.
void frmP440::Modificar() {
    if (ValidarPagoACuenta())
        return;
    if (!GrabarPagoACuenta(false))
        return;
    LimpiarPagoACuenta();
    CambiarModoPagoACuenta();
}

// Without a row on screen nothing happens. After confirmation a delete error is only reported, and
// the grid is reloaded either way. Cancelling the question also clears the form and leaves the
// row's mode.
void frmP440::Eliminar() {
    if (!enPantalla_)
        return;
    const ClavePagoACuenta clave = *enPantalla_;
    if (MsgBox(QStringLiteral("El comprobante (") + FacturaMostrada(FacturaAlineada(clave.fact)) +
                   QStringLiteral(") será eliminado permanentemente."),
               Botones::AceptarCancelar, Icono::Informacion, QStringLiteral("Eliminar")) == vbOK) {
        try {
            BorrarPagoACuenta(BD(), clave);
        } catch (const ExcepcionBD& e) {
            MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
        }
        CargarGrillaPagosACuenta(clave.cuit);
    }
    LimpiarPagoACuenta();
    CambiarModoPagoACuenta();
}

// Previews without saving; afterwards the row buttons are on and the grid and Agregar off.
void frmP440::VistaPrevia() {
    if (ValidarPagoACuenta())
        return;
    VistaPreviaPagoACuenta();
    HabilitarComprobante();
}

// Saves the on-screen row first, so the printed copies match what is stored; a refused save prints
// nothing.
void frmP440::Imprimir() {
    if (ValidarPagoACuenta())
        return;
    if (!GrabarPagoACuenta(false))
        return;
    ImprimirPagoACuenta();
}

// With a row on screen the button reads Cancelar: the form is cleared and the mode switched back
// to add. Only with the tag at "Salir" does the dialog close.
void frmP440::Salir() {
    if (cmdSalir_->text() == u"Cancelar")
        LimpiarPagoACuenta();
    if (tagSalir_ != u"Salir") {
        CambiarModoPagoACuenta();
        return;
    }
    accept();
}

DatosChequeEnPantalla frmP440::ChequeEnPantalla() const {
    DatosChequeEnPantalla d;
    cheque_.Leer(d);
    return d;
}

// Describes one copy of the form for the given destination from the on-screen key, cheque, invoice
// date digits and total to deposit. A failure is shown and yields nothing, and the callers stop on
// that.
std::optional<FormularioImpreso> frmP440::Descripcion(const QString& destino) {
    try {
        return DescripcionImpresion231(
            BD(), ClaveEnPantalla(),
            ChequeEnPantalla(),
            destino, mskFecFact_->digitos(), LeerImporte(lblnTotalADepositar_->text()).value_or(Importe()),
            windowTitle());
    } catch (const ExcepcionBD& e) {
        MsgBox(QStringLiteral("Número de error: %1\r%2\r«Imprimir»").arg(e.numero()).arg(e.descripcion()),
               Botones::Aceptar, Icono::Critico, windowTitle());
        return std::nullopt;
    }
    catch (const ErrorCampoFijo& e) {
        // The payment code of a stored row that does not fit: the box the payload's own refusal shows.
        MostrarCampoQueNoCabe(MensajeSinPayload231, e.Texto());
        return std::nullopt;
    }
}

// Prints the ZRT copy, then the contributor's copy. A copy that cannot be described, or a print
// that is abandoned, stops before the next one.
void frmP440::ImprimirPagoACuenta() {
    for (const QString& destino : {QStringLiteral("Para ZRT"), QStringLiteral("Para Contribuyente")}) {
        std::optional<FormularioImpreso> f = Descripcion(destino);
        if (!f)
            return;
        f->destino = DestinoInforme::Impresora;
        const ResultadoImpresion r = ImprimirFormulario(BD(), *f, this);
        if (r == ResultadoImpresion::Abandonado)
            return;
        if (r == ResultadoImpresion::Impreso || r == ResultadoImpresion::ErrorInforme) {
            // Each copy sent switches the mode once.
            tagSalir_ = QStringLiteral("Cancelar");
            CambiarModoPagoACuenta();
        }
    }
}

// Only the ZRT copy is previewed, and the print result is not used.
void frmP440::VistaPreviaPagoACuenta() {
    std::optional<FormularioImpreso> f = Descripcion(QStringLiteral("Para ZRT"));
    if (!f)
        return;
    f->destino = DestinoInforme::VistaPrevia;
    ImprimirFormulario(BD(), *f, this);
}

// Escape goes through the exit button, so in edit mode it cancels back to add mode instead of
// QDialog's default reject.
void frmP440::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        cmdSalir_->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

