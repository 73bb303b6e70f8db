#include "platform/ui/OrdenLectura.h"

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QList>
#include <QScrollArea>
#include <QSplitter>
#include <QWidget>
#include <algorithm>

namespace {
// A control Tab stops at, itself (a box that lends its focus is reached through the one it lends it to).
bool TomaTab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy(); }

void Recorrer(QWidget* w, QList<QWidget*>& orden, QList<QWidget*>& vistos);

// The layout's items in reading order.
QList<QLayoutItem*> ItemsEnOrden(QLayout* capa) {
    QList<std::pair<std::pair<int, int>, QLayoutItem*>> items;
    for (int i = 0; i < capa->count(); ++i) {
        QLayoutItem* item = capa->itemAt(i);
        std::pair<int, int> lugar{i, 0};
        if (auto* g = qobject_cast<QGridLayout*>(capa)) {
            int fila = 0, columna = 0, filas = 0, columnas = 0;
            g->getItemPosition(i, &fila, &columna, &filas, &columnas);
            const int ultima = fila + std::max(filas, 1) - 1;
            // A frame as tall as several rows is read after what lies to its
            // left in those rows (and before what lies to its right).
            bool algoALaIzquierda = false;
            for (int k = 0; k < capa->count() && ultima > fila; ++k) {
                int f = 0, c = 0, fs = 0, cs = 0;
                g->getItemPosition(k, &f, &c, &fs, &cs);
                if (c + std::max(cs, 1) - 1 < columna && f <= ultima && f + std::max(fs, 1) - 1 >= fila)
                    algoALaIzquierda = true;
            }
            lugar = {algoALaIzquierda ? ultima : fila, columna};
        } else if (auto* f = qobject_cast<QFormLayout*>(capa)) {
            int fila = 0;
            QFormLayout::ItemRole papel{};
            f->getItemPosition(i, &fila, &papel);
            lugar = {fila, int(papel)};
        } else if (auto* b = qobject_cast<QBoxLayout*>(capa);
                   b && (b->direction() == QBoxLayout::BottomToTop || b->direction() == QBoxLayout::RightToLeft)) {
            lugar = {capa->count() - i, 0};
        }
        items.append({lugar, item});
    }
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QLayoutItem*> r;
    for (const auto& [lugar, item] : items)
        r << item;
    return r;
}

void RecorrerCapa(QLayout* capa, QList<QWidget*>& orden, QList<QWidget*>& vistos) {
    for (QLayoutItem* item : ItemsEnOrden(capa)) {
        if (QWidget* w = item->widget())
            Recorrer(w, orden, vistos);
        else if (QLayout* sub = item->layout())
            RecorrerCapa(sub, orden, vistos);
    }
}

// The control itself, then what it contains.
void Recorrer(QWidget* w, QList<QWidget*>& orden, QList<QWidget*>& vistos) {
    if (vistos.contains(w))
        return;
    vistos << w;
    if (TomaTab(w))
        orden << w;
    // A list box or a number box is one stop, its own line edit included.
    if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
        return;
    if (auto* panel = qobject_cast<QScrollArea*>(w)) {
        if (panel->widget())
            Recorrer(panel->widget(), orden, vistos);
        return;
    }
    if (auto* divisor = qobject_cast<QSplitter*>(w)) {
        for (int i = 0; i < divisor->count(); ++i)
            Recorrer(divisor->widget(i), orden, vistos);
    }
    if (w->layout())
        RecorrerCapa(w->layout(), orden, vistos);
    // What the layout does not hold (placed by hand, or a window of its own is not).
    for (QWidget* hijo : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!hijo->isWindow())
            Recorrer(hijo, orden, vistos);
}
}  // namespace

void OrdenarTabPorLectura(QWidget* ventana) {
    QList<QWidget*> orden, vistos;
    Recorrer(ventana, orden, vistos);
    orden.removeOne(ventana);
    for (qsizetype i = 1; i < orden.size(); ++i)
        QWidget::setTabOrder(orden.at(i - 1), orden.at(i));
}
