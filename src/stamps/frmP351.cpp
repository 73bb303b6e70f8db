/*
 * The period-close window combines the shared period header (CUIT, month and year) with a
 * "&Retenciones" tick. For type-4 agents it adds a choice between Escribanos and Automotores. A
 * valid CUIT fills in the company name, and entering the year box reads the agent's stamp type,
 * which shows or hides that choice. Aceptar validates, checks the period with VerificoPeriodo,
 * asks for confirmation with No as the default, and then calls CerrarRetenciones. Each error it
 * returns is reported, followed by the number of retentions removed.
 */
#include "stamps/frmP351.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "core/inicio/Puntero.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Validacion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"
#include "core/ventanas/CabeceraPeriodo.h"
#include "stamps/CierrePeriodos.h"
#include "stamps/ErroresSellos.h"
#include "stamps/RegistrosSellos.h"

namespace {
// The window's size as loaded: 9160 x 2700 twips at 15 twips a pixel.
constexpr int Ancho = 9160 / 15, Alto = 2700 / 15;
// Its section of the stamp help file.
constexpr int ContextoAyuda = 11;
}

// No field table: no row is shown or stored; the agent and period are the shared period header, the tick and options only choose the close.
frmP351::frmP351(QWidget* padre) : QDialog(padre) {
    // The busy pointer is held for the whole constructor.
    PunteroOcupado espera;
    setObjectName(QStringLiteral("frmP351"));
    setWindowTitle(QStringLiteral("Cierre de Períodos"));
    // Fixed border and no control box: the window is left through "&Salir" or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* v = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    cabecera_ = CabeceraPeriodo::EnMarco("fraCont", this);
    arriba->addWidget(cabecera_->marco, 3);

    auto* derecha = new QVBoxLayout;
    fraCierre_ = new QGroupBox(QStringLiteral("Tipo de Cierre:"), this);
    fraCierre_->setObjectName(QStringLiteral("fraCierre"));
    chkRetenciones_ = new QCheckBox(QStringLiteral("&Retenciones"), fraCierre_);
    chkRetenciones_->setObjectName(QStringLiteral("chkRetenciones"));
    (new QVBoxLayout(fraCierre_))->addWidget(chkRetenciones_);
    derecha->addWidget(fraCierre_);
    Frm4_ = new QGroupBox(QStringLiteral("Seleccione tipo de Retenciones a cerrar"), this);
    Frm4_->setObjectName(QStringLiteral("Frm4"));
    OptEsc_ = new QRadioButton(QStringLiteral("&Escribanos"), Frm4_);
    OptEsc_->setObjectName(QStringLiteral("OptEsc"));
    OptAut_ = new QRadioButton(QStringLiteral("&Automotores"), Frm4_);
    OptAut_->setObjectName(QStringLiteral("OptAut"));
    OptEsc_->setChecked(true);
    auto* h4 = new QHBoxLayout(Frm4_);
    h4->addWidget(OptEsc_);
    h4->addWidget(OptAut_);
    // The frame stays hidden until LeerTipoAgente finds an agent of type 4.
    Frm4_->setVisible(false);
    derecha->addWidget(Frm4_);
    arriba->addLayout(derecha, 2);
    v->addLayout(arriba);

    cmdAceptar_ = Boton("cmdAceptar", QStringLiteral("&Aceptar"), this);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("A&yuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);
    v->addLayout(FilaBotones({cmdAceptar_, cmdAyuda_, cmdSalir_}));
    setFixedSize(Ancho, Alto);

    listas_ = new ListasVentana(this);
    listas_->Agregar(cabecera_->Lista());
    // Once the header accepts a CUIT, the company name is looked up for it.
    cabecera_->cuitValido = [this] { ObtenerRazonSocial(); };
    // The type is read when focus enters the year box, so it belongs to the CUIT typed before.
    // Changing the CUIT afterwards leaves the previous type until the year box is entered again.
    AlEntrar(cabecera_->mskAno, [this] { LeerTipoAgente(); });
    AlPulsar(cmdAceptar_, [this] { Aceptar(); });
    InstalarAyuda(this, ContextoAyuda, cmdAyuda_, CarpetaPrograma() + QStringLiteral("zrt-sellos.hlp"));
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    InstalarEnterSiguiente(this);

    TipoSelloFiltro() = 9;
    CentrarFormulario(parentWidget(), this);
}

// Activation is only passed on to the window's lists.
void frmP351::AlActivarse() {
    listas_->AlActivarse();
}

void frmP351::ObtenerRazonSocial() {
    try {
        // An agent with no name gives an empty label. On a database error the message is shown and
        // the label keeps its text.
        cabecera_->lblcRazSoc->setText(RazonSocialAgenteSellos(BD(), cabecera_->Cuit()).value_or(QString()));
    } catch (const ExcepcionBD& e) {
        MostrarErrorSellos(e);
    }
}

void frmP351::LeerTipoAgente() {
    try {
        tipoAgente_ = TipoSelloAgente(BD(), cabecera_->Cuit());
    } catch (const ExcepcionBD& e) {
        MostrarErrorSellos(e);
        // A failed read falls back to type 0, which hides the Escribanos/Automotores choice.
        tipoAgente_ = 0;
    }
    Frm4_->setVisible(tipoAgente_ == 4);
}

bool frmP351::ValidoDatos() {
    // Builds a rule with no tab page, a critical icon and the window's title. The control is the
    // one the rule points back to.
    auto regla = [this](std::function<bool()> falla, const char* mensaje, QWidget* control) {
        return Regla{std::move(falla), SinPestana, QString::fromUtf8(mensaje), Icono::Critico, windowTitle(), control};
    };
    // The header's rules come first in the list, then the tick's.
    return ValidarEnOrden(cabecera_->Reglas(windowTitle()) +
                          QList<Regla>{regla([this] { return !chkRetenciones_->isChecked(); },
                                             "Tipo de cierre inválido.", fraCierre_)});
}

void frmP351::Aceptar() {
    if (!ValidoDatos())
        return;
    const qint64 cuit = cabecera_->Cuit();
    const int periodo = cabecera_->Periodo();
    // This is read even while the frame is hidden. Because OptEsc_ starts checked, it is false
    // unless Automotores was picked while the frame was shown.
    const bool autos = OptAut_->isChecked();
    Verificacion v;
    try {
        // tipoAgente_ is passed by address, so whatever VerificoPeriodo leaves there is what
        // CerrarRetenciones receives.
        v = VerificoPeriodo(BD(), cuit, periodo, autos, &tipoAgente_);
    } catch (const ExcepcionBD& e) {
        MostrarErrorSellos(e);
        return;
    }
    if (v == Verificacion::NoHabilitado) {
        MsgBox(QStringLiteral("El Agente no esta habilitado para la operación."), Botones::Aceptar, Icono::Critico,
               windowTitle());
        return;
    }
    if (v == Verificacion::FaltaDeclaracion) {
        MsgBox(QStringLiteral("No se puede realizar el cierre de retenciones porque falta emitir la Declaración Jurada "
                              "y Generar el diskette para ZRT."),
               Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    const QString pregunta =
        QStringLiteral("Esta operación eliminará todos los comprobantes de retenciones correspondientes \n"
                       "al período (%1/%2). \n"
                       "Asegúrese de haber emitido antes las DDJJ, planillas de detalles y generado los diskettes "
                       "correspondientes.\n"
                       "¿Está seguro de cerrar el período?")
            .arg(cabecera_->mskMes->digitos(), cabecera_->mskAno->digitos());
    // The default button is No, so any answer but Yes leaves without closing the period.
    if (MsgBox(pregunta, Botones::SiNo, Icono::Pregunta, QStringLiteral("Confirmación"), {}, 0, vbNo) != vbYes)
        return;
    ResultadoCierre r;
    {
        // The busy pointer covers only the close itself, so the message boxes that follow show the
        // normal pointer.
        PunteroOcupado espera;
        r = CerrarRetenciones(BD(), cuit, periodo, tipoAgente_, autos);
    }
    // Each error in the result gets its own box, and the loop finishes before the count is shown.
    for (const ErrorBD& e : r.errores)
        MsgBox(QStringLiteral("Número de error: %1\n%2\nCerrarRetenciones").arg(e.numero).arg(e.descripcion),
               Botones::Aceptar, Icono::Exclamacion, windowTitle());
    // The count is shown even after errors, and even when it is zero.
    MsgBox(QStringLiteral("Se eliminaron %1 Retenciones").arg(r.borrados), Botones::Aceptar, Icono::Informacion,
           windowTitle());
}
