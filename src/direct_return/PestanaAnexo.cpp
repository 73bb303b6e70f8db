/*
 * One annex page of the direct return, withholdings or perceptions by its TipoAnexo: a CUIT box
 * and an amount box above a grid of the annex's stored rows. Each key released in the focused CUIT
 * box searches the grid. Leaving that box stores a new agent row through AgregarFilaAnexo; leaving
 * the amount box stores the amount on the row held in fila_ through GrabarImporteAnexo, and the
 * grid is then read again. cuitFila_, fila_ and editando_ carry the row being worked on between
 * those steps, and every read and write uses the CUIT and period Cargar took from entorno_. After
 * each stored change entorno_.alCambiar runs and the annex's symbol is checked again.
 */
#include "direct_return/PestanaAnexo.h"

#include "direct_return/ImpresionDeclaracion.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CajaImporte.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/ayudantes/ImporteRegional.h"
#include "core/listas/ModeloRegistros.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/Constructores.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/CaracteresControl.h"
#include "platform/ui/Dialogos.h"

namespace {

// What tells the two annexes apart.
struct TextosAnexo {
    // Object names of the four widgets, distinct per annex.
    const char* cuit;
    const char* importe;
    const char* importar;
    const char* grilla;
    // Captions, the duplicate-agent message and the suffixes added to error titles.
    QString titulo, rotuloCuit, rotuloImporte, encabezado, mismoContribuyente, sufijoSalir, sufijoAgregar, sufijoImporte;
    SignoImporte signo;
    int largo;   // of the amount box; 0: no limit
};

// Any kind other than Retencion gets the perceptions texts. Withholdings take SignoImporte::Nunca
// and an unlimited amount box; perceptions take SignoImporte::UnaVez and ten characters.
TextosAnexo Textos(TipoAnexo tipo) {
    if (tipo == TipoAnexo::Retencion)
        return {"mskCuitRetenciones",
                "txtImporteRet",
                "cmdImportarRet",
                "dbgRetenciones",
                QStringLiteral("Retenciones"),
                QStringLiteral("C.U.I.T."),
                QStringLiteral("Importe Retenido:"),
                QStringLiteral("Importe Retenido"),
                QStringLiteral("No puede retenerse el mismo contribuyente."),
                QStringLiteral(" (AddNewLFRet)"),
                QStringLiteral(" (AddNewRet)"),
                QStringLiteral(" (txtImporteRet)"),
                SignoImporte::Nunca,
                0};
    return {"mskCuitPercepciones",
            "txtImportePer",
            "cmdImportarPer",
            "dbgPercepciones",
            QStringLiteral("Percepciones"),
            QStringLiteral("C.U.I.T.:"),
            QStringLiteral("Importe Percibido:"),
            QStringLiteral("Importe Percibido"),
            QStringLiteral("No puede percibirse el mismo contribuyente."),
            QStringLiteral(" (AddNewLFPer)"),
            QStringLiteral(" (AddNewPer)"),
            QStringLiteral(" (txtImportePer)"),
            SignoImporte::UnaVez,
            10};
}

// Grid columns: the three the user reads, then the three the system fills.
constexpr int ColumnaOrden = 0, ColumnaCuit = 1, ColumnaImporte = 2, PrimeraOculta = 3, Columnas = 6;

// A Null amount shows as an empty cell rather than a formatted zero.
QString ImporteDeValor(const QVariant& v) { return v.isNull() ? QString() : TextoImporteRegional(Importe::DesdeValor(v)); }

}   // namespace

// A grid editor: its CUIT and amount boxes add and change rows of the grid, not fields of one row.
PestanaAnexo::PestanaAnexo(QWidget* pagina, TipoAnexo tipo, Entorno entorno)
    : QObject(pagina), tipo_(tipo), entorno_(std::move(entorno)) {
    const TextosAnexo t = Textos(tipo);
    auto* g = new QGridLayout(pagina);
    cuit_ = Mascara(t.cuit, QStringLiteral("##-########-#"), pagina);
    importe_ = Monto(t.importe, pagina);
    importe_->setSigno(t.signo);
    if (t.largo > 0)
        LimitarLargo(importe_, t.largo);
    importar_ = Boton(t.importar, QStringLiteral("&Importar"), pagina);
    // The six columns follow the constants above: order, agent CUIT and amount are shown, then the
    // taxpayer's CUIT, period and record type are hidden. The stored id that IdFila reads, "Fila",
    // is in the records but is not a column.
    modelo_ = new ModeloRegistros({{QStringLiteral("Orden"), QStringLiteral("nOrden")},
                                   {QStringLiteral("C.U.I.T."), QStringLiteral("nCuitAgte"), TextoDeValor},
                                   {t.encabezado, QStringLiteral("nImporte"), ImporteDeValor},
                                   {QStringLiteral("nCuit"), QStringLiteral("nCuit"), TextoDeValor},
                                   {QStringLiteral("nPeriodo"), QStringLiteral("nPeriodo")},
                                   {QStringLiteral("cTipReg"), QStringLiteral("cTipReg")}},
                                  this);
    grilla_ = Grilla(t.grilla, modelo_, pagina);
    grilla_->setAccessibleName(t.titulo);
    for (int c = PrimeraOculta; c < Columnas; ++c)
        grilla_->setColumnHidden(c, true);
    grilla_->horizontalHeader()->setStretchLastSection(false);
    // Only the amount column takes the spare width.
    grilla_->horizontalHeader()->setSectionResizeMode(ColumnaImporte, QHeaderView::Stretch);
    g->addWidget(Rotulo(t.rotuloCuit, cuit_), 0, 0);
    g->addWidget(cuit_, 0, 1);
    g->addWidget(Rotulo(t.rotuloImporte, importe_), 0, 2);
    g->addWidget(importe_, 0, 3);
    g->addWidget(importar_, 0, 4);
    g->addWidget(grilla_, 1, 0, 1, 5);
    g->setRowStretch(1, 1);
    QWidget::setTabOrder(cuit_, importe_);
    QWidget::setTabOrder(importe_, importar_);
    QWidget::setTabOrder(importar_, grilla_);

    cuit_->installEventFilter(this);
    // Any digits in the CUIT box empty the amount box, so an amount from the last row does not
    // stay beside a new agent.
    connect(cuit_, &QLineEdit::textChanged, this, [this] {
        if (!cuit_->digitos().isEmpty())
            importe_->clear();
    });
    AlSalirDentro(cuit_, [this] { AlSalirCuit(); });
    SeleccionarAlEntrar(importe_);
    AlSalirDentro(importe_, [this] { AlSalirImporte(); });

    grilla_->installEventFilter(this);
    AlPulsarEnter(grilla_, [this] { Editar(); });
    connect(grilla_, &QTableView::doubleClicked, this, [this] { Editar(); });
    // Moving in the grid refreshes the last order number in the status bar.
    connect(grilla_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { MostrarUltimoOrden(); });
    // The grid's own deletion of a row, from its menu.
    auto* eliminar = new QAction(QStringLiteral("&Eliminar"), grilla_);
    eliminar->setObjectName(QStringLiteral("actEliminar"));
    connect(eliminar, &QAction::triggered, this, [this] { EliminarConPregunta(); });
    grilla_->addAction(eliminar);
    grilla_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QString PestanaAnexo::Titulo() const { return Textos(tipo_).titulo; }

// Built from the loaded CUIT and period, not from entorno_'s current ones.
AnexoDeclaracion PestanaAnexo::Anexo() const { return {cuitCargado_, tipo_, periodoCargado_}; }

void PestanaAnexo::Cargar() {
    // The CUIT and period are taken once here, so a change in entorno_ reaches the page only at
    // the next Cargar; the working row is dropped before reading.
    const qint64 cuit = entorno_.cuit();
    const int periodo = entorno_.periodo();
    cuitCargado_ = cuit;
    periodoCargado_ = periodo;
    cuitFila_.clear();
    fila_.reset();
    editando_ = false;
    Recargar(std::nullopt);
}

void PestanaAnexo::Vaciar() {
    // Both values at zero is what Recargar treats as nothing loaded.
    cuitCargado_ = 0;
    periodoCargado_ = 0;
    cuitFila_.clear();
    fila_.reset();
    editando_ = false;
    modelo_->limpiar();
}

void PestanaAnexo::Habilitar(bool si) {
    for (QWidget* w : {static_cast<QWidget*>(cuit_), static_cast<QWidget*>(importe_), static_cast<QWidget*>(grilla_)})
        w->setEnabled(si);
}

int PestanaAnexo::FilaActual() const {
    const QModelIndex i = grilla_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

qlonglong PestanaAnexo::IdFila(int fila) const { return modelo_->registros().valor(fila, QStringLiteral("Fila")).toLongLong(); }

// Reads the rows again; the row of that stored id is made current, else the last one.
void PestanaAnexo::Recargar(std::optional<qlonglong> actual) {
    // Nothing loaded, as after Vaciar: the grid is emptied without a read.
    if (cuitCargado_ == 0 && periodoCargado_ == 0) {
        modelo_->limpiar();
        return;
    }
    modelo_->setRegistros(LeerFilasAnexo(BD(), Anexo()));
    const int filas = modelo_->rowCount();
    if (filas == 0)
        return;
    // The last row unless the id is found: with five rows and the id on row 2, row 2 is selected,
    // while an id no longer there falls to row 4.
    int fila = filas - 1;
    if (actual)
        for (int i = 0; i < filas; ++i)
            if (IdFila(i) == *actual)
                fila = i;
    grilla_->selectRow(fila);
}

void PestanaAnexo::MostrarUltimoOrden() {
    // Only the grid the user sees speaks in the status bar.
    if (!grilla_->isVisible() || !grilla_->currentIndex().isValid())
        return;
    // A database error blanks the message instead of reporting it, since this runs on every move
    // in the grid.
    try {
        entorno_.mensaje(QStringLiteral("Ultimo Orden : %1 ")
                             .arg(UltimoOrden(BD(), cuitCargado_, tipo_, periodoCargado_)),
                         3);
    } catch (const ExcepcionBD&) {
        entorno_.mensaje(QString(), 3);
    }
}

// ---------------------------------------------------------------- the search

void PestanaAnexo::Buscar() {
    // The agents' CUITs, in grid order, go to BuscarAgenteEnGrilla with the digits typed so far.
    // cuitFila_ becomes the agent found, or empty, and AlSalirCuit later completes the box to it;
    // the status bar shows that row's load order.
    QList<qint64> agentes;
    const Registros& r = modelo_->registros();
    const int columna = r.indice(QStringLiteral("nCuitAgte"));
    for (int i = 0; i < r.cantidad(); ++i)
        agentes << r.valor(i, columna).toLongLong();
    const BusquedaAgente b = BuscarAgenteEnGrilla(agentes, cuit_->digitos());
    if (b.fila >= 0)
        grilla_->selectRow(b.fila);
    cuitFila_ = b.cuit;
    entorno_.mensaje(b.cuit.isEmpty() ? QString()
                                      : QStringLiteral("Orden de Carga:  %1 ").arg(modelo_->texto(b.fila, ColumnaOrden)),
                     2);
}

// ---------------------------------------------------------------- adding a row

void PestanaAnexo::AvisarQueNoImprime(const FalloPreparacion& fallo, QWidget* control, Rechazado rechazado) {
    // The annex prints on one form with one symbol: a row that would keep it
    // from printing is not stored, and the box keeps what was typed. The
    // message says what was refused: the agent being added, or the amount.
    const std::optional<AgentesDelSimbolo> agentes = AgentesQueNoCaben(fallo);
    // Three messages. A full symbol while adding an agent names its capacity, and a full symbol
    // caused by an amount names both counts. A field that does not fit uses
    // QueNoVaEnElFormulario's wording, then what was refused and the failure's own text.
    const bool agente = rechazado == Rechazado::Agente;
    QString texto;
    if (agentes && agente)
        texto = QStringLiteral("El anexo de «%1» no admite más agentes: su código PDF417 admite hasta %2. "
                               "El agente no se agregó.")
                    .arg(Titulo())
                    .arg(agentes->admitidos);
    else if (agentes)
        texto = QStringLiteral("El importe no se grabó: con él, los %2 agentes del anexo de «%1» no caben en su "
                               "código PDF417, que admitiría hasta %3.")
                    .arg(Titulo())
                    .arg(agentes->agentes)
                    .arg(agentes->admitidos);
    else
        texto = QueNoVaEnElFormulario(fallo, {}, QStringLiteral("su formulario"),
                                      QStringLiteral("del anexo de «%1»").arg(Titulo())) +
                (agente ? QStringLiteral("; el agente no se agregó.\r") : QStringLiteral("; el importe no se grabó.\r")) +
                fallo.texto;
    MsgBox(texto, Botones::Aceptar, Icono::Critico, cuit_->window()->windowTitle());
    ResaltarControl(control);
}

void PestanaAnexo::AvisarSiSigueSinCaber() {
    // The commit let the change through because it left the annex no worse
    // than it was stored (VigilarImpresionesAnexos): what is still too much.
    std::optional<FalloPreparacion> fallo;
    try {
        // The symbol is prepared again from the rows as stored; a database error or a symbol that
        // fits shows nothing. For example, 120 agents with 118 admitted give "2 renglones", and
        // 119 give "1 renglón".
        fallo = PrepararSimbolo(BD(), SimboloAnexo(cuitCargado_, periodoCargado_, tipo_));
    } catch (const ExcepcionBD&) {
        return;
    }
    if (!fallo)
        return;
    QString texto;
    if (const std::optional<AgentesDelSimbolo> agentes = AgentesQueNoCaben(*fallo)) {
        const int demas = agentes->agentes - agentes->admitidos;
        texto = QStringLiteral("El anexo de «%1» tiene %2 %3 de más para su formulario.")
                    .arg(Titulo())
                    .arg(demas)
                    .arg(demas == 1 ? QStringLiteral("renglón") : QStringLiteral("renglones"));
    } else {
        texto = QStringLiteral("El anexo de «%1» todavía no cabe en su formulario.\r").arg(Titulo()) + fallo->texto;
    }
    MsgBox(texto, Botones::Aceptar, Icono::Exclamacion, cuit_->window()->windowTitle());
}

void PestanaAnexo::AlSalirCuit() {
    // While an existing row is being edited, leaving the CUIT box stores nothing, so that row's
    // agent is not added a second time.
    if (editando_ || cuit_->digitos().isEmpty())
        return;
    // The digits typed are completed to the agent the search found.
    if (!cuitFila_.isEmpty())
        AsignarTextoMascara(cuit_, cuitFila_);
    const QString titulo = cuit_->window()->windowTitle();
    const QString cuit = cuit_->digitos();
    // Checks run in order: valid CUIT digits, then not the loaded taxpayer itself; either refusal
    // stores nothing.
    if (!ValidarCuit(cuit)) {
        RechazarControl(cuit_, QStringLiteral("Cuit inválido."), titulo);
        return;
    }
    if (cuit.toLongLong() == cuitCargado_) {
        RechazarControl(cuit_, Textos(tipo_).mismoContribuyente, titulo);
        return;
    }
    const TextosAnexo t = Textos(tipo_);
    std::optional<FalloPreparacion> noImprime;
    // noImprime and nueva are checked apart: a refusal reported through noImprime is shown first,
    // and only a stored row goes on. The new row becomes the working row, so the amount typed next
    // is stored on it.
    const std::optional<qlonglong> nueva = AgregarFilaAnexo(BD(), Anexo(), cuit.toLongLong(),
                                                            PreguntarReintento({titulo, t.sufijoAgregar, {}}), &noImprime);
    if (noImprime)
        AvisarQueNoImprime(*noImprime, cuit_, Rechazado::Agente);
    if (!nueva)
        return;
    cuitFila_ = cuit;
    fila_ = nueva;
    // A failed reload is reported, yet alCambiar still runs, since the row was stored.
    try {
        Recargar(nueva);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, titulo + t.sufijoSalir);
    }
    entorno_.alCambiar();
    AvisarSiSigueSinCaber();
}

// ---------------------------------------------------------------- the amount

void PestanaAnexo::AlSalirImporte() {
    // editando_ is cleared first so that the next exit from the CUIT box adds again. An empty box
    // gives no amount, and with no agent, no row or no amount nothing is stored.
    editando_ = false;
    const std::optional<Importe> importe =
        importe_->text().trimmed().isEmpty() ? std::nullopt : LeerImporteRegional(importe_->text());
    if (cuitFila_.isEmpty() || !fila_ || !importe)
        return;
    const QString titulo = cuit_->window()->windowTitle();
    std::optional<FalloPreparacion> noImprime;
    const bool grabado = GrabarImporteAnexo(BD(), Anexo(), *fila_, *importe,
                                            PreguntarReintento({titulo, Textos(tipo_).sufijoImporte, {}}), &noImprime);
    if (noImprime)
        AvisarQueNoImprime(*noImprime, importe_, Rechazado::Importe);
    if (!grabado)
        return;   // the boxes keep the amount for another try
    try {
        Recargar(fila_);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, titulo);
    }
    entorno_.alCambiar();
    AvisarSiSigueSinCaber();
    // After a stored amount the boxes are emptied for the next agent; focus returns to the CUIT
    // box only while it is visible.
    if (cuit_->isVisible())
        cuit_->setFocus();
    AsignarTextoMascara(cuit_, QString());
    importe_->clear();
    cuitFila_.clear();
    fila_.reset();
    entorno_.mensaje(QString(), 2);
}

// ---------------------------------------------------------------- editing and deleting

void PestanaAnexo::Editar() {
    const int fila = FilaActual();
    if (fila < 0)
        return;
    // The stored number is padded to eleven digits for the mask, so 2012345678 becomes
    // 02012345678.
    const QString cuit = QString::number(modelo_->valor(fila, ColumnaCuit).toLongLong()).rightJustified(11, QLatin1Char('0'));
    AsignarTextoMascara(cuit_, cuit);
    cuitFila_ = cuit;
    fila_ = IdFila(fila);
    importe_->setText(TextoImporteRegional(Importe::DesdeValor(modelo_->valor(fila, ColumnaImporte))));
    // editando_ keeps the CUIT box's exit from adding this agent again; the amount box's exit
    // clears it.
    editando_ = true;
    importe_->setFocus();
    importe_->selectAll();   // the amount typed replaces the row's
}

void PestanaAnexo::Eliminar(int fila) {
    // The id is read before the deletion and the reload change the rows.
    const qlonglong id = IdFila(fila);
    // A deletion the database refuses leaves the row where it was, as the grid then shows.
    bool eliminada = false;
    try {
        EliminarFilaAnexo(BD(), Anexo(), id);
        eliminada = true;
    } catch (const RechazoImpresion& r) {
        // Proved at the commit as a typed row is: without the row the annex
        // would no longer print (an agent's sum that no longer fits its field).
        MsgBox(QStringLiteral("El registro no se eliminó: sin él no se podría imprimir el anexo de «%1».\r").arg(Titulo()) +
                   r.Fallo().texto,
               Botones::Aceptar, Icono::Critico, cuit_->window()->windowTitle());
    } catch (const ExcepcionBD&) {
    }
    // The working row is dropped if it was this one, whether or not the deletion went through.
    if (fila_ == id) {
        cuitFila_.clear();
        fila_.reset();
        editando_ = false;
    }
    try {
        // The neighbour is chosen from the rows before the reload: the next one, else the
        // previous. Deleting row 4 of five selects what was row 3; deleting the only row gives -1,
        // so Recargar selects its last row, if there is one.
        const int siguiente = fila < modelo_->rowCount() - 1 ? fila + 1 : fila - 1;
        Recargar(siguiente >= 0 ? std::optional<qlonglong>(IdFila(siguiente)) : std::nullopt);
    } catch (const ExcepcionBD&) {
    }
    // alCambiar runs even when the deletion was refused; only a deletion that went through
    // rechecks the symbol.
    entorno_.alCambiar();
    if (eliminada)
        AvisarSiSigueSinCaber();
}

void PestanaAnexo::EliminarFilaActual() {
    if (const int fila = FilaActual(); fila >= 0)
        Eliminar(fila);
}

void PestanaAnexo::EliminarConPregunta() {
    const int fila = FilaActual();
    if (fila < 0)
        return;
    // Only an explicit Yes deletes; any other answer leaves the row.
    if (MsgBox(QStringLiteral("El registro (") + modelo_->texto(fila, ColumnaCuit)
                   + QStringLiteral(") será eliminado permanentemente.\r¿Está seguro?"),
               Botones::SiNo, Icono::Pregunta, QStringLiteral("Atención"))
        != vbYes)
        return;
    Eliminar(fila);
}

bool PestanaAnexo::eventFilter(QObject* objeto, QEvent* evento) {
    // Each key released while typing a CUIT searches the grid.
    if (objeto == cuit_ && evento->type() == QEvent::KeyRelease && cuit_->hasFocus()) {
        Buscar();
        // Returning false lets the box handle the key as usual.
        return false;
    }
    if (objeto == grilla_ && evento->type() == QEvent::KeyPress) {
        // Delete in the grid removes the current row without the question the menu asks, and the
        // key is consumed.
        if (static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
            EliminarFilaActual();
            return true;
        }
    }
    return QObject::eventFilter(objeto, evento);
}
