#include "direct_return/frmP380.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/inicio/Puntero.h"
#include "core/listas/Receptores.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "direct_return/ImpresionVolante.h"
#include "direct_return/frmp460.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"

namespace {
constexpr int ContextoAyuda = 41;
}

frmP380::frmP380(QWidget* padre) : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmP380"));
    setWindowTitle(QStringLiteral("Impresion Formulario si2301"));
    auto* capa = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    MECuit_ = Mascara("MECuit", QStringLiteral("##-########-#"), 0, this);
    cmdSeleccionar_ = BotonLista("cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"), this);
    lblRazon_ = Etiqueta("lblRazon", this);
    mskAno_ = Mascara("mskAno", QStringLiteral("####"), 0, this);
    mskMes_ = Mascara("mskMes", QStringLiteral("##"), 0, this);
    // The period is the stored voucher's: shown, never typed.
    mskAno_->setEnabled(false);
    mskMes_->setEnabled(false);
    g->addWidget(Rotulo(QStringLiteral("C.U.I.T."), MECuit_), 0, 0);
    g->addWidget(MECuit_, 0, 1);
    g->addWidget(cmdSeleccionar_, 0, 2);
    g->addWidget(lblRazon_, 0, 3, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Año:"), mskAno_), 1, 0);
    g->addWidget(mskAno_, 1, 1);
    g->addWidget(Rotulo(QStringLiteral("Mes:"), mskMes_), 1, 2);
    g->addWidget(mskMes_, 1, 3);
    g->setColumnStretch(5, 1);
    capa->addLayout(g);
    auto* botones = new QHBoxLayout;
    CmdImprimir_ = Boton("CmdImprimir", QStringLiteral("Imprimir"), this);
    CmdPreView_ = Boton("CmdPreView", QStringLiteral("&Vista Previa"), this);
    CmdAyuda_ = Boton("CmdAyuda", QStringLiteral("Ayuda"), this);
    CmdSalir_ = Boton("CmdSalir", QStringLiteral("Salir"), this);
    botones->addStretch(1);
    for (QPushButton* b : {CmdImprimir_, CmdPreView_, CmdAyuda_, CmdSalir_})
        botones->addWidget(b);
    capa->addLayout(botones);
    sbr310_ = new QStatusBar(this);
    sbr310_->setObjectName(QStringLiteral("sbr310"));
    sbr310_->setSizeGripEnabled(false);
    capa->addWidget(sbr310_);

    // Loaded with this window, never shown, released with it.
    frmp460_ = new frmp460(this);
    frmp460_->hide();

    listas_ = new ListasVentana(this);
    listas_->Agregar({.lista = QStringLiteral("frmPContribuyentes"),
                      .boton = cmdSeleccionar_,
                      .atajo = Qt::Key_C,
                      .mostrar = MostrarLista<frmPContribuyentes>()});
    connect(MECuit_, &QLineEdit::textChanged, this, [this] { CambioCuit(); });
    AlSalirDentro(MECuit_, [this] { CargarVolanteDeCuit(); });
    AlPulsar(CmdImprimir_, [this] { Imprimir(); });
    AlPulsar(CmdPreView_, [this] { VistaPrevia(); });
    InstalarAyuda(this, ContextoAyuda, CmdAyuda_);
    connect(CmdAyuda_, &QPushButton::clicked, this, [this] { MECuit_->setFocus(); });
    connect(CmdSalir_, &QPushButton::clicked, this, [this] { reject(); });
    InstalarEnterSiguiente(this);
    setFixedSize(sizeHint());
    CentrarFormulario(parentWidget(), this);
}

void frmP380::AlActivarse() {
    listas_->AlActivarse();
    RecibirContribuyente(MECuit_, lblRazon_);
    CargarVolanteDeCuit();
}

void frmP380::CambioCuit() {
    lblRazon_->clear();
    AsignarTextoMascara(mskAno_, QString());
    AsignarTextoMascara(mskMes_, QString());
    frmp460_->IniciaForma(false);
}

void frmP380::CargarVolanteDeCuit() {
    const QString cuit = MECuit_->digitos();
    QWidget* foco = QApplication::focusWidget();
    if (cuit.isEmpty() || foco == CmdAyuda_ || foco == CmdSalir_)
        return;
    if (!ValidarCuit(cuit)) {
        MsgBox(QStringLiteral("C.U.I.T. Inválido."), Botones::Aceptar, Icono::Critico, QStringLiteral("Error"));
        ResaltarControl(MECuit_);
        return;
    }
    Registros volante;
    try {
        volante = BD().Consultar(QStringLiteral("SELECT Con.cRazSoc, P.nAno, P.nMes FROM [0719Con] AS Con "
                                                "JOIN [0719Pagos] AS P ON P.nCuit = Con.nCuit WHERE P.nCuit = ?"),
                                 {QVariant(cuit.toLongLong())});
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
        return;
    }
    if (volante.vacio()) {
        MsgBox(QStringLiteral("El contribuyente no tiene volantes para imprimir"), Botones::Aceptar,
               Icono::Informacion, QStringLiteral("Atención"));
        return;
    }
    frmp460_->setNCuit(cuit);
    AsignarTextoMascara(frmp460_->mskCuit(), cuit);
    if (frmp460_->ExisteContribuyente(cuit) && frmp460_->ExisteBoleta()) {
        frmp460_->IniciaFormulario();
        frmp460_->AsignarVencimiento();
        frmp460_->CompruebaParaAcerarTotales();
        AsignarTextoMascara(mskAno_, TextoDeValor(volante.valor(0, "nAno")));
        AsignarTextoMascara(mskMes_, TextoDeValor(volante.valor(0, "nMes")));
        lblRazon_->setText(TextoDeValor(volante.valor(0, "cRazSoc")));
    }
    frmp460_->AsignarVencimiento();
}

bool frmP380::HayPeriodo() const {
    bool anio = false, mes = false;
    mskAno_->digitos().toInt(&anio);
    mskMes_->digitos().toInt(&mes);
    return anio && mes;
}

void frmP380::VistaPrevia() {
    if (!HayPeriodo())
        return;
    sbr310_->showMessage(QStringLiteral("Generando vista previa..."));
    frmp460_->SumaTodos();
    if (!frmp460_->VistaPreviaDesdeAfuera(PlantillaVolante))
        PunteroNormal();
    sbr310_->clearMessage();
}

void frmP380::Imprimir() {
    if (!HayPeriodo())
        return;
    frmp460_->SumaTodos();
    if (!frmp460_->ImprimirDesdeAfuera(PlantillaVolante))
        PunteroNormal();
}
