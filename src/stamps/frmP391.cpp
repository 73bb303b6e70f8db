#include "stamps/frmP391.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>

#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Periodos.h"
#include "core/calendario/Calendario.h"
#include "core/impresion/ImpresionFormulario.h"
#include "core/inicio/Puntero.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Validacion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"
#include "stamps/Ar391Detalle.h"
#include "core/ventanas/CabeceraPeriodo.h"
#include "core/ventanas/MarcoPaginas.h"
#include "core/ventanas/MarcoVencimiento.h"
#include "stamps/DeclaracionSellos.h"
#include "stamps/DetalleSellos.h"
#include "stamps/ErroresSellos.h"
#include "stamps/RegistrosSellos.h"

// No field table: a print window with no row shown or stored; its boxes are the shared period header and due-date row.
frmP391::frmP391(QWidget* padre) : QDialog(padre) {
    PunteroOcupado espera;
    setObjectName(QStringLiteral("frmP391"));
    setWindowTitle(QStringLiteral("Impresión Detalle DDJJ Retenciones Zeroze"));
    auto* v = new QVBoxLayout(this);

    cabecera_ = CabeceraPeriodo::EnMarco("fraCuit", this);
    cabecera_->mesConCero = true;
    v->addWidget(cabecera_->marco);

    auto* Frame1 = new QGroupBox(QStringLiteral("Tipo Detalle"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QVBoxLayout(Frame1);
    const QString textos[] = {QStringLiteral("Detalle Retenciones que versan sobre Inmuebles"),
                              QStringLiteral("Detalle Retenciones que no versan sobre Inmuebles"),
                              QStringLiteral("Detalle Retenciones Automotores"),
                              QStringLiteral("Detalle Retenciones de Otros Agentes Designados")};
    for (int i = 0; i < 4; ++i) {
        auto* o = new QRadioButton(textos[i], Frame1);
        o->setObjectName(QStringLiteral("optDetalle(%1)").arg(i));
        f1->addWidget(o);
        optDetalle_.append(o);
    }
    optDetalle_[0]->setChecked(true);
    v->addWidget(Frame1);

    const FilaVencimientoPaginas medio = ConstruirFilaVencimientoPaginas(this);
    fudFechaVencimiento_ = medio.fecha;
    paginas_ = medio.paginas;
    v->addLayout(medio.fila);

    cmdImprimir_ = Boton("cmdImprimir", QStringLiteral("Im&primir"), this);
    cmdVistaPrevia_ = Boton("cmdVistaPrevia", QStringLiteral("&Vista Previa"), this);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("&Ayuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);
    v->addLayout(FilaBotones({cmdImprimir_, cmdVistaPrevia_, cmdAyuda_, cmdSalir_}, false));

    listas_ = new ListasVentana(this);
    listas_->Agregar(cabecera_->Lista());
    cabecera_->antesDeLista = [this] { fudFechaVencimiento_->vaciar(); };
    // The activation that follows the pick-list: the due date is found again
    // only when the period boxes are left, and the CUIT box is checked when left.
    cabecera_->alResponder = [this] {
        fudFechaVencimiento_->vaciar();
        cabecera_->msknCuit->setFocus(Qt::OtherFocusReason);
    };
    cabecera_->cuitValido = [this] { EsAgenteSellos(); };
    cabecera_->cuitInvalido = [this] { HabilitarOpciones({0, 1, 2, 3}, -1); };
    cabecera_->periodoValido = [this] { LlenarVencimiento(); };
    AlPulsar(cmdImprimir_, [this] { Emitir(true); });
    AlPulsar(cmdVistaPrevia_, [this] { Emitir(false); });
    AlPulsar(cmdAyuda_, [] { ayuda().Abrir(ArchivoAyuda(), 66); });
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    InstalarAyuda(this, 391);
    InstalarEnterSiguiente(this);

    TipoSelloFiltro() = 9;
    CentrarFormulario(parentWidget(), this);
}

void frmP391::AlActivarse() {
    listas_->AlActivarse();
}

void frmP391::HabilitarOpciones(const QList<int>& habilitadas, int elegida) {
    for (int i = 0; i < optDetalle_.size(); ++i)
        optDetalle_[i]->setEnabled(habilitadas.contains(i));
    if (elegida >= 0)
        optDetalle_[elegida]->setChecked(true);
}

void frmP391::EsAgenteSellos() {
    int tipo = 0;
    try {
        tipo = TipoSelloAgente(BD(), cabecera_->Cuit());
    } catch (const ExcepcionBD& e) {
        MostrarErrorSellos(e);
        return;
    }
    switch (tipo) {
    case 1: HabilitarOpciones({0, 1}, 0); break;
    case 2: HabilitarOpciones({2}, 2); break;
    case 3: HabilitarOpciones({3}, 3); break;
    case 4: HabilitarOpciones({0, 1, 2}, 0); break;
    default:
        RechazarControl(cabecera_->msknCuit, QStringLiteral("El Agente no esta habilitado para la operación."),
                        windowTitle());
        break;
    }
}

void frmP391::LlenarVencimiento() {
    const QString cuit = cabecera_->msknCuit->digitos();
    const int ultimo = cuit.isEmpty() ? 0 : cuit.right(1).toInt();
    try {
        fudFechaVencimiento_->setFecha(
            ObtenerVencimiento(BD(), fudFechaVencimiento_->text(),
                               ArmarPeriodo(cabecera_->mskAno->digitos(), cabecera_->mskMes->digitos()), 8, ultimo));
    } catch (const ExcepcionBD& e) {
        fudFechaVencimiento_->vaciar();
        MostrarErrorSellos(e);
    }
}

int frmP391::OpcionElegida() const {
    for (int i = 0; i < optDetalle_.size(); ++i)
        if (optDetalle_[i]->isChecked())
            return i;
    return -1;
}

bool frmP391::ValidoDatos() {
    auto regla = [this](std::function<bool()> falla, const char* mensaje, QWidget* control) {
        Regla r{std::move(falla), SinPestana, QString::fromUtf8(mensaje), Icono::Critico, windowTitle(), control};
        r.resaltar = control != nullptr;
        return r;
    };
    if (!ValidarEnOrden(cabecera_->Reglas(windowTitle()) +
                        QList<Regla>{regla([this] { return !fudFechaVencimiento_->fecha().isValid(); },
                                           "Fecha de Vencimiento es Inválida.", fudFechaVencimiento_)}))
        return false;
    // The period admitted is the one of the agent's last saved return.
    bool admitido = false, guardada = false;
    try {
        const std::optional<EstadoSellos> e = LeerEstadoSellos(BD(), cabecera_->Cuit());
        admitido = e && e->periodo == cabecera_->Periodo() && e->estado == 1;
        // Deleting the return leaves the state: the detail of a return no longer stored is not printed.
        guardada = admitido && HayDeclaracionDelPeriodo(BD(), cabecera_->Cuit(), cabecera_->Periodo());
        tipoAgente_ = admitido ? TipoSelloAgente(BD(), cabecera_->Cuit()) : 0;
    } catch (const ExcepcionBD& x) {
        MostrarErrorSellos(x);
        return false;
    }
    return ValidarEnOrden({
        regla([admitido] { return !admitido; }, "Primero debe emitir la Declaración Jurada.", nullptr),
        regla([this] { return tipoAgente_ < 1 || tipoAgente_ > 4; }, "No esta habilitado a emitir ese detalle.", nullptr),
        regla([guardada] { return !guardada; }, " Debe imprimir primero la DDJJ.", nullptr),
    });
}

void frmP391::Emitir(bool imprimir) {
    if (!ValidoDatos())
        return;
    const qint64 cuit = cabecera_->Cuit();
    const int periodo = cabecera_->Periodo();
    int informe = 0;
    QStringList cabecera;
    Registros filas;
    QHash<QString, QString> naturalezas;
    try {
        PunteroOcupado espera;
        cabecera = CargaCabecera(BD(), cuit, cabecera_->msknCuit->text(), fudFechaVencimiento_->text(),
                                 cabecera_->Ano(), cabecera_->Mes());
        informe = CadenaDetalle(tipoAgente_, OpcionElegida());
        if (informe != 0) {
            filas = LeerFilasDetalle(BD(), informe, cuit, periodo);
            if (const int tipoOper = TipoOperNaturalezas(informe))
                naturalezas = LeerNaturalezas(BD(), tipoOper);
        }
    } catch (const ExcepcionBD& e) {
        MostrarErrorSellos(e);
        return;
    }
    if (informe == 0) {
        MsgBox(QStringLiteral("Error en la emisión del Detalle"), Botones::Aceptar, Icono::Critico, TituloAplicacion());
        accept();
        return;
    }
    InformeBandas r = InformeDetalle(informe, filas, naturalezas);
    SeteoCabecera(r, cabecera);
    int error = 0;
    if (imprimir) {
        const int desde = paginas_->mskDesde->digitos().toInt(), hasta = paginas_->mskHasta->digitos().toInt();
        if (desde > 0 && hasta > 0) {
            r.salida.desde = desde;
            r.salida.hasta = hasta;
        }
        error = r.Imprimir();
    } else {
        error = r.VistaPrevia();
    }
    // A report that failed says so before the window closes, instead of closing as if it had printed.
    if (error != 0)
        MostrarErrorImpresion(r.UltimoError(), r.TextoUltimoError(), TituloAplicacion());
    accept();
}
