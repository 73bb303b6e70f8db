#include "agents/VentanaDDJJAgente.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QVBoxLayout>
#include <tuple>

#include "agents/NombreAgente.h"
#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CajaImporte.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Importes.h"
#include "core/ayudantes/Periodos.h"
#include "core/calendario/Calendario.h"
#include "core/inicio/Puntero.h"
#include "core/referencia/Campestra.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/CabeceraPeriodo.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/MarcoVencimiento.h"
#include "core/ventanas/Validacion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"
#include "platform/ui/Ini.h"
#include "platform/report/MotorInforme.h"

namespace {
// 9120 x 4680 twips at 15 twips a pixel.
constexpr int Ancho = 9120 / 15, Alto = 4680 / 15;
}  // namespace

VentanaDDJJAgente::VentanaDDJJAgente(TipoDDJJAgente tipo, const Ajustes& ajustes, QWidget* padre)
    : QDialog(padre), regimen_(RegimenDDJJ::De(tipo)), ajustes_(ajustes) {
    PunteroOcupado espera;
    setObjectName(QString::fromLatin1(ajustes.nombre));
    setWindowTitle(ajustes.titulo);

    auto* v = new QVBoxLayout(this);
    cabecera_ = CabeceraPeriodo::EnMarco("fraCuit", this);
    cabecera_->mesConCero = true;
    v->addWidget(cabecera_->marco);

    auto* fila = new QHBoxLayout;
    QGroupBox* fraVenc = nullptr;
    std::tie(fraVenc, fudFechaVenc_) = MarcoVencimiento("fraVencimiento", "fudFechaVenc", this);
    fila->addWidget(fraVenc);
    auto* fraPago = new QWidget(this);
    auto* hp = new QHBoxLayout(fraPago);
    txtPagoACuenta_ = Monto("txtPagoACuenta", fraPago);
    hp->addWidget(Rotulo(QStringLiteral("Pagado a Cuenta:"), txtPagoACuenta_));
    hp->addWidget(txtPagoACuenta_);
    fila->addWidget(fraPago);
    auto* fraDDJJ = new QGroupBox(QStringLiteral("DDJJ"), this);
    fraDDJJ->setObjectName(QStringLiteral("fraDDJJ"));
    optOriginal_ = new QRadioButton(QStringLiteral("Original"), fraDDJJ);
    optOriginal_->setObjectName(QStringLiteral("optDDJJ(0)"));
    optRectificativa_ = new QRadioButton(QStringLiteral("Rectificativa"), fraDDJJ);
    optRectificativa_->setObjectName(QStringLiteral("optDDJJ(1)"));
    optOriginal_->setChecked(true);
    auto* hd = new QHBoxLayout(fraDDJJ);
    hd->addWidget(optOriginal_);
    hd->addWidget(optRectificativa_);
    fila->addWidget(fraDDJJ);
    v->addLayout(fila);

    auto* fraCheque = new QGroupBox(QStringLiteral("Datos del cheque"), this);
    fraCheque->setObjectName(QStringLiteral("fraCheque"));
    mskNo_ = Mascara("mskNo", QString(), 10, fraCheque);
    mskBanco_ = Mascara("mskBanco", QString(), 10, fraCheque);
    fudFecha_ = new CajaFecha(fraCheque);
    fudFecha_->setObjectName(QStringLiteral("fudFecha"));
    mskLocalidad_ = Mascara("mskLocalidad", QString(), 15, fraCheque);
    auto* gc = new QGridLayout(fraCheque);
    gc->addWidget(Rotulo(QStringLiteral("&Nº:"), mskNo_), 0, 0);
    gc->addWidget(mskNo_, 0, 1);
    gc->addWidget(Rotulo(QStringLiteral("&Banco:"), mskBanco_), 0, 2);
    gc->addWidget(mskBanco_, 0, 3);
    gc->addWidget(Rotulo(QStringLiteral("&Fecha:"), fudFecha_), 1, 0);
    gc->addWidget(fudFecha_, 1, 1);
    gc->addWidget(Rotulo(QStringLiteral("Lo&calidad:"), mskLocalidad_), 1, 2);
    gc->addWidget(mskLocalidad_, 1, 3);
    v->addWidget(fraCheque);

    cmdImprimir_ = Boton("cmdImprimir", QStringLiteral("&Imprimir"), this);
    cmdVistaPrevia_ = Boton("cmdVistaPrevia", QStringLiteral("&Vista Previa"), this);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("&Ayuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);
    v->addLayout(FilaBotones({cmdImprimir_, cmdVistaPrevia_, cmdAyuda_, cmdSalir_}));
    sbrMsg_ = new QStatusBar(this);
    sbrMsg_->setObjectName(QStringLiteral("sbrMsg"));
    sbrMsg_->setSizeGripEnabled(false);
    v->addWidget(sbrMsg_);
    setFixedSize(Ancho, Alto);

    listas_ = new ListasVentana(this);
    cabecera_->antesDeLista = [this] { fudFechaVenc_->vaciar(); };
    // A taxpayer chosen in the list: the due date waits for a period box to be left.
    cabecera_->alResponder = [this] {
        fudFechaVenc_->vaciar();
        fudFecha_->vaciar();
    };
    cabecera_->cuitValido = NombreAgenteAlSalir(cabecera_, this);
    cabecera_->periodoValido = [this] { cabecera_->LlenarVencimiento(fudFechaVenc_, regimen_.conceptoVencimiento); };
    if (ajustes_.proponePagoACuenta)
        cabecera_->mesValido = [this] { ProponerPagoACuenta(); };
    listas_->Agregar(cabecera_->Lista());

    txtPagoACuenta_->setText(QStringLiteral("0"));
    AlEntrar(txtPagoACuenta_, [this] { EntrarPagoACuenta(); });
    connect(txtPagoACuenta_, &QLineEdit::textChanged, this, [this] { CambiarPagoACuenta(); });
    AlSalirDentro(txtPagoACuenta_, [this] { SalirPagoACuenta(); });
    SeleccionarAlEntrar(fudFecha_);

    AlPulsar(cmdVistaPrevia_, [this] { Emitir(DestinoInforme::VistaPrevia); });
    AlPulsar(cmdImprimir_, [this] { Emitir(DestinoInforme::Impresora); });
    InstalarAyuda(this, ajustes_.contextoAyuda, cmdAyuda_);
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    InstalarEnterSiguiente(this);

    if (ajustes_.proponePagoACuenta)
        carpetaCampestra_ = LeerIni(QStringLiteral("ZRT-VELTA"), QStringLiteral("PathCampestra"), QString());
    CentrarFormulario(parentWidget(), this);
}

void VentanaDDJJAgente::AlActivarse() {
    listas_->AlActivarse();
}

void VentanaDDJJAgente::ProponerPagoACuenta() {
    const Importe p = ProponerDesdeCampestra(carpetaCampestra_, windowTitle(), [this] {
        PunteroOcupado espera;
        return SumaCampestra(carpetaCampestra_,
                             {QStringLiteral("CUERPOP"), QStringLiteral("SBTCOSMEC"), QStringLiteral("IDCONTREM")},
                             cabecera_->msknCuit->digitos(), cabecera_->Mes(), cabecera_->mskAno->digitos(),
                             Importe::DesdeEntero(110));
    });
    // A plain number: no thousands symbol, no trailing zeros.
    txtPagoACuenta_->setText(TextoANumero(p.Texto(2, SimboloDecimal().at(0))));
}

void VentanaDDJJAgente::EntrarPagoACuenta() {
    txtPagoACuenta_->setText(TextoANumero(txtPagoACuenta_->text()));
    SeleccionarTexto(txtPagoACuenta_);
}

void VentanaDDJJAgente::CambiarPagoACuenta() {
    const QString t = txtPagoACuenta_->text();
    // A number being typed may end in its decimal symbol.
    if (LeerNumero(t) || LeerNumero(t + u'0'))
        return;
    txtPagoACuenta_->setText(QStringLiteral("0"));
}

void VentanaDDJJAgente::SalirPagoACuenta() {
    txtPagoACuenta_->setText(MotorInforme::FormatearDiezmilesimos(PagoACuenta().Diezmilesimos(),
                                                                  QStringLiteral("#,##0.00")));
}

Importe VentanaDDJJAgente::PagoACuenta() const {
    const std::optional<double> v = LeerNumero(txtPagoACuenta_->text());
    return v ? Importe::DesdeReal(*v).Redondeado(2) : Importe();
}

void VentanaDDJJAgente::LimpiarCheque() {
    if (!mskNo_->text().trimmed().isEmpty())
        return;
    mskBanco_->clear();
    fudFecha_->vaciar();
    mskLocalidad_->clear();
}

bool VentanaDDJJAgente::ValidarDatos() {
    auto regla = [this](std::function<bool()> falla, const char* mensaje, QWidget* control) {
        return Regla{std::move(falla), SinPestana, QString::fromUtf8(mensaje), Icono::Critico, windowTitle(), control};
    };
    return ValidarEnOrden(cabecera_->Reglas(windowTitle()) + QList<Regla>{
        regla([this] { return !fudFechaVenc_->fecha().isValid(); }, "Fecha Inválida.", fudFechaVenc_),
        regla([this] { return PagoACuenta() < Importe(); }, "Importe incorrecto.", txtPagoACuenta_),
    });
}

void VentanaDDJJAgente::Emitir(DestinoInforme destino) {
    if (!ValidarDatos())
        return;
    LimpiarCheque();
    EmitirDDJJ(destino);
}

void VentanaDDJJAgente::EmitirDDJJ(DestinoInforme destino) {
    PunteroOcupado espera;
    sbrMsg_->showMessage(QStringLiteral("Generando Impresión..."));
    const auto fin = qScopeGuard([this] { sbrMsg_->clearMessage(); });
    const QString mes = cabecera_->mskMes->digitos(), anio = cabecera_->mskAno->digitos();
    QList<LineaDDJJ> lineas;
    try {
        lineas = LineasDDJJ(BD(), regimen_, cabecera_->Cuit(), cabecera_->Ano(), cabecera_->Mes());
    } catch (const ExcepcionBD& e) {
        // A failed read is not an empty period (that one is the nil return below): the error itself.
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
        return;
    }
    if (lineas.size() > MaximoLineasDDJJ) {
        MsgBox(QStringLiteral("Impresión cancelada.\rTiene cargado más de 10 códigos de conceptos."), Botones::Aceptar,
               Icono::Informacion, QStringLiteral("Atención"));
        return;
    }
    if (lineas.isEmpty()) {
        MsgBox(QStringLiteral("El contribuyente (%1)\rno emitió %2 en el período: %3/%4")
                   .arg(cabecera_->lblcRazSoc->text(), regimen_.palabra, mes, anio),
               Botones::Aceptar, Icono::Informacion, windowTitle());
        txtPagoACuenta_->setText(MotorInforme::FormatearDiezmilesimos(0, QStringLiteral("#,##0.00")));
    }
    DatosDDJJ d;
    d.cuit = cabecera_->msknCuit->digitos();
    d.razonSocial = cabecera_->lblcRazSoc->text();
    d.anio = cabecera_->Ano();
    d.mes = cabecera_->Mes();
    d.vencimiento = fudFechaVenc_->fecha();
    d.pagoACuenta = lineas.isEmpty() ? Importe() : PagoACuenta();
    d.original = optOriginal_->isChecked();
    d.nroCheque = mskNo_->text();
    d.banco = mskBanco_->text();
    d.localidad = mskLocalidad_->text();
    d.fechaCheque = fudFecha_->fecha();
    ImprimirFormulario(BD(), DescripcionDDJJ(regimen_, d, lineas, destino, windowTitle()), this);
}
