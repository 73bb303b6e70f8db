#include "agents/frmP430.h"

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

#include "agents/LimitesImportes.h"
#include "agents/Agente.h"
#include "agents/ClientesProveedores.h"
#include "core/Globales.h"
#include "core/ayudantes/CajaImporte.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/ayudantes/ImporteRegional.h"
#include "core/ayudantes/Importes.h"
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
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"
#include "platform/ui/Reloj.h"

namespace {

const QString Caption = QStringLiteral("Percepciones");
constexpr int ContextoAyuda = 22;
const QString ModoSalir = QStringLiteral("Salir");
const QString ModoCancelar = QStringLiteral("Cancelar");

// The grid's "Fixed": two decimals, no thousands symbol.
QString Fijo(const QVariant& v) {
    return Importe::DesdeValor(v).Texto(2, SimboloDecimal().isEmpty() ? QChar(u',') : SimboloDecimal().at(0));
}

}  // namespace

frmP430::frmP430(QWidget* padre) : QDialog(padre) {
    PunteroOcupado espera;
    setObjectName(QStringLiteral("frmP430"));
    setWindowTitle(Caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* fraAgente = new QGroupBox(this);
    fraAgente->setObjectName(QStringLiteral("fraAgente"));
    msknCuit_ = Mascara("msknCuit", QStringLiteral("##-########-#"), 0, fraAgente);
    cmdSeleccionarContribuyente_ =
        BotonLista("cmdSeleccionarContribuyente", QStringLiteral("Seleccionar Agente (Ctrl+A)"), fraAgente);
    lblcRazSocial_ = Etiqueta("lblcRazSocial", fraAgente);
    auto* a = new QHBoxLayout(fraAgente);
    a->addWidget(Rotulo(QStringLiteral("C.U.I.T."), msknCuit_));
    a->addWidget(msknCuit_);
    a->addWidget(cmdSeleccionarContribuyente_);
    a->addWidget(lblcRazSocial_, 1);

    auto* fraCliente = new QGroupBox(QStringLiteral("Datos del Cliente"), this);
    fraCliente->setObjectName(QStringLiteral("fraCliente"));
    msknCuit3_ = Mascara("msknCuit3", QStringLiteral("##-########-#"), 0, fraCliente);
    cmdSeleccionarCliente_ =
        BotonLista("cmdSeleccionarCliente", QStringLiteral("Seleccionar Cliente (Ctrl+C)"), fraCliente);
    txtcRazSoc_ = Texto("txtcRazSoc", 30, fraCliente);
    txtcRazSoc_->setAccessibleName(QStringLiteral("Razón Social del Cliente"));
    cbonTipDocum_ = new QComboBox(fraCliente);
    cbonTipDocum_->setObjectName(QStringLiteral("cbonTipDocum"));
    const QStringList documentos{"DNI", "LC", "LE", "Otros"};
    for (int i = 0; i < documentos.size(); ++i) cbonTipDocum_->addItem(documentos[i], i + 1);
    mskNoDocum_ = Mascara("mskNoDocum", QStringLiteral("########"), 0, fraCliente);
    auto* c = new QGridLayout(fraCliente);
    c->addWidget(Rotulo(QStringLiteral("C.&U.I.T."), msknCuit3_), 0, 0);
    c->addWidget(msknCuit3_, 0, 1);
    c->addWidget(cmdSeleccionarCliente_, 0, 2);
    c->addWidget(txtcRazSoc_, 0, 3, 1, 3);
    c->addWidget(Rotulo(QStringLiteral("Tipo &Documento de Identidad:"), cbonTipDocum_), 1, 0, 1, 2);
    c->addWidget(cbonTipDocum_, 1, 2, 1, 2);
    c->addWidget(Rotulo(QStringLiteral("&Nº:"), mskNoDocum_), 1, 4);
    c->addWidget(mskNoDocum_, 1, 5);

    auto* fraPercepcion = new QGroupBox(QStringLiteral("Percepción"), this);
    fraPercepcion->setObjectName(QStringLiteral("fraPercepcion"));
    cbocTipComp_ = new QComboBox(fraPercepcion);
    cbocTipComp_->setObjectName(QStringLiteral("cbocTipComp"));
    mskcComp_ = Mascara("mskcComp", QStringLiteral("####-########"), 0, fraPercepcion);
    fudFecPer_ = new CajaFecha(fraPercepcion);
    fudFecPer_->setObjectName(QStringLiteral("fudFecPer"));
    dbcnCodConcepto_ = new QComboBox(fraPercepcion);
    dbcnCodConcepto_->setObjectName(QStringLiteral("dbcnCodConcepto"));
    lblTasa_ = Etiqueta("lblTasa", fraPercepcion);
    mskMontoImp_ = Monto("mskMontoImp", fraPercepcion);
    LimitarLargo(mskMontoImp_, 14);
    lblImpuesto_ = Etiqueta("lblImpuesto", fraPercepcion);
    lblAdicional_ = Etiqueta("lblAdicional", fraPercepcion);
    lblTotal_ = Etiqueta("lblTotal", fraPercepcion);
    auto* p = new QGridLayout(fraPercepcion);
    p->addWidget(Rotulo(QStringLiteral("Co&mprobante:"), cbocTipComp_), 0, 0);
    p->addWidget(cbocTipComp_, 0, 1);
    p->addWidget(mskcComp_, 0, 2);
    p->addWidget(Rotulo(QStringLiteral("&Fecha:"), fudFecPer_), 0, 3);
    p->addWidget(fudFecPer_, 0, 4);
    p->addWidget(Rotulo(QStringLiteral("En conce&pto de:"), dbcnCodConcepto_), 1, 0);
    p->addWidget(dbcnCodConcepto_, 1, 1, 1, 2);
    p->addWidget(Rotulo(QStringLiteral("&Tasa:"), lblTasa_), 1, 3);
    p->addWidget(lblTasa_, 1, 4);
    p->addWidget(Rotulo(QStringLiteral("M&onto:"), mskMontoImp_), 2, 0);
    p->addWidget(mskMontoImp_, 2, 1);
    p->addWidget(Rotulo(QStringLiteral("&Impuesto:"), lblImpuesto_), 2, 3);
    p->addWidget(lblImpuesto_, 2, 4);
    p->addWidget(Rotulo(QStringLiteral("Adicional &10%:"), lblAdicional_), 3, 3);
    p->addWidget(lblAdicional_, 3, 4);
    p->addWidget(Rotulo(QStringLiteral("Tota&l:"), lblTotal_), 4, 3);
    p->addWidget(lblTotal_, 4, 4);

    cmdAgregar_ = Boton("cmdAgregar", QStringLiteral("&Agregar"), this);
    cmdModificar_ = Boton("cmdModificar", QStringLiteral("&Modificar"), this);
    cmdEliminar_ = Boton("cmdEliminar", QStringLiteral("&Eliminar"), this);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("A&yuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);

    fraGrilla_ = new QGroupBox(QStringLiteral("Comprobantes de Percepción"), this);
    fraGrilla_->setObjectName(QStringLiteral("fraGrilla"));
    modelo_ = new ModeloRegistros(
        {{QStringLiteral("Comprobante"), QStringLiteral("cComp")},
         {QStringLiteral("Tipo"), QStringLiteral("DesComp")},
         {QStringLiteral("Fecha"), QStringLiteral("FecPer"),
          [](const QVariant& v) { return FormatearFechaAbreviada(QDate::fromString(v.toString().left(10), Qt::ISODate)); }},
         {QStringLiteral("Cliente"), QStringLiteral("cRazSoc")},
         {QStringLiteral("Monto"), QStringLiteral("nMontoImp"), Fijo},
         {QStringLiteral("Impuesto"), QStringLiteral("nImpuesto"), Fijo}},
        this);
    dbgComprobantes_ = Grilla("dbgComprobantes", modelo_, fraGrilla_);
    dbgComprobantes_->setAccessibleName(QStringLiteral("Comprobantes"));
    AlPulsarEnter(dbgComprobantes_, [this] { MostrarPercepcion(); });
    (new QVBoxLayout(fraGrilla_))->addWidget(dbgComprobantes_);
    connect(dbgComprobantes_, &QTableView::doubleClicked, this, [this] { MostrarPercepcion(); });

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(fraAgente);
    capa->addWidget(fraCliente);
    capa->addWidget(fraPercepcion);
    capa->addLayout(FilaBotones({cmdAgregar_, cmdModificar_, cmdEliminar_, cmdAyuda_, cmdSalir_}, false));
    capa->addWidget(fraGrilla_, 1);

    QWidget* orden[] = {msknCuit_,    msknCuit3_,   txtcRazSoc_,  cbonTipDocum_, mskNoDocum_,   cbocTipComp_,
                        mskcComp_,    fudFecPer_,   dbcnCodConcepto_, mskMontoImp_, cmdAgregar_, cmdModificar_,
                        cmdEliminar_, cmdAyuda_,    cmdSalir_,    dbgComprobantes_};
    for (size_t i = 1; i < std::size(orden); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);

    // The agent.
    connect(msknCuit_, &QLineEdit::textChanged, this, [this] { lblcRazSocial_->clear(); });
    AlSalirDentro(msknCuit_, [this] { SalirCuitAgente(); });
    // The client.
    connect(msknCuit3_, &QLineEdit::textChanged, this, [this] { CambioCuitCliente(); });
    AlSalirDentro(msknCuit3_, [this] { SalirCuitCliente(); });
    AlSalirDentro(mskcComp_, [this] { SalirComprobante(); });
    AlSalirDentro(fudFecPer_, [this] { SalirFecha(); });
    connect(dbcnCodConcepto_, &QComboBox::currentIndexChanged, this, [this] { CambioConcepto(); });
    // The amount: plain while typed, "#,##0.00" once left.
    AlEntrar(mskMontoImp_, [this] {
        mskMontoImp_->setText(TextoANumero(mskMontoImp_->text()));
        mskMontoImp_->selectAll();
    });
    connect(mskMontoImp_, &QLineEdit::textChanged, this, [this] { CalcularPercepcion(); });
    AlSalir(mskMontoImp_, [this] {
        if (const auto m = LeerImporteRegional(mskMontoImp_->text()); m && !mskMontoImp_->text().trimmed().isEmpty())
            mskMontoImp_->setText(TextoImporteRegional(*m));
    });
    // Larger than the diskette file can carry: said on leaving, the value kept to be mended.
    AlSalirDentro(mskMontoImp_, [this] {
        if (const std::optional<QString> mensaje = ExcedeLimite()) {
            RechazarControl(mskMontoImp_, *mensaje, Caption);
        }
    });

    // Both pick-lists answer "[0719Con]": the list opened last decides which box takes it.
    listas_ = new ListasVentana(this);
    listas_->Agregar({.lista = QStringLiteral("frmPContribuyentes"),
                      .boton = cmdSeleccionarContribuyente_,
                      .atajo = Qt::Key_A,
                      .antes = [] { frmPContribuyentes::setTipoContribuyente(0); },
                      .mostrar = MostrarLista<frmPContribuyentes>(),
                      .alResponder =
                          [this] {
                              if (RecibirContribuyente(msknCuit_, lblcRazSocial_))
                                  CargarGrillaPercepciones(msknCuit_->digitos());
                          }});
    listas_->Agregar({.lista = QStringLiteral("frmPContribuyentes"),
                      .boton = cmdSeleccionarCliente_,
                      .atajo = Qt::Key_C,
                      .antes = [] { frmPContribuyentes::setTipoContribuyente(1); },
                      .mostrar =
                          [this](QWidget* v) {
                              MostrarLista<frmPContribuyentes>()(v);
                              msknCuit3_->setFocus();
                          },
                      .alResponder = [this] { RecibirContribuyente(msknCuit3_, txtcRazSoc_); },
                      .disponible = [this] { return cmdSeleccionarCliente_->isEnabled(); }});

    AlPulsar(cmdAgregar_, [this] { GrabarPercepcion(true); });
    AlPulsar(cmdModificar_, [this] { GrabarPercepcion(false); });
    AlPulsar(cmdEliminar_, [this] { EliminarPercepcion(); });
    connect(cmdSalir_, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
    InstalarAyuda(this, ContextoAyuda, cmdAyuda_);
    InstalarEnterSiguiente(this, EnterSiguiente::SoloCampos);   // Enter moves on from the boxes and lists only

    resize(563, 395);
    mskMontoImp_->setText(QStringLiteral("0"));
    fudFecPer_->setFecha(reloj().Hoy());
    CentrarFormulario(parentWidget(), this);
    cmdSalir_->setProperty("Tag", ModoSalir);
    CrearTablaComprobantes(BD());
    CargarTiposComprobante();
    CargarConceptos();
    CalcularPercepcion();
    // Nothing but the agent until one is chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{fraCliente, fraPercepcion, cmdAgregar_, cmdModificar_,
                                                       cmdEliminar_, fraGrilla_})
        w->setEnabled(false);
}

void frmP430::AlActivarse() { listas_->AlActivarse(); }

void frmP430::reject() { cmdSalir_Click(); }

void frmP430::cmdSalir_Click() {
    if (cmdSalir_->property("Tag").toString() == ModoSalir) {
        QDialog::reject();
        return;
    }
    CambiarModoPercepcion(ModoCancelar);
    LimpiarPercepcion();
}


void frmP430::CargarTiposComprobante() {
    cbocTipComp_->clear();
    try {
        for (const TipoComprobante& t : LeerTiposComprobante(BD())) cbocTipComp_->addItem(t.descripcion, t.codigo);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, Caption);
    }
    if (cbocTipComp_->count() > 0) cbocTipComp_->setCurrentIndex(0);
}

void frmP430::CargarConceptos() {
    try {
        for (const ConceptoPercepcion& c : ConceptosPercepcion(BD())) dbcnCodConcepto_->addItem(c.nombre, c.codigo);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, Caption);
    }
    if (dbcnCodConcepto_->count() > 0) dbcnCodConcepto_->setCurrentIndex(0);
    CambioConcepto();
}

void frmP430::SalirCuitAgente() {
    const QString cuit = msknCuit_->digitos();
    if (cuit.isEmpty()) return;
    if (!ValidarCuit(cuit)) {
        RechazarControl(msknCuit_, QStringLiteral("C.U.I.T. inválido."), Caption);
        return;
    }
    try {
        lblcRazSocial_->setText(RazonSocialAgente(BD(), cuit.toLongLong()));
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, Caption);
        return;
    }
    CargarGrillaPercepciones(cuit);
}

void frmP430::CargarGrillaPercepciones(const QString& cuit) {
    if (cuit.isEmpty()) return;
    try {
        modelo_->setRegistros(GrillaPercepciones(BD(), cuit));
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, Caption);
        return;
    }
    cuitAgente_ = cuit;
    HabilitarControles();
    if (modelo_->rowCount() > 0) fraGrilla_->setEnabled(true);
}

void frmP430::HabilitarControles() {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w == msknCuit_ || w == cmdSeleccionarContribuyente_ || w == lblcRazSocial_ ||
            w == msknCuit_->parentWidget())
            continue;
        w->setEnabled(true);
    }
    cmdEliminar_->setEnabled(false);
    cmdModificar_->setEnabled(false);
    fraGrilla_->setEnabled(false);
    // In add mode the client's "..." follows the mode, not the agent.
    cmdSeleccionarCliente_->setEnabled(cmdSalir_->property("Tag").toString() == ModoSalir);
    cmdAgregar_->setEnabled(cmdSalir_->property("Tag").toString() == ModoSalir);
    msknCuit3_->setFocus();
}

void frmP430::CambioCuitCliente() {
    if (!buscarCliente_) return;
    const QString cuit = msknCuit3_->digitos();
    if (cuit.size() != 11) {
        txtcRazSoc_->setEnabled(true);
        return;
    }
    if (!ValidarCuit(cuit)) return;
    QString nombre;
    try {
        if (const auto c = BuscarClienteProveedor(BD(), cuit)) nombre = c->razonSocial;
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, Caption);
        return;
    }
    if (nombre.isEmpty()) {
        txtcRazSoc_->setEnabled(true);
        txtcRazSoc_->setFocus();
    } else {
        // A registered client's name is used as the registry holds it.
        txtcRazSoc_->setText(nombre);
        txtcRazSoc_->setEnabled(false);
    }
}

void frmP430::SalirCuitCliente() {
    const QString cuit = msknCuit3_->digitos();
    if (cuit.isEmpty()) return;
    QString mensaje;
    if (!ValidarCuit(cuit))
        mensaje = QStringLiteral("C.U.I.T. inválido.");
    else if (cuit == msknCuit_->digitos())
        mensaje = QStringLiteral("Agente de percepción no se puede autopercibir.");
    if (!mensaje.isEmpty()) RechazarControl(msknCuit3_, mensaje, Caption);
}

void frmP430::SalirComprobante() {
    const QString d = mskcComp_->digitos();
    if (d.isEmpty() || d.size() == 12) return;
    RechazarControl(mskcComp_, QStringLiteral("Número de comprobante no válido."), Caption, Icono::Critico, false);
}

void frmP430::SalirFecha() {
    // A text the box cannot read is refused by the box itself.
    if (!fudFecPer_->esValidaOVacia()) return;
    const QDate f = fudFecPer_->fecha();
    if (f.isValid() && f <= reloj().Hoy()) return;
    RechazarControl(fudFecPer_, QStringLiteral("Fecha no válida."), Caption);
}


void frmP430::CambioConcepto() {
    const QVariant codigo = dbcnCodConcepto_->currentData();
    if (codigo.isValid()) {
        try {
            if (const auto tasa = AlicuotaPercepcion(BD(), codigo.toLongLong()))
                lblTasa_->setText(TextoImporteRegional(*tasa));
        } catch (const ExcepcionBD& e) {
            MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, Caption);
        }
    }
    CalcularPercepcion();
}

void frmP430::CalcularPercepcion() {
    const auto monto = LeerImporteRegional(mskMontoImp_->text());
    const auto tasa = LeerImporteRegional(lblTasa_->text());
    // A step that cannot run (no amount, no concept yet) shows zeros.
    const CalculoPercepcion c =
        monto && tasa && !lblTasa_->text().isEmpty() ? ::CalcularPercepcion(*monto, *tasa) : CalculoPercepcion{};
    lblTotal_->setText(TextoImporteRegional(c.total));
    lblImpuesto_->setText(TextoImporteRegional(c.impuesto));
    lblAdicional_->setText(TextoImporteRegional(c.adicional));
}

std::optional<QString> frmP430::ExcedeLimite() const {
    const LimiteImporte& limite = LimiteDeCaja("frmP430", "mskMontoImp");
    const Importe tasa = LeerImporteRegional(lblTasa_->text()).value_or(Importe());
    if (!ExcedeCaja(limite, LeerImporteRegional(mskMontoImp_->text()).value_or(Importe()), tasa))
        return std::nullopt;
    return MensajeLimite(limite, MayorDeCaja(limite, tasa));
}

std::optional<QString> frmP430::ExcedeTasa() const {
    const LimiteImporte& limite = LimiteDeCaja("frmP430", "lblTasa");
    if (!ExcedeCaja(limite, LeerImporteRegional(lblTasa_->text()).value_or(Importe())))
        return std::nullopt;
    return MensajeLimite(limite, MayorDeCaja(limite));
}

bool frmP430::ValidarPercepcion() {
    const QString error = QStringLiteral("Error.");
    auto monto = [this] { return LeerImporteRegional(mskMontoImp_->text()); };
    return ValidarEnOrden({
        {[this] { return msknCuit_->digitos().isEmpty(); }, SinPestana, QStringLiteral("Contribuyente no seleccionado."),
         Icono::Critico, Caption, msknCuit_},
        {[this] { return msknCuit3_->digitos().isEmpty() && mskNoDocum_->digitos().isEmpty(); }, SinPestana,
         QStringLiteral("No existe (Cuit o Documento) del cliente."), Icono::Critico, error, msknCuit3_},
        {[this] { return txtcRazSoc_->text().isEmpty(); }, SinPestana,
         QStringLiteral("No existe (Razón Social) del cliente."), Icono::Critico, error, txtcRazSoc_},
        {[this] { return mskcComp_->digitos().isEmpty(); }, SinPestana,
         QStringLiteral("No existe (Número) del comprobante."), Icono::Critico, error, mskcComp_},
        {[this] { return !fudFecPer_->fecha().isValid(); }, SinPestana,
         QStringLiteral("No existe (Fecha) del comprobante."), Icono::Critico, error, fudFecPer_},
        {[this, monto] { return mskMontoImp_->text().trimmed().isEmpty() || !monto(); }, SinPestana,
         QStringLiteral("Escriba (Monto) de la percepción."), Icono::Critico, error, mskMontoImp_},
        {[monto] { return *monto() <= Importe(); }, SinPestana, QStringLiteral("Escriba (Monto) mayor que cero."),
         Icono::Critico, error, mskMontoImp_},
        {[this] { return ExcedeLimite().has_value(); }, SinPestana, ExcedeLimite().value_or(QString()),
         Icono::Critico, error, mskMontoImp_},
        // Without a concept the row would be stored without one.
        {[this] { return !dbcnCodConcepto_->currentData().isValid(); }, SinPestana,
         QStringLiteral("Elija el concepto (En concepto de) de la percepción."), Icono::Critico, error,
         dbcnCodConcepto_},
        // The concept's rate as the month's return carries it.
        {[this] { return ExcedeTasa().has_value(); }, SinPestana, ExcedeTasa().value_or(QString()), Icono::Critico,
         error, dbcnCodConcepto_},
    });
}

Percepcion frmP430::DatosPantalla() const {
    Percepcion p;
    p.cuit = msknCuit_->digitos();
    p.tipoComp = cbocTipComp_->currentData().toString();
    p.comp = mskcComp_->digitos();
    p.cuit3 = msknCuit3_->digitos();
    p.tipDocum = cbonTipDocum_->currentData().toInt();
    p.docum = mskNoDocum_->digitos();
    p.razonSocial = txtcRazSoc_->text();
    p.fecha = fudFecPer_->fecha();
    if (dbcnCodConcepto_->currentData().isValid()) p.concepto = dbcnCodConcepto_->currentData().toLongLong();
    p.monto = LeerImporteRegional(mskMontoImp_->text()).value_or(Importe());
    p.impuesto = LeerImporteRegional(lblImpuesto_->text()).value_or(Importe());
    p.adicional = LeerImporteRegional(lblAdicional_->text()).value_or(Importe());
    p.alicuota = LeerImporteRegional(lblTasa_->text()).value_or(Importe());
    return p;
}

void frmP430::AvisarQueNoImprime(const FalloPreparacion& fallo, bool delMesQueDeja) {
    // The box whose value the refused field carries: the rate is the concept's,
    // the month's sums grow with the amount, and the month the row leaves is
    // changed by its date. The values stay as typed, to be mended.
    const QString campo = fallo.campo.section(u' ', 0, 0);
    QWidget* caja = nullptr;
    QString rotulo;
    if (delMesQueDeja) {
        caja = fudFecPer_;
        rotulo = QStringLiteral("Fecha");
    } else if (campo == QLatin1String("nAlicuota")) {
        caja = dbcnCodConcepto_;
        rotulo = QStringLiteral("Tasa");
    } else if (QStringList{"Impuesto", "TotalImpuestos", "Adicional", "Total"}.contains(campo)) {
        caja = mskMontoImp_;
        rotulo = QStringLiteral("Monto");
    }
    const QString queNoCabe = caja ? QStringLiteral("El valor de «%1»").arg(rotulo) : QStringLiteral("Un valor");
    MsgBox(queNoCabe + QStringLiteral(" no cabe en la declaración jurada del mes; la percepción no se grabó.\r") +
               fallo.texto,
           Botones::Aceptar, Icono::Critico, Caption);
    if (caja)
        ResaltarControl(caja);
}

void frmP430::GrabarPercepcion(bool agregar) {
    if (!ValidarPercepcion()) return;
    long ultimoError = 0;
    ResultadoFilaLeida r;
    std::optional<FalloPreparacion> noImprime;
    bool delMesQueDeja = false;
    {
        PunteroOcupado espera;
        const AnteFalloBD preguntar = PreguntarReintento({Caption, QStringLiteral(" (cmdAgregar)"), {}});
        r = ::GrabarPercepcion(BD(), DatosPantalla(), agregar ? std::nullopt : leido_,
                               [&](const ExcepcionBD& e) {
                                   ultimoError = e.numero();
                                   PunteroNormal();
                                   return preguntar(e);
                               },
                               &noImprime, &delMesQueDeja);
    }
    if (noImprime) {
        AvisarQueNoImprime(*noImprime, delMesQueDeja);
        return;
    }
    if (r == ResultadoFilaLeida::Grabado) {
        CargarGrillaPercepciones(cuitAgente_);
        LimpiarPercepcion();
        return;
    }
    if (r == ResultadoFilaLeida::EliminadoPorOtro) {
        MsgBox(QStringLiteral("Otro usuario eliminó este comprobante: los cambios no se grabaron."), Botones::Aceptar,
               Icono::Exclamacion, Caption);
        CargarGrillaPercepciones(cuitAgente_);
        LimpiarPercepcion();
        return;
    }
    // Nothing stored; the fields keep what was typed.
    if (ultimoError == ErrBD::ClaveDuplicada) {
        const bool edicion = cmdSalir_->property("Tag").toString() == ModoCancelar;
        CargarGrillaPercepciones(cuitAgente_);
        if (edicion) CambiarModoPercepcion(ModoSalir);
        ResaltarControl(mskcComp_);
    }
}

void frmP430::MostrarPercepcion() {
    const QModelIndex i = dbgComprobantes_->currentIndex();
    if (!fraGrilla_->isEnabled() || !i.isValid() || i.row() >= modelo_->rowCount()) return;
    std::optional<Percepcion> p;
    try {
        p = LeerPercepcion(BD(), modelo_->registros().valor(i.row(), "Fila").toLongLong());
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, Caption);
        return;
    }
    if (!p) {
        // Deleted by another user meanwhile.
        CargarGrillaPercepciones(cuitAgente_);
        return;
    }
    LimpiarPercepcion();
    buscarCliente_ = false;
    AsignarTextoMascara(msknCuit3_, p->cuit3);
    txtcRazSoc_->setText(p->razonSocial);
    cbonTipDocum_->setCurrentIndex(qBound(0, p->tipDocum - 1, cbonTipDocum_->count() - 1));
    cbocTipComp_->setCurrentIndex(qBound(0, p->tipoComp.toInt() - 1, cbocTipComp_->count() - 1));
    if (p->concepto) {
        const int indice = dbcnCodConcepto_->findData(*p->concepto);
        if (indice >= 0) dbcnCodConcepto_->setCurrentIndex(indice);
    }
    AsignarTextoMascara(mskNoDocum_, p->docum);
    AsignarTextoMascara(mskcComp_, p->comp);
    fudFecPer_->setFecha(p->fecha);
    // The labels are computed again from the concept's current rate, positive.
    const Importe monto = p->monto < Importe() ? -p->monto : p->monto;
    mskMontoImp_->setText(TextoImporteRegional(monto));
    leido_ = p;
    CambiarModoPercepcion(ModoSalir);
    buscarCliente_ = true;
}

void frmP430::LimpiarPercepcion() {
    for (CajaMascara* m : {msknCuit3_, mskNoDocum_, mskcComp_}) AsignarTextoMascara(m, QString());
    txtcRazSoc_->clear();
    cbonTipDocum_->setCurrentIndex(0);
    if (cbocTipComp_->count() > 0) cbocTipComp_->setCurrentIndex(0);
    fudFecPer_->setFecha(reloj().Hoy());
    mskMontoImp_->clear();
    mskMontoImp_->setText(QStringLiteral("0"));
    leido_.reset();
    CambiarModoPercepcion(ModoCancelar);
}

void frmP430::CambiarModoPercepcion(const QString& texto) {
    bool agregar;
    if (texto == ModoCancelar)
        agregar = true;
    else if (texto == ModoSalir)
        agregar = false;
    else
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdSeleccionarCliente_, cmdAgregar_}) w->setEnabled(agregar);
    fraGrilla_->setEnabled(agregar && modelo_->rowCount() > 0);
    cmdEliminar_->setEnabled(!agregar);
    cmdModificar_->setEnabled(!agregar);
    cmdSalir_->setProperty("Tag", agregar ? ModoSalir : ModoCancelar);
    cmdSalir_->setText(agregar ? QStringLiteral("&Salir") : QStringLiteral("Cancela&r"));
}

void frmP430::EliminarPercepcion() {
    if (leido_ &&
        MsgBox(QStringLiteral("El comprobante (") + ComprobanteMostrado(leido_->comp) +
                   QStringLiteral(") será eliminado permanentemente."),
               Botones::AceptarCancelar, Icono::Informacion, QStringLiteral("Eliminar")) == vbOK) {
        bool eliminado;
        std::optional<FalloPreparacion> noImprime;
        {
            PunteroOcupado espera;
            eliminado = ::EliminarPercepcion(
                BD(), leido_->fila,
                [](const ExcepcionBD& e) {
                    PunteroNormal();
                    return ResponderFalloBD(e, {Caption, QStringLiteral(" (cmdEliminar)"), {}});
                },
                &noImprime);
        }
        if (noImprime) {
            // The voucher stays on screen, as it is stored.
            MsgBox(QStringLiteral("Sin el «Monto» de este comprobante la declaración jurada del mes no cabe en sus "
                                  "campos; la percepción no se eliminó.\r") +
                       RechazoImpresion::Texto(*noImprime),
                   Botones::Aceptar, Icono::Critico, Caption);
            ResaltarControl(mskMontoImp_);
            return;
        }
        if (eliminado) CargarGrillaPercepciones(cuitAgente_);
    }
    LimpiarPercepcion();
}
