#include "agents/frmP370.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "agents/AgentesConPagoACuenta.h"
#include "agents/DetallePagosACuenta.h"
#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/inicio/Puntero.h"
#include "core/listas/ModeloRegistros.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"

namespace {
const QString Caption = QStringLiteral("Detalle de Pagos a Cuenta");
constexpr int ContextoAyuda = 26;
}  // namespace

frmP370::frmP370(QWidget* padre) : QDialog(padre) {
    // No field table: a report's launcher; the agent comes from its grid, the due date goes only to the print.
    PunteroOcupado espera;
    setObjectName(QStringLiteral("frmP370"));
    setWindowTitle(Caption);

    agentes_ = ModeloAgentesPagoACuenta(this);
    dbgContribuyentes_ = Grilla("dbgContribuyentes", agentes_, this);

    auto* fraAgente = new QGroupBox(this);
    fraAgente->setObjectName(QStringLiteral("fraAgente"));
    msknCuit_ = Mascara("msknCuit", QStringLiteral("##-########-#"), fraAgente);
    txtcRazSoc_ = Texto("txtcRazSoc", DeColumna("0719Con.cRazSoc"), fraAgente);
    // The agent's period, MMAAAA.
    txtnPeriPCta_ = Texto("txtnPeriPCta", SinColumna(6), fraAgente);
    txtnPeriPCta_->hide();
    for (QLineEdit* t : {static_cast<QLineEdit*>(msknCuit_), txtcRazSoc_}) {
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
    }
    auto* a = new QHBoxLayout(fraAgente);
    a->addWidget(msknCuit_);
    a->addWidget(txtcRazSoc_, 1);
    a->addWidget(txtnPeriPCta_);

    mskFechaVencimiento_ = new CajaFechaMascara(this);
    mskFechaVencimiento_->setObjectName(QStringLiteral("mskFechaVencimiento"));
    SeleccionarAlEntrar(mskFechaVencimiento_);
    auto* fecha = new QHBoxLayout;
    fecha->addWidget(Rotulo(QStringLiteral("&Fecha de Vencimiento:"), mskFechaVencimiento_));
    fecha->addWidget(mskFechaVencimiento_);
    fecha->addStretch();

    cmdSeleccionar_ = Boton("cmdSeleccionar", QStringLiteral("Se&leccionar"), this);
    cmdImprimir_ = Boton("cmdImprimir", QStringLiteral("Im&primir"), this);
    cmdVistaPrevia_ = new QPushButton(QStringLiteral("&Vista Previa"), this);
    cmdVistaPrevia_->setObjectName(QStringLiteral("cmdVistaPrevia"));
    cmdVistaPrevia_->setDefault(true);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("&Ayuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(dbgContribuyentes_, 1);
    capa->addWidget(fraAgente);
    capa->addLayout(fecha);
    capa->addLayout(FilaBotones({cmdSeleccionar_, cmdImprimir_, cmdVistaPrevia_, cmdAyuda_, cmdSalir_}, false));

    connect(dbgContribuyentes_, &QTableView::clicked, this, [this] { ElegirAgente(); });
    AlPulsarEnter(dbgContribuyentes_, [this] { ElegirAgente(); });
    AlPulsar(cmdSeleccionar_, [this] { ElegirAgente(); });
    AlPulsar(cmdImprimir_, [this] { ImprimirDetalle(1); });
    AlPulsar(cmdVistaPrevia_, [this] { ImprimirDetalle(0); });
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    InstalarAyuda(this, ContextoAyuda, cmdAyuda_);
    EstablecerArchivoAyuda(CarpetaPrograma() + QStringLiteral("zrt-velta.hlp"));
    resize(560, 380);
    CentrarFormulario(padre, this);
}

void frmP370::AlActivarse() {
    if (cerrando_)
        return;
    if (!CargarAgentesPagoACuenta(BD(), *agentes_, this, QStringLiteral("frmP370"))) {
        cerrando_ = true;
        reject();
        return;
    }
    dbgContribuyentes_->setCurrentIndex(agentes_->index(0, 0));
    cmdImprimir_->setEnabled(false);
    cmdVistaPrevia_->setEnabled(false);
}

void frmP370::ElegirAgente() {
    const int fila = dbgContribuyentes_->currentIndex().row();
    if (fila < 0 || fila >= agentes_->rowCount())
        return;
    const Registros& r = agentes_->registros();
    AsignarTextoMascara(msknCuit_, TextoCuit(r.valor(fila, "nCuit")));
    txtcRazSoc_->setText(TextoDeValor(r.valor(fila, "cRazSoc")));
    txtnPeriPCta_->setText(TextoDeValor(r.valor(fila, "nPeriPCta")));
    cmdImprimir_->setEnabled(true);
    cmdVistaPrevia_->setEnabled(true);
}

void frmP370::ImprimirDetalle(int destino) {
    const qlonglong cuit = msknCuit_->digitos().toLongLong();
    const int periodo = txtnPeriPCta_->text().toInt();
    int filas = 0;
    try {
        PunteroOcupado espera;
        filas = CantidadDetallePagosACuenta(BD(), cuit, periodo);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e) + QStringLiteral("\r«Imprimir»"), Botones::Aceptar, Icono::Critico, windowTitle());
        return;
    }
    if (filas == 0) {
        MsgBox(QStringLiteral("No hay registros."), Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    // The due date as displayed; an empty one prints nothing (not its mask's "//").
    const QString vencimiento = mskFechaVencimiento_->estaVacia() ? QString() : mskFechaVencimiento_->text();
    ImprimirFormulario(BD(),
                       DescripcionDetallePagosACuenta(cuit, periodo, vencimiento,
                                                      destino == 1 ? DestinoInforme::Impresora
                                                                   : DestinoInforme::VistaPrevia,
                                                      windowTitle()),
                       this);
}

