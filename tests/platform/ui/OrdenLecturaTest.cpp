/*
 * Checks that OrdenarTabPorLectura makes Tab follow where the controls sit in the layout, not the
 * order they were built in. Each case fills a fresh window through its construir lambda. The test
 * then calls OrdenarTabPorLectura and walks the focus chain with Cadena, starting from the first
 * expected name. The names met must match the expected list exactly. Caja gives each line edit the
 * object name that Cadena reports.
 */
#include "platform/ui/OrdenLectura.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The window is the parent, so it owns the box and deletes it at the end of the case.
QLineEdit* Caja(const char* nombre, QWidget* padre) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

// The names of the controls Tab meets from `desde` round the chain, `desde` first.
QStringList Cadena(QWidget* ventana, const QString& desde) {
    // findChild searches all descendants, so boxes inside a group box or a scroll area are found
    // too; a name that is not found gives an empty list, and the comparison then fails.
    auto* inicio = ventana->findChild<QWidget*>(desde);
    if (!inicio)
        return {};
    QStringList r{desde};
    // The focus chain is circular, so the loop ends on coming back to inicio, or on null. Widgets
    // with no name, such as the window, the splitter and the scroll area's inner widget, are
    // skipped even when they take focus.
    for (QWidget* w = inicio->nextInFocusChain(); w && w != inicio; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty())
            r << w->objectName();
    return r;
}
}  // namespace

// Each window builds its controls against the way it reads (the last first):
// Tab then goes round them as the layout reads, not in the building order.
TEST(OrdenLectura, ElTabSigueLaDisposicionYNoElOrdenEnQueSeConstruyo) {
    // nombre labels failures through SCOPED_TRACE; the first entry of esperado is where the walk
    // starts.
    struct Caso {
        const char* nombre;
        std::function<void(QWidget*)> construir;
        QStringList esperado;
    };
    const std::vector<Caso> casos{
        {"grilla llenada desde el final",
         [](QWidget* v) {
             auto* g = new QGridLayout(v);
             // The grid is filled from the bottom-right cell backwards; reading row by row, left
             // to right, still gives a, b, c, d.
             g->addWidget(Caja("d", v), 1, 1);
             g->addWidget(Caja("c", v), 1, 0);
             g->addWidget(Caja("b", v), 0, 1);
             g->addWidget(Caja("a", v), 0, 0);
         },
         {"a", "b", "c", "d"}},
        {"fila de derecha a izquierda y botones hechos antes que las cajas",
         [](QWidget* v) {
             auto* capa = new QVBoxLayout(v);
             auto* salir = new QPushButton(QStringLiteral("Salir"), v);
             salir->setObjectName(QStringLiteral("salir"));
             // With RightToLeft, the box added first ("derecha") shows at the right. The row has
             // no parent until addLayout, and salir is built before either box but sits below
             // them.
             auto* fila = new QBoxLayout(QBoxLayout::RightToLeft);
             fila->addWidget(Caja("derecha", v));
             fila->addWidget(Caja("izquierda", v));
             capa->addLayout(fila);
             capa->addWidget(salir);
         },
         {"izquierda", "derecha", "salir"}},
        {"divisor con un panel desplazable debajo hecho primero",
         [](QWidget* v) {
             auto* capa = new QVBoxLayout(v);
             auto* divisor = new QSplitter(Qt::Vertical, v);
             capa->addWidget(divisor);
             auto* panel = new QScrollArea(divisor);
             // The panel itself takes no Tab stop, so Tab goes from arriba straight into the
             // panel's boxes.
             panel->setFocusPolicy(Qt::NoFocus);
             auto* dentro = new QWidget;
             auto* d = new QVBoxLayout(dentro);
             d->addWidget(Caja("abajo1", dentro));
             d->addWidget(Caja("abajo2", dentro));
             panel->setWidget(dentro);
             divisor->addWidget(panel);
             // Index 0 puts "arriba" above the panel, although it is built after it.
             divisor->insertWidget(0, Caja("arriba", divisor));
         },
         {"arriba", "abajo1", "abajo2"}},
        {"marco alto a la derecha de dos filas, lista alta a la izquierda de otras dos",
         [](QWidget* v) {
             auto* g = new QGridLayout(v);
             auto* marco = new QGroupBox(QStringLiteral("Marco"), v);
             auto* m = new QVBoxLayout(marco);
             m->addWidget(Caja("marco", marco));
             // marco spans rows 0–1 in column 1 and lista spans rows 2–3 in column 0. The expected
             // trace reads fila0 and fila1 beside marco, then marco, then lista, then der2 and
             // der3 at its right.
             g->addWidget(marco, 0, 1, 2, 1);
             g->addWidget(Caja("fila1", v), 1, 0);
             g->addWidget(Caja("fila0", v), 0, 0);
             g->addWidget(Caja("der3", v), 3, 1);
             g->addWidget(Caja("der2", v), 2, 1);
             g->addWidget(Caja("lista", v), 2, 0, 2, 1);
         },
         {"fila0", "fila1", "marco", "lista", "der2", "der3"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh window for each case; its children go with it when the iteration ends.
        QWidget ventana;
        c.construir(&ventana);
        OrdenarTabPorLectura(&ventana);
        EXPECT_EQ(Cadena(&ventana, c.esperado.first()), c.esperado);
    }
}
