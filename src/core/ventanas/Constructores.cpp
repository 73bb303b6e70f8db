/*
 * Creates the named controls of the data-entry windows and gives each the limits and accessibility
 * settings its kind needs. Texto, Ruta and the unmasked Mascara all pass through
 * LimitarComoColumna, which turns a LargoCaja into a length limit, capitals on typing and a
 * digits-only validator. Rotulo ties a caption to its control and derives the control's accessible
 * name or description from it. PasarFoco walks the focus chain to hand the focus on.
 */
#include "core/ventanas/Constructores.h"

#include <QBoxLayout>
#include <algorithm>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>

#include "core/ayudantes/CajaImporte.h"
#include "core/ayudantes/Controles.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/CaracteresControl.h"

void LimitarComoColumna(QLineEdit* caja, LargoCaja largo) {
    LimitarLargo(caja, largo.caracteres);
    if (largo.mayusculas)
        MayusculasAlTipear(caja);
    if (largo.soloDigitos)
        AdmitirSolo(caja, new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), caja));
}

QLineEdit* Texto(const char* nombre, LargoCaja largo, QWidget* padre) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(nombre);
    // What is typed or pasted reaches the stored row and the agency's files: the kit's one text rule.
    AplicarReglaDeTexto(t);
    LimitarComoColumna(t, largo);
    return t;
}

QLineEdit* Ruta(const char* nombre, LargoCaja largo, QWidget* padre) {
    QLineEdit* t = Texto(nombre, largo, padre);
    // The path kind of the text rule is applied after the default one that Texto already set on
    // the same box.
    AplicarReglaDeTexto(t, TipoDeCaja::Ruta);
    return t;
}

CajaMascara* Mascara(const char* nombre, const QString& mascara, QWidget* padre) {
    auto* m = new CajaMascara(mascara, padre);
    m->setObjectName(nombre);
    return m;
}

CajaMascara* Mascara(const char* nombre, LargoCaja largo, QWidget* padre) {
    CajaMascara* m = Mascara(nombre, QString(), padre);
    // With an empty mask, the box's limits come from the column alone.
    LimitarComoColumna(m, largo);
    return m;
}

CajaImporte* Monto(const char* nombre, QWidget* padre) {
    auto* m = new CajaImporte(padre);
    m->setObjectName(nombre);
    m->setAlignment(Qt::AlignRight);
    return m;
}

QLabel* Etiqueta(const char* nombre, QWidget* padre, int largo) {
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // As wide as the value it shows can be (names are in capitals), so a long name is not cut.
    const int texto = largo > 0 ? l->fontMetrics().horizontalAdvance(QString(largo, QLatin1Char('X'))) : 0;
    // Frame and margin count on both sides, plus 4 pixels; the result is never below 60, the only
    // width a label with largo 0 gets.
    l->setMinimumWidth(std::max(60, texto + 2 * l->frameWidth() + 2 * l->margin() + 4));
    return l;
}

QLabel* Rotulo(const QString& texto, QWidget* control, QWidget* padre) {
    // Without padre the label goes into the control's parent; with neither, it has no parent.
    auto* l = new QLabel(texto, padre ? padre : (control ? control->parentWidget() : nullptr));
    // Without a control the label is a plain caption: no buddy and no names set.
    if (!control) return l;
    l->setBuddy(control);
    QString nombre = texto;
    // Every '&' goes, then the ends are trimmed: "&Calle " becomes "Calle".
    nombre.remove(QLatin1Char('&'));
    nombre = nombre.trimmed();
    // A value label's name is the value it shows (a screen reader reads a
    // label's text when it has no name of its own): its caption describes it.
    if (qobject_cast<QLabel*>(control)) {
        // A description or name set earlier is kept, so a caption never renames a control that has
        // one.
        if (control->accessibleDescription().isEmpty())
            control->setAccessibleDescription(nombre);
        return l;
    }
    // A screen reader names a box by its accessible name; without one it says only "edit".
    if (control->accessibleName().isEmpty())
        control->setAccessibleName(nombre);
    return l;
}

QToolButton* BotonLista(const char* nombre, const QString& ayuda, QWidget* padre) {
    auto* b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setText(QStringLiteral("..."));
    b->setToolTip(ayuda);
    // ayuda is also the accessible name, since the "..." text says nothing to a screen reader.
    b->setAccessibleName(ayuda);
    // The keyboard never stops on the "..." buttons.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QTableView* Grilla(const char* nombre, QAbstractItemModel* modelo, QWidget* padre) {
    auto* g = new QTableView(padre);
    g->setObjectName(QString::fromLatin1(nombre));
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    GrillaSoloLectura(g);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void NombrarCelda(QWidget* celda, const QString& columna, int fila) {
    // A null cell is skipped; column "Código" and row 3 give "Código 3".
    if (celda)
        celda->setAccessibleName(QStringLiteral("%1 %2").arg(columna).arg(fila));
}

QScrollArea* Desplazable(QWidget* padre) {
    auto* a = new QScrollArea(padre);
    a->setWidgetResizable(true);
    a->setFocusPolicy(Qt::NoFocus);
    return a;
}

QPushButton* Boton(const char* nombre, const QString& texto, QWidget* padre) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* FilaBotones(std::initializer_list<QPushButton*> botones, bool alDerecha) {
    auto* fila = new QHBoxLayout;
    if (alDerecha)
        fila->addStretch();
    for (QPushButton* b : botones)
        fila->addWidget(b);
    return fila;
}

QVBoxLayout* ColumnaBotones(std::initializer_list<QPushButton*> botones) {
    auto* columna = new QVBoxLayout;
    for (QPushButton* b : botones)
        columna->addWidget(b);
    columna->addStretch();
    return columna;
}

void PasarFoco(QWidget* boton) {
    // The walk starts after the button and stops when it comes round to it again, so with no other
    // eligible control the focus stays where it is.
    for (QWidget* w = boton->nextInFocusChain(); w && w != boton; w = w->nextInFocusChain()) {
        // TabFocus is tested as a bit, so StrongFocus and WheelFocus controls qualify too; a
        // control inside a hidden parent is passed over.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(boton->window())) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
