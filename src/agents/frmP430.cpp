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

#include "agents/CamposAgentes.h"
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

frmP430::frmP430(QWidget* padre) : QDialog(padre), campos_(FaltaDatoAgente) {
    PunteroOcupado espera;
    setObjectName(QStringLiteral("frmP430"));
    setWindowTitle(Caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The agent is the key of the grid's rows, not a field of the one on screen.
    auto* fraAgente = new QGroupBox(this);
    fraAgente->setObjectName(QStringLiteral("fraAgente"));
    msknCuit_ = Mascara("msknCuit", QStringLiteral("##-########-#"), fraAgente);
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
    using P = Percepcion;
    TablaCampos<P>& t = campos_;
    msknCuit3_ = t.Mascara(fraCliente, Campo("msknCuit3", QStringLiteral("C.&U.I.T."), 0, 0)
                                           .Comprueba({[this](QWidget* c) {
                                                           return DigitosDeCaja(c).isEmpty() && mskNoDocum_->digitos().isEmpty();
                                                       },
                                                       QStringLiteral("No existe (Cuit o Documento) del cliente.")}),
                           QStringLiteral("##-########-#"), DigitosDe(&P::cuit3));
    cmdSeleccionarCliente_ =
        BotonLista("cmdSeleccionarCliente", QStringLiteral("Seleccionar Cliente (Ctrl+C)"), fraCliente);
    t.Grilla(fraCliente)->addWidget(cmdSeleccionarCliente_, 0, 2);
    // A name of blanks is a name: only an empty one is refused.
    txtcRazSoc_ = t.Texto(fraCliente, Campo("txtcRazSoc", QString(), 0, 3).Columnas(3)
                                          .NombreAccesible(QStringLiteral("Razón Social del Cliente"))
                                          .Comprueba({[](QWidget* c) { return TextoDe(c).isEmpty(); },
                                                      QStringLiteral("No existe (Razón Social) del cliente.")}),
                          DeColumna("0719Percep.cRazSoc"), Miembro(&P::razonSocial));
    auto* documentos = new QComboBox(fraCliente);
    const QStringList tipos{"DNI", "LC", "LE", "Otros"};
    for (int i = 0; i < tipos.size(); ++i) documentos->addItem(tipos[i], i + 1);
    // Its caption spans two cells.
    cbonTipDocum_ = t.Agregar(fraCliente, Campo("cbonTipDocum", QString(), 1, 2).Columnas(2), documentos,
                              IndiceAcotadoDe(&P::tipDocum, 1));
    t.Grilla(fraCliente)->addWidget(Rotulo(QStringLiteral("Tipo &Documento de Identidad:"), cbonTipDocum_), 1, 0, 1, 2);
    t.AlLimpiar("cbonTipDocum", [](QWidget* c) { PonerIndice(c, 0); });
    mskNoDocum_ = t.Mascara(fraCliente, Campo("mskNoDocum", QStringLiteral("&Nº:"), 1, 4), QStringLiteral("########"),
                            DigitosDe(&P::docum));

    auto* fraPercepcion = new QGroupBox(QStringLiteral("Percepción"), this);
    fraPercepcion->setObjectName(QStringLiteral("fraPercepcion"));
    // The voucher kinds are loaded with their codes: a stored code shows within the items.
    cbocTipComp_ = t.Agregar(fraPercepcion, Campo("cbocTipComp", QStringLiteral("Co&mprobante:"), 0, 0),
                             new QComboBox(fraPercepcion),
                             {[](QWidget* c, const P& p) {
                                  auto* l = qobject_cast<QComboBox*>(c);
                                  l->setCurrentIndex(qBound(0, p.tipoComp.toInt() - 1, l->count() - 1));
                              },
                              [](QWidget* c, P& p) { p.tipoComp = qobject_cast<QComboBox*>(c)->currentData().toString(); }});
    t.AlLimpiar("cbocTipComp", [](QWidget* c) {
        if (auto* l = qobject_cast<QComboBox*>(c); l->count() > 0) l->setCurrentIndex(0);
    });
    mskcComp_ = t.Mascara(fraPercepcion, Campo("mskcComp", QString(), 0, 2)
                                             .Requerido(QStringLiteral("No existe (Número) del comprobante.")),
                          QStringLiteral("####-########"), DigitosDe(&P::comp));
    fudFecPer_ = t.Fecha(fraPercepcion, Campo("fudFecPer", QStringLiteral("&Fecha:"), 0, 3)
                                            .Requerido(QStringLiteral("No existe (Fecha) del comprobante.")),
                         Miembro(&P::fecha));
    t.AlLimpiar("fudFecPer", [](QWidget* c) { PonerFecha(c, reloj().Hoy()); });
    // A stored concept no longer in the list leaves the one chosen; none chosen leaves the row's.
    dbcnCodConcepto_ = t.Agregar(fraPercepcion, Campo("dbcnCodConcepto", QStringLiteral("En conce&pto de:"), 1, 0).Columnas(2),
                                 new QComboBox(fraPercepcion),
                                 {[](QWidget* c, const P& p) {
                                      auto* l = qobject_cast<QComboBox*>(c);
                                      if (const int i = p.concepto ? l->findData(*p.concepto) : -1; i >= 0)
                                          l->setCurrentIndex(i);
                                  },
                                  [](QWidget* c, P& p) {
                                      if (const QVariant v = qobject_cast<QComboBox*>(c)->currentData(); v.isValid())
                                          p.concepto = v.toLongLong();
                                  }});
    // The rate is the concept's; tax, additional and total are computed from it and the amount.
    lblTasa_ = t.Valor(fraPercepcion, Campo("lblTasa", QStringLiteral("&Tasa:"), 1, 3), 0, LeidoDe(&P::alicuota, ImporteAgente));
    const auto tasa = [this] { return LeerImporteRegional(lblTasa_->text()).value_or(Importe()); };
    // The amount: shown positive (the sign is the voucher kind's), plain while typed, "#,##0.00" once left.
    mskMontoImp_ = t.Monto(
        fraPercepcion,
        Campo("mskMontoImp", QStringLiteral("M&onto:"), 2, 0)
            .Comprueba({[](QWidget* c) { return TextoDe(c).trimmed().isEmpty() || !LeerImporteRegional(TextoDe(c)); },
                        QStringLiteral("Escriba (Monto) de la percepción.")})
            .Comprueba({[](QWidget* c) { return *LeerImporteRegional(TextoDe(c)) <= Importe(); },
                        QStringLiteral("Escriba (Monto) mayor que cero.")})
            .Comprueba(LimiteDelCampo("frmP430", tasa)),
        {[](QWidget* c, const P& p) { PonerTexto(c, TextoImporteRegional(p.monto < Importe() ? -p.monto : p.monto)); },
         [](QWidget* c, P& p) { p.monto = LeerImporteRegional(TextoDe(c)).value_or(Importe()); }});
    LimitarLargo(mskMontoImp_, 14);
    t.AlLimpiar("mskMontoImp", [](QWidget* c) {
        VaciarCampo(c);
        PonerTexto(c, QStringLiteral("0"));
    });
    lblImpuesto_ = t.Valor(fraPercepcion, Campo("lblImpuesto", QStringLiteral("&Impuesto:"), 2, 3), 0,
                           LeidoDe(&P::impuesto, ImporteAgente));
    lblAdicional_ = t.Valor(fraPercepcion, Campo("lblAdicional", QStringLiteral("Adicional &10%:"), 3, 3), 0,
                            LeidoDe(&P::adicional, ImporteAgente));
    lblTotal_ = t.Valor(fraPercepcion, Campo("lblTotal", QStringLiteral("Tota&l:"), 4, 3), 0);
    // A clear keeps the concept and what is computed from it and the amount.
    for (const char* calculado : {"dbcnCodConcepto", "lblTasa", "lblImpuesto", "lblAdicional", "lblTotal"})
        t.AlLimpiar(calculado, [](QWidget*) {});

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
    return ExcedeLimiteCaja("frmP430", mskMontoImp_, LeerImporteRegional(lblTasa_->text()).value_or(Importe()));
}

std::optional<QString> frmP430::ExcedeTasa() const { return ExcedeLimiteCaja("frmP430", lblTasa_); }

bool frmP430::ValidarPercepcion() {
    return campos_.Verificar({
        {"", {[this] { return msknCuit_->digitos().isEmpty(); }, SinPestana,
              QStringLiteral("Contribuyente no seleccionado."), Icono::Critico, Caption, msknCuit_}},
        // Without a concept the row would be stored without one.
        {"mskMontoImp", FaltaDatoAgente([this] { return !dbcnCodConcepto_->currentData().isValid(); },
                                        QStringLiteral("Elija el concepto (En concepto de) de la percepción."),
                                        dbcnCodConcepto_)},
        // The concept's rate as the month's return carries it.
        {"mskMontoImp", FaltaDatoAgente([this] { return ExcedeTasa().has_value(); }, ExcedeTasa().value_or(QString()),
                                        dbcnCodConcepto_)},
    });
}

Percepcion frmP430::DatosPantalla() const {
    Percepcion p;
    p.cuit = msknCuit_->digitos();
    campos_.Leer(p);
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
    MsgBox(QueNoVaEnElFormulario(fallo, caja ? rotulo : QString(), QStringLiteral("la declaración jurada del mes")) +
               QStringLiteral("; la percepción no se grabó.\r") + fallo.texto,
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
    // The labels are computed again from the concept's current rate.
    campos_.Mostrar(*p);
    leido_ = p;
    CambiarModoPercepcion(ModoSalir);
    buscarCliente_ = true;
}

void frmP430::LimpiarPercepcion() {
    campos_.Limpiar();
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
