#include "agents/frmP450.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "agents/NombreAgente.h"
#include "agents/CierreAgente.h"
#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Periodos.h"
#include "core/inicio/Puntero.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/CabeceraPeriodo.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Validacion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"

namespace {
// 9160 x 2700 twips at 15 twips a pixel.
constexpr int Ancho = 9160 / 15, Alto = 2700 / 15;
constexpr int ContextoAyuda = 11;
}  // namespace

frmP450::frmP450(QWidget* padre) : QDialog(padre) {
    PunteroOcupado espera;
    setObjectName(QStringLiteral("frmP450"));
    setWindowTitle(QStringLiteral("Cierre de Períodos"));

    auto* v = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    cabecera_ = CabeceraPeriodo::EnMarco("fraCont", this);
    arriba->addWidget(cabecera_->marco, 3);
    fraCierre_ = new QGroupBox(QStringLiteral("Tipo de Cierre:"), this);
    fraCierre_->setObjectName(QStringLiteral("fraCierre"));
    auto* vc = new QVBoxLayout(fraCierre_);
    const auto casilla = [this, vc](const char* nombre, const QString& texto) {
        auto* c = new QCheckBox(texto, fraCierre_);
        c->setObjectName(QString::fromLatin1(nombre));
        vc->addWidget(c);
        return c;
    };
    chkRetenciones_ = casilla("chkRetenciones", QStringLiteral("&Retenciones"));
    chkPercepciones_ = casilla("chkPercepciones", QStringLiteral("&Percepciones"));
    chkPagos_ = casilla("chkPagos", QStringLiteral("Pa&gos a Cuenta"));
    arriba->addWidget(fraCierre_, 2);
    v->addLayout(arriba);

    cmdAceptar_ = Boton("cmdAceptar", QStringLiteral("&Aceptar"), this);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("A&yuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);
    v->addLayout(FilaBotones({cmdAceptar_, cmdAyuda_, cmdSalir_}));
    setFixedSize(Ancho, Alto);

    listas_ = new ListasVentana(this);
    listas_->Agregar(cabecera_->Lista());
    cabecera_->cuitValido = NombreAgenteAlSalir(cabecera_, this);
    AlPulsar(cmdAceptar_, [this] { Aceptar(); });
    InstalarAyuda(this, ContextoAyuda, cmdAyuda_);
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    InstalarEnterSiguiente(this);
    CentrarFormulario(parentWidget(), this);
}

void frmP450::AlActivarse() {
    listas_->AlActivarse();
}

bool frmP450::ValidarDatos() {
    auto regla = [this](std::function<bool()> falla, const char* mensaje, QWidget* control) {
        return Regla{std::move(falla), SinPestana, QString::fromUtf8(mensaje), Icono::Critico, windowTitle(), control};
    };
    return ValidarEnOrden(cabecera_->Reglas(windowTitle()) + QList<Regla>{
        regla([this] { return !chkRetenciones_->isChecked() && !chkPercepciones_->isChecked() && !chkPagos_->isChecked(); },
              "Tipo de cierre inválido.", fraCierre_),
    });
}

void frmP450::Aceptar() {
    if (!ValidarDatos())
        return;
    QString texto = QStringLiteral("Esta operación eliminará todos los comprobantes seleccionados: \r");
    if (chkRetenciones_->isChecked())
        texto += QStringLiteral("-. Retenciones\r");
    if (chkPercepciones_->isChecked())
        texto += QStringLiteral("-. Percepciones\r");
    if (chkPagos_->isChecked())
        texto += QStringLiteral("-. Pagos a Cuenta\r");
    texto += QStringLiteral("del período (%1/%2). \r").arg(cabecera_->mskMes->digitos(), cabecera_->mskAno->digitos());
    texto += QStringLiteral("Asegúrese de haber emitido antes las DDJJ, planillas de detalles y generado los diskettes.\r");
    texto += QStringLiteral("¿Está seguro de cerrar el período?");
    if (MsgBox(texto, Botones::SiNo, Icono::Pregunta, QStringLiteral("Confirmación"), {}, 0, vbNo) != vbYes)
        return;
    CerrarPeriodo();
}

void frmP450::CerrarPeriodo() {
    if (!cabecera_->CuitValido() || !cabecera_->HayAno() || !cabecera_->HayMes())
        return;
    const int anio = cabecera_->Ano(), mes = cabecera_->Mes();
    // A period the month range cannot be made of (a year below 1000) is told once; nothing is deleted.
    const bool periodoValido = ruqBetween(FormatearPeriodo(mes * 10000 + anio)).has_value();
    const QList<QPair<MovimientoAgente, QCheckBox*>> tipos{{MovimientoAgente::Retenciones, chkRetenciones_},
                                                           {MovimientoAgente::Percepciones, chkPercepciones_},
                                                           {MovimientoAgente::PagosACuenta, chkPagos_}};
    QList<long> cuentas;
    for (const auto& [tipo, casilla] : tipos) {
        if (!casilla->isChecked() || !periodoValido) {
            cuentas << 0;
            continue;
        }
        ResultadoCierreAgente r;
        {
            PunteroOcupado espera;
            r = CerrarMovimientos(BD(), tipo, cabecera_->Cuit(), anio, mes);
        }
        for (const ErrorBD& e : r.errores)
            MsgBox(QStringLiteral("Número de error: %1\r%2\r%3").arg(e.numero).arg(e.descripcion, EtiquetaCierre(tipo)),
                   Botones::Aceptar, Icono::Exclamacion, windowTitle());
        cuentas << r.borrados;
    }
    MsgBox(QStringLiteral("Se eliminaron:\r%1 Retenciones,\r%2 Percepciones y\r%3 Pagos a cuenta.\r")
               .arg(cuentas[0])
               .arg(cuentas[1])
               .arg(cuentas[2]),
           Botones::Aceptar, Icono::Informacion, windowTitle());
}
