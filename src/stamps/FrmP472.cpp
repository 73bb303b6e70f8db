#include "stamps/FrmP472.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ayudantes/Cuit.h"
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
#include "stamps/FrmSellVros.h"
#include "stamps/OpcionesCalculo.h"
#include "stamps/RegistrosSellos.h"
#include "stamps/ReglasSellos.h"
#include "stamps/RutinasSellos.h"

namespace {

constexpr int kContextoAyuda = 61;
constexpr int kDocumentoCuit = 5;
const QString kNoEsta = QStringLiteral("No se encontro el sello.");

}  // namespace

FrmP472::FrmP472(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("FrmP472"));
    setWindowTitle(QStringLiteral("Zeroze Varios."));
    auto* v = new QVBoxLayout(this);

    auto* fraCuit = new QGroupBox(this);
    fraCuit->setObjectName(QStringLiteral("fraCuit"));
    auto* g = new QGridLayout(fraCuit);
    cabecera_ = new CabeceraAgente(VentanaSello::Varios, fraCuit, this);
    TxtFecha_ = new CajaFecha(fraCuit);
    TxtFecha_->setObjectName(QStringLiteral("TxtFecha"));
    TxtIdent_ = Texto("TxtIdent", 20, fraCuit);
    // Three digits are typed; a proposed sequence beyond them is shown whole.
    TxtSecuencia_ = CajaImporteSello("TxtSecuencia", 3, 0, 0, fraCuit);
    cabecera_->siguiente = TxtFecha_;
    cabecera_->Colocar(g, 3);
    g->addWidget(Rotulo(QStringLiteral("Fecha Sello : "), TxtFecha_), 1, 0);
    g->addWidget(TxtFecha_, 1, 1);
    g->addWidget(Rotulo(QStringLiteral("Identificación Sello : "), TxtIdent_), 1, 2);
    g->addWidget(TxtIdent_, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Secuencia : "), TxtSecuencia_), 1, 4);
    g->addWidget(TxtSecuencia_, 1, 5);
    v->addWidget(fraCuit);

    auto* fraImprimir = new QGroupBox(this);
    fraImprimir->setObjectName(QStringLiteral("fraImprimir"));
    auto* h = new QGridLayout(fraImprimir);
    DBCNaturaleza_ = ListaNaturalezas("DBCNaturaleza", TipoOperacion::Varios, fraImprimir);
    TxtEncuadre_ = Texto("TxtEncuadre", 50, fraImprimir);
    CmbTDoc_ = new QComboBox(fraImprimir);
    CmbTDoc_->setObjectName(QStringLiteral("CmbTDoc"));
    // The kind stored is the number each item begins with.
    CmbTDoc_->addItems({QStringLiteral("1 - DNI"), QStringLiteral("2 - LC"), QStringLiteral("3 - LE "),
                        QStringLiteral("4 - Otros"), QStringLiteral("5 - CUIT")});
    TxtnDoc_ = CajaImporteSello("TxtnDoc", 11, 0, 0, fraImprimir);
    TxtApyNom_ = Texto("TxtApyNom", 25, fraImprimir);
    TxtMonto_ = CajaImporteSello("TxtMonto", 9, 2, 0, fraImprimir);
    opciones_ = new OpcionesCalculo(fraImprimir, 0, QString(), this);
    TxtImpuesto_ = CajaImporteSello("TxtImpuesto", 9, 2, 0, fraImprimir);
    opciones_->impuesto = TxtImpuesto_;
    h->addWidget(Rotulo(QStringLiteral("Naturaleza :"), DBCNaturaleza_), 0, 0);
    h->addWidget(DBCNaturaleza_, 0, 1, 1, 3);
    h->addWidget(Rotulo(QStringLiteral("Encuadre :"), TxtEncuadre_), 1, 0);
    h->addWidget(TxtEncuadre_, 1, 1, 1, 3);
    h->addWidget(Rotulo(QStringLiteral("Tipo Doc. :"), CmbTDoc_), 2, 0);
    h->addWidget(CmbTDoc_, 2, 1);
    h->addWidget(Rotulo(QStringLiteral("Nro. Doc. :"), TxtnDoc_), 2, 2);
    h->addWidget(TxtnDoc_, 2, 3);
    h->addWidget(Rotulo(QStringLiteral("Apellido y Nombre :"), TxtApyNom_), 3, 0);
    h->addWidget(TxtApyNom_, 3, 1, 1, 3);
    h->addWidget(Rotulo(QStringLiteral("Monto :"), TxtMonto_), 4, 0);
    h->addWidget(TxtMonto_, 4, 1);
    auto* ops = new QHBoxLayout;
    ops->addWidget(opciones_->Opt1);
    ops->addWidget(opciones_->Opt2);
    ops->addWidget(opciones_->Opt3);
    h->addLayout(ops, 5, 0, 1, 2);
    h->addWidget(Rotulo(QStringLiteral("Alícuota :"), opciones_->TxtAlicuota), 5, 2);
    h->addWidget(opciones_->TxtAlicuota, 5, 3);
    h->addWidget(Rotulo(QStringLiteral("Impuesto :"), TxtImpuesto_), 6, 2);
    h->addWidget(TxtImpuesto_, 6, 3);
    v->addWidget(fraImprimir);

    const BotonesEditor botones = BotonesEditorSellos(this, v, QStringLiteral("&Eliminar"), kContextoAyuda);
    cmdAct_ = botones.cmdAct;
    cmdEliminar_ = botones.cmdEliminar;
    CmdSel_ = botones.CmdSel;

    // Reactions.
    listas_ = new ListasVentana(this);
    listas_->Agregar(cabecera_->Lista());
    cabecera_->alVaciarse = [this] {
        BlankCab();
        BlankDet();
    };
    AlSalirDentro(TxtIdent_, [this] { ProponerSecuencia(); });
    AlSalirDentro(TxtSecuencia_, [this] {
        if (ValidoClave()) {
            RecordToControl();
        } else {
            BlankCab();
            BlankDet();
        }
    });
    AlSalirDentro(TxtMonto_, [this] {
        FormatearCaja(TxtMonto_);
        CalcularImpuesto();
        opciones_->VeoOpt();
    });
    AlSalirDentro(opciones_->TxtAlicuota, [this] { SalirAlicuota(); });
    AlEntrarDentro(TxtImpuesto_, [this] {
        switch (opciones_->Tipo()) {
        case TipoCalculo::Alicuota:
            CalcularImpuesto();
            cmdAct_->setFocus(Qt::TabFocusReason);
            break;
        case TipoCalculo::Exento:
            TxtImpuesto_->setText(QStringLiteral("0,00"));
            cmdAct_->setFocus(Qt::TabFocusReason);
            break;
        case TipoCalculo::ValorFijo:   // the fixed tax is typed
            break;
        }
        FormatearCaja(TxtImpuesto_);
        TxtImpuesto_->selectAll();
    });
    connect(DBCNaturaleza_, &QComboBox::activated, this, [this] { ElegirNaturaleza(); });
    AlPulsar(cmdAct_, [this] { Actualizar(); });
    AlPulsar(cmdEliminar_, [this] { Eliminar(); });
    AlPulsar(CmdSel_, [this] { Seleccionar(); });

    BlankCab();
    BlankDet();
    AbrirEditorSellos(this, VentanaSello::Varios);
}

void FrmP472::AlActivarse() {
    listas_->AlActivarse();
}

int FrmP472::TipoDocumento() const {
    return static_cast<int>(ValorInicial(CmbTDoc_->currentText()));
}

ClaveVarios FrmP472::Clave() const {
    // The identification is stored through ReemplazarApostrofes, so it is looked for so too.
    return {cabecera_->Cuit(), TxtFecha_->fecha(), ReemplazarApostrofes(SinBlancosExtremos(TxtIdent_->text())),
            static_cast<int>(ValorInicial(TxtSecuencia_->text()))};
}

void FrmP472::ProponerSecuencia() {
    const ClaveVarios k = Clave();
    IntentarConAviso(
        [&] { TxtSecuencia_->setText(QString::number(::ProponerSecuencia(BD(), k.cuit, k.fecha, k.idSello))); });
}

void FrmP472::RecordToControl() {
    std::optional<FilaVarios> f;
    if (!IntentarConAviso([&] { f = LeerVarios(BD(), Clave()); }))
        return;
    if (!f) {
        BlankDet();
        return;
    }
    cmdEliminar_->setEnabled(true);
    // The nature first: the stored option, rate and tax below are what stays.
    MostrarNaturaleza(DBCNaturaleza_, f->codNat);
    TxtEncuadre_->setText(f->encuadre);
    // A stored kind outside 1 to 5 (the import does not check it) shows none.
    CmbTDoc_->setCurrentIndex(f->tipoDoc >= 1 && f->tipoDoc <= CmbTDoc_->count() ? f->tipoDoc - 1 : -1);
    TxtnDoc_->setText(QString::number(f->nroDoc));
    TxtApyNom_->setText(f->apyNom);
    TxtMonto_->setText(f->monto.TextoPantalla());
    TxtImpuesto_->setText(f->impuesto.TextoPantalla());
    // A stored calculation kind outside 1 to 3 leaves the option as it was.
    if (const auto tipo = TipoCalculoDeCodigo(f->tipoCalc)) {
        opciones_->TxtAlicuota->setText(*tipo == TipoCalculo::Alicuota ? f->alicuota.TextoPantalla() : QString());
        opciones_->Mostrar(*tipo);
    }
    opciones_->VeoOpt();
}

void FrmP472::BlankCab() {
    TxtIdent_->clear();
    TxtSecuencia_->clear();
    TxtFecha_->setFecha(reloj().Hoy());
}

void FrmP472::BlankDet() {
    DBCNaturaleza_->setCurrentIndex(-1);
    TxtEncuadre_->clear();
    CmbTDoc_->setCurrentIndex(kDocumentoCuit - 1);
    for (QLineEdit* c : {TxtnDoc_, TxtApyNom_, TxtMonto_, TxtImpuesto_, opciones_->TxtAlicuota})
        c->clear();
    opciones_->Mostrar(TipoCalculo::Alicuota);
    cmdEliminar_->setEnabled(false);
}

bool FrmP472::ValidoClave() {
    const QDate hoy = reloj().Hoy();
    return ValidarEnOrden({
        FaltaSello([this] { return cabecera_->Cuit() == 0; }, QStringLiteral("Debe ingresar un C.U.I.T."),
                   cabecera_->msknCuit),
        FaltaSello([this] { return !TxtFecha_->fecha().isValid(); }, QStringLiteral("Debe ingresar una fecha."), TxtFecha_),
        FaltaSello([this, hoy] { return TxtFecha_->fecha() > hoy; },
                   QStringLiteral("La fecha de sello debe ser menor o igual a la actual."), TxtFecha_),
        FaltaSello([this] { return TxtIdent_->text().trimmed().isEmpty(); },
                   QStringLiteral("Debe ingresar una Identificación."), TxtIdent_),
    });
}

bool FrmP472::ValidoTodo() {
    if (!ValidoClave())
        return false;
    return ValidarEnOrden({
        FaltaSello([this] { return DBCNaturaleza_->currentIndex() < 0; }, QStringLiteral("Debe ingresar una Naturaleza."),
                   DBCNaturaleza_),
        FaltaSello([this] { return ValorInicial(TxtnDoc_->text()) == 0; }, QStringLiteral("Debe ingresar un nro.de documento."),
                   TxtnDoc_),
        FaltaSello([this] { return TipoDocumento() == kDocumentoCuit && !ValidarCuit(TxtnDoc_->text().trimmed()); },
                   QStringLiteral("Cuit Invalido."), TxtnDoc_),
        FaltaSello([this] { return TxtApyNom_->text().trimmed().isEmpty(); },
                   QStringLiteral("Debe ingresar un Apellido y Nombre."), TxtApyNom_),
        FaltaSello([this] {
                       return opciones_->Tipo() == TipoCalculo::Alicuota && ImporteANumero(TxtMonto_->text()).EsCero();
                   },
                   QStringLiteral("Debe ingresar un Monto."), TxtMonto_),
    });
}

void FrmP472::CalcularImpuesto() {
    if (opciones_->Tipo() == TipoCalculo::Alicuota)
        TxtImpuesto_->setText(
            ImpuestoVarios(TipoCalculo::Alicuota, ImporteANumero(TxtMonto_->text()), opciones_->Alicuota(), {}).TextoPantalla());
}

void FrmP472::SalirAlicuota() {
    // "Exento" and an empty box are no number: they become "0".
    QString t = opciones_->TxtAlicuota->text();
    opciones_->TxtAlicuota->setText(!t.isEmpty() && Importe::Leer(t) ? FormatearImporte(t) : QStringLiteral("0"));
    CalcularImpuesto();
}

void FrmP472::ElegirNaturaleza() {
    std::optional<Naturaleza> n;
    if (!IntentarConAviso([&] { n = LeerNaturaleza(BD(), CodigoNaturaleza(DBCNaturaleza_), TipoOperacion::Varios); }))
        return;
    if (!n)
        return;
    switch (n->tipoCalc) {
    case 1:
        opciones_->Elegir(TipoCalculo::Alicuota);
        opciones_->TxtAlicuota->setText(n->valor.TextoPantalla());
        break;
    case 2:
        opciones_->Elegir(TipoCalculo::ValorFijo);
        TxtImpuesto_->setText(n->valor.TextoPantalla());
        break;
    case 3:
        opciones_->Elegir(TipoCalculo::Exento);
        break;
    default:
        break;
    }
}

void FrmP472::Actualizar() {
    SalirAlicuota();   // under "Alicuota." the tax is computed again
    if (!ValidoTodo())
        return;
    if (!ConfirmaSello(QStringLiteral("Confirma la actualización?.")))
        return;
    FilaVarios f;
    f.clave = Clave();
    f.codNat = CodigoNaturaleza(DBCNaturaleza_);
    f.encuadre = ReemplazarApostrofes(SinBlancosExtremos(TxtEncuadre_->text()));
    f.apyNom = ReemplazarApostrofes(SinBlancosExtremos(TxtApyNom_->text()));
    f.tipoDoc = TipoDocumento();
    f.nroDoc = ValorInicial(TxtnDoc_->text());
    f.monto = ImporteANumero(TxtMonto_->text());
    f.tipoCalc = static_cast<int>(opciones_->Tipo());
    f.alicuota = opciones_->Alicuota();
    f.impuesto = ImporteANumero(TxtImpuesto_->text());
    if (GuardarVarios(BD(), f, AnteFalloSellos()) != ResultadoSello::Hecho)
        return;   // the failure was shown; the window keeps its content
    RealizadoSello(QStringLiteral("Actualización realizada correctamente."));
    BlankCab();   // the agent stays for the next stamp
    BlankDet();
    TxtIdent_->setFocus(Qt::OtherFocusReason);
}

void FrmP472::Eliminar() {
    if (!ValidoTodo())
        return;
    const ClaveVarios k = Clave();
    bool existe = false;
    if (!IntentarConAviso([&] { existe = ExisteRegistro(BD(), QStringLiteral("SellVros"), k.Condicion()); }))
        return;
    if (!existe) {
        AvisoSello(kNoEsta);
        return;
    }
    if (!ConfirmaSello(QStringLiteral("Confirma la eliminación?."), true))
        return;
    switch (BorrarVarios(BD(), k, AnteFalloSellos())) {
    case ResultadoSello::Hecho:
        RealizadoSello(QStringLiteral("Eliminación realizada correctamente."));
        BlankCab();
        BlankDet();
        break;
    case ResultadoSello::NoEncontrado:   // deleted by another user meanwhile
        AvisoSello(kNoEsta);
        break;
    default:
        break;
    }
}

void FrmP472::Seleccionar() {
    if (!HayAgenteParaSelector(*cabecera_))
        return;
    FrmSellVros selector(this);
    const QString r = selector.Activar(cabecera_->Cuit(), "1=1", cabecera_->lblcRazSoc->text());
    if (r.isEmpty())
        return;
    TxtFecha_->setFecha(QDate::fromString(r.mid(11, 10), QStringLiteral("dd/MM/yyyy")));
    TxtIdent_->setText(r.mid(21, 20).trimmed());
    TxtSecuencia_->setText(QString::number(r.mid(41, 3).toInt()));
    RecordToControl();
}
