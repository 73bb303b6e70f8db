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
constexpr int TipoCuit = 5;

}  // namespace

frmP440::frmP440(QWidget* padre) : QDialog(padre) {
    PunteroOcupado espera;
    setObjectName(QStringLiteral("frmP440"));
    setWindowTitle(Caption);

    auto* fraCuit = new QGroupBox(this);
    fraCuit->setObjectName(QStringLiteral("fraCuit"));
    msknCuit_ = Mascara("msknCuit", MascaraCuit, 0, fraCuit);
    cmdSeleccionar_ = BotonLista("cmdSeleccionar", QStringLiteral("Seleccionar contribuyente (Ctrl+C)"), fraCuit);
    lblContribuyente_ = Etiqueta("lblContribuyente", fraCuit);
    auto* c = new QHBoxLayout(fraCuit);
    c->addWidget(Rotulo(QStringLiteral("C.U.I.T.:"), msknCuit_));
    c->addWidget(msknCuit_);
    c->addWidget(cmdSeleccionar_);
    c->addWidget(lblContribuyente_, 1);

    auto* fraDatos = new QGroupBox(this);
    fraDatos->setObjectName(QStringLiteral("fraDatos"));
    txtcNombre_ = Texto("txtcNombre", 30, fraDatos);
    cboTipDocum_ = new QComboBox(fraDatos);
    cboTipDocum_->setObjectName(QStringLiteral("cboTipDocum"));
    cboTipDocum_->addItems({QStringLiteral("DNI"), QStringLiteral("LC"), QStringLiteral("LE"), QStringLiteral("Otros"),
                            QStringLiteral("Cuit")});
    msknDocum_ = Mascara("msknDocum", MascaraCuit, 0, fraDatos);
    txtcMarca_ = Texto("txtcMarca", 10, fraDatos);
    txtcModelo_ = Texto("txtcModelo", 15, fraDatos);
    txtcMotor_ = Texto("txtcMotor", 25, fraDatos);
    txtcChasis_ = Texto("txtcChasis", 20, fraDatos);
    cbocTipFact_ = new QComboBox(fraDatos);
    cbocTipFact_->setObjectName(QStringLiteral("cbocTipFact"));
    cbocTipFact_->addItems({QStringLiteral("Factura A"), QStringLiteral("Factura B")});
    mskcComp_ = Mascara("mskcComp", QStringLiteral("####-########"), 0, fraDatos);
    mskFecFact_ = new CajaFechaMascara(fraDatos);
    mskFecFact_->setObjectName(QStringLiteral("mskFecFact"));
    msknTotFact_ = Monto("msknTotFact", fraDatos);
    msknMontoImp_ = Monto("msknMontoImp", fraDatos);
    for (CajaImporte* m : {msknTotFact_, msknMontoImp_})
        LimitarLargo(m, 64);
    lblnImpuesto_ = Etiqueta("lblnImpuesto", fraDatos);
    lblnAlicuota_ = Etiqueta("lblnAlicuota", fraDatos);
    lblnAdicional_ = Etiqueta("lblnAdicional", fraDatos);
    lblnTotalADepositar_ = Etiqueta("lblnTotalADepositar", fraDatos);
    auto* g = new QGridLayout(fraDatos);
    g->addWidget(Rotulo(QStringLiteral("A&pellido y Nombre del Comprador:"), txtcNombre_), 0, 0);
    g->addWidget(txtcNombre_, 0, 1, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Tipo de I&dentificación:"), cboTipDocum_), 1, 0);
    g->addWidget(cboTipDocum_, 1, 1);
    g->addWidget(msknDocum_, 1, 2, 1, 2);
    msknDocum_->setAccessibleName(QStringLiteral("Número de identificación"));
    g->addWidget(Rotulo(QStringLiteral("Ma&rca:"), txtcMarca_), 2, 0);
    g->addWidget(txtcMarca_, 2, 1);
    g->addWidget(Rotulo(QStringLiteral("Mode&lo:"), txtcModelo_), 2, 2);
    g->addWidget(txtcModelo_, 2, 3);
    g->addWidget(Rotulo(QStringLiteral("M&otor:"), txtcMotor_), 3, 0);
    g->addWidget(txtcMotor_, 3, 1);
    g->addWidget(Rotulo(QStringLiteral("C&hasis:"), txtcChasis_), 3, 2);
    g->addWidget(txtcChasis_, 3, 3);
    g->addWidget(Rotulo(QStringLiteral("&Comprobante:"), cbocTipFact_), 4, 0);
    g->addWidget(cbocTipFact_, 4, 1);
    g->addWidget(mskcComp_, 4, 2);
    mskcComp_->setAccessibleName(QStringLiteral("Número de comprobante"));
    g->addWidget(Rotulo(QStringLiteral("&Fecha Factura:"), mskFecFact_), 5, 0);
    g->addWidget(mskFecFact_, 5, 1);
    g->addWidget(Rotulo(QStringLiteral("&Total Facturado:"), msknTotFact_), 6, 0);
    g->addWidget(msknTotFact_, 6, 1);
    g->addWidget(Rotulo(QStringLiteral("&Base Imponible:"), msknMontoImp_), 6, 2);
    g->addWidget(msknMontoImp_, 6, 3);
    g->addWidget(Rotulo(QStringLiteral("Impuesto:"), lblnImpuesto_), 7, 0);
    g->addWidget(lblnImpuesto_, 7, 1);
    g->addWidget(Rotulo(QStringLiteral("Alicuota:"), lblnAlicuota_), 7, 2);
    g->addWidget(lblnAlicuota_, 7, 3);
    g->addWidget(Rotulo(QStringLiteral("Adicional 10%:"), lblnAdicional_), 8, 0);
    g->addWidget(lblnAdicional_, 8, 1);
    g->addWidget(Rotulo(QStringLiteral("Total a Depositar:"), lblnTotalADepositar_), 8, 2);
    g->addWidget(lblnTotalADepositar_, 8, 3);

    auto* fraCheque = new QGroupBox(QStringLiteral("Información del Cheque:"), this);
    fraCheque->setObjectName(QStringLiteral("fraCheque"));
    mskChequeNo_ = Mascara("mskChequeNo", QString(), 10, fraCheque);
    mskChequeBanco_ = Mascara("mskChequeBanco", QString(), 10, fraCheque);
    mskFecha_ = new CajaFechaMascara(fraCheque);
    mskFecha_->setObjectName(QStringLiteral("mskFecha"));
    mskChequeLocalidad_ = Mascara("mskChequeLocalidad", QString(), 15, fraCheque);
    auto* q = new QGridLayout(fraCheque);
    q->addWidget(Rotulo(QStringLiteral("Número:"), mskChequeNo_), 0, 0);
    q->addWidget(mskChequeNo_, 0, 1);
    q->addWidget(Rotulo(QStringLiteral("Banco:"), mskChequeBanco_), 0, 2);
    q->addWidget(mskChequeBanco_, 0, 3);
    q->addWidget(Rotulo(QStringLiteral("Fecha:"), mskFecha_), 1, 0);
    q->addWidget(mskFecha_, 1, 1);
    q->addWidget(Rotulo(QStringLiteral("Localidad:"), mskChequeLocalidad_), 1, 2);
    q->addWidget(mskChequeLocalidad_, 1, 3);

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
    capa->addWidget(dbgComprobantes_, 1);
    capa->addWidget(fraSeleccionarAgente_);

    msknCuit_->setToolTip(QStringLiteral("Número de CUIT del contribuyente que efectúa el pago a cuenta"));
    txtcNombre_->setToolTip(QStringLiteral("Nombre y apellido del comprador del auto"));
    cboTipDocum_->setToolTip(QStringLiteral("Tipo de Documento de Identidad de quien compra el auto"));
    msknDocum_->setToolTip(QStringLiteral("Número de Documento de Identidad de quien compra el auto"));
    txtcMarca_->setToolTip(QStringLiteral("Marca del auto vendido"));
    txtcModelo_->setToolTip(QStringLiteral("Modelo del auto vendido"));
    txtcMotor_->setToolTip(QStringLiteral("Número de motor del automotor"));
    txtcChasis_->setToolTip(QStringLiteral("Número de chasis del automotor"));
    cbocTipFact_->setToolTip(QStringLiteral("Tipo de factura que origina el pago a cuenta"));
    mskcComp_->setToolTip(QStringLiteral("Número de factura que origina el pago a cuenta"));
    msknTotFact_->setToolTip(QStringLiteral("Total de la factura emitida"));
    msknMontoImp_->setToolTip(QStringLiteral("Monto de la operación sujeto a impuesto"));
    lblnImpuesto_->setToolTip(QStringLiteral("Impuesto"));
    mskFecFact_->setToolTip(QStringLiteral("Fecha de la factura que origina el pago a cuenta"));

    // Reactions.
    for (QLineEdit* t : {static_cast<QLineEdit*>(txtcNombre_), static_cast<QLineEdit*>(msknDocum_), txtcMarca_,
                         txtcModelo_, txtcMotor_, txtcChasis_, static_cast<QLineEdit*>(mskcComp_),
                         static_cast<QLineEdit*>(mskFecFact_), static_cast<QLineEdit*>(msknTotFact_),
                         static_cast<QLineEdit*>(msknMontoImp_), static_cast<QLineEdit*>(mskChequeNo_),
                         static_cast<QLineEdit*>(mskChequeBanco_), static_cast<QLineEdit*>(mskFecha_),
                         static_cast<QLineEdit*>(mskChequeLocalidad_)})
        SeleccionarAlEntrar(t);
    listas_ = new ListasVentana(this);
    listas_->Agregar({.lista = QStringLiteral("frmPContribuyentes"),
                      .boton = cmdSeleccionar_,
                      .atajo = Qt::Key_C,
                      .antes = [this] { LimpiarPagoACuenta(); },
                      .mostrar = MostrarLista<frmPContribuyentes>(),
                      .alResponder =
                          [this] {
                              if (!RecibirContribuyente(msknCuit_, lblContribuyente_))
                                  return;
                              if (ExisteContribuyente(msknCuit_->digitos())) {
                                  CargaContribuyente();
                                  HabilitarAlta();
                              }
                          }});
    connect(msknCuit_, &QLineEdit::textChanged, this, [this] { CambioCuit(); });
    AlSalirDentro(msknCuit_, [this] { SalirCuit(); });
    AlEntrar(msknDocum_, [this] { EntrarDocumento(); });
    AlSalirDentro(msknDocum_, [this] { SalirDocumento(); });
    AlSalirDentro(mskcComp_, [this] { SalirComprobante(); });
    AlSalirDentro(mskFecFact_, [this] { SalirFechaFactura(); });
    AlSalirDentro(msknTotFact_, [this] { SalirImporte(msknTotFact_); });
    AlSalirDentro(msknMontoImp_, [this] { SalirImporte(msknMontoImp_); });
    connect(msknMontoImp_, &QLineEdit::textChanged, this, [this] { Recalcular(); });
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
        PintarEntradas(false);
        SeleccionarCUITAgente();
        tagSalir_ = QStringLiteral("Salir");
    }
    listas_->AlActivarse();
    activado_ = true;
}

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

bool frmP440::ExisteContribuyente(const QString& cuit) {
    try {
        return RazonSocialPagoACuenta(BD(), cuit).has_value();
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
        return false;
    }
}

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

void frmP440::LimpiarPagoACuenta() {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w == cmdModificar_ || w == cmdEliminar_ || w == cmdImprimir_ || w == cmdVistaPrevia_ ||
            w == msknCuit_ || w == dbgComprobantes_ || w == dbgParAgen_ || w->objectName() == u"fraCuit")
            continue;
        w->setEnabled(true);
    }
    PintarEntradas(true);
    for (QLineEdit* t : {txtcNombre_, txtcMarca_, txtcModelo_, txtcMotor_, txtcChasis_})
        t->clear();
    AsignarTextoMascara(msknTotFact_, QStringLiteral("0") + SimboloDecimal() + QStringLiteral("00"));
    AsignarTextoMascara(msknMontoImp_, QStringLiteral("0") + SimboloDecimal() + QStringLiteral("00"));
    for (CajaMascara* m : std::initializer_list<CajaMascara*>{msknDocum_, mskcComp_, mskFecFact_, mskChequeNo_,
                                                              mskChequeBanco_, mskFecha_, mskChequeLocalidad_})
        AsignarTextoMascara(m, QString());
    cboTipDocum_->setCurrentIndex(TipoCuit - 1);
    cbocTipFact_->setCurrentIndex(0);
    try {
        lblnAlicuota_->setText(TextoImporte(AlicuotaPagoACuenta(BD())));
    } catch (const ExcepcionBD&) {
        lblnAlicuota_->setText(TextoImporte(Importe()));
    }
    Recalcular();
    enPantalla_.reset();
}

void frmP440::HabilitarAlta() {
    cmdSeleccionar_->setEnabled(true);
    for (QPushButton* b : {cmdAgregar_, cmdAyuda_, cmdSalir_})
        b->setEnabled(true);
    for (QPushButton* b : {cmdModificar_, cmdEliminar_, cmdVistaPrevia_, cmdImprimir_})
        b->setEnabled(false);
    tagSalir_ = QStringLiteral("Salir");
    cmdSalir_->setText(QStringLiteral("&Salir"));
}

void frmP440::HabilitarComprobante() {
    for (QPushButton* b : {cmdModificar_, cmdEliminar_, cmdVistaPrevia_, cmdImprimir_, cmdAyuda_, cmdSalir_})
        b->setEnabled(true);
    cmdSeleccionar_->setEnabled(true);
    cmdAgregar_->setEnabled(false);
    dbgComprobantes_->setEnabled(false);
}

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
    LimpiarPagoACuenta();
    if (!p) {
        // Deleted by another user since the grid was read.
        CargarGrillaPagosACuenta(clave.cuit);
        return;
    }
    txtcNombre_->setText(p->nombre);
    cboTipDocum_->setCurrentIndex(qBound(0, p->tipDocum - 1, 4));
    cbocTipFact_->setCurrentIndex(p->clave.tipFact == u"2" ? 1 : 0);
    msknDocum_->setMascara(p->tipDocum == TipoCuit ? MascaraCuit : MascaraDocumento);
    AsignarTextoMascara(msknDocum_, p->docum == 0 ? QString() : QString::number(p->docum));
    txtcMarca_->setText(p->marca);
    txtcModelo_->setText(p->modelo);
    txtcMotor_->setText(p->motor);
    txtcChasis_->setText(p->chasis);
    AsignarTextoMascara(mskcComp_, p->clave.fact);
    mskFecFact_->setFecha(p->fecFact != FechaSinValor() ? p->fecFact : QDate());
    AsignarTextoMascara(msknTotFact_, TextoImporte(p->totFact));
    // Computed from the preference rate on screen; the row's own rate is shown afterwards.
    AsignarTextoMascara(msknMontoImp_, TextoImporte(p->montoImp));
    lblnAlicuota_->setText(TextoImporte(p->alicuota));
    enPantalla_ = p->clave;
    CambiarModoPagoACuenta();
}

void frmP440::Recalcular() {
    const std::optional<Importe> base = LeerImporte(msknMontoImp_->text());
    const std::optional<Importe> tasa = LeerImporte(lblnAlicuota_->text());
    const CalculoPagoACuenta c = base && tasa ? CalcularPagoACuenta(*base, *tasa) : CalculoPagoACuenta{};
    lblnImpuesto_->setText(TextoImporte(c.impuesto));
    lblnAdicional_->setText(TextoImporte(c.adicional));
    lblnTotalADepositar_->setText(TextoImporte(c.total));
}

void frmP440::CambioCuit() {
    if (cargando_ || lblContribuyente_->text().isEmpty())
        return;
    comprobantes_->limpiar();
    LimpiarPagoACuenta();
    lblContribuyente_->clear();
}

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

void frmP440::EntrarDocumento() {
    const bool cuit = cboTipDocum_->currentIndex() == TipoCuit - 1;
    const QString digitos = msknDocum_->digitos();
    msknDocum_->setMascara(cuit ? MascaraCuit : MascaraDocumento);
    AsignarTextoMascara(msknDocum_, digitos.left(cuit ? 11 : 8));
    if (cuit)
        QApplication::beep();
    SeleccionarTexto(msknDocum_);
}

void frmP440::SalirDocumento() {
    if (cboTipDocum_->currentIndex() != TipoCuit - 1 || msknDocum_->digitos().isEmpty())
        return;
    if (!ValidarCuit(msknDocum_->digitos())) {
        RechazarControl(msknDocum_, QStringLiteral("Dígito no válido"), QStringLiteral("Error "));
    }
}

void frmP440::SalirComprobante() {
    const int n = mskcComp_->digitos().size();
    if (n > 0 && n < 12) {
        if (RechazarControl(mskcComp_, QStringLiteral("Número de comprobante no válido."), windowTitle()))
            SeleccionarTexto(mskcComp_);
    }
}

void frmP440::SalirFechaFactura() {
    // A text the box cannot read is refused by the box itself.
    const QDate f = mskFecFact_->fecha();
    if (f.isValid() && f > reloj().Hoy()) {
        RechazarControl(mskFecFact_, QStringLiteral("Fecha no válida."), windowTitle(), Icono::Critico, false);
    }
}

void frmP440::SalirImporte(CajaImporte* caja) {
    AsignarTextoMascara(caja, TextoImporte(LeerImporte(caja->text()).value_or(Importe())));
    // The value stays as typed, to be mended.
    if (const std::optional<QString> mensaje = ExcedeLimite(caja))
        RechazarControl(caja, *mensaje, windowTitle());
}

std::optional<QString> frmP440::ExcedeLimite(CajaImporte* caja) const {
    const LimiteImporte& limite = LimiteDeCaja("frmP440", caja->objectName().toLatin1().constData());
    const Importe tasa = LeerImporte(lblnAlicuota_->text()).value_or(Importe());
    if (!ExcedeCaja(limite, LeerImporte(caja->text()).value_or(Importe()), tasa))
        return std::nullopt;
    return MensajeLimite(limite, MayorDeCaja(limite, tasa));
}

bool frmP440::ValidarPagoACuenta() {
    const auto regla = [](std::function<bool()> falla, const QString& mensaje, QWidget* control) {
        return Regla{std::move(falla), SinPestana, mensaje, Icono::Critico, QStringLiteral("Error."), control};
    };
    const bool ok = ValidarEnOrden({
        regla([this] { return txtcNombre_->text().trimmed().isEmpty(); }, QStringLiteral("Ingrese Apellido y Nombres."),
              txtcNombre_),
        regla([this] { return cboTipDocum_->currentIndex() == 0 && msknDocum_->digitos().isEmpty(); },
              QStringLiteral("Ingrese Número de documento."), msknDocum_),
        regla([this] { return cboTipDocum_->currentIndex() == TipoCuit - 1 && !ValidarCuit(msknDocum_->digitos()); },
              QStringLiteral("Cuit no válido"), msknDocum_),
        regla([this] { return txtcMarca_->text().trimmed().isEmpty(); }, QStringLiteral("Ingrese Marca."), txtcMarca_),
        regla([this] { return txtcModelo_->text().trimmed().isEmpty(); }, QStringLiteral("Ingrese Modelo."),
              txtcModelo_),
        regla([this] { return txtcMotor_->text().trimmed().isEmpty(); }, QStringLiteral("Ingrese Motor."), txtcMotor_),
        regla([this] { return txtcChasis_->text().trimmed().isEmpty(); }, QStringLiteral("Ingrese Chasis."),
              txtcChasis_),
        regla([this] { return mskcComp_->digitos().isEmpty(); }, QStringLiteral("Número del comprobante inválido."),
              mskcComp_),
        regla([this] { return mskFecFact_->digitos().isEmpty(); }, QStringLiteral("Ingrese Fecha de Factura."),
              mskFecFact_),
        regla([this] { return msknTotFact_->text().trimmed().isEmpty(); }, QStringLiteral("Ingrese Total Facturado."),
              msknTotFact_),
        regla([this] { return msknMontoImp_->text().trimmed().isEmpty(); }, QStringLiteral("Ingrese Base Imponible."),
              msknMontoImp_),
        // Larger than the voucher, its payment code or the diskette file can carry.
        {[this] { return ExcedeLimite(msknTotFact_).has_value(); }, SinPestana,
         ExcedeLimite(msknTotFact_).value_or(QString()), Icono::Critico, QStringLiteral("Error."), msknTotFact_},
        {[this] { return ExcedeLimite(msknMontoImp_).has_value(); }, SinPestana,
         ExcedeLimite(msknMontoImp_).value_or(QString()), Icono::Critico, QStringLiteral("Error."), msknMontoImp_},
        {[this] { return LeerImporte(lblnTotalADepositar_->text()).value_or(Importe()) <= Importe(); }, SinPestana,
         QStringLiteral("El Total a Depositar debe ser mayor que 0"), Icono::Ninguno, TituloAplicacion(),
         lblnTotalADepositar_},
    });
    return !ok;
}

PagoACuenta frmP440::PagoEnPantalla() const {
    PagoACuenta p;
    p.clave = {msknCuit_->digitos(), QString::number(cbocTipFact_->currentIndex() + 1), mskcComp_->digitos()};
    p.nombre = txtcNombre_->text();
    p.tipDocum = cboTipDocum_->currentIndex() + 1;
    p.docum = msknDocum_->digitos().toLongLong();
    p.marca = txtcMarca_->text();
    p.modelo = txtcModelo_->text();
    p.motor = txtcMotor_->text();
    p.chasis = txtcChasis_->text();
    p.fecFact = mskFecFact_->fecha();
    p.totFact = LeerImporte(msknTotFact_->text()).value_or(Importe());
    p.montoImp = LeerImporte(msknMontoImp_->text()).value_or(Importe());
    p.impuesto = LeerImporte(lblnImpuesto_->text()).value_or(Importe());
    p.alicuota = LeerImporte(lblnAlicuota_->text()).value_or(Importe());
    p.adicional = LeerImporte(lblnAdicional_->text()).value_or(Importe());
    return p;
}

ClavePagoACuenta frmP440::ClaveEnPantalla() const { return PagoEnPantalla().clave; }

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

void frmP440::Modificar() {
    if (ValidarPagoACuenta())
        return;
    if (!GrabarPagoACuenta(false))
        return;
    LimpiarPagoACuenta();
    CambiarModoPagoACuenta();
}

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

void frmP440::VistaPrevia() {
    if (ValidarPagoACuenta())
        return;
    VistaPreviaPagoACuenta();
    HabilitarComprobante();
}

void frmP440::Imprimir() {
    if (ValidarPagoACuenta())
        return;
    if (!GrabarPagoACuenta(false))
        return;
    ImprimirPagoACuenta();
}

void frmP440::Salir() {
    if (cmdSalir_->text() == u"Cancelar")
        LimpiarPagoACuenta();
    if (tagSalir_ != u"Salir") {
        CambiarModoPagoACuenta();
        return;
    }
    accept();
}

std::optional<FormularioImpreso> frmP440::Descripcion(const QString& destino) {
    try {
        return DescripcionImpresion231(
            BD(), ClaveEnPantalla(),
            DatosChequeEnPantalla{mskChequeNo_->text(), mskChequeBanco_->text(), mskFecha_->text(),
                                  mskChequeLocalidad_->text()},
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

void frmP440::VistaPreviaPagoACuenta() {
    std::optional<FormularioImpreso> f = Descripcion(QStringLiteral("Para ZRT"));
    if (!f)
        return;
    f->destino = DestinoInforme::VistaPrevia;
    ImprimirFormulario(BD(), *f, this);
}

void frmP440::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        cmdSalir_->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

