/*
 * Implements the activity picker: a catalogue tree above a scrolling grid of CantidadFilas rows,
 * each holding a code, a description and a rate. The F2267 variant adds a movement box and a date
 * to each row. Rows are filled from a tree double-click, from a code typed into a row, or from the
 * taxpayer's stored activities. Focus events on the row widgets reach eventFilter, which maps each
 * widget to its row through its "Index" property and runs the enter and leave handlers. Each row
 * remembers the code and name it was last given, so a code that did not change on leaving keeps
 * the rate the user typed.
 */
#include "registry/SelectorActividades.h"

#include "core/ventanas/AvanceBarra.h"
#include "core/ventanas/Constructores.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CajaImporte.h"
#include "core/ventanas/Constructores.h"
#include "core/ayudantes/Controles.h"
#include "platform/ui/SalidaCaja.h"
#include "core/ayudantes/Importes.h"
#include "core/inicio/Puntero.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Regional.h"
#include "platform/ui/Reloj.h"

namespace {

// Tree nodes carry their key with this suffix, and alClicNodo removes it before reading the code.
constexpr int RolClave = Qt::UserRole;       // node key: code + " ID"
constexpr int RolEtiqueta = Qt::UserRole + 1;  // node tag: "Categorías", "Actividad"
const QString SufijoClave = QStringLiteral(" ID");
// The rate limit alSalirAlicuota enforces: 0 to 99.99, both ends included.
constexpr double AlicuotaMaxima = 99.99;

// A closed folder that shows as open while its node is selected.
QIcon IconoCarpeta() {
    QIcon i = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
    i.addPixmap(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16), QIcon::Selected);
    return i;
}

// Draws an empty or ticked check box with the running style, so activity nodes show ticked while
// selected.
QPixmap Casilla(bool marcada) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    QStyleOptionButton op;
    op.rect = QRect(1, 1, 14, 14);
    op.state = QStyle::State_Enabled | (marcada ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &op, &pintor);
    return p;
}

QIcon IconoActividad() {
    QIcon i(Casilla(false));
    i.addPixmap(Casilla(true), QIcon::Selected);
    return i;
}

}  // namespace

// Builds the splitter with the tree on top and the grid underneath. Grid column 0 holds the row
// buttons, so the headings begin at column 1, and row 0 holds the headings.
SelectorActividades::SelectorActividades(Variante variante, QWidget* padre) : QWidget(padre), variante_(variante) {
    setObjectName("SelectorActividades");
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);

    divisor_ = new QSplitter(Qt::Vertical, this);
    divisor_->setChildrenCollapsible(false);
    divisor_->setHandleWidth(4);
    capa->addWidget(divisor_);

    arbol_ = new QTreeWidget(divisor_);
    arbol_->setObjectName("tvwCategorias");
    arbol_->setHeaderHidden(true);
    arbol_->setAccessibleName(QStringLiteral("Categorías de actividades"));
    arbol_->setColumnCount(1);
    arbol_->installEventFilter(this);
    // The root carries no key, so clicking it never sets a pending activity.
    raiz_ = new QTreeWidgetItem(arbol_, QStringList{QStringLiteral("Categorías")});
    raiz_->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon));
    raiz_->setData(0, RolEtiqueta, QStringLiteral("Categorías"));
    connect(arbol_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { alClicNodo(n); });
    connect(arbol_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*) { alDobleClicNodo(); });
    // Only the root changes its icon on expand and collapse; the other folders use the selected
    // state of IconoCarpeta.
    auto raizIcono = [this](QTreeWidgetItem* n, bool abierta) {
        if (n == raiz_)
            n->setIcon(0, QApplication::style()->standardIcon(abierta ? QStyle::SP_DirOpenIcon
                                                                      : QStyle::SP_DirClosedIcon));
    };
    connect(arbol_, &QTreeWidget::itemExpanded, this, [raizIcono](QTreeWidgetItem* n) { raizIcono(n, true); });
    connect(arbol_, &QTreeWidget::itemCollapsed, this, [raizIcono](QTreeWidgetItem* n) { raizIcono(n, false); });

    area_ = Desplazable(divisor_);
    area_->setAccessibleName(QStringLiteral("Actividades"));
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area_->verticalScrollBar()->setObjectName("vsbRubros");
    // Handle 1 is the bar between the tree and the grid.
    divisor_->handle(1)->setObjectName("picResize");
    divisor_->handle(1)->setCursor(Qt::SizeVerCursor);

    picActividades_ = new QWidget;
    picActividades_->setObjectName("picActividades");
    auto* grilla = new QGridLayout(picActividades_);
    grilla->setContentsMargins(2, 2, 2, 2);
    grilla->setHorizontalSpacing(2);
    grilla->setVerticalSpacing(1);
    area_->setWidget(picActividades_);
    // Row 0 holds the column headings; the ten rows follow.
    QStringList encabezados{QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Alícuota")};
    if (variante_ == Variante::F2267) encabezados << QStringLiteral("Alta/Baja") << QStringLiteral("Fecha");
    for (int c = 0; c < encabezados.size(); ++c) grilla->addWidget(new QLabel(encabezados[c], picActividades_), 0, c + 1);
    for (int i = 0; i < CantidadFilas; ++i) crearFila(i);
    // The description column takes the spare width, and the stretch row under the last grid row
    // keeps the rows packed at the top.
    grilla->setColumnStretch(2, 1);
    grilla->setRowStretch(CantidadFilas + 1, 1);

    menu_ = new QMenu(this);
    menu_->setObjectName("mnuPopup");
    accionEliminar_ = menu_->addAction(QStringLiteral("&Eliminar Actividad"));
    accionEliminar_->setObjectName("mnuEliminarRubro");
    // A filaMenu_ of -1 marks a menu opened on a locked row, and nothing is removed in that case.
    connect(accionEliminar_, &QAction::triggered, this, [this] {
        if (filaMenu_ >= 0) EliminarFilaActividad(filaMenu_);
    });
}

// Every row widget gets its row number in the "Index" property, which eventFilter reads back to
// tell which row an event belongs to.
void SelectorActividades::crearFila(int i) {
    Fila f;
    auto* grilla = static_cast<QGridLayout*>(picActividades_->layout());
    auto indice = [i](QWidget* w, const char* nombre) {
        w->setObjectName(nombre);
        w->setProperty("Index", i);
    };
    f.boton = new QToolButton(picActividades_);
    indice(f.boton, "cmdRow");
    f.boton->setFocusPolicy(Qt::NoFocus);
    f.boton->setFixedWidth(14);
    f.boton->installEventFilter(this);

    f.codigo = new CajaMascara(QStringLiteral("######"), picActividades_);
    indice(f.codigo, "msknCodRubro");
    f.codigo->setFixedWidth(60);
    f.codigo->installEventFilter(this);
    // Each edit of the code box goes through alCambiarCodigo, which empties the description except
    // in the Mantenimiento variant.
    connect(f.codigo, &QLineEdit::textChanged, this, [this, i] { alCambiarCodigo(i); });

    f.nombre = new QLabel(picActividades_);
    indice(f.nombre, "lblcNomRubro");
    f.nombre->setAutoFillBackground(true);
    f.nombre->setFrameShape(QFrame::Panel);
    f.nombre->setFrameShadow(QFrame::Sunken);

    f.alicuota = new CajaImporte(picActividades_);
    indice(f.alicuota, "txtAlicuota");
    f.alicuota->setAlignment(Qt::AlignRight);
    f.alicuota->setFixedWidth(70);
    f.alicuota->installEventFilter(this);

    grilla->addWidget(f.boton, i + 1, 0);
    grilla->addWidget(f.codigo, i + 1, 1);
    grilla->addWidget(f.nombre, i + 1, 2);
    grilla->addWidget(f.alicuota, i + 1, 3);
    // Named by column and row, as a screen reader says them.
    NombrarCelda(f.boton, QStringLiteral("Fila de actividad"), i + 1);
    NombrarCelda(f.codigo, QStringLiteral("Código de actividad"), i + 1);
    NombrarCelda(f.alicuota, QStringLiteral("Alícuota de actividad"), i + 1);
    f.nombre->setAccessibleDescription(QStringLiteral("Descripción de actividad %1").arg(i + 1));

    if (variante_ == Variante::F2267) {
        f.movimiento = new QComboBox(picActividades_);
        indice(f.movimiento, "cboAltaBajaAct");
        llenarMovimientos(f.movimiento);
        f.movimiento->installEventFilter(this);
        f.fecha = new CajaFecha(picActividades_);
        indice(f.fecha, "fudAltaBajaAct");
        f.fecha->setFecha(reloj().Hoy());
        f.fecha->installEventFilter(this);
        grilla->addWidget(f.movimiento, i + 1, 4);
        grilla->addWidget(f.fecha, i + 1, 5);
        NombrarCelda(f.movimiento, QStringLiteral("Alta o baja de actividad"), i + 1);
        NombrarCelda(f.fecha, QStringLiteral("Fecha de alta o baja de actividad"), i + 1);
    }
    filas_.append(f);
    // The tab order links the previous row's last box to this row's code: the date in F2267, the
    // rate otherwise.
    if (i > 0) {
        QWidget::setTabOrder(filas_[i - 1].fecha ? static_cast<QWidget*>(filas_[i - 1].fecha) : filas_[i - 1].alicuota,
                             f.codigo);
    }
    QWidget::setTabOrder(f.codigo, f.alicuota);
    if (f.movimiento) {
        QWidget::setTabOrder(f.alicuota, f.movimiento);
        QWidget::setTabOrder(f.movimiento, f.fecha);
    }
    connect(f.boton, &QToolButton::clicked, this, [this, i] { alPulsarFila(i, false); });
    pintarFila(i, false);
}

// The item data runs Alta 0, Baja 1, "--" 2, and the "--" entry is selected by default; vaciarFila
// returns to it.
void SelectorActividades::llenarMovimientos(QComboBox* combo) {
    combo->clear();
    combo->addItem(QStringLiteral("Alta"), 0);
    combo->addItem(QStringLiteral("Baja"), 1);
    combo->addItem(QStringLiteral("--"), 2);
    combo->setCurrentIndex(2);
}

// Both pointers may be null; the status text and the progress bar are then skipped.
void SelectorActividades::EnlazarEstado(QStatusBar* barra, QProgressBar* progreso) {
    barraEstado_ = barra;
    progreso_ = progreso;
}

void SelectorActividades::textoEstado(const QString& texto) {
    if (barraEstado_) barraEstado_->showMessage(texto);
}

// Reads the catalogue and adds three levels under the root: categories, divisions and activities.
// When the read fails it shows the error, hides the bar and returns before adding any node, and
// arbolCargado_ is not set.
void SelectorActividades::CargarArbolCategorias(BaseDatos& bd) {
    PunteroOcupado espera;
    if (progreso_) {
        progreso_->setRange(0, 100);
        progreso_->setValue(0);
        progreso_->show();
        if (variante_ == Variante::F2267) progreso_->raise();
    }
    QList<CategoriaCatalogo> catalogo;
    try {
        catalogo = LeerCatalogoActividades(bd);
    } catch (const ExcepcionBD& e) {
        if (progreso_) progreso_->hide();
        PunteroNormal();
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, QStringLiteral("Error (CargarArbolCategorias)"));
        return;
    }
    const QIcon carpeta = IconoCarpeta();
    const QIcon actividad = IconoActividad();
    // The bar by the kit's pace: a catalogue read fast costs no redraw per category.
    AvanceBarra avance(progreso_);
    for (int c = 0; c < catalogo.size(); ++c) {
        // The percentage is worked out only inside the loop, so an empty catalogue never divides
        // by zero; with four categories the bar shows 0, 25, 50 and 75.
        avance.Valor(c * 100 / catalogo.size());
        const CategoriaCatalogo& categoria = catalogo[c];
        auto* nodoCat = new QTreeWidgetItem(raiz_, QStringList{categoria.descripcion});
        nodoCat->setData(0, RolClave, categoria.clave + SufijoClave);
        nodoCat->setIcon(0, carpeta);
        for (const DivisionCatalogo& division : categoria.divisiones) {
            auto* nodoDiv = new QTreeWidgetItem(nodoCat, QStringList{division.descripcion});
            nodoDiv->setData(0, RolClave, division.clave + SufijoClave);
            nodoDiv->setIcon(0, carpeta);
            for (const RubroCatalogo& rubro : division.rubros) {
                auto* nodo = new QTreeWidgetItem(nodoDiv, QStringList{rubro.nombre});
                nodo->setData(0, RolClave, QString::number(rubro.codigo) + SufijoClave);
                nodo->setData(0, RolEtiqueta, QStringLiteral("Actividad"));
                nodo->setIcon(0, actividad);
                // A division numbered like an activity would share its key; the
                // activity nodes are looked up apart, so the activity wins.
                nodosRubro_.insert(rubro.codigo, nodo);
            }
        }
    }
    arbolCargado_ = true;
    avance.Mostrar();
    if (progreso_) progreso_->hide();
    textoEstado({});
}

// A row counts as used when its code box reads as a number; the description plays no part.
bool SelectorActividades::FilaUsada(int fila) const {
    return LeerCodigo(filas_.at(fila).codigo->text()).has_value();
}

// Only row 0 is checked, since removing a row moves the rows below it up.
bool SelectorActividades::HayActividades() const { return FilaUsada(0); }

bool SelectorActividades::ExisteRubro(qlonglong codigo) const {
    for (const Fila& f : filas_) {
        const auto n = LeerCodigo(f.codigo->text());
        if (n && *n == codigo) return true;
    }
    return false;
}

// Returns -1 when all rows are used.
int SelectorActividades::PrimeraFilaLibre() const {
    for (int i = 0; i < CantidadFilas; ++i)
        if (!FilaUsada(i)) return i;
    return -1;
}

// Fails without changing anything when the row is out of range, when the code is already in any
// row (the target row included), when the catalogue has no such code, or when the read fails,
// which also shows the error. It reads through BD(), not through a database passed in.
bool SelectorActividades::AsignarRubro(qlonglong codigo, int fila) {
    if (fila < 0 || fila >= CantidadFilas || ExisteRubro(codigo)) return false;
    std::optional<RubroCatalogo> r;
    try {
        r = BuscarRubro(BD(), codigo);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, QStringLiteral("Error"));
        return false;
    }
    if (!r) return false;
    Fila& f = filas_[fila];
    // The code first: the forms that empty the name on a code change see it filled after.
    AsignarTextoMascara(f.codigo, QString::number(r->codigo));
    f.nombre->setText(r->nombre);
    f.alicuota->setText(FormatearAlicuota(r->alicuota));
    // Remembered so that alSalirCodigo can tell an unchanged code from a new one.
    f.codigoAsignado = r->codigo;
    f.nombreAsignado = r->nombre;
    return true;
}

// F2267 lists the activities by code and the other variant by stored position. Only the first rows
// fit on screen; for example, with 13 stored activities rows 0 to 9 are filled, the last three
// codes go into noMostradas_, and a notice is shown. In F2267 the code boxes of the loaded rows
// are disabled, which locks those rows against replacement and removal.
void SelectorActividades::CargarActividades(BaseDatos& bd, const QString& cuit) {
    if (variante_ == Variante::F2267 && cuit.trimmed().isEmpty()) return;
    const QList<ActividadContribuyente> lista = LeerActividades(
        bd, cuit, variante_ == Variante::F2267 ? OrdenActividades::PorCodigo : OrdenActividades::PorPosicion);
    noMostradas_.clear();
    for (int i = CantidadFilas; i < lista.size(); ++i) noMostradas_.append(lista[i].codRubro);
    for (int i = 0; i < lista.size() && i < CantidadFilas; ++i) {
        Fila& f = filas_[i];
        AsignarTextoMascara(f.codigo, QString::number(lista[i].codRubro));
        f.nombre->setText(lista[i].nombre);
        f.alicuota->setText(FormatearAlicuota(lista[i].alicuota));
        f.codigoAsignado = lista[i].codRubro;
        f.nombreAsignado = lista[i].nombre;
        if (variante_ == Variante::F2267) f.codigo->setEnabled(false);
    }
    if (!noMostradas_.isEmpty())
        MsgBox(QStringLiteral("El contribuyente tiene más de 10 actividades; se muestran las 10 primeras."),
               Botones::Aceptar, Icono::Informacion, window()->windowTitle());
}

// Empties the row's boxes and sets codigoAsignado to -1, meaning no activity; whether the code box
// is enabled stays as it was.
void SelectorActividades::vaciarFila(int i) {
    Fila& f = filas_[i];
    AsignarTextoMascara(f.codigo, QString());
    f.nombre->clear();
    f.alicuota->clear();
    f.codigoAsignado = -1;
    f.nombreAsignado.clear();
    if (f.movimiento) {
        f.movimiento->setCurrentIndex(2);
        f.fecha->setFecha(reloj().Hoy());
    }
}

// Also unlocks every code box and forgets the pending text and the hidden codes.
void SelectorActividades::LimpiarFilas() {
    for (int i = 0; i < CantidadFilas; ++i) {
        vaciarFila(i);
        filas_[i].codigo->setEnabled(true);
    }
    textoPendiente_.clear();
    noMostradas_.clear();
}

void SelectorActividades::copiarFila(int desde, int hacia) {
    Fila& d = filas_[hacia];
    const Fila& o = filas_.at(desde);
    AsignarTextoMascara(d.codigo, o.codigo->text());
    d.nombre->setText(o.nombre->text());
    d.alicuota->setText(o.alicuota->text());
    d.codigoAsignado = o.codigoAsignado;
    d.nombreAsignado = o.nombreAsignado;
    // Its own lock only: the page may be behind another tab, which disables it.
    d.codigo->setEnabled(o.codigo->isEnabledTo(picActividades_));
    // Only F2267 rows have a movement and a date, and there both rows have them.
    if (d.movimiento) {
        d.movimiento->setCurrentIndex(o.movimiento->currentIndex());
        d.fecha->setFecha(o.fecha->fecha());
    }
}

// Moves every row below `fila` up by one, then empties and unlocks the last row. For example,
// removing row 2 copies rows 3 to 9 into rows 2 to 8. ResaltarFila(CantidadFilas) matches no row,
// so it clears every highlight.
void SelectorActividades::EliminarFilaActividad(int fila) {
    if (fila < 0 || fila >= CantidadFilas) return;
    for (int i = fila; i < CantidadFilas - 1; ++i) copiarFila(i + 1, i);
    vaciarFila(CantidadFilas - 1);
    filas_[CantidadFilas - 1].codigo->setEnabled(true);
    ResaltarFila(CantidadFilas);
}

// Colours the row's boxes with the application's highlight or window colours, and sets the
// button's "Resaltada" property to match.
void SelectorActividades::pintarFila(int fila, bool resaltada) {
    const Fila& f = filas_.at(fila);
    const QPalette base = QApplication::palette();
    const QColor fondo = resaltada ? base.color(QPalette::Highlight) : base.color(QPalette::Window);
    const QColor texto = resaltada ? base.color(QPalette::HighlightedText) : base.color(QPalette::ButtonText);
    QList<QWidget*> controles{f.codigo, f.nombre, f.alicuota};
    if (f.movimiento) controles << f.movimiento << f.fecha;
    for (QWidget* w : controles) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, fondo);
        p.setColor(QPalette::Window, fondo);
        p.setColor(QPalette::Text, texto);
        p.setColor(QPalette::WindowText, texto);
        w->setPalette(p);
    }
    filas_[fila].boton->setProperty("Resaltada", resaltada);
}

void SelectorActividades::ResaltarFila(int fila) {
    for (int i = 0; i < CantidadFilas; ++i) pintarFila(i, i == fila);
}

// Looks only among activity nodes; an unreadable code, or a code with no node (for example before
// the tree is loaded), changes nothing.
void SelectorActividades::SeleccionarNodoRubro(const QString& codigo) {
    const auto n = LeerCodigo(codigo);
    if (!n) return;
    QTreeWidgetItem* nodo = nodosRubro_.value(*n);
    if (!nodo) return;
    arbol_->setCurrentItem(nodo);
    arbol_->scrollToItem(nodo);
}

// Splits the space in half on the first show, unless AcomodarGrillaActividades already ran and set
// acomodado_.
void SelectorActividades::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!acomodado_) AcomodarGrillaActividades(std::max(1, height() / 2));
}

// The total is never below the tree's height plus one, so the grid keeps at least one pixel. For
// example, a 400-pixel splitter and a 150-pixel tree give {150, 250}, and a splitter not yet laid
// out gives {150, 1}.
void SelectorActividades::AcomodarGrillaActividades(int alturaArbol) {
    acomodado_ = true;
    const int total = std::max(divisor_->height(), alturaArbol + 1);
    divisor_->setSizes({alturaArbol, std::max(1, total - alturaArbol)});
}

// Returns the used rows in screen order. A rate that cannot be read counts as 0.
QList<ActividadContribuyente> SelectorActividades::ActividadesUsadas() const {
    QList<ActividadContribuyente> lista;
    for (const Fila& f : filas_) {
        const auto n = LeerCodigo(f.codigo->text());
        if (!n) continue;
        ActividadContribuyente a;
        a.codRubro = *n;
        a.alicuota = LeerAlicuota(f.alicuota->text()).value_or(0.0);
        a.nombre = f.nombre->text();
        lista.append(a);
    }
    return lista;
}

// Widgets without an "Index", the tree among them, give -1.
int SelectorActividades::filaDe(QObject* control) const {
    const QVariant v = control->property("Index");
    return v.isValid() ? v.toInt() : -1;
}

// Any node whose key reads as a number sets the pending activity. A node without a numeric key
// leaves the previous pending value as it was.
void SelectorActividades::alClicNodo(QTreeWidgetItem* nodo) {
    textoEstado(nodo->text(0));
    QString clave = nodo->data(0, RolClave).toString();
    if (clave.endsWith(SufijoClave)) clave.chop(SufijoClave.size());
    if (const auto n = LeerCodigo(clave)) {
        pendiente_ = *n;
        textoPendiente_ = QString::number(*n);
    }
}

// With every row used it beeps and assigns nothing; otherwise the activity from the last click
// goes into the first free row.
void SelectorActividades::alDobleClicNodo() {
    const int fila = PrimeraFilaLibre();
    if (fila < 0) {
        QApplication::beep();
        return;
    }
    AsignarRubro(pendiente_, fila);
}

// Focus on a used row selects its node in the tree. Focus on an empty row puts the clicked
// activity into the first free row, which is not necessarily this one, and consumes the pending
// text even when the assignment fails.
void SelectorActividades::alEntrarCodigo(int fila) {
    Fila& f = filas_[fila];
    if (FilaUsada(fila)) {
        SeleccionarNodoRubro(f.codigo->text());
        return;
    }
    if (const auto n = LeerCodigo(textoPendiente_)) {
        const int libre = PrimeraFilaLibre();
        if (libre >= 0) {
            AsignarRubro(*n, libre);
            textoPendiente_.clear();
        }
    }
}

// In F2267, a row that still shows a description was not edited, since typing a code empties it,
// so the row is left alone. Otherwise the box is emptied before AsignarRubro, because ExisteRubro
// would find the code in this same row and reject it. When the assignment fails the box stays
// empty and the row forgets its activity.
void SelectorActividades::alSalirCodigo(int fila) {
    Fila& f = filas_[fila];
    const auto n = LeerCodigo(f.codigo->text());
    if (!n) return;
    if (variante_ == Variante::F2267) {
        if (!f.nombre->text().isEmpty()) return;
    } else if (*n == f.codigoAsignado) {
        // The activity did not change: keep the rate the user may have typed.
        if (f.nombre->text().isEmpty()) f.nombre->setText(f.nombreAsignado);
        return;
    }
    AsignarTextoMascara(f.codigo, QString());
    if (!AsignarRubro(*n, fila)) {
        f.codigoAsignado = -1;
        f.nombreAsignado.clear();
    }
}

// The Mantenimiento variant keeps the description while a code is typed.
void SelectorActividades::alCambiarCodigo(int fila) {
    if (variante_ == Variante::Mantenimiento) return;
    filas_[fila].nombre->clear();
}

// Replaces the formatted rate with the plain text TextoANumero gives, showing "0" when that is
// empty, so it can be edited.
void SelectorActividades::alEntrarAlicuota(int fila) {
    Fila& f = filas_[fila];
    const QString plano = TextoANumero(f.alicuota->text());
    f.alicuota->setText(plano.isEmpty() ? QStringLiteral("0") : plano);
    if (FilaUsada(fila)) SeleccionarNodoRubro(f.codigo->text());
}

// Reformats the rate even when it is out of range. A value outside 0 to 99.99, such as 100, runs
// the callback, refuses the box and returns false. Text that cannot be read counts as 0 and is
// accepted.
bool SelectorActividades::alSalirAlicuota(int fila) {
    Fila& f = filas_[fila];
    const double v = LeerAlicuota(f.alicuota->text()).value_or(0.0);
    f.alicuota->setText(FormatearAlicuota(v));
    if (v < 0 || v > AlicuotaMaxima) {
        if (antesErrorAlicuota_) antesErrorAlicuota_();
        RechazarControl(f.alicuota, QStringLiteral("Alicuota errónea."), QStringLiteral("Error"));
        return false;
    }
    return true;
}

// A locked F2267 row is never highlighted and focus moves to its rate. A right click there still
// opens the menu, but with removal disabled. An unlocked row is highlighted, its code box takes
// the focus, and a right click opens the menu for that row.
void SelectorActividades::alPulsarFila(int fila, bool derecho) {
    Fila& f = filas_[fila];
    const bool bloqueada = variante_ == Variante::F2267 && !f.codigo->isEnabled();
    if (bloqueada) {
        // An activity loaded from the database is neither replaced nor removed here.
        if (derecho) {
            accionEliminar_->setEnabled(false);
            f.alicuota->setFocus();
            filaMenu_ = -1;
            menu_->popup(QCursor::pos());
        } else {
            f.alicuota->setFocus();
        }
        return;
    }
    ResaltarFila(fila);
    f.codigo->setFocus();
    if (derecho) {
        accionEliminar_->setEnabled(true);
        filaMenu_ = fila;
        menu_->popup(QCursor::pos());
    }
}

bool SelectorActividades::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == arbol_) {
        if (evento->type() == QEvent::FocusOut) textoEstado({});
        return QWidget::eventFilter(objeto, evento);
    }
    // Events of widgets that belong to no row are passed on untouched.
    const int fila = filaDe(objeto);
    if (fila < 0 || fila >= filas_.size()) return QWidget::eventFilter(objeto, evento);
    Fila& f = filas_[fila];
    const QEvent::Type tipo = evento->type();
    // The right press on a row button is consumed, so the button does not act on it as well.
    if (objeto == f.boton && tipo == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::RightButton) {
        alPulsarFila(fila, true);
        return true;
    }
    // The focus a refusal moves is no entry into a box either.
    if (RechazoEnCurso(this)) return QWidget::eventFilter(objeto, evento);
    if (objeto == f.codigo) {
        if (tipo == QEvent::FocusIn) alEntrarCodigo(fila);
        if (tipo == QEvent::FocusOut) PasoAlSalir(f.codigo, [this, fila] { alSalirCodigo(fila); });
    } else if (objeto == f.alicuota) {
        if (tipo == QEvent::FocusIn) alEntrarAlicuota(fila);
        if (tipo == QEvent::FocusOut) PasoAlSalir(f.alicuota, [this, fila] { alSalirAlicuota(fila); });
    } else if ((objeto == f.movimiento || objeto == f.fecha) && tipo == QEvent::FocusIn) {
        if (FilaUsada(fila)) SeleccionarNodoRubro(f.codigo->text());
    }
    return QWidget::eventFilter(objeto, evento);
}

// For example, 1234.567 rounds to 123457 hundredths, giving the whole part "1234", which becomes
// "1" + thousands symbol + "234", followed by the decimal symbol and "57". A value that rounds to
// 0, such as -0.004, gets no minus sign.
QString SelectorActividades::FormatearAlicuota(double valor) {
    // "#,##0.00" in the regional symbols.
    const qlonglong centavos = std::llround(std::fabs(valor) * 100.0);
    QString entero = QString::number(centavos / 100);
    // Separators go in every three digits counted from the right; "123" gets none because its
    // first position would be 0.
    for (int i = entero.size() - 3; i > 0; i -= 3) entero.insert(i, SimboloMiles());
    return (valor < 0 && centavos != 0 ? "-" : "") + entero + SimboloDecimal() +
           QString::number(centavos % 100).rightJustified(2, '0');
}

// The callers treat an unreadable rate, which comes back as no value, as 0.
std::optional<double> SelectorActividades::LeerAlicuota(const QString& texto) { return LeerNumero(texto); }
