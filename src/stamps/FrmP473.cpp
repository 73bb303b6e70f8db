#include "stamps/FrmP473.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CaracteresControl.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Reloj.h"
#include "stamps/CabeceraAgente.h"
#include "stamps/EditorSellos.h"
#include "stamps/ErroresSellos.h"
#include "stamps/FiltroImporte.h"
#include "stamps/FrmSellAutos.h"
#include "stamps/FrmSellAutos2.h"
#include "stamps/RegistrosSellos.h"
#include "stamps/ReglasSellos.h"
#include "stamps/RutinasSellos.h"

namespace {

constexpr int kContextoAyuda = 62;
const QString kYaAnulada = QStringLiteral("La retención ya esta anulada.");
const QString kNoEsta = QStringLiteral("No se encontro el sello.");

CajaFecha* Fecha(const char* nombre, QWidget* padre) {
    auto* f = new CajaFecha(padre);
    f->setObjectName(QString::fromLatin1(nombre));
    return f;
}

}  // namespace

FrmP473::FrmP473(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("FrmP473"));
    setWindowTitle(QStringLiteral("Impuestos Zeroze sobre Automotores"));
    auto* v = new QVBoxLayout(this);

    auto* fraCuit = new QGroupBox(this);
    fraCuit->setObjectName(QStringLiteral("fraCuit"));
    auto* g = new QGridLayout(fraCuit);
    // The focus stays in the CUIT box's place and nothing else is cleared: no
    // next box and no clearing when it is left empty.
    cabecera_ = new CabeceraAgente(VentanaSello::Autos, fraCuit, this);
    // Eight digits are typed; a picked receipt of more (the import writes up to
    // ten) is shown whole, so the box itself has no length.
    TxtRecibo_ = CajaImporteSello("TxtRecibo", 8, 0, 0, fraCuit);
    cabecera_->Colocar(g, 3);
    g->addWidget(Rotulo(QStringLiteral("N° Recibo :"), TxtRecibo_), 1, 0);
    g->addWidget(TxtRecibo_, 1, 1);
    v->addWidget(fraCuit);

    auto* fraImprimir = new QGroupBox(this);
    fraImprimir->setObjectName(QStringLiteral("fraImprimir"));
    auto* h = new QGridLayout(fraImprimir);
    TxtFecha1_ = Fecha("TxtFecha1", fraImprimir);
    TxtFecha2_ = Fecha("TxtFecha2", fraImprimir);
    TxtDominio_ = Texto("TxtDominio", 10, fraImprimir);
    TxtMarca_ = Texto("TxtMarca", 25, fraImprimir);
    CmdSelAuto_ = BotonLista("CmdSelAuto", QStringLiteral("Seleccionar Marca y Modelo"), fraImprimir);
    TxtModelo_ = Texto("TxtModelo", 46, fraImprimir);
    TxtTipo_ = Texto("TxtTipo", 26, fraImprimir);
    TxtAno_ = CajaImporteSello("TxtAno", 4, 0, 0, fraImprimir);
    DBCNat_ = ListaNaturalezas("DBCNat", TipoOperacion::Autos, fraImprimir);
    TxtObserv_ = Texto("TxtObserv", 50, fraImprimir);
    h->addWidget(Rotulo(QStringLiteral("Fecha Otorgamiento : "), TxtFecha1_), 0, 0);
    h->addWidget(TxtFecha1_, 0, 1);
    h->addWidget(Rotulo(QStringLiteral("Fecha Percepción : "), TxtFecha2_), 0, 2);
    h->addWidget(TxtFecha2_, 0, 3);
    h->addWidget(Rotulo(QStringLiteral("Dominio :"), TxtDominio_), 1, 0);
    h->addWidget(TxtDominio_, 1, 1);
    h->addWidget(Rotulo(QStringLiteral("Marca :"), TxtMarca_), 2, 0);
    h->addWidget(TxtMarca_, 2, 1, 1, 2);
    h->addWidget(CmdSelAuto_, 2, 3, Qt::AlignLeft);
    h->addWidget(Rotulo(QStringLiteral("Modelo :"), TxtModelo_), 3, 0);
    h->addWidget(TxtModelo_, 3, 1, 1, 3);
    h->addWidget(Rotulo(QStringLiteral("Tipo :"), TxtTipo_), 4, 0);
    h->addWidget(TxtTipo_, 4, 1, 1, 2);
    h->addWidget(Rotulo(QStringLiteral("Año :"), TxtAno_), 5, 0);
    h->addWidget(TxtAno_, 5, 1);
    h->addWidget(Rotulo(QStringLiteral("Naturaleza :"), DBCNat_), 6, 0);
    h->addWidget(DBCNat_, 6, 1, 1, 3);
    h->addWidget(Rotulo(QStringLiteral("Observaciones :"), TxtObserv_), 7, 0);
    h->addWidget(TxtObserv_, 7, 1, 1, 3);
    v->addWidget(fraImprimir);

    auto* Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* m = new QGridLayout(Frame1);
    TxtImporte_ = CajaImporteSello("TxtImporte", 9, 2, 0, Frame1);
    TxtTasacion_ = CajaImporteSello("TxtTasacion", 9, 2, 0, Frame1);
    TxtAlicuota_ = CajaImporteSello("TxtAlicuota", 4, 2, 0, Frame1);
    TxtImpuesto_ = CajaImporteSello("TxtImpuesto", 9, 2, 0, Frame1);
    TxtRecargo_ = CajaImporteSello("TxtRecargo", 9, 2, 0, Frame1);
    TxtFojas_ = CajaImporteSello("TxtFojas", 9, 2, 0, Frame1);
    LblTotal_ = Etiqueta("LblTotal", Frame1);
    LblDesc_ = new QLabel(Frame1);
    LblDesc_->setObjectName(QStringLiteral("LblDesc"));
    QPalette rojo = LblDesc_->palette();
    rojo.setColor(QPalette::WindowText, Qt::red);
    LblDesc_->setPalette(rojo);
    m->addWidget(Rotulo(QStringLiteral("Importe pactado : "), TxtImporte_), 0, 0);
    m->addWidget(TxtImporte_, 0, 1);
    m->addWidget(Rotulo(QStringLiteral("Tasación Vigente : "), TxtTasacion_), 0, 2);
    m->addWidget(TxtTasacion_, 0, 3);
    m->addWidget(Rotulo(QStringLiteral("Alícuota :"), TxtAlicuota_), 1, 0);
    m->addWidget(TxtAlicuota_, 1, 1);
    m->addWidget(Rotulo(QStringLiteral("Impuesto :"), TxtImpuesto_), 1, 2);
    m->addWidget(TxtImpuesto_, 1, 3);
    m->addWidget(Rotulo(QStringLiteral("Recargo :"), TxtRecargo_), 2, 0);
    m->addWidget(TxtRecargo_, 2, 1);
    m->addWidget(Rotulo(QStringLiteral("Fojas :"), TxtFojas_), 2, 2);
    m->addWidget(TxtFojas_, 2, 3);
    m->addWidget(LblDesc_, 3, 0, 1, 2);
    m->addWidget(Rotulo(QStringLiteral("Total :"), LblTotal_), 3, 2);
    m->addWidget(LblTotal_, 3, 3);
    v->addWidget(Frame1);

    const BotonesEditor botones = BotonesEditorSellos(this, v, QStringLiteral("&Anular"), kContextoAyuda);
    cmdAct_ = botones.cmdAct;
    cmdEliminar_ = botones.cmdEliminar;
    CmdSel_ = botones.CmdSel;

    // Reactions.
    listas_ = new ListasVentana(this);
    listas_->Agregar(cabecera_->Lista());
    AlSalirDentro(TxtRecibo_, [this] { RecordToControl(); });
    for (QLineEdit* c : {TxtImporte_, TxtTasacion_, TxtAlicuota_, TxtRecargo_, TxtFojas_})
        AlSalirDentro(c, [this, c] {
            FormatearCaja(c);
            CalculoImpuestoTotal();
        });
    // The tax is never typed.
    AlEntrarDentro(TxtImpuesto_, [this] { TxtRecargo_->setFocus(Qt::TabFocusReason); });
    connect(DBCNat_, &QComboBox::activated, this, [this] { ElegirNaturaleza(); });
    connect(CmdSelAuto_, &QToolButton::clicked, this, [this] { SeleccionarAuto(); });
    AlPulsar(cmdAct_, [this] { Actualizar(); });
    AlPulsar(cmdEliminar_, [this] { Anular(); });
    AlPulsar(CmdSel_, [this] { Seleccionar(); });

    BlankCab();
    BlankDet();
    AbrirEditorSellos(this, VentanaSello::Autos);
}

void FrmP473::AlActivarse() {
    listas_->AlActivarse();
}

ClaveAuto FrmP473::Clave() const {
    return {cabecera_->Cuit(), ValorInicial(TxtRecibo_->text())};
}

void FrmP473::RecordToControl() {
    std::optional<FilaAuto> f;
    if (!IntentarConAviso([&] { f = LeerAuto(BD(), Clave()); }))
        return;
    if (!f) {
        BlankDet();
        return;
    }
    LblDesc_->setText(f->anulado ? QStringLiteral("La retención ya esta anulada") : QString());
    cmdEliminar_->setEnabled(true);
    TxtFecha1_->setFecha(f->otorgamiento);
    TxtFecha2_->setFecha(f->percepcion);
    TxtDominio_->setText(f->dominio);
    TxtMarca_->setText(f->marca);
    TxtModelo_->setText(f->modelo);
    MostrarNaturaleza(DBCNat_, f->codNat);
    TxtTipo_->setText(f->tipo);
    TxtAno_->setText(f->ano ? QString::number(f->ano) : QString());
    TxtObserv_->setText(f->observ);
    TxtImporte_->setText(f->impPact.TextoPantalla());
    TxtTasacion_->setText(f->tasacion.TextoPantalla());
    TxtAlicuota_->setText(f->alicuota.TextoPantalla());
    TxtImpuesto_->setText(f->impuesto.TextoPantalla());
    TxtRecargo_->setText(f->recargo.TextoPantalla());
    TxtFojas_->setText(f->fojas.TextoPantalla());
    LblTotal_->setText(f->totImpu.TextoPantalla());
}

void FrmP473::BlankCab() {
    TxtRecibo_->clear();
}

void FrmP473::BlankDet() {
    cmdEliminar_->setEnabled(false);
    LblDesc_->clear();
    TxtFecha1_->setFecha(reloj().Hoy());
    TxtFecha2_->setFecha(reloj().Hoy());
    for (QLineEdit* c : {TxtObserv_, TxtDominio_, TxtMarca_, TxtModelo_, TxtTipo_, TxtAno_, TxtImporte_, TxtTasacion_,
                         TxtAlicuota_, TxtImpuesto_, TxtRecargo_, TxtFojas_})
        c->clear();
    DBCNat_->setCurrentIndex(-1);
    LblTotal_->clear();
}

bool FrmP473::ValidoClave() {
    return ValidarEnOrden({
        FaltaSello([this] { return cabecera_->Cuit() == 0; }, QStringLiteral("Debe ingresar un C.U.I.T."),
                   cabecera_->msknCuit),
        FaltaSello([this] { return ValorInicial(TxtRecibo_->text()) == 0; }, QStringLiteral("Debe ingresar un Recibo."),
                   TxtRecibo_),
    });
}

bool FrmP473::ValidoTodo() {
    if (!ValidoClave())
        return false;
    const QDate hoy = reloj().Hoy();
    const auto enBlanco = [](QLineEdit* c) { return [c] { return c->text().trimmed().isEmpty(); }; };
    return ValidarEnOrden({
        FaltaSello([this] { return !TxtFecha1_->fecha().isValid(); }, QStringLiteral("Debe ingresar una Fecha de Otorgamiento."),
                   TxtFecha1_),
        FaltaSello([this] { return !TxtFecha2_->fecha().isValid(); }, QStringLiteral("Debe ingresar una Fecha de Percepción."),
                   TxtFecha2_),
        FaltaSello([this, hoy] { return TxtFecha1_->fecha() > hoy; },
                   QStringLiteral("La Fecha de Otorgamiento debe ser menor o igual a hoy."), TxtFecha1_),
        FaltaSello([this, hoy] { return TxtFecha2_->fecha() > hoy; },
                   QStringLiteral("La Fecha de Percepción debe ser menor o igual a hoy."), TxtFecha2_),
        FaltaSello(enBlanco(TxtDominio_), QStringLiteral("Debe ingresar un Dominio."), TxtDominio_),
        FaltaSello(enBlanco(TxtMarca_), QStringLiteral("Debe ingresar una Marca."), TxtMarca_),
        FaltaSello(enBlanco(TxtModelo_), QStringLiteral("Debe ingresar un Modelo."), TxtModelo_),
        FaltaSello([this] { return ValorInicial(TxtAno_->text()) < 1900; }, QStringLiteral("Debe ingresar un Año valido."),
                   TxtAno_),
        FaltaSello([this] { return DBCNat_->currentIndex() < 0; }, QStringLiteral("Debe ingresar una Naturaleza."), DBCNat_),
        FaltaSello([this] { return ImporteANumero(TxtTasacion_->text()).EsCero(); }, QStringLiteral("Debe ingresar la Tasación."),
                   TxtTasacion_),
    });
}

void FrmP473::CalculoImpuestoTotal() {
    const CalculoAuto c = CalcularAuto(ImporteANumero(TxtImporte_->text()), ImporteANumero(TxtTasacion_->text()),
                                       ImporteANumero(TxtAlicuota_->text()), ImporteANumero(TxtRecargo_->text()),
                                       ImporteANumero(TxtFojas_->text()));
    TxtImpuesto_->setText(c.impuesto.TextoPantalla());
    LblTotal_->setText(c.total.TextoPantalla());
}

void FrmP473::ElegirNaturaleza() {
    IntentarConAviso([this] {
        // A stored receipt keeps its rate.
        if (ExisteRegistro(BD(), QStringLiteral("SellAuto"), Clave().Condicion()))
            return;
        // The car window reads nValor as a rate whatever the nature's calculation kind.
        const auto n = LeerNaturaleza(BD(), CodigoNaturaleza(DBCNat_), TipoOperacion::Autos);
        TxtAlicuota_->setText(n ? n->valor.TextoPantalla() : QStringLiteral("0,00"));
    });
}

void FrmP473::SeleccionarAuto() {
    FrmSellAutos2 selector(this);
    const QString r = selector.Activar("1=1");
    if (r.isEmpty())
        return;
    TxtMarca_->setText(r.mid(0, 25).trimmed());
    TxtModelo_->setText(r.mid(25, 46).trimmed());
    TxtTipo_->setText(r.mid(71, 26).trimmed());
}

void FrmP473::Actualizar() {
    if (!ValidoTodo())
        return;
    std::optional<FilaAuto> guardada;
    if (!IntentarConAviso([&] { guardada = LeerAuto(BD(), Clave()); }))
        return;
    if (guardada && guardada->anulado) {
        AvisoSello(kYaAnulada);
        return;
    }
    if (!ConfirmaSello(QStringLiteral("Confirma la actualización?.")))
        return;
    for (QLineEdit* c : {TxtMarca_, TxtModelo_, TxtTipo_})
        c->setText(QuitarApostrofes(c->text()));
    FilaAuto f;
    f.clave = Clave();
    f.otorgamiento = FechaSQL(*TxtFecha1_).toDate();
    f.percepcion = FechaSQL(*TxtFecha2_).toDate();
    f.dominio = ReemplazarApostrofes(SinBlancosExtremos(TxtDominio_->text()));
    f.marca = SinBlancosExtremos(TxtMarca_->text());
    f.modelo = SinBlancosExtremos(TxtModelo_->text());
    f.tipo = SinBlancosExtremos(TxtTipo_->text());
    f.ano = static_cast<int>(ValorInicial(TxtAno_->text()));
    f.observ = ReemplazarApostrofes(SinBlancosExtremos(TxtObserv_->text()));
    f.impPact = ImporteANumero(TxtImporte_->text());
    f.tasacion = ImporteANumero(TxtTasacion_->text());
    f.alicuota = ImporteANumero(TxtAlicuota_->text());
    f.impuesto = ImporteANumero(TxtImpuesto_->text());
    f.recargo = ImporteANumero(TxtRecargo_->text());
    f.fojas = ImporteANumero(TxtFojas_->text());
    f.totImpu = ImporteANumero(LblTotal_->text());
    f.codNat = CodigoNaturaleza(DBCNat_);
    switch (GuardarAuto(BD(), f, AnteFalloSellos())) {
    case ResultadoSello::Hecho:
        RealizadoSello(QStringLiteral("Actualización realizada correctamente."));
        BlankCab();   // the agent stays for the next receipt
        BlankDet();
        TxtRecibo_->setFocus(Qt::OtherFocusReason);
        break;
    case ResultadoSello::Anulado:   // annulled by another user meanwhile
        AvisoSello(kYaAnulada);
        break;
    default:   // the failure was shown; the window keeps its content
        break;
    }
}

void FrmP473::Anular() {
    if (!ValidoTodo())
        return;
    const ClaveAuto k = Clave();
    std::optional<FilaAuto> guardada;
    if (!IntentarConAviso([&] { guardada = LeerAuto(BD(), k); }))
        return;
    if (!guardada) {
        AvisoSello(kNoEsta);
        return;
    }
    if (guardada->anulado) {
        AvisoSello(kYaAnulada);
        return;
    }
    if (!ConfirmaSello(QStringLiteral("Confirma la Anulación?."), true))
        return;
    switch (AnularAuto(BD(), k, AnteFalloSellos())) {
    case ResultadoSello::Hecho:
        RealizadoSello(QStringLiteral("Eliminación realizada correctamente."));
        BlankCab();
        BlankDet();
        break;
    case ResultadoSello::NoEncontrado:
        AvisoSello(kNoEsta);
        break;
    case ResultadoSello::Anulado:
        AvisoSello(kYaAnulada);
        break;
    default:
        break;
    }
}

void FrmP473::Seleccionar() {
    if (!HayAgenteParaSelector(*cabecera_))
        return;
    FrmSellAutos selector(this);
    const QString r = selector.Activar(cabecera_->Cuit(), "1=1", cabecera_->lblcRazSoc->text());
    if (r.isEmpty())
        return;
    // From character 12 to the end: a receipt of more than 8 digits comes whole.
    TxtRecibo_->setText(QString::number(r.mid(11).trimmed().toLongLong()));
    RecordToControl();
}
