/*
 * Edits one various stamp of SellVros at a time. The header group holds the agent, the stamp date,
 * the identification and the sequence; Clave reads them as the key. The field table campos_ ties
 * the remaining boxes to FilaVarios for showing, clearing, checking and reading. Leaving the
 * identification proposes a sequence, and leaving the sequence either loads the stamp or clears
 * the window. The amount, the rate and the calculation options keep the tax box in step.
 * Actualizar and Eliminar check the key and every field before touching the database.
 */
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
// Shared by the check before deleting and by the delete's own result, which covers a row that
// vanished between the two.
const QString kNoEsta = QStringLiteral("No se encontro el sello.");
// The document number as typed, "0" when none.
const Formato<qint64> NumeroDocumento{[](const qint64& v) { return QString::number(v); }, ValorInicial};

}  // namespace

FrmP472::FrmP472(QWidget* padre) : QDialog(padre), campos_(FaltaSello) {
    setObjectName(QStringLiteral("FrmP472"));
    setWindowTitle(QStringLiteral("Zeroze Varios."));
    auto* v = new QVBoxLayout(this);

    auto* fraCuit = new QGroupBox(this);
    fraCuit->setObjectName(QStringLiteral("fraCuit"));
    auto* g = new QGridLayout(fraCuit);
    cabecera_ = new CabeceraAgente(VentanaSello::Varios, fraCuit, this);
    // The stamp's key, not fields of the row: read by Clave(), emptied apart (BlankCab).
    TxtFecha_ = new CajaFecha(fraCuit);
    TxtFecha_->setObjectName(QStringLiteral("TxtFecha"));
    TxtIdent_ = Texto("TxtIdent", DeColumna("SellVros.IdSello"), fraCuit);
    // Three digits are typed; a proposed sequence beyond them is shown whole.
    TxtSecuencia_ = CajaImporteSello("TxtSecuencia", 3, 0, 0, fraCuit);
    // After the CUIT, the focus goes to the stamp date.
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
    using F = FilaVarios;
    TablaCampos<F>& t = campos_;
    // The nature is required; its code is what FilaVarios::codNat stores.
    DBCNaturaleza_ = t.Agregar(fraImprimir, Campo("DBCNaturaleza", QStringLiteral("Naturaleza :"), 0, 0).Columnas(3)
                                                .Requerido(QStringLiteral("Debe ingresar una Naturaleza.")),
                               ListaNaturalezas("DBCNaturaleza", TipoOperacion::Varios, fraImprimir), NaturalezaDe(&F::codNat));
    TxtEncuadre_ = t.Texto(fraImprimir, Campo("TxtEncuadre", QStringLiteral("Encuadre :"), 1, 0).Columnas(3),
                           DeColumna("SellVros.cEncuadre"), Miembro(&F::encuadre, TextoSello));
    // The kind stored is the number each item begins with (item i is kind i + 1);
    // a stored kind outside 1 to 5 (the import does not check it) shows none.
    CmbTDoc_ = t.Lista(fraImprimir, Campo("CmbTDoc", QStringLiteral("Tipo Doc. :"), 2, 0),
                       {QStringLiteral("1 - DNI"), QStringLiteral("2 - LC"), QStringLiteral("3 - LE "),
                        QStringLiteral("4 - Otros"), QStringLiteral("5 - CUIT")},
                       IndiceDe(&F::tipoDoc, 1));
    // Clearing selects the fifth item, "5 - CUIT", instead of leaving no selection; a new stamp
    // therefore defaults to a CUIT document.
    t.AlLimpiar("CmbTDoc", [](QWidget* c) { PonerIndice(c, kDocumentoCuit - 1); });
    // The two rules run in order. First, a number reading 0 is refused. Then, only when the kind
    // is 5, the trimmed text must pass the CUIT check.
    TxtnDoc_ = t.Agregar(fraImprimir,
                         Campo("TxtnDoc", QStringLiteral("Nro. Doc. :"), 2, 2)
                             .Comprueba({[](QWidget* c) { return ValorInicial(TextoDe(c)) == 0; },
                                         QStringLiteral("Debe ingresar un nro.de documento.")})
                             .Comprueba({[this](QWidget* c) {
                                             return TipoDocumento() == kDocumentoCuit && !ValidarCuit(TextoDe(c).trimmed());
                                         },
                                         QStringLiteral("Cuit Invalido.")}),
                         CajaImporteSello("TxtnDoc", 11, 0, 0, fraImprimir), Miembro(&F::nroDoc, NumeroDocumento));
    TxtApyNom_ = t.Texto(fraImprimir, Campo("TxtApyNom", QStringLiteral("Apellido y Nombre :"), 3, 0).Columnas(3)
                                          .Requerido(QStringLiteral("Debe ingresar un Apellido y Nombre.")),
                         DeColumna("SellVros.cApyNom"), Miembro(&F::apyNom, TextoSello));
    TxtMonto_ = t.Agregar(fraImprimir, Campo("TxtMonto", QStringLiteral("Monto :"), 4, 0),
                          CajaImporteSello("TxtMonto", 9, 2, 0, fraImprimir), Miembro(&F::monto, ImporteSello));
    // The calculation options (rate, fixed value, exempt) supply the amount rule and write into
    // the tax box.
    opciones_ = new OpcionesCalculo(fraImprimir, 0, QString(), this);
    // The options supply the amount's rule, not the field table's own required check.
    t.AgregarRegla("TxtMonto", opciones_->FaltaImporte(QStringLiteral("Debe ingresar un Monto.")));
    TxtImpuesto_ = t.Agregar(fraImprimir, Campo("TxtImpuesto", QStringLiteral("Impuesto :"), 6, 2),
                             CajaImporteSello("TxtImpuesto", 9, 2, 0, fraImprimir), Miembro(&F::impuesto, ImporteSello));
    // Handed over so the options can set the tax box themselves.
    opciones_->impuesto = TxtImpuesto_;
    // The options are made before the tax box (the tab order) but shown after it:
    // a stored "Exento" shows its tax as "0,00".
    opciones_->Colocar(t, fraImprimir, 5, &F::tipoCalc, &F::alicuota);
    v->addWidget(fraImprimir);

    const BotonesEditor botones = BotonesEditorSellos(this, v, QStringLiteral("&Eliminar"), kContextoAyuda);
    cmdAct_ = botones.cmdAct;
    cmdEliminar_ = botones.cmdEliminar;
    CmdSel_ = botones.CmdSel;

    // Reactions.
    listas_ = new ListasVentana(this);
    listas_->Agregar(cabecera_->Lista());
    // Emptying the agent clears the whole window, both the key boxes and the fields.
    cabecera_->alVaciarse = [this] {
        BlankCab();
        BlankDet();
    };
    // Fills the sequence the database proposes for the agent, date and identification now in the
    // boxes.
    AlSalirDentro(TxtIdent_, [this] { ProponerSecuencia(); });
    // A complete key loads the stamp. An incomplete one clears the identification and sequence,
    // resets the date to today and empties the fields.
    AlSalirDentro(TxtSecuencia_, [this] {
        if (ValidoClave()) {
            RecordToControl();
        } else {
            BlankCab();
            BlankDet();
        }
    });
    // The tax is recomputed before VeoOpt refreshes the options, so it follows the newly formatted
    // amount.
    AlSalirDentro(TxtMonto_, [this] {
        FormatearCaja(TxtMonto_);
        CalcularImpuesto();
        opciones_->VeoOpt();
    });
    AlSalirDentro(opciones_->TxtAlicuota, [this] { SalirAlicuota(); });
    // A rate or an exempt stamp fills the tax here and moves the focus on to the save button. Only
    // a fixed value stays in the box to be typed.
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
        // Formatting and selecting run in all three cases, even after the focus has left the box.
        FormatearCaja(TxtImpuesto_);
        TxtImpuesto_->selectAll();
    });
    connect(DBCNaturaleza_, &QComboBox::activated, this, [this] { ElegirNaturaleza(); });
    AlPulsar(cmdAct_, [this] { Actualizar(); });
    AlPulsar(cmdEliminar_, [this] { Eliminar(); });
    AlPulsar(CmdSel_, [this] { Seleccionar(); });

    // The window opens with today's date, empty fields and the delete button disabled.
    BlankCab();
    BlankDet();
    AbrirEditorSellos(this, VentanaSello::Varios);
}

void FrmP472::AlActivarse() {
    listas_->AlActivarse();
}

// Reads the number the chosen item begins with: "3 - LE " gives 3.
int FrmP472::TipoDocumento() const {
    return static_cast<int>(ValorInicial(CmbTDoc_->currentText()));
}

// The key is the agent's CUIT, the date, the cleaned identification and the sequence read as a
// number.
ClaveVarios FrmP472::Clave() const {
    // The identification is stored through ReemplazarApostrofes, so it is looked for so too.
    return {cabecera_->Cuit(), TxtFecha_->fecha(), ReemplazarApostrofes(SinBlancosExtremos(TxtIdent_->text())),
            static_cast<int>(ValorInicial(TxtSecuencia_->text()))};
}

void FrmP472::ProponerSecuencia() {
    // The key's sequence part goes unused; only CUIT, date and identification reach the proposal.
    const ClaveVarios k = Clave();
    // On a database failure, the error is shown and the sequence box keeps its text.
    IntentarConAviso(
        [&] { TxtSecuencia_->setText(QString::number(::ProponerSecuencia(BD(), k.cuit, k.fecha, k.idSello))); });
}

// If the read fails, the error is shown and nothing on screen changes. If no row exists, the
// fields are cleared and delete stays disabled.
void FrmP472::RecordToControl() {
    std::optional<FilaVarios> f;
    if (!IntentarConAviso([&] { f = LeerVarios(BD(), Clave()); }))
        return;
    if (!f) {
        BlankDet();
        return;
    }
    // Delete is enabled only while a stored stamp is on screen.
    cmdEliminar_->setEnabled(true);
    // The nature first: the stored option, rate and tax below are what stays.
    campos_.Mostrar(*f);
    // Called after Mostrar so the options' display matches the stored calculation kind.
    opciones_->VeoOpt();
}

// The agent is not touched here; only the stamp's own key part is reset, with the date set to the
// application clock's today.
void FrmP472::BlankCab() {
    TxtIdent_->clear();
    TxtSecuencia_->clear();
    TxtFecha_->setFecha(reloj().Hoy());
}

void FrmP472::BlankDet() {
    // Limpiar runs the AlLimpiar hooks, so the document kind goes back to CUIT.
    campos_.Limpiar();
    cmdEliminar_->setEnabled(false);
}

bool FrmP472::ValidoClave() {
    // Today is read once, so the date check compares against a single day.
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
    // The field rules run only once the key has passed.
    return campos_.Verificar();
}

void FrmP472::CalcularImpuesto() {
    // The tax is computed only under a rate; under a fixed value or exempt, the box is left to the
    // user or the options.
    if (opciones_->Tipo() == TipoCalculo::Alicuota)
        TxtImpuesto_->setText(
            ImpuestoVarios(TipoCalculo::Alicuota, ImporteANumero(TxtMonto_->text()), opciones_->Alicuota(), {}).TextoPantalla());
}

void FrmP472::SalirAlicuota() {
    // "Exento" and an empty box are no number: they become "0".
    QString t = opciones_->TxtAlicuota->text();
    // Text that reads as an amount is reformatted. Anything else becomes "0", and the tax is then
    // computed from that.
    opciones_->TxtAlicuota->setText(!t.isEmpty() && Importe::Leer(t) ? FormatearImporte(t) : QStringLiteral("0"));
    CalcularImpuesto();
}

void FrmP472::ElegirNaturaleza() {
    std::optional<Naturaleza> n;
    // On a read failure, the error is shown and the options stay as they were.
    if (!IntentarConAviso([&] { n = LeerNaturaleza(BD(), CodigoNaturaleza(DBCNaturaleza_), TipoOperacion::Varios); }))
        return;
    // An unknown nature code changes nothing.
    if (!n)
        return;
    // The nature's calculation kind: 1 is a rate, whose value goes to the rate box; 2 is a fixed
    // value, whose value goes straight to the tax box; 3 is exempt. Any other kind leaves the
    // options alone.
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
    // Because this runs first, the rate that is saved is the one the tax was just computed from.
    SalirAlicuota();   // under "Alicuota." the tax is computed again
    if (!ValidoTodo())
        return;
    if (!ConfirmaSello(QStringLiteral("Confirma la actualización?.")))
        return;
    FilaVarios f;
    f.clave = Clave();
    // The key is set apart; Leer fills only the bound fields from the boxes.
    campos_.Leer(f);
    // The stamp's tax is what its month's return adds up, computed from its amount.
    if (GuardarVarios(BD(), f, AnteFalloSellos(QStringLiteral("Impuesto"), TxtMonto_)) != ResultadoSello::Hecho)
        return;   // the failure was shown; the window keeps its content
    RealizadoSello(QStringLiteral("Actualización realizada correctamente."));
    BlankCab();   // the agent stays for the next stamp
    BlankDet();
    // Focus returns to the identification, ready for the agent's next stamp.
    TxtIdent_->setFocus(Qt::OtherFocusReason);
}

void FrmP472::Eliminar() {
    // A delete goes through the same full validation as a save, fields included.
    if (!ValidoTodo())
        return;
    const ClaveVarios k = Clave();
    bool existe = false;
    // Existence is checked by key before asking, so the user is not asked to confirm a missing
    // stamp.
    if (!IntentarConAviso([&] { existe = ExisteRegistro(BD(), QStringLiteral("SellVros"), k.Condicion()); }))
        return;
    if (!existe) {
        AvisoSello(kNoEsta);
        return;
    }
    if (!ConfirmaSello(QStringLiteral("Confirma la eliminación?."), true))
        return;
    // Any other result leaves the window as it is.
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
    // The selector needs an agent in the header.
    if (!HayAgenteParaSelector(*cabecera_))
        return;
    FrmSellVros selector(this);
    // The "1=1" condition lists every stamp of the agent.
    const QString r = selector.Activar(cabecera_->Cuit(), "1=1", cabecera_->lblcRazSoc->text());
    if (r.isEmpty())
        return;
    // The answer has fixed widths: the date sits at 11 for 10 characters, the padded
    // identification at 21 for 20, and the sequence at 41 for 3. The first 11 characters are not
    // read here.
    TxtFecha_->setFecha(QDate::fromString(r.mid(11, 10), QStringLiteral("dd/MM/yyyy")));
    TxtIdent_->setText(r.mid(21, 20).trimmed());
    // Passing through toInt drops leading zeros, so "007" shows as "7".
    TxtSecuencia_->setText(QString::number(r.mid(41, 3).toInt()));
    // Loads the stamp under the key just filled in.
    RecordToControl();
}
