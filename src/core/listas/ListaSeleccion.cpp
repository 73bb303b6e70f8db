/*
 * A modal pick-list: a search box over a read-only grid whose rows a subclass supplies through
 * ConsultaFilas. The first show loads them once into ModeloRegistros. Each keystroke then searches
 * only the loaded rows of one column, compared through TextoComparable, and Anterior/Siguiente
 * step between matches. Enter in the grid, a double click or Aceptar builds the record from
 * CamposRespuesta, puts it on the clipboard and accepts. Enter in the search box only fills it and
 * moves the focus.
 */
#include "core/listas/ListaSeleccion.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/listas/SeleccionPortapapeles.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Portapapeles.h"

// Decomposes to NFD, drops every non-spacing mark except a combining tilde right after n or N,
// then recomposes and case-folds. Thus "José" becomes "jose" while "PEÑA" becomes "peña", so a
// search for "pena" does not find it.
QString TextoComparable(const QString& s) {
    const QString d = s.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    for (qsizetype i = 0; i < d.size(); ++i) {
        const QChar c = d.at(i);
        if (c.category() == QChar::Mark_NonSpacing) {
            // The tilde of ñ makes another letter in Spanish; other accents are ignored.
            const bool enie = c.unicode() == 0x0303 && !r.isEmpty() && (r.back() == u'n' || r.back() == u'N');
            if (!enie)
                continue;
        }
        r += c;
    }
    return r.normalized(QString::NormalizationForm_C).toCaseFolded();
}

// The loop does not stop at the first hit, so the last column whose campo matches campoBusqueda
// (ignoring case) is searched. With none, columnaBusqueda_ stays -1 and nothing ever matches.
ListaSeleccion::ListaSeleccion(Definicion def, QWidget* padre)
    : QDialog(padre), def_(std::move(def)) {
    setObjectName(def_.nombre);
    setWindowTitle(def_.titulo);
    setModal(true);

    modelo_ = new ModeloRegistros(def_.columnas, this);
    for (int i = 0; i < def_.columnas.size(); ++i)
        if (def_.columnas[i].campo.compare(def_.campoBusqueda, Qt::CaseInsensitive) == 0)
            columnaBusqueda_ = i;

    txtBuscar_ = new QLineEdit(this);
    txtBuscar_->setObjectName(QStringLiteral("txtBuscar"));
    // What a screen reader says: the search box and the list by what they hold.
    txtBuscar_->setAccessibleName(QStringLiteral("Buscar"));
    grilla_ = new QTableView(this);
    grilla_->setObjectName(QStringLiteral("dbgLista"));
    grilla_->setAccessibleName(def_.titulo);
    grilla_->setModel(modelo_);
    GrillaSoloLectura(grilla_);
    grilla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grilla_->setSelectionMode(QAbstractItemView::SingleSelection);
    grilla_->verticalHeader()->hide();
    grilla_->horizontalHeader()->setStretchLastSection(true);

    cmdAnterior_ = new QPushButton(QStringLiteral("&Anterior"), this);
    cmdAnterior_->setObjectName(QStringLiteral("cmdAnterior"));
    cmdSiguiente_ = new QPushButton(QStringLiteral("&Siguiente"), this);
    cmdSiguiente_->setObjectName(QStringLiteral("cmdSiguiente"));
    cmdCancelar_ = new QPushButton(def_.conAceptar ? QStringLiteral("Cancelar") : QStringLiteral("&Cancelar"), this);
    cmdCancelar_->setObjectName(QStringLiteral("cmdCancelar"));
    // Without autoDefault, Enter never clicks whichever of these has the focus. Enter is left to
    // eventFilter and to cmdAceptar_, the only default button when present.
    for (QPushButton* b : {cmdAnterior_, cmdSiguiente_, cmdCancelar_})
        b->setAutoDefault(false);

    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdAnterior_);
    botones->addWidget(cmdSiguiente_);
    botones->addStretch();
    if (def_.conAceptar) {
        cmdAceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
        cmdAceptar_->setObjectName(QStringLiteral("cmdAceptar"));
        cmdAceptar_->setDefault(true);
        botones->addWidget(cmdAceptar_);
        connect(cmdAceptar_, &QPushButton::clicked, this, &ListaSeleccion::Responder);
    }
    botones->addWidget(cmdCancelar_);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(txtBuscar_);
    capa->addWidget(grilla_, 1);
    capa->addLayout(botones);
    resize(480, 360);

    setTabOrder(txtBuscar_, grilla_);
    setTabOrder(grilla_, cmdAnterior_);
    setTabOrder(cmdAnterior_, cmdSiguiente_);
    if (cmdAceptar_) {
        setTabOrder(cmdSiguiente_, cmdAceptar_);
        setTabOrder(cmdAceptar_, cmdCancelar_);
    } else {
        setTabOrder(cmdSiguiente_, cmdCancelar_);
    }

    // Buscar runs on every edit. The text eventFilter writes is set under a signal blocker, so it
    // does not search again.
    connect(txtBuscar_, &QLineEdit::textChanged, this, [this] { Buscar(); });
    connect(cmdAnterior_, &QPushButton::clicked, this, [this] { MoverCoincidencia(-1); });
    connect(cmdSiguiente_, &QPushButton::clicked, this, [this] { MoverCoincidencia(1); });
    connect(cmdCancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(grilla_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            Responder();
    });
    txtBuscar_->installEventFilter(this);
    grilla_->installEventFilter(this);
}

int ListaSeleccion::FilaActual() const {
    const QModelIndex i = grilla_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

int ListaSeleccion::CantidadFilas() const {
    return modelo_->rowCount();
}

// cargada_ is set before the query, so a failed or explicit load also keeps showEvent from loading
// again. The model is emptied after any failure. Retry reruns the whole query. An answer of 0
// means the error was not a lock and gets its own box. Any other answer returns false with no box.
bool ListaSeleccion::Cargar() {
    cargada_ = true;
    for (;;) {
        try {
            const ConsultaLista c = ConsultaFilas();
            modelo_->Cargar(BD(), c.sql, c.params, def_.otrosCampos);
            break;
        } catch (const ExcepcionBD& e) {
            // A failed query must not pass for an empty list. Another user's
            // lock passes: the lock box, as the saves show it, offers Retry.
            modelo_->limpiar();
            const int respuesta = ErrorDeBloqueo(e);
            if (respuesta == vbRetry)
                continue;
            if (respuesta == 0)
                MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
            return false;
        }
    }
    // An empty list still counts as loaded. The box and the disabled search field come only when
    // mensajeVacio is set.
    if (CantidadFilas() == 0) {
        if (!def_.mensajeVacio.isEmpty()) {
            MsgBox(def_.mensajeVacio, Botones::Aceptar, Icono::Informacion, QStringLiteral("Atención"));
            txtBuscar_->setEnabled(false);
        }
        return true;
    }
    IrAFila(0);
    return true;
}

void ListaSeleccion::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only a show that comes before any Cargar centers the window and focuses the search box.
    if (!cargada_) {
        CentrarFormulario(parentWidget(), this);
        Cargar();
        if (txtBuscar_->isEnabled())
            txtBuscar_->setFocus();
    }
}

void ListaSeleccion::IrAFila(int fila) {
    if (fila < 0 || fila >= CantidadFilas())
        return;
    const QModelIndex i = modelo_->index(fila, 0);
    grilla_->setCurrentIndex(i);
    grilla_->scrollTo(i);
}

bool ListaSeleccion::Coincide(int fila, const QString& buscado) const {
    if (columnaBusqueda_ < 0)
        return false;
    // buscado is already in comparable form, so only the row's text is converted here. An empty
    // buscado is contained in every row.
    return TextoComparable(modelo_->texto(fila, columnaBusqueda_)).contains(buscado);
}

void ListaSeleccion::Buscar() {
    const int n = CantidadFilas();
    if (n == 0)
        return;
    const QString buscado = TextoComparable(txtBuscar_->text());
    // Clearing the box goes back to the first row.
    if (buscado.isEmpty()) {
        IrAFila(0);
        return;
    }
    // The typed text is data: compared on the loaded rows, never part of a query.
    for (int f = 0; f < n; ++f)
        if (Coincide(f, buscado)) {
            IrAFila(f);
            return;
        }
    // With no row matching, the default UltimaFila leaves the last row current (n - 1), and
    // PrimeraFila goes to row 0.
    IrAFila(def_.sinCoincidencia == SinCoincidencia::PrimeraFila ? 0 : n - 1);
}

void ListaSeleccion::MoverCoincidencia(int paso) {
    const QString buscado = TextoComparable(txtBuscar_->text());
    // The walk starts one row past the current one. From -1 with paso 1 it starts at row 0. With
    // an empty box every row matches, so the buttons step one row at a time.
    for (int f = FilaActual() + paso; f >= 0 && f < CantidadFilas(); f += paso)
        if (Coincide(f, buscado)) {
            IrAFila(f);
            return;
        }
    // No further match: the list stays where it is.
}

void ListaSeleccion::Responder() {
    const int fila = FilaActual();
    if (fila < 0)
        return;
    // The clipboard is emptied first, so only the tagged record stays on it.
    Portapapeles::Limpiar();
    Portapapeles::PonerTexto(SeleccionPortapapeles::Armar(def_.etiqueta, CamposRespuesta(fila)));
    accept();
}

bool ListaSeleccion::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        // Column 1 is taken as the row's name. It is copied only when the grid has a second
        // column. Blocking the box's signals keeps Buscar from moving the current row.
        if (enter && o == txtBuscar_) {
            // The box takes the current row's name and the focus moves on to the
            // grid; the row stays the one the user was on.
            const int fila = FilaActual();
            if (fila >= 0 && modelo_->columnCount() > 1) {
                const QSignalBlocker bloqueo(txtBuscar_);
                txtBuscar_->setText(modelo_->texto(fila, 1));
            }
            // By the tab order set in the constructor, the next child after the box is the grid.
            focusNextChild();
            return true;
        }
        if (enter && o == grilla_) {
            Responder();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
