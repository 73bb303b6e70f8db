/*
 * Lists an agent's stored withholdings that are not annulled and records the certificate state of
 * the selected one. The first tab holds the CUIT box and the taxpayer list. A move to the second
 * tab is refused until the CUIT is present and valid, and choosing that tab reloads the grid from
 * 0719Reten. The print and preview buttons both run MarcarComprobante: EstadoAlMarcar picks the
 * state from hidden grid columns, and MarcarRetencion writes it.
 */
#include "agents/frmP340.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "agents/Agente.h"
#include "agents/Retenciones.h"
#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/inicio/Puntero.h"
#include "core/listas/ModeloRegistros.h"
#include "core/listas/Receptores.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/CuitAlSalir.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Pestanas.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"

namespace {

constexpr int ContextoAyuda = 29;
constexpr int PaginaAgentes = 0, PaginaRetenciones = 1;
// The grid's hidden columns: the state and the two payments the marking reads.
constexpr int ColumnaEstado = 5, ColumnaEfectivo = 6, ColumnaCheque = 7;

// Takes the first ten characters as an ISO date, so a value carrying a time after its yyyy-MM-dd
// part still parses; other text gives an invalid QDate to FormatearFechaAbreviada.
QString Fecha(const QVariant& v) { return FormatearFechaAbreviada(QDate::fromString(v.toString().left(10), Qt::ISODate)); }

// "Fixed": two decimals, no thousands symbol.
QString Fijo(const QVariant& v) {
    // A null value stays an empty cell. The decimal symbol falls back to a comma when
    // SimboloDecimal() is empty, so 1234.5 then shows as 1234,50.
    return v.isNull() ? QString() : Importe::DesdeValor(v).Texto(2, SimboloDecimal().isEmpty() ? QChar(u',') : SimboloDecimal().at(0));
}

}  // namespace

// The agent frame sits outside the page stack, so it is visible on both tabs; PestanaElegida
// enables it only on the first.
frmP340::frmP340(QWidget* padre) : QDialog(padre) {
    // No field table: the agent's CUIT is the key of its grid of withholdings, the window's only box.
    PunteroOcupado espera;
    setObjectName(QStringLiteral("frmP340"));
    setWindowTitle(QStringLiteral("Comprobante Individual de Retención"));
    // Resized, not fixed: 8715 / 15 = 581 and 4260 / 15 = 284 pixels.
    resize(581, 284);   // 8715 x 4260 twips
    auto* v = new QVBoxLayout(this);

    TabStrip_ = new Pestanas(this, "TabStrip", {QStringLiteral("A&gentes de Retención"), QStringLiteral("&Retenciones")},
                             "fraTab");
    v->addWidget(TabStrip_->barra());

    fraAgente_ = new QGroupBox(this);
    fraAgente_->setObjectName(QStringLiteral("fraAgente"));
    auto* ga = new QGridLayout(fraAgente_);
    msknCuit_ = Mascara("msknCuit", QStringLiteral("##-########-#"), fraAgente_);
    cmdSeleccionar_ = BotonLista("cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"), fraAgente_);
    lblcRazSoc_ = Etiqueta("lblcRazSoc", fraAgente_);
    QLabel* lblnCuit = Rotulo(QStringLiteral("C.U.I.T."), msknCuit_);
    lblnCuit->setObjectName(QStringLiteral("lblnCuit"));
    ga->addWidget(lblnCuit, 0, 0);
    ga->addWidget(msknCuit_, 0, 1);
    ga->addWidget(cmdSeleccionar_, 0, 2);
    ga->addWidget(lblcRazSoc_, 0, 3);
    ga->setColumnStretch(3, 1);
    v->addWidget(fraAgente_);
    v->addWidget(TabStrip_->pilaPaginas(), 1);

    auto* lista = new QVBoxLayout(TabStrip_->pagina(PaginaRetenciones));
    lista->setContentsMargins(0, 0, 0, 0);
    // Column order matters: the state and payments are found by the indexes 5, 6 and 7, and
    // MarcarComprobante reads the certificate number from column 0.
    dtaRetenciones_ = new ModeloRegistros({{QStringLiteral("No."), QStringLiteral("nRet")},
                                           {QStringLiteral("Fecha"), QStringLiteral("FecRet"), Fecha},
                                           {QStringLiteral("C.U.I.T."), QStringLiteral("nCuit3")},
                                           {QStringLiteral("Razón Social"), QStringLiteral("cRazSoc")},
                                           {QStringLiteral("Impuesto"), QStringLiteral("nImpuesto"), Fijo},
                                           {QString(), QStringLiteral("cCodComp")},
                                           {QString(), QStringLiteral("nImpEvo")},
                                           {QString(), QStringLiteral("nImpCheq")}},
                                          this);
    dbgRetencion_ = new QTableView(TabStrip_->pagina(PaginaRetenciones));
    dbgRetencion_->setAccessibleName(QStringLiteral("Retenciones"));
    dbgRetencion_->setObjectName(QStringLiteral("dbgRetencion"));
    dbgRetencion_->setModel(dtaRetenciones_);
    GrillaSoloLectura(dbgRetencion_);
    dbgRetencion_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgRetencion_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The state and the two payments stay in the model for the marking but are not shown.
    for (int c : {ColumnaEstado, ColumnaEfectivo, ColumnaCheque})
        dbgRetencion_->setColumnHidden(c, true);
    dbgRetencion_->horizontalHeader()->setStretchLastSection(true);
    lista->addWidget(dbgRetencion_);

    cmdAnterior_ = Boton("cmdAnterior", QStringLiteral("< Anterior"), this);
    cmdSiguiente_ = Boton("cmdSiguiente", QStringLiteral("Siguiente >"), this);
    cmdImprimir_ = Boton("cmdImprimir", QStringLiteral("&Imprimir"), this);
    cmdVistaPrevia_ = Boton("cmdVistaPrevia", QStringLiteral("&Vista previa"), this);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("&Ayuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);
    v->addLayout(
        FilaBotones({cmdAnterior_, cmdSiguiente_, cmdImprimir_, cmdVistaPrevia_, cmdAyuda_, cmdSalir_}, false));

    // Reactions.
    InstalarEnterSiguiente(this);
    listas_ = new ListasVentana(this);
    // Ctrl+C or the button opens the taxpayer list: the CUIT box is emptied first, the list is
    // shown modally with taxpayer type 0, and the chosen taxpayer fills the CUIT and the name.
    listas_->Agregar({.lista = QStringLiteral("frmPContribuyentes"),
                      .boton = cmdSeleccionar_,
                      .atajo = Qt::Key_C,
                      .antes = [this] { msknCuit_->asignarTexto(QString()); },
                      .mostrar =
                          [](QWidget* ventana) {
                              frmPContribuyentes::setTipoContribuyente(0);
                              frmPContribuyentes l(ventana);
                              MostrarModal(&l, ventana);
                          },
                      .recibir = [this] { RecibirContribuyente(msknCuit_, lblcRazSoc_); }});
    // Any edit of the CUIT clears the name, so a name never stands beside a CUIT it was not looked
    // up for.
    connect(msknCuit_, &QLineEdit::textChanged, this, [this] { lblcRazSoc_->clear(); });
    AlSalirDentro(msknCuit_, [this] { SalirCuit(); });
    // The previous and next buttons move between the tabs; admitir can refuse a move, and
    // alCambiar runs for the tab chosen.
    TabStrip_->EnlazarBotones(cmdAnterior_, cmdSiguiente_);
    TabStrip_->admitir = [this](int i) { return AdmitirPestana(i); };
    TabStrip_->alCambiar = [this](int i) { PestanaElegida(i); };
    AlPulsar(cmdImprimir_, [this] { MarcarComprobante(); });
    AlPulsar(cmdVistaPrevia_, [this] { MarcarComprobante(); });
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    InstalarAyuda(this, ContextoAyuda, cmdAyuda_);

    // Load.
    CentrarFormulario(padre, this);
    TabStrip_->Seleccionar(PaginaAgentes);
    // PestanaElegida is called directly, so the enabled states of the frame and buttons are set at
    // load.
    PestanaElegida(PaginaAgentes);
}

void frmP340::AlActivarse() {
    listas_->AlActivarse();
    // Focus returns to the CUIT box only while the agents tab is showing.
    if (TabStrip_->actual() == PaginaAgentes)
        msknCuit_->setFocus();
}

// Only a move to the withholdings tab is checked. An empty CUIT gives "Falta Cuit" and an invalid
// one "Cuit no válido"; either keeps the current tab and puts focus back on the box.
bool frmP340::AdmitirPestana(int indice) {
    if (indice != PaginaRetenciones)
        return true;
    const QString cuit = msknCuit_->digitos();
    const QString mensaje = cuit.isEmpty()      ? QStringLiteral("Falta Cuit")
                            : !ValidarCuit(cuit) ? QStringLiteral("Cuit no válido")
                                                 : QString();
    if (mensaje.isEmpty())
        return true;
    MsgBox(mensaje, Botones::Aceptar, Icono::Critico, QStringLiteral("Atención"));
    msknCuit_->setFocus();
    return false;
}

void frmP340::PestanaElegida(int indice) {
    // ultima is true on the withholdings tab, the last of the two. Print and preview are enabled
    // there, and the select button only elsewhere; CargarRetencionesAgente then disables print and
    // preview again when the grid is empty.
    const bool ultima = indice == TabStrip_->cantidad() - 1;
    fraAgente_->setEnabled(indice == PaginaAgentes);
    cmdImprimir_->setEnabled(ultima);
    cmdVistaPrevia_->setEnabled(ultima);
    cmdSeleccionar_->setEnabled(!ultima);
    if (indice == PaginaRetenciones)
        CargarRetencionesAgente();
}

void frmP340::SalirCuit() {
    // An empty result from CuitAlSalir ends here without a lookup. A read failure shows the error
    // and leaves the name as the last edit cleared it.
    const QString cuit = CuitAlSalir(msknCuit_, windowTitle());
    if (cuit.isEmpty())
        return;
    try {
        lblcRazSoc_->setText(RazonSocialAgente(BD(), cuit.toLongLong()));
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
    }
}

// Loads the agent's rows ordered by number. A failed read empties the grid, so after the error the
// buttons are disabled and "No hay registros." follows.
void frmP340::CargarRetencionesAgente() {
    {
        PunteroOcupado espera;
        try {
            // An empty state is not listed here, unlike the withholdings window.
            dtaRetenciones_->Cargar(BD(),
                                    QStringLiteral("SELECT nCuit, nRet, nCuit3, cRazSoc, nImpuesto, cCodComp, nImpEvo, "
                                                   "nImpCheq, FecRet FROM [0719Reten] WHERE nCuit = ? AND "
                                                   "cCodComp <> 'A' ORDER BY nRet"),
                                    {msknCuit_->digitos().toLongLong()});
        } catch (const ExcepcionBD& e) {
            dtaRetenciones_->limpiar();
            MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
        }
    }
    const bool hay = dtaRetenciones_->rowCount() > 0;
    cmdImprimir_->setEnabled(hay);
    cmdVistaPrevia_->setEnabled(hay);
    // The first row is selected, so the buttons act on a row right away.
    if (hay)
        dbgRetencion_->selectRow(0);
    else
        MsgBox(QStringLiteral("No hay registros."), Botones::Aceptar, Icono::Informacion, windowTitle());
}

void frmP340::MarcarComprobante() {
    const int fila = dbgRetencion_->currentIndex().row();
    // Without a current row inside the grid, nothing is written.
    if (fila < 0 || fila >= dtaRetenciones_->rowCount())
        return;
    PunteroOcupado espera;
    const std::optional<QString> estado =
        EstadoAlMarcar(dtaRetenciones_->valor(fila, ColumnaCheque), dtaRetenciones_->valor(fila, ColumnaEfectivo),
                       dtaRetenciones_->valor(fila, ColumnaEstado).toString());
    // A nullopt from EstadoAlMarcar, given the cheque, cash and current state, leaves the row
    // unwritten.
    if (!estado)
        return;
    // The CUIT box is disabled on this tab, so it still holds the CUIT the grid was loaded for. A
    // failed write offers a retry titled with the window title and the method name.
    MarcarRetencion(BD(), msknCuit_->digitos(), dtaRetenciones_->valor(fila, 0).toLongLong(), *estado,
                    PreguntarReintento({windowTitle(), QStringLiteral(" (MarcarComprobante)"), {}}));
}
