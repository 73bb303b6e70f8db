/*
 * Records an agent's withholdings. The agent CUIT, a two-digit branch and a six-digit sequence
 * form the key. Entering the next free number of the branch starts a new withholding, while any
 * other number loads a stored, not annulled one for change, annulment or printing. The supplier,
 * concept, amounts and payment fields are bound to DatosRetencion through campos_, which shows,
 * clears, reads and checks them, with limit rules on the amounts. Choosing a concept (or a
 * product) sets the rate, and a change in amount or rate recomputes tax, additional and total.
 * nRetActual_ holds the loaded number (0 for none), and Modificar, Anular, Imprimir and
 * VistaPrevia act on it. enNumero_ keeps the number look-up from running inside itself.
 */
#include "agents/frmp410.h"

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
#include "agents/ImpresionRetencion.h"
#include "agents/LimitesImportes.h"
#include "agents/PagosACuenta.h"
#include "agents/Retenciones.h"
#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CajaImporte.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/ayudantes/ImporteRegional.h"
#include "core/ayudantes/Importes.h"
#include "core/barras/CodigoBarras128.h"
#include "core/inicio/Puntero.h"
#include "core/listas/ModeloRegistros.h"
#include "core/listas/Receptores.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/listas/frmPProveedores.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/CuitAlSalir.h"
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

constexpr int ContextoAyuda = 35;
const QString Caption = QStringLiteral("Retenciones");

// Computed boxes are read-only and right-aligned, and CalcularRetencion or TotalPago write them.
// Users cannot type in them.
QLineEdit* Calculado(const char* nombre, QWidget* padre) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setReadOnly(true);
    c->setAlignment(Qt::AlignRight);
    return c;
}

// The withholding's refusals: no red flash, the field only takes the focus.
Regla Rechazo(std::function<bool()> falla, const QString& mensaje, QWidget* control) {
    return {std::move(falla), SinPestana, mensaje, Icono::Ninguno, TituloAplicacion(), control, false};
}

}  // namespace

// Every rule campos_ builds from its fields' checks goes through Rechazo.
frmp410::frmp410(QWidget* padre) : QDialog(padre), campos_(Rechazo) {
    PunteroOcupado espera;
    setObjectName(QStringLiteral("frmp410"));
    setWindowTitle(Caption);
    auto* v = new QVBoxLayout(this);

    // Agent, branch and number: the key of the withholding, not fields of its row.
    auto* cabecera = new QGridLayout;
    MECuit_ = Mascara("MECuit", QStringLiteral("##-########-#"), this);
    cmdSeleccionar_ = BotonLista("cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"), this);
    LblRazon_ = Etiqueta("LblRazon", this);
    // Branch (2 digits) and sequence (6 digits) are combined by NumeroRetencion into the
    // withholding's number, and Modificar splits that number back.
    mskSucursal_ = Mascara("mskSucursal", QStringLiteral("##"), this);
    MESecuencia_ = Mascara("MESecuencia", QStringLiteral("999999"), this);
    cabecera->addWidget(Rotulo(QStringLiteral("&C.U.I.T.:"), MECuit_), 0, 0);
    cabecera->addWidget(MECuit_, 0, 1);
    cabecera->addWidget(cmdSeleccionar_, 0, 2);
    cabecera->addWidget(LblRazon_, 0, 3, 1, 3);
    cabecera->addWidget(Rotulo(QStringLiteral("S&ucursal:"), mskSucursal_), 1, 0);
    cabecera->addWidget(mskSucursal_, 1, 1);
    cabecera->addWidget(Rotulo(QStringLiteral("Com&probante N°:"), MESecuencia_), 1, 3);
    cabecera->addWidget(MESecuencia_, 1, 4);
    v->addLayout(cabecera);

    using D = DatosRetencion;
    TablaCampos<D>& t = campos_;
    // Adds a computed box to the field table with the given binding, so the table shows and clears
    // it like any field.
    const auto calculado = [&t](QWidget* marco, const DatosCampo& d, Enlace<D> e) {
        return t.Agregar(marco, d, Calculado(d.nombre, marco), std::move(e));
    };
    // The rate and concept a limit is computed with, read as the check starts.
    const auto tasa = [this] { return ImporteDeCaja(METasa_); };
    const auto concepto = [this] { return Concepto(); };
    const auto conCheque = [this] { return !ImporteDeCaja(MEPagoCh_).EsCero(); };
    // Clear actions for AlLimpiar: amounts return to 0, and sinCambio leaves the concept and rate
    // as they are for the next withholding.
    const auto cero = [](QWidget* c) { PonerTexto(c, QStringLiteral("0")); };
    const auto sinCambio = [](QWidget*) {};

    auto* fraProveedor = new QGroupBox(QStringLiteral("Datos del Proveedor"), this);
    fraProveedor->setObjectName(QStringLiteral("fraProveedor"));
    // A supplier without CUIT shows 0.
    MECuitP_ = t.Mascara(fraProveedor, Campo("MECuitP", QStringLiteral("C.U.I.T.:"), 0, 0),
                         QStringLiteral("##-########-#"),
                         {[](QWidget* c, const D& d) { PonerTexto(c, QString::number(d.cuitProveedor)); },
                          [](QWidget* c, D& d) { d.cuitProveedor = DigitosDeCaja(c).toLongLong(); }});
    // Clearing shows 0, which SalirCuitProveedor takes as a supplier without CUIT.
    t.AlLimpiar("MECuitP", cero);
    CmdProv_ = BotonLista("CmdProv", QStringLiteral("Seleccionar Proveedor"), fraProveedor);
    t.Grilla(fraProveedor)->addWidget(CmdProv_, 0, 2);
    // No caption beside it: the name its messages and a screen reader give it.
    TxtRazonP_ = t.Texto(fraProveedor, Campo("TxtRazonP", QString(), 0, 3)
                                           .NombreAccesible(QStringLiteral("Nombre o Razón Social del Proveedor"))
                                           .Requerido(QStringLiteral("Ingrese Nombre o Razón Social del Proveedor")),
                         DeColumna("0719Reten.cRazSoc"), Miembro(&D::razonSocial));
    TxtDom_ = t.Texto(fraProveedor, Campo("TxtDom", QStringLiteral("Domicilio:"), 1, 0).Columnas(3)
                                        .Requerido(QStringLiteral("Ingrese Domicilio del Proveedor")),
                      DeColumna("0719Reten.cDomicilio"), Miembro(&D::domicilio));
    v->addWidget(fraProveedor);

    auto* fraRetencion = new QGroupBox(QStringLiteral("Retención"), this);
    fraRetencion->setObjectName(QStringLiteral("fraRetencion"));
    // Showing a concept applies its captions and rate, as choosing it does; the
    // concept and its rate stay for the next withholding.
    ComboCpto_ = t.Lista(fraRetencion, Campo("ComboCpto", QStringLiteral("Concepto:"), 0, 0).Columnas(3), {},
                         {[this](QWidget* c, const D& d) {
                              auto* lista = static_cast<QComboBox*>(c);
                              // A stored code missing from the list gives findData -1, which
                              // leaves the combo without a selection.
                              lista->setCurrentIndex(lista->findData(d.concepto));
                              AplicarConcepto(d.concepto);
                          },
                          [this](QWidget*, D& d) { d.concepto = Concepto(); }});
    t.AlLimpiar("ComboCpto", sinCambio);
    // A row without product shows the first.
    cboProducto_ = t.Lista(fraRetencion, Campo("cboProducto", QStringLiteral("Producto:"), 1, 0).Columnas(3), {},
                           {[](QWidget* c, const D& d) {
                                auto* lista = static_cast<QComboBox*>(c);
                                // Example: a row with product 7 not in the list, or with product
                                // 0, shows the first product.
                                const int producto = d.producto != 0 ? lista->findData(d.producto) : -1;
                                lista->setCurrentIndex(producto >= 0 ? producto : 0);
                            },
                            [this](QWidget*, D& d) { d.producto = Producto(); }});
    // An empty product list is left untouched, since index 0 would not exist.
    t.AlLimpiar("cboProducto", [](QWidget* c) {
        auto* lista = static_cast<QComboBox*>(c);
        if (lista->count() > 0)
            lista->setCurrentIndex(0);
    });
    // The caption hides and shows together with the combo, following whether the concept goes by
    // product.
    lblProducto_ = t.RotuloDe("cboProducto");
    // The rate as stored, whatever the concept or product says today.
    METasa_ = calculado(fraRetencion, Campo("METasa", QStringLiteral("Tasa %:"), 2, 0), Miembro(&D::tasa, ImporteAgente));
    t.AlLimpiar("METasa", sinCambio);
    lblTasa_ = t.RotuloDe("METasa");
    // A text that is no date cannot be stored either.
    MEFecRet_ = t.Fecha(fraRetencion, Campo("MEFecRet", QStringLiteral("Fecha:"), 2, 2)
                                          .Requerido(QStringLiteral("Ingrese Fecha de Retención")),
                        Miembro(&D::fecha));
    t.AlLimpiar("MEFecRet", [](QWidget* c) { PonerFecha(c, reloj().Hoy()); });
    // Larger than the certificate, its payment code or the diskette file can carry.
    MEMonto_ = t.Monto(fraRetencion, Campo("MEMonto", QStringLiteral("Monto Imponible:"), 3, 0)
                                         .Comprueba(LimiteDelCampo("frmp410", tasa, concepto)),
                       Miembro(&D::valor, ImporteAgente));
    // 14 characters is the longest text the box accepts.
    LimitarLargo(MEMonto_, 14);
    lblMonto_ = t.RotuloDe("MEMonto");
    MEImpuesto_ = calculado(fraRetencion, Campo("MEImpuesto", QStringLiteral("Impuesto:"), 3, 2),
                            Miembro(&D::impuesto, ImporteAgente));
    MEAdicional_ = calculado(fraRetencion, Campo("MEAdicional", QStringLiteral("Adicional 10%:"), 4, 0),
                             Miembro(&D::adicional, ImporteAgente));
    TxtTotalR_ = calculado(fraRetencion, Campo("TxtTotalR", QStringLiteral("Total:"), 4, 2),
                           {[](QWidget* c, const D& d) { PonerTexto(c, TextoImporte(d.impuesto + d.adicional)); }, {}});
    v->addWidget(fraRetencion);

    auto* fraPago = new QGroupBox(QStringLiteral("Datos del Pago"), this);
    fraPago->setObjectName(QStringLiteral("fraPago"));
    MEPagoE_ = t.Monto(fraPago, Campo("MEPagoE", QStringLiteral("Pago en Efectivo:"), 0, 0)
                                    .Comprueba(LimiteDelCampo("frmp410", tasa, concepto)),
                       Miembro(&D::efectivo, ImporteAgente));
    LimitarLargo(MEPagoE_, 14);
    MEPagoCh_ = t.Monto(fraPago, Campo("MEPagoCh", QStringLiteral("Pago en Cheque:"), 0, 2)
                                     .Comprueba(LimiteDelCampo("frmp410", tasa, concepto)),
                        Miembro(&D::cheque, ImporteAgente));
    LimitarLargo(MEPagoCh_, 14);
    // Without a cheque amount the cheque data are not asked for. The number is
    // shown as stored, past no mask.
    const auto faltaConCheque = [conCheque](QWidget* c) { return conCheque() && TextoDe(c).trimmed().isEmpty(); };
    MEChequeGiro_ = t.Mascara(fraPago, Campo("MEChequeGiro", QStringLiteral("Cheque/Giro N°:"), 1, 0)
                                           .Comprueba({faltaConCheque, QStringLiteral("Ingrese Nro. de Cheque")}),
                              DeColumna("0719Reten.nCheque"),
                              {[](QWidget* c, const D& d) { static_cast<QLineEdit*>(c)->setText(d.nroCheque); },
                               [](QWidget* c, D& d) { d.nroCheque = TextoDe(c); }});
    t.AlLimpiar("MEChequeGiro", [](QWidget* c) { PonerTexto(c, QStringLiteral(" ")); });
    MeFecha_ = t.Fecha(fraPago, Campo("MeFecha", QStringLiteral("Fecha del Cheque:"), 1, 2)
                                    .Comprueba({[this, conCheque](QWidget* c) {
                                                    return conCheque() && ImporteDeCaja(MEPagoE_) > Importe() &&
                                                           ImporteDeCaja(MEPagoCh_) > Importe() &&
                                                           TextoDe(c).trimmed().size() < 8;
                                                },
                                                QStringLiteral("Ingrese Fecha de Cheque")}),
                       Miembro(&D::fechaCheque));
    TxtTotalP_ = calculado(fraPago, Campo("TxtTotalP", QStringLiteral("Total:"), 2, 0),
                           {[](QWidget* c, const D& d) { PonerTexto(c, TextoImporte(d.efectivo + d.cheque)); }, {}});
    TxtBancoP_ = t.Texto(fraPago, Campo("TxtBancoP", QStringLiteral("Banco:"), 2, 2)
                                      .Comprueba({faltaConCheque, QStringLiteral("Ingrese Nombre del Banco")}),
                         DeColumna("0719Reten.cBanco"), Miembro(&D::banco));
    TxtLocaP_ = t.Texto(fraPago, Campo("TxtLocaP", QStringLiteral("Localidad:"), 3, 2)
                                     .Comprueba({faltaConCheque, QStringLiteral("Ingrese Localidad")}),
                        DeColumna("0719Reten.cLocaBco"), Miembro(&D::localidad));
    // Clearing puts 0 into every amount and total box.
    for (const char* importe : {"MEMonto", "MEImpuesto", "MEAdicional", "TxtTotalR", "MEPagoE", "MEPagoCh", "TxtTotalP"})
        t.AlLimpiar(importe, cero);
    v->addWidget(fraPago);

    auto* fraGrilla = new QGroupBox(QStringLiteral("Comprobantes"), this);
    fraGrilla->setObjectName(QStringLiteral("DataReten"));
    auto* vg = new QVBoxLayout(fraGrilla);
    // Each row's date column takes the first 10 characters as an ISO date, and the Impuesto column
    // shows the query's sum nImpuesto + nAdicional.
    DataReten_ = new ModeloRegistros(
        {{QStringLiteral("Comprobante"), QStringLiteral("nRet")},
         {QStringLiteral("Fecha"), QStringLiteral("FecRet"),
          [](const QVariant& x) { return FormatearFechaAbreviada(QDate::fromString(x.toString().left(10), Qt::ISODate)); }},
         {QStringLiteral("Proveedor"), QStringLiteral("cRazSoc")},
         {QStringLiteral("Impuesto"), QStringLiteral("nImp"),
          [](const QVariant& x) { return TextoImporte(Importe::DesdeValor(x)); }}},
        this);
    DBGReten_ = new QTableView(fraGrilla);
    DBGReten_->setObjectName(QStringLiteral("DBGReten"));
    DBGReten_->setModel(DataReten_);
    GrillaSoloLectura(DBGReten_);
    // The grid only shows the agent's withholdings. Without focus, tabbing skips it.
    DBGReten_->setFocusPolicy(Qt::NoFocus);
    DBGReten_->horizontalHeader()->setStretchLastSection(true);
    vg->addWidget(DBGReten_);
    v->addWidget(fraGrilla);

    CmdAgregar_ = Boton("CmdAgregar", QStringLiteral("&Agregar"), this);
    CmdModificar_ = Boton("CmdModificar", QStringLiteral("&Modificar"), this);
    CmdAnular_ = Boton("CmdAnular", QStringLiteral("A&nular"), this);
    cmdVistaPrevia_ = Boton("cmdVistaPrevia", QStringLiteral("&Vista Previa"), this);
    cmdImprimir_ = Boton("cmdImprimir", QStringLiteral("&Imprimir"), this);
    CmdAyuda_ = Boton("CmdAyuda", QStringLiteral("A&yuda"), this);
    CmdSalir_ = Boton("CmdSalir", QStringLiteral("&Salir"), this);
    v->addLayout(
        FilaBotones({CmdAgregar_, CmdModificar_, CmdAnular_, cmdVistaPrevia_, cmdImprimir_, CmdAyuda_, CmdSalir_},
                    false));

    // Tab order: the layout's reading order.
    QWidget* orden[] = {MECuit_,   mskSucursal_, MESecuencia_,  MECuitP_,   TxtRazonP_,  TxtDom_,
                        ComboCpto_, cboProducto_, MEFecRet_,     MEMonto_,   MEPagoE_,    MEPagoCh_,
                        MEChequeGiro_, MeFecha_,  TxtBancoP_,    TxtLocaP_,  CmdAgregar_, CmdModificar_,
                        CmdAnular_, cmdVistaPrevia_, cmdImprimir_, CmdAyuda_, CmdSalir_};
    // Each widget is chained to the next: 23 widgets give 22 pairs.
    for (size_t i = 0; i + 1 < std::size(orden); ++i)
        setTabOrder(orden[i], orden[i + 1]);
    for (QLineEdit* c : {static_cast<QLineEdit*>(MECuit_), static_cast<QLineEdit*>(MECuitP_), TxtRazonP_, TxtDom_,
                         static_cast<QLineEdit*>(MEChequeGiro_), TxtBancoP_, TxtLocaP_,
                         static_cast<QLineEdit*>(MEFecRet_), static_cast<QLineEdit*>(MeFecha_)})
        SeleccionarAlEntrar(c);

    // Reactions.
    InstalarEnterSiguiente(this);
    // Enter in the number box runs the look-up at once rather than waiting for the focus to leave.
    AlPulsarEnter(MESecuencia_, [this] { NumeroIngresado(); });
    listas_ = new ListasVentana(this);
    // The contributor list opens from the button or Ctrl+C. Its contributor type is set to 0
    // before the dialog is built.
    listas_->Agregar({.lista = QStringLiteral("frmPContribuyentes"),
                      .boton = cmdSeleccionar_,
                      .atajo = Qt::Key_C,
                      .mostrar =
                          [](QWidget* ventana) {
                              frmPContribuyentes::setTipoContribuyente(0);
                              frmPContribuyentes lista(ventana);
                              MostrarModal(&lista, ventana);
                          },
                      // The answer is read only when this window opened the list.
                      .alResponder =
                          [this] {
                              RecibirContribuyente(MECuit_, LblRazon_);
                              MECuit_->setFocus();
                          }});
    listas_->Agregar({.lista = QStringLiteral("frmPProveedores"),
                      .boton = CmdProv_,
                      .mostrar = MostrarLista<frmPProveedores>(),
                      .recibir = [this] { RecibirProveedor(MECuitP_, TxtRazonP_, TxtDom_); }});

    // Any change to the agent CUIT empties the grid, and SalirCuit fills it again for a known
    // agent.
    connect(MECuit_, &QLineEdit::textChanged, this, [this] { VaciarGrilla(); });
    AlSalirDentro(MECuit_, [this] { SalirCuit(); });
    AlEntrarDentro(mskSucursal_, [this] { EntrarSucursal(); });
    AlSalirDentro(mskSucursal_, [this] { AsignarSiguienteNumero(); });
    // NumeroIngresado moves the focus away from this box, which fires this leave step again.
    // enNumero_ stops that nested run.
    AlSalirDentro(MESecuencia_, [this] {
        if (!enNumero_)
            NumeroIngresado();
    });
    // Clearing name and address makes SalirCuitProveedor fetch them again for the new CUIT, since
    // it fetches only when the name is empty.
    connect(MECuitP_, &QLineEdit::textChanged, this, [this] {
        TxtRazonP_->clear();
        TxtDom_->clear();
    });
    AlSalirDentro(MECuitP_, [this] { SalirCuitProveedor(); });
    connect(ComboCpto_, &QComboBox::activated, this, [this] { ElegirConcepto(); });
    connect(cboProducto_, &QComboBox::activated, this, [this] { ElegirProducto(); });
    for (QLineEdit* c : {static_cast<QLineEdit*>(MEMonto_), static_cast<QLineEdit*>(MEPagoE_),
                         static_cast<QLineEdit*>(MEPagoCh_)})
        AlEntrar(c, [this, c] { EntrarImporte(c); });
    // Both the amount and the rate recompute tax, additional and total. Setting the rate from a
    // concept therefore updates the figures too.
    connect(MEMonto_, &QLineEdit::textChanged, this, [this] { CambioMonto(); });
    connect(METasa_, &QLineEdit::textChanged, this, [this] { CalcularRetencion(); });
    AlSalirDentro(MEMonto_, [this] { SalirMonto(); });
    AlSalirDentro(MEPagoE_, [this] { SalirPagoEfectivo(); });
    AlSalirDentro(MEPagoCh_, [this] { SalirPagoCheque(); });
    AlPulsar(CmdAgregar_, [this] { Agregar(); });
    AlPulsar(CmdModificar_, [this] { Modificar(); });
    AlPulsar(CmdAnular_, [this] { Anular(); });
    AlPulsar(cmdImprimir_, [this] { Imprimir(); });
    AlPulsar(cmdVistaPrevia_, [this] { VistaPrevia(); });
    connect(CmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    InstalarAyuda(this, ContextoAyuda, CmdAyuda_);

    // Load.
    CentrarFormulario(padre, this);
    DeshabilitarDatos();
    // sinAgente_ is reset before CargarAgentes, which sets it when no agent row exists. While it
    // is set, NumeroIngresado does nothing.
    sinAgente_ = false;
    MEFecRet_->setFecha(reloj().Hoy());
    // Concepts load before agents and before the final clear. The clear keeps the concept and
    // rate, so the preselected concept's rate survives it.
    CargarConceptos();
    CargarProductos();
    CargarAgentes();
    DeshabilitarBotones();
    METasa_->setEnabled(false);
    LimpiarDatos();
}

void frmp410::AlActivarse() { listas_->AlActivarse(); }

// ------------------------------------------------------------------ loading

void frmp410::CargarConceptos() {
    try {
        // Only concepts of type 'R', sorted by name. Each item carries its code as data, and
        // Concepto() reads it back.
        const Registros r = BD().Consultar(QStringLiteral(
            "SELECT nCodCptoRP, cNomConcepto FROM [0719Conceptos] WHERE cTipoConcepto = 'R' ORDER BY cNomConcepto"));
        for (int i = 0; i < r.cantidad(); ++i)
            ComboCpto_->addItem(r.valor(i, 1).toString(), r.valor(i, 0).toInt());
    } catch (const ExcepcionBD& e) {
        MsgBox(e.descripcion(), Botones::Aceptar, Icono::Critico, QStringLiteral("Error"));
    }
    // If the preselected code is not among the loaded concepts, findData gives -1 and the combo
    // shows no selection.
    ComboCpto_->setCurrentIndex(ComboCpto_->findData(ConceptoPreseleccionado));
    // The preselected concept shows its rate and labels as a chosen one does.
    AplicarConcepto(ConceptoPreseleccionado);
}

void frmp410::CargarAgentes() {
    Registros r;
    try {
        r = BD().Consultar(QStringLiteral(
            "SELECT DISTINCT a.nCuit, a.nPeriRet, b.cRazSoc FROM [0719ParAgen] a LEFT JOIN [0719Con] b "
            "ON a.nCuit = b.nCuit WHERE b.cTipoCont = 'D'"));
    } catch (const ExcepcionBD& e) {
        MsgBox(e.descripcion(), Botones::Aceptar, Icono::Informacion, QStringLiteral("Atención"));
        return;
    }
    // No agent sets sinAgente_. Exactly one agent fills CUIT, name, next number and grid. With
    // several, the user types or picks the CUIT.
    if (r.vacio()) {
        sinAgente_ = true;
    } else if (r.cantidad() == 1) {
        MECuit_->asignarTexto(TextoCuit(r.valor(0, 0)));
        LblRazon_->setText(r.valor(0, 2).toString());
        try {
            // The next number is asked for branch "0". A read error here is ignored and leaves the
            // box empty.
            MESecuencia_->asignarTexto(SiguienteCorrelativo(BD(), Cuit(), QStringLiteral("0")));
        } catch (const ExcepcionBD&) {
        }
        CargarGrillaRetenciones();
    }
}

void frmp410::CargarProductos() {
    try {
        // Products keep their rowid order. Each item carries its code as data.
        BD().Recorrer(QStringLiteral("SELECT nCodProd, cDesProd FROM Producto ORDER BY rowid"), {},
                      [this](const QStringList&, const QVariantList& f) {
                          cboProducto_->addItem(f.at(1).toString(), f.at(0).toInt());
                          return true;
                      });
    } catch (const ExcepcionBD& e) {
        MsgBox(QStringLiteral("Error (%1). %2").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar,
               Icono::Critico, QStringLiteral("Error"));
    }
    cboProducto_->setCurrentIndex(cboProducto_->count() > 0 ? 0 : -1);
}

void frmp410::CargarGrillaRetenciones() {
    const QString cuit = Cuit();
    // Without an agent CUIT there is nothing to list, so the grid is emptied instead of queried.
    if (cuit.isEmpty())
        return VaciarGrilla();
    try {
        // The CUIT is bound as a number, and only rows meeting CondicionNoAnulada are listed,
        // sorted by number.
        DataReten_->Cargar(BD(),
                           QStringLiteral("SELECT nRet, FecRet, cRazSoc, (nImpuesto + nAdicional) AS nImp FROM "
                                          "[0719Reten] WHERE nCuit = ? AND ") +
                               CondicionNoAnulada + QStringLiteral(" ORDER BY nRet"),
                           {QVariant(cuit.toLongLong())});
    } catch (const ExcepcionBD&) {
        // The grid only shows: a failed read leaves it as it was.
    }
}

void frmp410::VaciarGrilla() { DataReten_->limpiar(); }

// ------------------------------------------------------------------ groups of fields

void frmp410::HabilitarDatos() {
    // The cheque boxes are left out here: HabilitarCheque turns them on only when there is a
    // cheque amount. The computed boxes stay off.
    for (QWidget* c : std::initializer_list<QWidget*>{MECuitP_, TxtRazonP_, TxtDom_, CmdProv_, MEFecRet_, MEMonto_,
                                                       ComboCpto_, MEPagoE_, MEPagoCh_, cboProducto_})
        c->setEnabled(true);
}

void frmp410::DeshabilitarDatos() {
    for (QWidget* c : std::initializer_list<QWidget*>{
             MECuitP_, TxtRazonP_, TxtDom_, CmdProv_, MEFecRet_, MEMonto_, ComboCpto_, MEPagoE_, MEPagoCh_,
             cboProducto_, MEAdicional_, MEImpuesto_, TxtTotalR_, MEChequeGiro_, MeFecha_, TxtTotalP_, TxtBancoP_,
             TxtLocaP_})
        c->setEnabled(false);
}

void frmp410::LimpiarDatos() { campos_.Limpiar(); }

void frmp410::DeshabilitarBotones() {
    for (QPushButton* b : {CmdAgregar_, CmdModificar_, CmdAnular_, cmdVistaPrevia_, cmdImprimir_})
        b->setEnabled(false);
}

void frmp410::HabilitarCheque(bool si) {
    for (QWidget* c : std::initializer_list<QWidget*>{MEChequeGiro_, MeFecha_, TxtBancoP_, TxtLocaP_})
        c->setEnabled(si);
}

// ------------------------------------------------------------------ values

QString frmp410::Cuit() const { return MECuit_->digitos(); }

int frmp410::Concepto() const { return ComboCpto_->currentData().toInt(); }

// With no product selected this gives 0 rather than the data of a missing item.
int frmp410::Producto() const { return cboProducto_->currentIndex() >= 0 ? cboProducto_->currentData().toInt() : 0; }

qlonglong frmp410::NumeroActual() const {
    return NumeroRetencion(mskSucursal_->digitos().toInt(), MESecuencia_->digitos().toInt());
}

bool frmp410::HayPagos() const { return ::HayPagos(ImporteDeCaja(MEPagoE_), ImporteDeCaja(MEPagoCh_)); }

// The key comes from the header boxes, and campos_ supplies every other field.
DatosRetencion frmp410::DatosPantalla() const {
    DatosRetencion d;
    d.cuit = Cuit();
    d.sucursal = mskSucursal_->digitos().toInt();
    d.secuencia = MESecuencia_->digitos().toInt();
    campos_.Leer(d);
    return d;
}

// ------------------------------------------------------------------ field steps

void frmp410::SalirCuit() {
    const QString cuit = CuitAlSalir(MECuit_, windowTitle());
    // An empty answer from CuitAlSalir stops the step before any look-up.
    if (cuit.isEmpty())
        return;
    QString nombre;
    bool existe = false;
    try {
        // The CUIT must belong to a contributor of type 'D' (the agents). Any other gives
        // "Contribuyente inexistente.".
        const Registros r = BD().Consultar(
            QStringLiteral("SELECT cRazSoc FROM [0719Con] WHERE cTipoCont = 'D' AND nCuit = ?"), {cuit.toLongLong()});
        existe = !r.vacio();
        if (existe)
            nombre = r.valor(0, 0).toString();
    } catch (const ExcepcionBD& e) {
        MsgBox(e.descripcion(), Botones::Aceptar, Icono::Informacion, QStringLiteral("Atención"));
        return;
    }
    if (!existe) {
        RechazarControl(MECuit_, QStringLiteral("Contribuyente inexistente."), windowTitle());
        return;
    }
    LblRazon_->setText(nombre);
    CargarGrillaRetenciones();
}

void frmp410::EntrarSucursal() {
    // Entering the branch returns the form to idle: fields off and cleared, buttons off, and
    // nRetActual_ 0, so no command acts on an earlier withholding.
    DeshabilitarDatos();
    LimpiarDatos();
    DeshabilitarBotones();
    nRetActual_ = 0;
    CargarGrillaRetenciones();
    SeleccionarTexto(mskSucursal_);
}

void frmp410::AsignarSiguienteNumero() {
    const QString sucursal = mskSucursal_->digitos();
    // Runs only with both agent and branch known.
    if (sucursal.isEmpty() || Cuit().isEmpty())
        return;
    SiguienteNumero n;
    try {
        n = TomarSiguienteNumero(BD(), Cuit(), sucursal);
    } catch (const ExcepcionBD& e) {
        MsgBox(e.descripcion(), Botones::Aceptar, Icono::Informacion, QStringLiteral("Error - ExisteRetencion"));
        return;
    }
    // When the number is taken, the message shows the occupying date and the sequence box is left
    // as it was. A secuencia of 0 also leaves it.
    if (n.ocupado) {
        MsgBox(MensajeNumeroOcupado(n.fechaOcupado), Botones::Aceptar, Icono::Critico, QStringLiteral("Atención"));
        return;
    }
    if (n.secuencia > 0)
        MESecuencia_->asignarTexto(QString::number(n.secuencia));
}

void frmp410::NumeroIngresado() {
    QWidget* destino = QApplication::focusWidget();
    // Going back to the branch box (for example with Shift+Tab) clears the number instead of
    // looking it up.
    if (destino == mskSucursal_) {
        MESecuencia_->asignarTexto(QString());
        return;
    }
    if (destino == CmdSalir_ || sinAgente_)
        return;
    const QString cuit = Cuit();
    const QString sucursal = mskSucursal_->digitos();
    const QString numero = MESecuencia_->digitos();
    if (cuit.isEmpty() || sucursal.isEmpty() || numero.isEmpty())
        return;
    enNumero_ = true;
    try {
        // The fields are enabled and the focus moves on before the read, and a missing withholding
        // undoes this below. That focus move is what fires the guarded leave step.
        HabilitarDatos();
        MECuitP_->setFocus();
        DeshabilitarBotones();
        const QString siguiente = SiguienteCorrelativo(BD(), cuit, sucursal);
        // Example: with 43 as the next free number, typing 43 starts a new withholding and enables
        // Agregar. Typing 12 reads number 12, loads it for change or annulment when found, or
        // reports it missing.
        if (numero.toInt() != siguiente.toInt()) {
            const std::optional<DatosRetencion> d = LeerRetencion(BD(), cuit, NumeroActual());
            if (!d) {
                MESecuencia_->setFocus();
                DeshabilitarDatos();
                LimpiarDatos();
                DeshabilitarBotones();
                nRetActual_ = 0;
                CargarGrillaRetenciones();
                MsgBox(QStringLiteral("No Existe el Comprobante o se encuentra anulado."), Botones::Aceptar,
                       Icono::Informacion, windowTitle());
            } else {
                HabilitarDatos();
                MostrarRetencion(*d);
                nRetActual_ = NumeroActual();
                CmdModificar_->setEnabled(true);
                CmdAnular_->setEnabled(true);
            }
        } else {
            nRetActual_ = 0;
            LimpiarDatos();
            CmdAgregar_->setEnabled(true);
        }
    } catch (const ExcepcionBD& e) {
        MsgBox(e.descripcion(), Botones::Aceptar, Icono::Informacion, QStringLiteral("Atención"));
    }
    // Reset after the try/catch, so a database error does not leave the guard set.
    enNumero_ = false;
}

void frmp410::MostrarRetencion(const DatosRetencion& d) {
    campos_.Mostrar(d);
    // The cheque boxes open only for a stored withholding with a cheque amount.
    HabilitarCheque(!d.cheque.EsCero());
}

void frmp410::SalirCuitProveedor() {
    QWidget* destino = QApplication::focusWidget();
    const QString cuit = MECuitP_->digitos();
    // An empty CUIT, or leaving towards the number box or Salir, skips the checks.
    if (cuit.isEmpty() || destino == MESecuencia_ || destino == CmdSalir_)
        return;
    // A CUIT of 0 is a supplier without CUIT: no digit check, no self-withholding check, no
    // look-up.
    const bool sinCuit = cuit.toLongLong() == 0;
    QString mensaje;
    if (!sinCuit && !ValidarCuit(cuit))
        mensaje = QStringLiteral("C.U.I.T. inválido.");
    else if (!sinCuit && cuit == Cuit())
        mensaje = QStringLiteral("Agente de retención no se puede autoretener.");
    if (!mensaje.isEmpty()) {
        RechazarControl(MECuitP_, mensaje, windowTitle());
        return;
    }
    if (TxtRazonP_->text().isEmpty() && !sinCuit)
        DatosProveedor(cuit);
}

void frmp410::DatosProveedor(const QString& cuit) {
    try {
        const Registros r = BD().Consultar(
            QStringLiteral("SELECT cRazSoc, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom FROM [0719Con] "
                           "WHERE cTipoCont = 'I' AND nCuit = ?"),
            {cuit.toLongLong()});
        if (r.vacio())
            return;
        TxtRazonP_->setText(r.valor(0, 0).toString());
        QStringList partes;
        // Street, number, floor, apartment and neighbourhood are joined with single spaces. For
        // example "SAN MARTIN", 120, "1", "A", "CENTRO" give "SAN MARTIN 120 1 A CENTRO".
        for (int i = 1; i <= 5; ++i)
            partes << TextoDeValor(r.valor(0, i));
        // The field holds 50 characters, as cDomicilio does.
        TxtDom_->setText(partes.join(u' ').left(50));
    } catch (const ExcepcionBD& e) {
        MsgBox(e.descripcion(), Botones::Aceptar, Icono::Informacion, QStringLiteral("Error - DatosProveedor"));
    }
}

void frmp410::ElegirConcepto() { AplicarConcepto(Concepto()); }

// A read error or a concept without a rate leaves the captions and rate unchanged. For the concept
// by product, the captions switch to amount per tonne and quantity, the product combo shows, and
// the rate comes from the product.
void frmp410::AplicarConcepto(int codigo) {
    std::optional<Importe> alicuota;
    try {
        alicuota = AlicuotaConcepto(BD(), codigo);
    } catch (const ExcepcionBD&) {
        return;
    }
    if (!alicuota)
        return;
    const bool porProducto = codigo == ConceptoPorProducto;
    lblTasa_->setText(porProducto ? QStringLiteral("Importe por Tn.:") : QStringLiteral("Tasa %:"));
    lblMonto_->setText(porProducto ? QStringLiteral("Cantidad:") : QStringLiteral("Monto imponible:"));
    lblProducto_->setVisible(porProducto);
    cboProducto_->setVisible(porProducto);
    if (porProducto)
        ElegirProducto();
    else
        METasa_->setText(TextoImporte(*alicuota));
}

void frmp410::ElegirProducto() {
    try {
        // The current product's unit amount becomes the rate. A read error leaves the rate as it
        // was.
        METasa_->setText(TextoImporte(ImporteUnitarioProducto(BD(), Producto())));
    } catch (const ExcepcionBD&) {
    }
}

void frmp410::EntrarImporte(QLineEdit* caja) {
    // The plain number, without thousands symbols, to be typed over.
    caja->setText(TextoANumero(caja->text()));
    caja->selectAll();
}

void frmp410::CambioMonto() {
    // An emptied or non-numeric amount becomes "0" at once, and the recompute happens on the
    // textChanged that this setText causes.
    if (MEMonto_->text().isEmpty() || TextoANumero(MEMonto_->text()).isEmpty()) {
        MEMonto_->setText(QStringLiteral("0"));
        MEMonto_->selectAll();
        return;   // setText runs this step again with "0"
    }
    CalcularRetencion();
}

void frmp410::SalirMonto() {
    // The decimal symbol is normalized first so ImporteDeCaja can read the value. The box then
    // shows the amount's standard text, and a limit breach is reported without changing it.
    MEMonto_->setText(NormalizarDecimal(MEMonto_->text(), SimboloDecimal()));
    MEMonto_->setText(TextoImporte(ImporteDeCaja(MEMonto_)));
    AvisarLimite(MEMonto_);
}

std::optional<QString> frmp410::ExcedeTasa() const {
    // Returns the limit message for the rate box under the current concept, or nothing when the
    // rate is within limits.
    return ExcedeLimiteCaja("frmp410", METasa_, Importe(), Concepto());
}

void frmp410::AvisarLimite(QLineEdit* caja) {
    // The value stays as typed, to be mended.
    if (const std::optional<QString> mensaje = ExcedeLimiteCaja("frmp410", caja, ImporteDeCaja(METasa_), Concepto()))
        RechazarControl(caja, *mensaje, windowTitle());
}

void frmp410::SalirPagoEfectivo() {
    MEPagoE_->setText(TextoImporte(ImporteDeCaja(MEPagoE_)));
    TotalPago();
    AvisarLimite(MEPagoE_);
}

void frmp410::SalirPagoCheque() {
    MEPagoCh_->setText(TextoImporte(ImporteDeCaja(MEPagoCh_)));
    AvisarLimite(MEPagoCh_);
    const bool conCheque = !ImporteDeCaja(MEPagoCh_).EsCero();
    // A nonzero cheque opens the cheque boxes and proposes today's date. A zero cheque empties and
    // closes them, so their checks do not apply.
    if (conCheque) {
        HabilitarCheque(true);
        MeFecha_->setFecha(reloj().Hoy());
    } else {
        MEChequeGiro_->setText(QString());
        MeFecha_->vaciar();
        TxtBancoP_->clear();
        TxtLocaP_->clear();
        HabilitarCheque(false);
    }
    TotalPago();
}

void frmp410::TotalPago() { TxtTotalP_->setText(TextoImporte(ImporteDeCaja(MEPagoE_) + ImporteDeCaja(MEPagoCh_))); }

void frmp410::CalcularRetencion() {
    // An unreadable rate or base leaves the computed boxes unchanged. An empty amount box is read
    // as 0.
    const auto tasa = LeerImporteRegional(METasa_->text());
    const auto base = LeerImporteRegional(MEMonto_->text().isEmpty() ? QStringLiteral("0") : MEMonto_->text());
    if (!tasa || !base)
        return;
    // This is the free function of the same name, which works out tax, additional and total from
    // concept, base and rate.
    const CalculoRetencion c = ::CalcularRetencion(Concepto(), *base, *tasa);
    MEImpuesto_->setText(TextoImporte(c.impuesto));
    MEAdicional_->setText(TextoImporte(c.adicional));
    TxtTotalR_->setText(TextoImporte(c.total));
}

// ------------------------------------------------------------------ validation and commands

bool frmp410::ValidarTodo() {
    const QString titulo = TituloAplicacion();
    // After the date: the amount, then the concept's rate (the product's amount
    // per tonne) as the month's return and the certificate carry it, both before
    // the amount's limit; the rate box is computed, so the choice that set it
    // takes the focus.
    return campos_.Verificar({
        {"MEFecRet", {[this] { return ImporteDeCaja(MEMonto_).EsCero(); }, SinPestana, QStringLiteral("Ingrese Monto"),
                      Icono::Ninguno, titulo, MEMonto_, false}},
        {"MEFecRet", {[this] { return ExcedeTasa().has_value(); }, SinPestana, ExcedeTasa().value_or(QString()),
                      Icono::Critico, titulo,
                      Concepto() == ConceptoPorProducto ? static_cast<QWidget*>(cboProducto_) : ComboCpto_}},
    });
}

bool frmp410::PagoCoincide() {
    // The payment total is recomputed first, so the comparison does not use a stale box.
    TotalPago();
    // PagoAceptable decides whether the paid total matches the withheld total. On a mismatch both
    // totals are highlighted and the focus goes to the cash payment.
    if (PagoAceptable(ImporteDeCaja(TxtTotalP_), ImporteDeCaja(TxtTotalR_)))
        return true;
    MsgBox(QStringLiteral("Totales no Coinciden."), Botones::Aceptar, Icono::Critico, windowTitle());
    ResaltarControl(TxtTotalR_);
    ResaltarControl(TxtTotalP_);
    MEPagoE_->setFocus();
    return false;
}

bool frmp410::ImprimirComprobante(qlonglong nRet, bool conPago, DestinoInforme destino) {
    PunteroOcupado espera;
    QString codigo;
    try {
        std::optional<QString> digitos = DigitosCodigoRetencion(BD(), Cuit(), nRet, MEFecRet_->fecha());
        // A withholding without barcode digits is reported as a missing current record and printed
        // without a code.
        if (!digitos)
            throw ExcepcionBD(ErrBD::SinRegistroActual, DescripcionErrorBD(ErrBD::SinRegistroActual));
        codigo = CodigoBarras128(*digitos, false);
    } catch (const ExcepcionBD& e) {
        // Printed without a payment code.
        MsgBox(QStringLiteral("Error No. %1\r%2\r«BarCode»").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar,
               Icono::Ninguno, TituloAplicacion());
    }
    ComprobanteRetencion c;
    c.cuit = Cuit();
    c.nRet = nRet;
    c.total = ImporteDeCaja(TxtTotalR_);
    c.fecha = MEFecRet_->fecha();
    c.codigoBarras = codigo;
    try {
        // A failed product look-up leaves the product text empty on the certificate.
        c.producto = TextoProducto(BD(), Concepto(), Producto());
    } catch (const ExcepcionBD&) {
    }
    // The result is true only when the print finished as Impreso, and callers mark the state only
    // then.
    return ImprimirFormulario(BD(), DescripcionComprobante(c, conPago, destino, windowTitle()), this) ==
           ResultadoImpresion::Impreso;
}

void frmp410::AvisarQueNoImprime(const FalloPreparacion& fallo) {
    // The box whose value the refused field carries (the sums of the month's
    // return grow with the base); the value stays as typed, to be mended.
    const QString campo = fallo.campo.section(u' ', 0, 0);
    QWidget* caja = nullptr;
    QString rotulo;
    // The unit amount points at the control that set the rate: the product combo for the concept
    // by product, the concept combo otherwise.
    if (campo == QLatin1String("nCantUnit")) {
        caja = Concepto() == ConceptoPorProducto ? static_cast<QWidget*>(cboProducto_) : ComboCpto_;
        rotulo = lblTasa_->text();
    } else if (QStringList{"nValor", "nImpuesto", "nAdicional", "Total", "Impuesto", "TotalImpuestos", "Adicional",
                           "Retenciones"}
                   .contains(campo)) {
        caja = MEMonto_;
        rotulo = lblMonto_->text();
    }
    // The caption loses its accelerator '&' and colon before going into the message.
    rotulo.remove(u'&');
    rotulo.remove(u':');
    MsgBox(QueNoVaEnElFormulario(fallo, caja ? rotulo : QString(),
                                 QStringLiteral("el certificado o en la declaración jurada del mes")) +
               QStringLiteral("; la retención no se grabó.\r") + fallo.texto,
           Botones::Aceptar, Icono::Critico, windowTitle());
    if (caja)
        ResaltarControl(caja);
}

void frmp410::Agregar() {
    if (!ValidarTodo() || !PagoCoincide())
        return;
    GrabacionRetencion g;
    std::optional<FalloPreparacion> noImprime;
    {
        PunteroOcupado espera;
        g = AgregarRetencion(BD(), DatosPantalla(), PreguntarReintento({windowTitle(), QStringLiteral(" (cmdAgregar)"), {}}),
                             &noImprime);
    }
    // The print preparation's refusal is reported before the result is examined.
    if (noImprime)
        AvisarQueNoImprime(*noImprime);
    if (g.resultado == ResultadoRetencion::NumeroOcupado) {
        MsgBox(MensajeNumeroOcupado(g.fechaOcupado), Botones::Aceptar, Icono::Critico, QStringLiteral("Atención"));
        return;
    }
    if (g.resultado != ResultadoRetencion::Grabada)
        return;
    // The number another user took meanwhile was replaced by the next free one.
    MESecuencia_->asignarTexto(QString::number(g.secuencia));
    CargarGrillaRetenciones();
    if (MsgBox(QStringLiteral("Desea continuar con la Impresión?"), Botones::SiNo, Icono::Critico,
               QStringLiteral("Impresión")) == vbYes) {
        const bool conPago = HayPagos();
        // The state says a certificate was printed only once it was.
        if (ImprimirComprobante(NumeroActual(), conPago, DestinoInforme::Impresora))
            MarcarRetencion(BD(), Cuit(), NumeroActual(), EstadoAlImprimir(conPago),
                            PreguntarReintento({windowTitle(), QStringLiteral(" (cmdAgregar)"), {}}));
    }
    // Ready for the next withholding of the same branch.
    MESecuencia_->asignarTexto(QString());
    EntrarSucursal();
    mskSucursal_->setFocus();
}

void frmp410::Modificar() {
    if (!ValidarTodo() || !PagoCoincide())
        return;
    DatosRetencion d = DatosPantalla();
    // The key comes from nRetActual_, not the boxes. Example: 3000042 gives branch 3 and, through
    // SecuenciaDe, the sequence part.
    d.sucursal = static_cast<int>(nRetActual_ / 1000000);
    d.secuencia = SecuenciaDe(nRetActual_);
    std::optional<FalloPreparacion> noImprime;
    const ResultadoRetencion r =
        ModificarRetencion(BD(), d, PreguntarReintento({windowTitle(), QStringLiteral(" (cmdModificar)"), {}}), &noImprime);
    if (noImprime)
        AvisarQueNoImprime(*noImprime);
    // A withholding missing or annulled since it was loaded is reported, and nothing else changes.
    if (r == ResultadoRetencion::NoEncontrada)
        MsgBox(QStringLiteral("No Existe el Comprobante o se encuentra anulado."), Botones::Aceptar,
               Icono::Informacion, windowTitle());
    if (r != ResultadoRetencion::Grabada)
        return;
    CargarGrillaRetenciones();
    // After a stored change, print and preview become available for the loaded withholding.
    cmdImprimir_->setEnabled(true);
    cmdVistaPrevia_->setEnabled(true);
}

void frmp410::Anular() {
    if (MsgBox(QStringLiteral("¿Desea Anular el comprobante?"), Botones::SiNo, Icono::Critico, windowTitle()) != vbYes)
        return;
    // Annuls the loaded number, and a stored annulment drops it from the grid on reload.
    if (MarcarRetencion(BD(), Cuit(), nRetActual_, EstadoRetencion::Anulada,
                        PreguntarReintento({windowTitle(), QStringLiteral(" (cmdAnular)"), {}})) ==
        ResultadoRetencion::Grabada)
        CargarGrillaRetenciones();
}

void frmp410::Imprimir() {
    const bool conPago = HayPagos();
    // The state is marked only after a finished print, and the print button turns off once the
    // mark is stored.
    if (!ImprimirComprobante(nRetActual_, conPago, DestinoInforme::Impresora))
        return;
    if (MarcarRetencion(BD(), Cuit(), nRetActual_, EstadoAlImprimir(conPago),
                        PreguntarReintento({windowTitle(), QStringLiteral(" (cmdImprimir)"), {}})) ==
        ResultadoRetencion::Grabada)
        cmdImprimir_->setEnabled(false);
}

// Preview uses the same certificate and leaves the withholding's state as it is.
void frmp410::VistaPrevia() { ImprimirComprobante(nRetActual_, HayPagos(), DestinoInforme::VistaPrevia); }
