/*
 * Builds the general agent's monthly detail listing dialog and prints the listing only once the
 * month's return is confirmed as issued. The constructor makes the period header clear and refill
 * the due date. It puts help on the button, and on F1 either the agents' own help file or the
 * program's help, as the settings choose. A print goes from Emitir through ValidarDatos (header
 * rules, due date, then DDJJEmitidaOAviso) to ImprimirDetalle. ImprimirDetalle sums and counts the
 * rows, warns on an empty month and gives the print engine a last check that refuses an inverted
 * page range.
 */
#include "agents/VentanaDetalleAgente.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <tuple>

#include "agents/NombreAgente.h"
#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Periodos.h"
#include "core/calendario/Calendario.h"
#include "core/inicio/Puntero.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/CabeceraPeriodo.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/MarcoPaginas.h"
#include "core/ventanas/MarcoVencimiento.h"
#include "core/ventanas/Validacion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"

namespace {
// The agents' own help file, beside the program.
QString AyudaAgentes() { return CarpetaPrograma() + QStringLiteral("zrt-velta.hlp"); }
}  // namespace

// regimen_ refers to the kind's RegimenDetalle. The settings are read here and not kept.
VentanaDetalleAgente::VentanaDetalleAgente(TipoDDJJAgente tipo, const Ajustes& ajustes, QWidget* padre)
    : QDialog(padre), regimen_(RegimenDetalle::De(tipo)) {
    // No field table: the agent and period header and the due date and page range are the kit's own frames.
    PunteroOcupado espera;
    setObjectName(QString::fromLatin1(ajustes.nombre));
    setWindowTitle(ajustes.titulo);

    auto* v = new QVBoxLayout(this);
    cabecera_ = CabeceraPeriodo::EnMarco("fraCuit", this);
    cabecera_->mesConCero = true;
    v->addWidget(cabecera_->marco);
    // The due date and the page range come built as one row; only their two controls are kept.
    const FilaVencimientoPaginas medio = ConstruirFilaVencimientoPaginas(this);
    fudFechaVencimiento_ = medio.fecha;
    paginas_ = medio.paginas;
    v->addLayout(medio.fila);

    cmdImprimir_ = Boton("cmdImprimir", QStringLiteral("Im&primir"), this);
    cmdVistaPrevia_ = Boton("cmdVistaPrevia", QStringLiteral("&Vista Previa"), this);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("&Ayuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);
    v->addLayout(FilaBotones({cmdImprimir_, cmdVistaPrevia_, cmdAyuda_, cmdSalir_}));

    listas_ = new ListasVentana(this);
    // Both opening the list and receiving a taxpayer clear the due date; it is filled again when a
    // period box is left.
    cabecera_->antesDeLista = [this] { fudFechaVencimiento_->vaciar(); };
    cabecera_->alResponder = [this] { fudFechaVencimiento_->vaciar(); };
    cabecera_->cuitValido = NombreAgenteAlSalir(cabecera_, this);
    cabecera_->periodoValido = [this] { cabecera_->LlenarVencimiento(fudFechaVencimiento_, regimen_.conceptoVencimiento); };
    listas_->Agregar(cabecera_->Lista());

    AlPulsar(cmdImprimir_, [this] { Emitir(DestinoInforme::Impresora); });
    AlPulsar(cmdVistaPrevia_, [this] { Emitir(DestinoInforme::VistaPrevia); });
    // The context is copied into the lambdas because the settings object is not kept past the
    // constructor.
    const int contexto = ajustes.contextoAyuda;
    AlPulsar(cmdAyuda_, [contexto] { ayuda().Abrir(AyudaAgentes(), contexto); });
    if (ajustes.f1EnAyudaAgentes)
        connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
                [contexto] { ayuda().Abrir(AyudaAgentes(), contexto); });
    else
        InstalarAyuda(this, contexto);
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    InstalarEnterSiguiente(this);
    CentrarFormulario(parentWidget(), this);
}

// The period key is month x 10000 + year, so month 7 of year 2019 gives 7 x 10000 + 2019 = 72019.
// A read failure shows the database error and counts as not issued, which stops the print.
bool DDJJEmitidaOAviso(const RegimenDetalle& r, const CabeceraPeriodo& cabecera, const QString& titulo) {
    bool emitida = false;
    try {
        emitida = ExisteDDJJEmitida(BD(), r, cabecera.Cuit(), cabecera.Mes() * 10000 + cabecera.Ano());
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, titulo);
        return false;
    }
    if (!emitida)
        MsgBox(r.faltaDDJJ, Botones::Aceptar, Icono::Critico, titulo);
    return emitida;
}

void VentanaDetalleAgente::AlActivarse() {
    listas_->AlActivarse();
}

// Both values come from the page-range frame as it stands at the time of the call.
int VentanaDetalleAgente::PaginaInicial() const { return paginas_->PaginaInicial(); }
int VentanaDetalleAgente::PaginaFinal() const { return paginas_->PaginaFinal(); }

// The header rules and the due date are checked in order first; only when they all pass does the
// database check for an issued return run.
bool VentanaDetalleAgente::ValidarDatos() {
    if (!ValidarEnOrden(cabecera_->Reglas(windowTitle()) +
                        QList<Regla>{{[this] { return !fudFechaVencimiento_->fecha().isValid(); }, SinPestana,
                                      QStringLiteral("Fecha Inválida."), Icono::Critico, windowTitle(),
                                      fudFechaVencimiento_}}))
        return false;
    return DDJJEmitidaOAviso(regimen_, *cabecera_, windowTitle());
}

void VentanaDetalleAgente::Emitir(DestinoInforme destino) {
    if (ValidarDatos())
        ImprimirDetalle(destino);
}

// The page range is read before any database work; the final check compares these values, not the
// frame's later state.
void VentanaDetalleAgente::ImprimirDetalle(DestinoInforme destino) {
    const int desde = PaginaInicial(), hasta = PaginaFinal();
    DatosDetalle d{cabecera_->Cuit(), cabecera_->Ano(), cabecera_->Mes(), fudFechaVencimiento_->text()};
    TotalesDetalle t;
    int filas = 0;
    // The sums and the row count share one busy pointer and one error message, built from the
    // exception's number and description; if either fails, nothing is printed.
    try {
        PunteroOcupado espera;
        t = SumarDetalle(BD(), regimen_, d.cuit, d.anio, d.mes);
        filas = FilasDetalle(BD(), regimen_, d);
    } catch (const ExcepcionBD& e) {
        MsgBox(QStringLiteral("Error de impresión %1\r%2").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar,
               Icono::Critico, QStringLiteral("Error"));
        return;
    }
    // Zero rows is a notice, not a stop: the listing is still built, and filas == 0 tells
    // DescripcionDetalle that it is empty.
    if (filas == 0) {
        MsgBox(QStringLiteral("El contribuyente (%1)\rno emitió %2 en el período: %3/%4")
                   .arg(cabecera_->lblcRazSoc->text(), regimen_.palabra, cabecera_->mskMes->digitos(),
                        cabecera_->mskAno->digitos()),
               Botones::Aceptar, Icono::Informacion, windowTitle());
    }
    FormularioImpreso f = DescripcionDetalle(regimen_, d, t, filas == 0, destino, windowTitle());
    f.paginaDesde = desde;
    f.paginaHasta = hasta;
    // The range is the engine's last check: the empty-month notice and the
    // rebuilt query come before it, and nothing is printed after it.
    bool rangoInvalido = false;
    // The check captures rangoInvalido by reference, so it may run only during the
    // ImprimirFormulario call below. For pages 5 to 3, it sets the flag and returns false.
    f.comprobar = [&rangoInvalido, desde, hasta](BaseDatos&) {
        rangoInvalido = hasta < desde;
        return !rangoInvalido;
    };
    {
        PunteroOcupado espera;
        ImprimirFormulario(BD(), f, this);
    }
    // The range message appears after the engine returns and the busy pointer is gone, and only
    // when the check ran and failed.
    if (rangoInvalido)
        MsgBox(QStringLiteral("Error de impresión 25000\rIntervalo de páginas inválido."), Botones::Aceptar,
               Icono::Critico, QStringLiteral("Error"));
}
