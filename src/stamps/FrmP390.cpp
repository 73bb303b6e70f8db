/*
 * Edits a withholding agent's monthly stamp return. The agent, the year and month, and a sequence
 * taken from the chosen due date form the key. A field table binds the header boxes to
 * CabeceraDeclaracion, and a model holds the lines shown in the grid. Leaving the month or
 * switching the notary/car-registry option validates the key and reloads the header and lines
 * through RecordToControl. Print and preview are enabled only after Actualizar saves successfully;
 * a snapshot of the screen (guardado_) is then kept, and any later edit that makes the screen
 * differ from it disables them again.
 */
#include "stamps/FrmP390.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Validacion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"
#include "platform/ui/Reloj.h"
#include "stamps/CabeceraAgente.h"
#include "stamps/EditorSellos.h"
#include "stamps/ErroresSellos.h"
#include "stamps/FiltroImporte.h"
#include "stamps/FrmP390Add.h"
#include "stamps/FrmP390FVen.h"
#include "stamps/FrmP390Modi.h"
#include "stamps/FrmP390Sel.h"
#include "stamps/ImpresionAr390.h"
#include "stamps/ModeloLineasDeclaracion.h"
#include "stamps/RutinasSellos.h"

namespace {

// Help context passed to InstalarAyuda for this window.
constexpr int kContextoAyuda = 64;


// An auto-exclusive radio button cannot be unticked directly. Exclusivity is switched off for the
// setChecked(false) and then restored, so a blank return can show neither option ticked.
void Desmarcar(QRadioButton* o) {
    o->setAutoExclusive(false);
    o->setChecked(false);
    o->setAutoExclusive(true);
}

void Informacion(const QString& texto) {
    MsgBox(texto, Botones::Aceptar, Icono::Informacion, TituloAplicacion());
}

}  // namespace

// The constructor only builds and wires the window. No data is read until the agent and period are
// entered.
FrmP390::FrmP390(QWidget* padre) : QDialog(padre), campos_(FaltaSello) {
    setObjectName(QStringLiteral("FrmP390"));
    setWindowTitle(QStringLiteral("DDJJ Retenciones Zeroze"));
    auto* v = new QVBoxLayout(this);

    auto* fraCuit = new QGroupBox(this);
    fraCuit->setObjectName(QStringLiteral("fraCuit"));
    auto* g = new QGridLayout(fraCuit);
    // The agent and the period are the return's key (Clave()), not fields of its header.
    cabecera_ = new CabeceraAgente(VentanaSello::Declaracion, fraCuit, this);
    // Year and month are mask boxes. The code reads them through digitos(), so any mask characters
    // are ignored.
    mskAno_ = Mascara("mskAno", QStringLiteral("####"), fraCuit);
    mskMes_ = Mascara("mskMes", QStringLiteral("##"), fraCuit);
    cabecera_->Colocar(g, 3);
    g->addWidget(Rotulo(QStringLiteral("Año:"), mskAno_), 1, 0);
    g->addWidget(mskAno_, 1, 1);
    g->addWidget(Rotulo(QStringLiteral("Mes:"), mskMes_), 1, 2);
    g->addWidget(mskMes_, 1, 3);
    v->addWidget(fraCuit);

    auto* fila = new QHBoxLayout;
    // The notary/car-registry choice is shown only for agent type 4 (AlLeerTipo, BlankDet). It
    // starts on notaries.
    Frm4_ = new QGroupBox(QStringLiteral("Seleccione tipo de DDJJ a generar "), this);
    Frm4_->setObjectName(QStringLiteral("Frm4"));
    auto* h4 = new QHBoxLayout(Frm4_);
    OptEsc_ = new QRadioButton(QStringLiteral("&Escribanos"), Frm4_);
    OptEsc_->setObjectName(QStringLiteral("OptEsc"));
    OptAut_ = new QRadioButton(QStringLiteral("&Automotores"), Frm4_);
    OptAut_->setObjectName(QStringLiteral("OptAut"));
    OptEsc_->setChecked(true);
    h4->addWidget(OptEsc_);
    h4->addWidget(OptAut_);
    fila->addWidget(Frm4_);
    using C = CabeceraDeclaracion;
    TablaCampos<C>& t = campos_;
    auto* Frame1 = new QGroupBox(QStringLiteral(" Fecha Vencimiento "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // The stored due date is what the print and the records file take: it must be a date.
    TxtFVen_ = t.Fecha(Frame1, Campo("TxtFVen", QString(), 0, 0)
                                   .Requerido(QStringLiteral("Debe ingresar una Fecha de Vencimiento válida.")),
                       Miembro(&C::vencimiento));
    // Runs when the fields are cleared, for example by BlankDet. It puts a default due date in the
    // box.
    t.AlLimpiar("TxtFVen", [this](QWidget*) {
        // A car-registry return keeps the due date its week was chosen by.
        if (Tipo() == TipoDeclaracion::Automotor)
            return;
        // The earliest due date of the period's concept, or today without one.
        std::optional<QDate> vence;
        try {
            // Concept 17 is used for a notary return and 19 otherwise. A database error is
            // reported and the date falls back to today.
            vence = PrimerVencimientoSellos(BD(), Tipo() == TipoDeclaracion::Escribano ? 17 : 19, Periodo());
        } catch (const ExcepcionBD& e) {
            MostrarFallo(e, QStringLiteral("«BlankDet»"));
        }
        TxtFVen_->setFecha(vence.value_or(reloj().Hoy()));
    });
    CmdFVen_ = BotonLista("CmdFVen", QStringLiteral("Seleccionar Fecha de Vencimiento"), Frame1);
    t.Grilla(Frame1)->addWidget(CmdFVen_, 0, 1);
    fila->addWidget(Frame1);
    auto* Frame2 = new QGroupBox(QStringLiteral(" DDJJ "), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    // Original and Rectificativa are the one flag; a blank return has neither ticked.
    Opt1_ = t.Agregar(Frame2, Campo("Opt1", QString(), 0, 0).Comprueba(
                          {[this](QWidget*) { return !Opt1_->isChecked() && !Opt2_->isChecked(); },
                           QStringLiteral("Debe ingresar Original o Rectificativa.")}),
                      new QRadioButton(QStringLiteral("Original."), Frame2),
                      Enlace<C>{[](QWidget* o, const C& c) { static_cast<QRadioButton*>(o)->setChecked(c.original); },
                                [](QWidget* o, C& c) { c.original = static_cast<QRadioButton*>(o)->isChecked(); }});
    // Opt2 has no write side. The stored flag comes from Opt1 alone, and Opt2 is only ticked as
    // its opposite when a header is shown.
    Opt2_ = t.Agregar(Frame2, Campo("Opt2", QString(), 0, 1), new QRadioButton(QStringLiteral(" Rectificativa"), Frame2),
                      Enlace<C>{[](QWidget* o, const C& c) { static_cast<QRadioButton*>(o)->setChecked(!c.original); }, {}});
    for (const char* opcion : {"Opt1", "Opt2"})
        t.AlLimpiar(opcion, [](QWidget* o) { Desmarcar(static_cast<QRadioButton*>(o)); });
    fila->addWidget(Frame2);
    v->addLayout(fila);

    auto* fraImprimir = new QGroupBox(QStringLiteral(" Datos del Cheque "), this);
    fraImprimir->setObjectName(QStringLiteral("fraImprimir"));
    TxtNroCheque_ = t.Texto(fraImprimir, Campo("TxtNroCheque", QStringLiteral("N° :"), 0, 0), DeColumna("DDJJSell.nCheque"),
                            Miembro(&C::cheque));
    TxtBanco_ = t.Texto(fraImprimir, Campo("TxtBanco", QStringLiteral("Banco : "), 0, 2), DeColumna("DDJJSell.cBanco"),
                        Miembro(&C::banco));
    // Fails only on a date that is filled in but invalid. An empty cheque date passes here and is
    // covered by the all-or-nothing cheque check in ValidoTodo.
    TxtFCheque_ = t.Fecha(fraImprimir, Campo("TxtFCheque", QStringLiteral("Fecha : "), 1, 0).Comprueba(
                                           {[](QWidget* f) { return !static_cast<CajaFecha*>(f)->esValidaOVacia(); },
                                            QStringLiteral("La fecha del cheque no es válida.")}),
                          Miembro(&C::fechaCheque));
    TxtLocalidad_ = t.Texto(fraImprimir, Campo("TxtLocalidad", QStringLiteral("Localidad : "), 1, 2),
                            DeColumna("DDJJSell.cLocaBco"), Miembro(&C::localidad));
    v->addWidget(fraImprimir);

    auto* lineas = new QHBoxLayout;
    modelo_ = new ModeloLineasDeclaracion(this);
    Grid_ = new QTableView(this);
    Grid_->setAccessibleName(QStringLiteral("Líneas de la declaración"));
    Grid_->setObjectName(QStringLiteral("Grid"));
    Grid_->setModel(modelo_);
    Grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lines change only through the buttons, which test the class.
    GrillaSoloLectura(Grid_);
    Grid_->setContextMenuPolicy(Qt::NoContextMenu);
    Grid_->verticalHeader()->hide();
    Grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    lineas->addWidget(Grid_, 1);
    auto* botonesLineas = new QVBoxLayout;
    CmdAdd_ = Boton("CmdAdd", QStringLiteral("Agregar"), this);
    CmdModi_ = Boton("CmdModi", QStringLiteral("Modificar"), this);
    CmdDelete_ = Boton("CmdDelete", QStringLiteral("Borrar"), this);
    for (QPushButton* b : {CmdAdd_, CmdModi_, CmdDelete_})
        botonesLineas->addWidget(b);
    botonesLineas->addStretch();
    lineas->addLayout(botonesLineas);
    v->addLayout(lineas);

    auto* totales = new QGridLayout;
    totales->setColumnStretch(0, 1);
    // The fields added from here on go into the totals grid instead of their frames' grids.
    t.UsarGrilla(this, totales);
    // The lines' total and the balance are computed (VeoTotales), never read back.
    LblTotalGral_ = t.Valor(this, Campo("LblTotalGral", QStringLiteral("Total Impuesto"), 0, 1), 0);
    TxtPagado_ = t.Agregar(this, Campo("TxtPagado", QStringLiteral("Pagado a Cuenta "), 1, 1),
                           CajaImporteSello("TxtPagado", 9, 2, 12, this), Miembro(&C::pagado, ImporteSello));
    TxtPagado_->setAlignment(Qt::AlignRight);
    LblTotal_ = t.Valor(this, Campo("LblTotal", QStringLiteral("Total "), 2, 1), 0);
    LblTotalGral_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->addLayout(totales);

    CmdAct_ = Boton("CmdAct", QStringLiteral("&Actualizar"), this);
    cmdImprimir_ = Boton("cmdImprimir", QStringLiteral("&Imprimir"), this);
    cmdVistaPrevia_ = Boton("cmdVistaPrevia", QStringLiteral("&Vista Previa"), this);
    CmdDel_ = Boton("CmdDel", QStringLiteral("&Eliminar"), this);
    CmdSel_ = Boton("CmdSel", QStringLiteral("&Seleccionar"), this);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("&Ayuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);
    // "&Actualizar" and "&Ayuda" share Alt+A: the first in the tab order takes
    // it, and help stays on F1 (two owners would only move the focus).
    cmdAyuda_->setShortcut(QKeySequence());
    v->addLayout(FilaBotones({CmdAct_, cmdImprimir_, cmdVistaPrevia_, CmdDel_, CmdSel_, cmdAyuda_, cmdSalir_}, false));

    // Agent.
    listas_ = new ListasVentana(this);
    cabecera_->siguiente = mskAno_;
    cabecera_->mensajeNoAdmitido = QStringLiteral("El contribuyente no es un agente de retención.");
    cabecera_->focoSinFila = false;
    cabecera_->revisarTipoAlRecibir = true;
    // Choosing another agent empties the period, so the previous agent's year and month are never
    // kept.
    cabecera_->antesDeBuscar = [this] {
        AsignarTextoMascara(mskAno_, QString());
        AsignarTextoMascara(mskMes_, QString());
    };
    cabecera_->alLeerTipo = [this](int tipo) { AlLeerTipo(tipo); };
    // With no agent, the type resets to 0 (which hides the option frame) and both header and lines
    // are cleared.
    cabecera_->alVaciarse = [this] {
        AlLeerTipo(0);
        BlankCab(true);
        BlankDet(true);
    };
    CampoLista lista = cabecera_->Lista();
    // The list picker clears the period and the lines before it searches, just as typing a new
    // agent does.
    lista.antes = [this] {
        cabecera_->antesDeBuscar();
        BlankDet(true);
    };
    listas_->Agregar(lista);

    // Period and key.
    AlSalirDentro(mskAno_, [this] { BlankDet(true); });
    // Leaving the month discards the lines. The return is loaded only when the whole key,
    // including the fiscal calendar check, passes.
    AlSalirDentro(mskMes_, [this] {
        BlankDet(true);
        if (ValidoClave())
            RecordToControl(true);
    });
    for (QRadioButton* o : {OptEsc_, OptAut_})
        connect(o, &QRadioButton::clicked, this, [this] { RecordToControl(true); });
    AlEntrarDentro(TxtFVen_, [this] {
        // For agent type 2, entering the due-date box hands the focus on with PasarFoco.
        if (tipoAgente_ == 2)
            PasarFoco(TxtFVen_);
    });
    connect(CmdFVen_, &QToolButton::clicked, this, [this] { ElegirVencimiento(); });

    // Amounts and lines.
    AlSalirDentro(TxtPagado_, [this] {
        // Only the balance is recomputed here, from the total already on screen. The lines are not
        // summed again.
        VeoTotal();
        FormatearCaja(TxtPagado_);
    });
    AlPulsar(CmdAdd_, [this] { Agregar(); });
    AlPulsar(CmdModi_, [this] { Modificar(); });
    AlPulsar(CmdDelete_, [this] { Borrar(); });

    // Every value the print takes.
    for (QLineEdit* c : {static_cast<QLineEdit*>(cabecera_->msknCuit), static_cast<QLineEdit*>(mskAno_),
                         static_cast<QLineEdit*>(mskMes_), static_cast<QLineEdit*>(TxtFVen_), TxtNroCheque_, TxtBanco_,
                         static_cast<QLineEdit*>(TxtFCheque_), TxtLocalidad_, TxtPagado_})
        connect(c, &QLineEdit::textChanged, this, [this] { Cambio(); });
    for (QRadioButton* o : {Opt1_, Opt2_})
        connect(o, &QRadioButton::toggled, this, [this] { Cambio(); });
    // Line edits and reloads in the model count as changes too.
    connect(modelo_, &QAbstractItemModel::dataChanged, this, [this] { Cambio(); });
    connect(modelo_, &QAbstractItemModel::rowsInserted, this, [this] { Cambio(); });
    connect(modelo_, &QAbstractItemModel::rowsRemoved, this, [this] { Cambio(); });
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { Cambio(); });

    AlPulsar(CmdAct_, [this] { Actualizar(); });
    AlPulsar(cmdImprimir_, [this] { Imprimir(false); });
    AlPulsar(cmdVistaPrevia_, [this] { Imprimir(true); });
    AlPulsar(CmdDel_, [this] { Eliminar(); });
    AlPulsar(CmdSel_, [this] { Seleccionar(); });
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    InstalarAyuda(this, kContextoAyuda, cmdAyuda_);
    // Nothing can be printed until a save succeeds. The line buttons stay off until CargoGrid
    // finds a notary return.
    HabilitarImpresion(false);
    for (QPushButton* b : {CmdAdd_, CmdModi_, CmdDelete_})
        b->setEnabled(false);
    Frm4_->setVisible(false);
    AbrirEditorSellos(this, VentanaSello::Declaracion);
}

// Lets the window's lists refresh whenever the window is activated.
void FrmP390::AlActivarse() {
    listas_->AlActivarse();
}

// Stores the agent type read with the agent. Tipo(), ValidoFCalen and the option frame depend on
// it.
void FrmP390::AlLeerTipo(int tipo) {
    tipoAgente_ = tipo;
    Frm4_->setVisible(tipo == 4);
}

TipoDeclaracion FrmP390::Tipo() const {
    return TipoDeclaracionDe(tipoAgente_, OptEsc_->isChecked());
}

// Packs the period as year*100+month, so year 1999 and month 12 give 199912.
int FrmP390::Periodo() const {
    return mskAno_->digitos().toInt() * 100 + mskMes_->digitos().toInt();
}

// nSec_ is the sequence set by RecordToControl or ElegirVencimiento. It is 0 for notary and
// miscellaneous returns.
ClaveDeclaracion FrmP390::Clave() const {
    return {cabecera_->Cuit(), Periodo(), nSec_};
}

// The key is filled in first, and then the field table copies every bound box into the header.
CabeceraDeclaracion FrmP390::Cabecera() const {
    CabeceraDeclaracion c;
    c.clave = Clave();
    campos_.Leer(c);
    return c;
}

// Collects everything the print uses. Snapshots of it are compared to detect unsaved changes, and
// Imprimir builds the print values from it.
PantallaDeclaracion FrmP390::Pantalla() const {
    const CabeceraDeclaracion c = Cabecera();
    PantallaDeclaracion p;
    p.cuit = cabecera_->msknCuit->text();
    p.razonSocial = cabecera_->lblcRazSoc->text();
    p.ano = mskAno_->digitos().toInt();
    p.mes = mskMes_->digitos().toInt();
    p.sec = nSec_;
    p.vencimiento = c.vencimiento;
    p.original = c.original;
    p.rectificativa = Opt2_->isChecked();   // neither is ticked on a blank return
    p.cheque = c.cheque;
    p.banco = c.banco;
    p.localidad = c.localidad;
    p.fechaCheque = c.fechaCheque;
    p.lineas = modelo_->Lineas();
    // The total and the balance are read back from their labels, so they match what VeoTotales
    // last showed.
    p.total = ImporteANumero(LblTotalGral_->text());
    p.pagado = c.pagado;
    p.saldo = ImporteANumero(LblTotal_->text());
    return p;
}

// Error message box: the database's text, then the name of the step that failed.
void FrmP390::MostrarFallo(const ExcepcionBD& e, const QString& operacion) {
    MsgBox(TextoErrorBD(e) + QStringLiteral("\r") + operacion, Botones::Aceptar, Icono::Critico, TituloAplicacion());
}

// Failure handler for the save and delete calls. It shows the error with the step's name and never
// retries.
AnteFalloBD FrmP390::AnteFallo(const QString& operacion) {
    return [this, operacion](const ExcepcionBD& e) {
        MostrarFallo(e, operacion);
        return Reintento::Abandonar;
    };
}

// Disabling also drops the saved snapshot, so Cambio stops comparing until the next successful
// save. Enabling leaves the snapshot to the caller.
void FrmP390::HabilitarImpresion(bool si) {
    cmdImprimir_->setEnabled(si);
    cmdVistaPrevia_->setEnabled(si);
    if (!si)
        guardado_.reset();
}

// Does nothing when there is no snapshot. Otherwise the first change that makes the screen differ
// from the saved return withdraws printing.
void FrmP390::Cambio() {
    if (guardado_ && Pantalla() != *guardado_)
        HabilitarImpresion(false);
}

// Only agent type 2 needs car-registry due dates in the fiscal calendar for the period. A database
// error counts as not found, after it is shown.
bool FrmP390::ValidoFCalen() {
    if (tipoAgente_ != 2)
        return true;
    try {
        return !VencimientosSellos(BD(), ConceptoVencimiento(TipoDeclaracion::Automotor), Periodo()).isEmpty();
    } catch (const ExcepcionBD& e) {
        MostrarFallo(e, QStringLiteral("«ValidoFCalen»"));
        return false;
    }
}

bool FrmP390::ValidoClave() {
    const int ano = mskAno_->digitos().toInt(), mes = mskMes_->digitos().toInt();
    // The checks run in this order, each with its own message and box.
    return ValidarEnOrden({
        FaltaSello([this] { return cabecera_->Cuit() == 0; }, QStringLiteral("Debe ingresar un C.U.I.T."), cabecera_->msknCuit),
        FaltaSello([ano] { return ano < 1990; }, QStringLiteral("El año debe ser mayor a 1990."), mskAno_),
        FaltaSello([mes] { return mes < 1 || mes > 12; }, QStringLiteral("Debe ingresar un mes valido. (1..12)"), mskMes_),
        FaltaSello([this] { return !ValidoFCalen(); },
              QStringLiteral("No se encontro Fecha de Vencimiento en el Calendario Fiscal."), mskAno_),
    });
}

bool FrmP390::ValidoTodo() {
    if (!ValidoClave())
        return false;
    // Blank or whitespace-only cheque boxes count as empty.
    const bool nro = !TxtNroCheque_->text().trimmed().isEmpty(), banco = !TxtBanco_->text().trimmed().isEmpty(),
               loca = !TxtLocalidad_->text().trimmed().isEmpty(), fecha = !TxtFCheque_->estaVacia();
    // The cheque is accepted when all four parts are filled in or none are. Any mix fails.
    const bool todos = nro && banco && loca && fecha, ninguno = !nro && !banco && !loca && !fecha;
    // The cheque goes whole or not at all, asked before its date is.
    return campos_.Verificar({
        {"Opt2", FaltaSello([=] { return !todos && !ninguno; }, QStringLiteral("Los datos del cheque están incompletos."),
                            TxtNroCheque_)},
    });
}

// With false it does nothing. With true it empties the agent and the period.
void FrmP390::BlankCab(bool todo) {
    if (!todo)
        return;
    cabecera_->Vaciar();
    AsignarTextoMascara(mskAno_, QString());
    AsignarTextoMascara(mskMes_, QString());
}

// Clears the bound header fields and withdraws printing. The option frame is shown again only for
// agent type 4.
void FrmP390::BlankDet(bool conLineas) {
    campos_.Limpiar();
    HabilitarImpresion(false);
    Frm4_->setVisible(tipoAgente_ == 4);
    if (conLineas)
        modelo_->Vaciar();
    else
        VeoTotales();   // the lines kept show their total again
}

// The response has the due date in its first 10 characters (dd/MM/yyyy) and the week digit at
// index 10. That digit becomes the sequence, and -2 means the user has already been warned.
int FrmP390::SecuenciaDeVencimiento(const QString& respuesta) {
    const int semana = respuesta.mid(10, 1).toInt();
    // Week 0 would give the car-registry return the notary return's key, and its save would replace that one.
    if (tipoAgente_ == 4 && semana == 0) {
        AvisoSello(QStringLiteral("La fecha de vencimiento elegida no indica la semana del mes (0 en el Calendario Fiscal): "
                             "no sirve a la DDJJ de Automotores, que reemplazaría a la de Escribanos. "
                             "Actualice el calendario fiscal."));
        return -2;
    }
    return semana;
}

// Returns the sequence for the current return type: 0 for notary and miscellaneous, the week of
// the due date chosen for car registry, and -1 when there is none or the dialog is cancelled.
int FrmP390::VeoSecuencia() {
    switch (Tipo()) {
    case TipoDeclaracion::Escribano:
    case TipoDeclaracion::Varios: return 0;
    case TipoDeclaracion::Automotor: {
        FrmP390FVen dialogo(this);
        const QString r = dialogo.Activar(tipoAgente_, 2, mskAno_->digitos().toInt(), mskMes_->digitos().toInt());
        if (r.isEmpty())
            return -1;
        // The chosen due date is put in its box before the week is checked, so a refused week
        // still leaves the date shown.
        TxtFVen_->setFecha(QDate::fromString(r.left(10), QStringLiteral("dd/MM/yyyy")));
        return SecuenciaDeVencimiento(r);
    }
    case TipoDeclaracion::Ninguna: break;
    }
    return -1;
}

// Loads the return for the current key into the screen. With preguntar set, the sequence is worked
// out first, and a missing sequence stops the load with a request to update the calendar.
void FrmP390::RecordToControl(bool preguntar) {
    if (preguntar) {
        const int sec = VeoSecuencia();
        if (sec == -2)
            return;
        if (sec == -1) {
            AvisoSello(QStringLiteral("Debe Actualizar el calendario fiscal."));
            return;
        }
        nSec_ = sec;
    }
    try {
        // Whether the return is closed is read first, because LineasDeGrilla needs it to build the
        // lines.
        cierre_ = CierreDeclaracion(BD(), Clave());
        CargoGrid(LineasDeGrilla(BD(), tipoAgente_, Tipo(), Clave(), TxtFVen_->fecha(), cierre_ != 0));
        const std::optional<CabeceraDeclaracion> c = LeerDeclaracion(BD(), Clave());
        if (c)
            campos_.Mostrar(*c);
        else
            BlankDet(false);
    } catch (const ExcepcionBD& e) {
        MostrarFallo(e, QStringLiteral("«RecordToControl»"));
    }
    // The totals are redrawn even after a database error.
    VeoTotales();
}

void FrmP390::CargoGrid(const QList<LineaDeclaracion>& lineas) {
    // The paid amount is cleared along with the totals, so the balance worked out below starts
    // from zero paid until a stored header fills it in.
    LblTotalGral_->clear();
    TxtPagado_->clear();
    LblTotal_->clear();
    modelo_->Reemplazar(lineas);
    VeoTotales();
    MostrarLineas();
    // Lines can be added, changed or deleted only on a notary return.
    const bool escribano = Tipo() == TipoDeclaracion::Escribano;
    for (QPushButton* b : {CmdAdd_, CmdModi_, CmdDelete_})
        b->setEnabled(escribano);
}

void FrmP390::MostrarLineas() {
    if (modelo_->rowCount() > 0)
        Grid_->setCurrentIndex(modelo_->index(0, 0));
}

void FrmP390::VeoTotales() {
    const Importe total = TotalLineas(modelo_->Lineas());
    LblTotalGral_->setText(total.TextoPantalla());
    // The balance comes from the summed lines and the paid amount, and SaldoDeclaracion combines
    // them.
    LblTotal_->setText(SaldoDeclaracion(total, ImporteANumero(TxtPagado_->text())).TextoPantalla());
}

void FrmP390::VeoTotal() {
    LblTotal_->setText(
        SaldoDeclaracion(ImporteANumero(LblTotalGral_->text()), ImporteANumero(TxtPagado_->text())).TextoPantalla());
}

void FrmP390::ElegirVencimiento() {
    FrmP390FVen dialogo(this);
    // The dialog gets 1 when the notary option is ticked and 2 otherwise. An empty response means
    // the choice was cancelled.
    const QString r = dialogo.Activar(tipoAgente_, OptEsc_->isChecked() ? 1 : 2, mskAno_->digitos().toInt(),
                                      mskMes_->digitos().toInt());
    if (r.isEmpty())
        return;
    const TipoDeclaracion tipo = Tipo();
    int sec = 0;
    // Only returns other than notary and miscellaneous take their sequence from the week. A
    // refused or cancelled week leaves the date and sequence as they were.
    if (tipo != TipoDeclaracion::Escribano && tipo != TipoDeclaracion::Varios) {
        sec = SecuenciaDeVencimiento(r);
        if (sec < 0)
            return;
    }
    TxtFVen_->setFecha(QDate::fromString(r.left(10), QStringLiteral("dd/MM/yyyy")));
    nSec_ = sec;
    // The sequence is already set, so the return is reloaded without opening the due-date dialog
    // again.
    RecordToControl(false);
}

// Saves the header and the lines after full validation. A refusal from print preparation comes
// back through noImprime and is shown on its box.
void FrmP390::Actualizar() {
    if (!ValidoTodo())
        return;
    const CabeceraDeclaracion c = Cabecera();
    std::optional<FalloPreparacion> noImprime;
    if (!GuardarDeclaracion(BD(), c, modelo_->Lineas(), AnteFallo(QStringLiteral("«Actualizar»")), &noImprime)) {
        HabilitarImpresion(false);
        if (noImprime)
            AvisarQueNoImprime(*noImprime);
        return;
    }
    // A zero total gets an extra notice before the confirmation.
    if (TotalLineas(modelo_->Lineas()).EsCero())
        Informacion(QStringLiteral("El Agente no realizó retenciones en el período."));
    Informacion(QStringLiteral("Actualización realizada correctamente."));
    HabilitarImpresion(true);
    // The snapshot is taken after enabling, because HabilitarImpresion(true) keeps guardado_ and
    // Cambio compares the screen against it.
    guardado_ = Pantalla();
}

// Maps the refused field's name to a label and a box. For "Importe de la clase N", the grid row
// holding class N is selected and named by its concept, or "Clase N" when the concept is empty. An
// unrecognised name gives no label and no box.
void FrmP390::AvisarQueNoImprime(const FalloPreparacion& fallo) {
    // The box of the refused figure: a line's amount is its row of the grid,
    // the total the lines it sums, the balance the amount paid it is left after.
    const QString campo = fallo.campo;
    static const QString Linea = QStringLiteral("Importe de la clase ");
    QString rotulo;
    QWidget* caja = nullptr;
    if (campo.startsWith(Linea)) {
        const int clase = campo.mid(Linea.size()).toInt();
        for (int i = 0; i < modelo_->rowCount(); ++i)
            if (modelo_->Linea(i).clase == clase) {
                rotulo = modelo_->Linea(i).concepto.isEmpty() ? QStringLiteral("Clase %1").arg(clase)
                                                              : modelo_->Linea(i).concepto;
                Grid_->setCurrentIndex(modelo_->index(i, 0));
                caja = Grid_;
            }
    } else if (campo == QLatin1String("Total Impuesto")) {
        rotulo = campo;
        caja = Grid_;
    } else if (campo == QLatin1String("Pagado a Cuenta") || campo == QLatin1String("Total a Pagar")) {
        // The balance is reported as "Total" on the amount paid, since that is the box the user
        // can change.
        rotulo = campo == QLatin1String("Total a Pagar") ? QStringLiteral("Total") : campo;
        caja = TxtPagado_;
    }
    AvisarQueNoCabeSello(fallo, rotulo, caja);
}

// The same full validation as a save is needed before the return is deleted and confirmed. After
// deletion both the key and the details are cleared.
void FrmP390::Eliminar() {
    if (!ValidoTodo())
        return;
    if (!ConfirmaSello(QStringLiteral("Confirma Eliminar."), true))
        return;
    if (!BorrarDeclaracion(BD(), Clave(), AnteFallo(QStringLiteral("«Eliminar»"))))
        return;
    RealizadoSello(QStringLiteral("Eliminación realizada correctamente."));
    BlankCab(true);
    BlankDet(true);
}

// Without an agent that can use the selector, the details are cleared and no dialog opens.
void FrmP390::Seleccionar() {
    if (!HayAgenteParaSelector(*cabecera_)) {
        BlankDet(true);
        return;
    }
    FrmP390Sel dialogo(this);
    const QString r = dialogo.Activar(cabecera_->Cuit(), cabecera_->lblcRazSoc->text());
    if (r.isEmpty())
        return;
    // In the selector's response the year is at index 11 (4 characters) and the month at index 15
    // (2 characters). Going through toInt drops leading zeros, so "07" is put in as "7".
    AsignarTextoMascara(mskAno_, QString::number(r.mid(11, 4).toInt()));
    AsignarTextoMascara(mskMes_, QString::number(r.mid(15, 2).toInt()));
    RecordToControl(true);
}

// The add dialog answers with a fixed-width row: a 50-character concept, 13 digits of centavos,
// then an 8-digit class at index 63. For example, "0000000012345" becomes 123,45.
void FrmP390::Agregar() {
    FrmP390Add dialogo(this);
    const QString r = dialogo.Activar();
    if (r.isEmpty())
        return;
    const int clase = r.mid(63, 8).toInt();
    // A class already on the grid is refused, so each class appears on only one line.
    if (modelo_->TieneClase(clase)) {
        AvisoSello(QStringLiteral("No se pueden agregar conceptos repetidos."));
        return;
    }
    modelo_->AgregarFilaArreglo(r.left(50).trimmed(), Importe::DesdeCentavos(r.mid(50, 13).toLongLong()), clase);
    VeoTotales();
    MostrarLineas();
    Grid_->setFocus(Qt::OtherFocusReason);
}

void FrmP390::Modificar() {
    if (modelo_->rowCount() == 0)
        return;
    // With no current row, the row index -1 is clamped to the first row.
    const int fila = qMax(0, Grid_->currentIndex().row());
    const LineaDeclaracion l = modelo_->Linea(fila);
    // Lines of class 4 or lower cannot be changed here. Borrar applies the same rule for deleting.
    if (l.clase <= 4) {
        AvisoSello(QStringLiteral("Sello no permitido para modificar."));
        return;
    }
    FrmP390Modi dialogo(this);
    const QString r = dialogo.Activar(l.concepto, l.importe);
    if (r.isEmpty())
        return;
    // The modify dialog answers with the new amount in centavos.
    modelo_->CambiarImporte(fila, Importe::DesdeCentavos(r.toLongLong()));
    VeoTotales();
    MostrarLineas();
    Grid_->setFocus(Qt::OtherFocusReason);
}

void FrmP390::Borrar() {
    if (modelo_->rowCount() == 0)
        return;
    const int fila = qMax(0, Grid_->currentIndex().row());
    if (modelo_->Linea(fila).clase <= 4) {
        AvisoSello(QStringLiteral("Sello no permitido para borrar."));
        return;
    }
    modelo_->BorrarFilaArreglo(fila);
    VeoTotales();
    MostrarLineas();
    Grid_->setFocus(Qt::OtherFocusReason);
}

// Returns unless printing is enabled, which happens only while the screen still matches the last
// successful save. The print values leave out the lines and the Rectificativa flag.
void FrmP390::Imprimir(bool vistaPrevia) {
    if (!cmdImprimir_->isEnabled())
        return;
    const PantallaDeclaracion p = Pantalla();
    const ValoresBoleta v{p.cuit,    p.razonSocial, p.ano,       p.mes,         p.sec,   p.vencimiento, p.original,
                          p.cheque,  p.banco,       p.localidad, p.fechaCheque, p.total, p.pagado,      p.saldo};
    if (vistaPrevia)
        VistaPreviaAr390(BD(), v, this);
    else
        ImprimirAr390(BD(), v, this);
}
