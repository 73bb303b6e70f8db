/*
 * Lets the user take one agent from a grid of agents with payments on account and then write that
 * agent's file into a chosen folder, in two steps that share one dialog and one button.
 * AlActivarse fills the grid through CargarAgentesPagoACuenta unless the window is closing or
 * already past the first step. SeleccionarAgente hides the grid, shows the panel with the row's
 * CUIT and name, keeps its nPeriPCta in periodo_ and sets generar_, which turns the button's click
 * into Generar. Generar builds the file's lines from the database, names the file from the folder,
 * CUIT and period, and hands the request to the copy frame. After copying, the agent row is marked
 * through a write that offers a retry.
 */
#include "agents/frmP530.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "agents/AgentesConPagoACuenta.h"
#include "agents/ArchivoPagosACuenta.h"
#include "agents/GeneracionDisquete.h"
#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Controles.h"
#include "core/inicio/Puntero.h"
#include "core/listas/ModeloRegistros.h"
#include "core/referencia/ListaCarpetas.h"
#include "core/referencia/ListaUnidades.h"
#include "core/referencia/MarcoUnidad.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"

namespace {
const QString Caption = QStringLiteral("Generación diskette Pagos a Cuenta");
constexpr int ContextoAyuda = 23;
}  // namespace

frmP530::frmP530(QWidget* padre) : QDialog(padre) {
    // No field table: a folder chooser for the agent picked from its grid, with no row of its own.
    PunteroOcupado espera;
    setObjectName(QStringLiteral("frmP530"));
    setWindowTitle(Caption);

    fraContribuyentes_ = new QGroupBox(QStringLiteral("Contribuyentes"), this);
    fraContribuyentes_->setObjectName(QStringLiteral("fraContribuyentes"));
    // The model is parented to the dialog and left empty here; AlActivarse fills it.
    agentes_ = ModeloAgentesPagoACuenta(this);
    dbgContribuyentes_ = Grilla("dbgContribuyentes", agentes_, fraContribuyentes_);
    (new QVBoxLayout(fraContribuyentes_))->addWidget(dbgContribuyentes_);

    fraContribuyente_ = new QGroupBox(this);
    fraContribuyente_->setObjectName(QStringLiteral("fraContribuyente"));
    auto* fraCont = new QGroupBox(fraContribuyente_);
    fraCont->setObjectName(QStringLiteral("fraCont"));
    msknCuit_ = Mascara("msknCuit", QStringLiteral("##-########-#"), fraCont);
    msknCuit_->setReadOnly(true);
    txtcRazSoc_ = Texto("txtcRazSoc", DeColumna("0719Con.cRazSoc"), fraCont);
    txtcRazSoc_->setReadOnly(true);
    auto* c = new QHBoxLayout(fraCont);
    c->addWidget(Rotulo(QStringLiteral("C.U.I.T"), msknCuit_));
    c->addWidget(msknCuit_);
    c->addWidget(txtcRazSoc_, 1);
    // The volume and folder lists stand in for the two diskette drives.
    const MarcoUnidad unidad = ConstruirMarcoUnidad(fraContribuyente_, QDir::cleanPath(CarpetaPrograma()));
    // Generar and Carpeta read the folder from dirDestino_, while setCarpeta goes through
    // drvDestino_, which picks the volume and the folder together.
    drvDestino_ = unidad.unidades;
    dirDestino_ = unidad.carpetas;
    fraCopiando_ = new CopiaDisquete(fraContribuyente_);
    auto* a = new QVBoxLayout(fraContribuyente_);
    a->addWidget(fraCont);
    a->addWidget(unidad.marco, 1);
    a->addWidget(fraCopiando_);
    // The panel stays disabled and hidden until SeleccionarAgente swaps it in for the grid.
    fraContribuyente_->setEnabled(false);
    fraContribuyente_->hide();

    cmdSeleccionar_ = new QPushButton(QStringLiteral("&Seleccionar"), this);
    cmdSeleccionar_->setObjectName(QStringLiteral("cmdSeleccionar"));
    // As the default button, Enter in the dialog clicks it, so Enter on the grid takes the current
    // agent.
    cmdSeleccionar_->setDefault(true);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("A&yuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(fraContribuyentes_, 1);
    izquierda->addWidget(fraContribuyente_, 1);
    auto* capa = new QHBoxLayout(this);
    capa->addLayout(izquierda, 1);
    capa->addLayout(ColumnaBotones({cmdSeleccionar_, cmdAyuda_, cmdSalir_}));

    // One button serves both steps: before an agent is taken it selects, after that generar_ makes
    // it generate.
    connect(cmdSeleccionar_, &QPushButton::clicked, this, [this] { generar_ ? Generar() : SeleccionarAgente(); });
    // A single click on a row takes that agent straight away, without the button.
    connect(dbgContribuyentes_, &QTableView::clicked, this, [this] { SeleccionarAgente(); });
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    InstalarAyuda(this, ContextoAyuda, cmdAyuda_);
    EstablecerArchivoAyuda(CarpetaPrograma() + QStringLiteral("zrt-velta.hlp"));

    resize(574, 300);
    CentrarFormulario(padre, this);
}

void frmP530::AlActivarse() {
    // Once the panel is showing, a later activation must not reload the grid under it. Once a
    // failed load has started closing the window, it must not reject a second time.
    if (cerrando_ || generar_)
        return;
    // When the load fails, the dialog closes, and cerrando_ keeps any further activation from
    // trying again.
    if (!CargarAgentesPagoACuenta(BD(), *agentes_, this, QStringLiteral("frmP530"))) {
        cerrando_ = true;
        reject();
        return;
    }
    // Preselecting the first row lets the button take it without a click. On an empty model the
    // index is invalid, its row is -1, and SeleccionarAgente returns.
    dbgContribuyentes_->setCurrentIndex(agentes_->index(0, 0));
}

QString frmP530::Carpeta() const { return dirDestino_->Elegida(); }

bool frmP530::setCarpeta(const QString& carpeta) { return drvDestino_->ElegirCarpeta(carpeta); }

void frmP530::SeleccionarAgente() {
    const int fila = dbgContribuyentes_->currentIndex().row();
    // Once the panel is showing, or when there is no valid current row, nothing changes. This also
    // covers a click on the grid that arrives after the swap.
    if (generar_ || fila < 0 || fila >= agentes_->rowCount())
        return;
    fraContribuyentes_->setEnabled(false);
    fraContribuyentes_->hide();
    fraContribuyente_->setEnabled(true);
    fraContribuyente_->show();
    generar_ = true;
    cmdSeleccionar_->setText(QStringLiteral("&Generar"));
    fraCopiando_->hide();
    const Registros& r = agentes_->registros();
    AsignarTextoMascara(msknCuit_, TextoCuit(r.valor(fila, "nCuit")));
    txtcRazSoc_->setText(TextoDeValor(r.valor(fila, "cRazSoc")));
    // periodo_ names the file and selects its rows in Generar. A value that is not a number reads
    // as 0.
    periodo_ = r.valor(fila, "nPeriPCta").toInt();
}

void frmP530::Generar() {
    // The mask's digits alone, without dashes, become the number used to query and mark the agent.
    const qlonglong cuit = msknCuit_->digitos().toLongLong();
    // LineasParaDisquete runs the query, then the line builder on its rows. Its empty result means
    // there is nothing to write, and Generar stops before touching the copy frame.
    const auto lineas = LineasParaDisquete(
        this, [&] { return FilasArchivoPagosACuenta(BD(), cuit, periodo_); },
        [&](const Registros& filas) { return LineasPagosACuenta(filas, periodo_); });
    if (!lineas)
        return;
    PedidoDisquete p;
    // The file name takes the masked text with its dashes, while the database calls use the
    // digit-only number.
    p.destino = NombreArchivoPagosACuenta(Carpeta(), msknCuit_->text(), periodo_);
    p.lineas = *lineas;
    // The free space is measured on the chosen folder, and a failed read there shows
    // mensajeSinEspacio.
    p.raizEspacio = Carpeta();
    p.titulo = windowTitle();
    p.mensajeSinEspacio = QStringLiteral("Error leyendo unidad de disco.");
    p.carpetaAnimacion = CarpetaPrograma();
    // cuit is captured by value, so the callback keeps the number even if the mask changes before
    // the copy ends.
    p.trasCopiar = [this, cuit] {
        return GrabarConReintento(BD(), [cuit] { MarcarArchivoPagosACuenta(BD(), cuit); },
                                  PreguntarReintento({windowTitle(), {}, QStringLiteral("«Generar»")}));
    };
    fraCopiando_->Generar(p);
}
