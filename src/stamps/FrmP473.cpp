/*
 * Edits one car-registry stamp of SellAuto at a time, keyed by the agent's CUIT and a receipt
 * number. Leaving the receipt box loads the stored row or clears the fields. The field table
 * campos_ ties the boxes to FilaAuto, and leaving any typed amount box recomputes the tax and
 * total through CalcularAuto. A stored row can be changed only while it is not annulled, and
 * "&Anular" marks it annulled instead of deleting it. A red label tells when the loaded row is
 * already annulled.
 */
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
// Each time the stored row is read again before a change, this refuses a row that is already
// annulled.
const QString kYaAnulada = QStringLiteral("La retención ya esta anulada.");
const QString kNoEsta = QStringLiteral("No se encontro el sello.");

// Brand, model and kind are saved trimmed (their apostrophes are taken out of the box first).
const Formato<QString> TextoRecortado{[](const QString& v) { return v; },
                                      [](const QString& t) { return SinBlancosExtremos(t); }};

}  // namespace

FrmP473::FrmP473(QWidget* padre) : QDialog(padre), campos_(FaltaSello) {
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
    using F = FilaAuto;
    TablaCampos<F>& t = campos_;
    TxtFecha1_ = t.Fecha(fraImprimir, Campo("TxtFecha1", QStringLiteral("Fecha Otorgamiento : "), 0, 0)
                                          .Requerido(QStringLiteral("Debe ingresar una Fecha de Otorgamiento.")),
                         Miembro(&F::otorgamiento));
    TxtFecha2_ = t.Fecha(fraImprimir, Campo("TxtFecha2", QStringLiteral("Fecha Percepción : "), 0, 2)
                                          .Requerido(QStringLiteral("Debe ingresar una Fecha de Percepción.")),
                         Miembro(&F::percepcion));
    // Clearing sets both dates to today instead of leaving them empty.
    for (const char* fecha : {"TxtFecha1", "TxtFecha2"})
        t.AlLimpiar(fecha, [](QWidget* c) { PonerFecha(c, reloj().Hoy()); });
    TxtDominio_ = t.Texto(fraImprimir, Campo("TxtDominio", QStringLiteral("Dominio :"), 1, 0)
                                           .Requerido(QStringLiteral("Debe ingresar un Dominio.")),
                          DeColumna("SellAuto.cDominio"), Miembro(&F::dominio, TextoSello));
    // Brand, model and kind lose their apostrophes in the box at the save (Actualizar).
    TxtMarca_ = t.Texto(fraImprimir, Campo("TxtMarca", QStringLiteral("Marca :"), 2, 0).Columnas(2)
                                         .Requerido(QStringLiteral("Debe ingresar una Marca.")),
                        DeColumna("SellAuto.cMarca"), Miembro(&F::marca, TextoRecortado));
    // The button sits in column 3 of the brand's row. It fills brand, model and kind from the
    // brand-and-model list.
    CmdSelAuto_ = BotonLista("CmdSelAuto", QStringLiteral("Seleccionar Marca y Modelo"), fraImprimir);
    t.Grilla(fraImprimir)->addWidget(CmdSelAuto_, 2, 3, Qt::AlignLeft);
    TxtModelo_ = t.Texto(fraImprimir, Campo("TxtModelo", QStringLiteral("Modelo :"), 3, 0).Columnas(3)
                                          .Requerido(QStringLiteral("Debe ingresar un Modelo.")),
                         DeColumna("SellAuto.cModelo"), Miembro(&F::modelo, TextoRecortado));
    TxtTipo_ = t.Texto(fraImprimir, Campo("TxtTipo", QStringLiteral("Tipo :"), 4, 0).Columnas(2),
                       DeColumna("SellAuto.cTipo"), Miembro(&F::tipo, TextoRecortado));
    // The year must be 1900 or later; an empty box reads as 0 and is refused.
    TxtAno_ = t.Agregar(fraImprimir, Campo("TxtAno", QStringLiteral("Año :"), 5, 0).Comprueba(
                            {[](QWidget* c) { return ValorInicial(TextoDe(c)) < 1900; },
                             QStringLiteral("Debe ingresar un Año valido.")}),
                        CajaImporteSello("TxtAno", 4, 0, 0, fraImprimir), Miembro(&F::ano, EnteroSello));
    DBCNat_ = t.Agregar(fraImprimir, Campo("DBCNat", QStringLiteral("Naturaleza :"), 6, 0).Columnas(3)
                                         .Requerido(QStringLiteral("Debe ingresar una Naturaleza.")),
                        ListaNaturalezas("DBCNat", TipoOperacion::Autos, fraImprimir), NaturalezaDe(&F::codNat));
    TxtObserv_ = t.Texto(fraImprimir, Campo("TxtObserv", QStringLiteral("Observaciones :"), 7, 0).Columnas(3),
                         DeColumna("SellAuto.cObserv"), Miembro(&F::observ, TextoSello));
    v->addWidget(fraImprimir);

    auto* Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Each amount box takes 2 decimals and the given length, and is tied to one Importe member of
    // the row.
    const auto importe = [&](const char* nombre, const QString& rotulo, int fila, int columna, int largo,
                             Importe F::*miembro) {
        return t.Agregar(Frame1, Campo(nombre, rotulo, fila, columna), CajaImporteSello(nombre, largo, 2, 0, Frame1),
                         Miembro(miembro, ImporteSello));
    };
    TxtImporte_ = importe("TxtImporte", QStringLiteral("Importe pactado : "), 0, 0, 9, &F::impPact);
    TxtTasacion_ = importe("TxtTasacion", QStringLiteral("Tasación Vigente : "), 0, 2, 9, &F::tasacion);
    // The valuation must not be zero; the other amounts may be.
    t.AgregarRegla("TxtTasacion", {[](QWidget* c) { return ImporteANumero(TextoDe(c)).EsCero(); },
                                   QStringLiteral("Debe ingresar la Tasación.")});
    TxtAlicuota_ = importe("TxtAlicuota", QStringLiteral("Alícuota :"), 1, 0, 4, &F::alicuota);
    TxtImpuesto_ = importe("TxtImpuesto", QStringLiteral("Impuesto :"), 1, 2, 9, &F::impuesto);
    TxtRecargo_ = importe("TxtRecargo", QStringLiteral("Recargo :"), 2, 0, 9, &F::recargo);
    TxtFojas_ = importe("TxtFojas", QStringLiteral("Fojas :"), 2, 2, 9, &F::fojas);
    LblDesc_ = new QLabel(Frame1);
    LblDesc_->setObjectName(QStringLiteral("LblDesc"));
    QPalette rojo = LblDesc_->palette();
    rojo.setColor(QPalette::WindowText, Qt::red);
    LblDesc_->setPalette(rojo);
    t.Grilla(Frame1)->addWidget(LblDesc_, 3, 0, 1, 2);
    // The total is a label, not a box. CalculoImpuestoTotal writes it, and the field table shows
    // the stored total there.
    LblTotal_ = t.Valor(Frame1, Campo("LblTotal", QStringLiteral("Total :"), 3, 2), 0, Miembro(&F::totImpu, ImporteSello));
    v->addWidget(Frame1);

    const BotonesEditor botones = BotonesEditorSellos(this, v, QStringLiteral("&Anular"), kContextoAyuda);
    cmdAct_ = botones.cmdAct;
    cmdEliminar_ = botones.cmdEliminar;
    CmdSel_ = botones.CmdSel;

    // Reactions.
    listas_ = new ListasVentana(this);
    listas_->Agregar(cabecera_->Lista());
    // The receipt is not validated here: an empty box looks up receipt 0.
    AlSalirDentro(TxtRecibo_, [this] { RecordToControl(); });
    // The tax box is left out of this list because it is computed, never left after typing.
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
    // The receipt is read as a number, so leading zeros do not change the key.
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
    // The label is cleared for a row that is not annulled, so a previous row's warning does not
    // stay.
    LblDesc_->setText(f->anulado ? QStringLiteral("La retención ya esta anulada") : QString());
    // Enabled for an annulled row as well; Anular then refuses it with its own message.
    cmdEliminar_->setEnabled(true);
    campos_.Mostrar(*f);
}

void FrmP473::BlankCab() {
    // Only the receipt is cleared; the agent stays.
    TxtRecibo_->clear();
}

void FrmP473::BlankDet() {
    // Called when no row is found, this also clears the annulled warning left by an earlier row.
    cmdEliminar_->setEnabled(false);
    LblDesc_->clear();
    campos_.Limpiar();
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
    // Neither date may be after today; both are asked for first.
    return campos_.Verificar({
        {"TxtFecha2", FaltaSello([this, hoy] { return TxtFecha1_->fecha() > hoy; },
                                 QStringLiteral("La Fecha de Otorgamiento debe ser menor o igual a hoy."), TxtFecha1_)},
        {"TxtFecha2", FaltaSello([this, hoy] { return TxtFecha2_->fecha() > hoy; },
                                 QStringLiteral("La Fecha de Percepción debe ser menor o igual a hoy."), TxtFecha2_)},
    });
}

void FrmP473::CalculoImpuestoTotal() {
    // Computed from the boxes' current text. The tax goes to the tax box and the total to the
    // label.
    const CalculoAuto c = CalcularAuto(ImporteANumero(TxtImporte_->text()), ImporteANumero(TxtTasacion_->text()),
                                       ImporteANumero(TxtAlicuota_->text()), ImporteANumero(TxtRecargo_->text()),
                                       ImporteANumero(TxtFojas_->text()));
    TxtImpuesto_->setText(c.impuesto.TextoPantalla());
    LblTotal_->setText(c.total.TextoPantalla());
}

void FrmP473::ElegirNaturaleza() {
    // On a failure, the error is shown and the rate box keeps its value.
    IntentarConAviso([this] {
        // A stored receipt keeps its rate.
        if (ExisteRegistro(BD(), QStringLiteral("SellAuto"), Clave().Condicion()))
            return;
        // The car window reads nValor as a rate whatever the nature's calculation kind.
        const auto n = LeerNaturaleza(BD(), CodigoNaturaleza(DBCNat_), TipoOperacion::Autos);
        // An unknown nature leaves the rate at "0,00".
        TxtAlicuota_->setText(n ? n->valor.TextoPantalla() : QStringLiteral("0,00"));
    });
}

void FrmP473::SeleccionarAuto() {
    FrmSellAutos2 selector(this);
    // The "1=1" condition lists every brand-and-model row.
    const QString r = selector.Activar("1=1");
    if (r.isEmpty())
        return;
    // The answer has fixed widths: brand in characters 0 to 24, model in 25 to 70, and kind in 71
    // to 96, each trimmed.
    TxtMarca_->setText(r.mid(0, 25).trimmed());
    TxtModelo_->setText(r.mid(25, 46).trimmed());
    TxtTipo_->setText(r.mid(71, 26).trimmed());
}

void FrmP473::Actualizar() {
    if (!ValidoTodo())
        return;
    std::optional<FilaAuto> guardada;
    // The row is read again just before saving, since the one on screen may have been annulled
    // since it was loaded.
    if (!IntentarConAviso([&] { guardada = LeerAuto(BD(), Clave()); }))
        return;
    if (guardada && guardada->anulado) {
        AvisoSello(kYaAnulada);
        return;
    }
    if (!ConfirmaSello(QStringLiteral("Confirma la actualización?.")))
        return;
    // Done after the confirmation, so a cancelled save leaves the boxes as typed. Leer then reads
    // the cleaned text.
    for (QLineEdit* c : {TxtMarca_, TxtModelo_, TxtTipo_})
        c->setText(QuitarApostrofes(c->text()));
    FilaAuto f;
    f.clave = Clave();
    campos_.Leer(f);
    // The receipt's total is what its due date's return adds up; the amounts it comes from are typed from the first.
    switch (GuardarAuto(BD(), f, AnteFalloSellos(QStringLiteral("Total"), TxtImporte_))) {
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
    // Annulling goes through the same full validation as a save.
    if (!ValidoTodo())
        return;
    const ClaveAuto k = Clave();
    std::optional<FilaAuto> guardada;
    // The row is read first so that a missing row and an annulled one are told apart before the
    // user is asked.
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
    // AnularAuto reports the same two cases again for a row changed by another user after the read
    // above.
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
    // The selector needs an agent in the header.
    if (!HayAgenteParaSelector(*cabecera_))
        return;
    FrmSellAutos selector(this);
    const QString r = selector.Activar(cabecera_->Cuit(), "1=1", cabecera_->lblcRazSoc->text());
    if (r.isEmpty())
        return;
    // From character 12 to the end: a receipt of more than 8 digits comes whole.
    TxtRecibo_->setText(QString::number(r.mid(11).trimmed().toLongLong()));
    // Loads the receipt just set, or clears the fields if it is not stored.
    RecordToControl();
}
