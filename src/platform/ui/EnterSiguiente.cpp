#include "platform/ui/EnterSiguiente.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace {

constexpr const char* Propiedad = "zrtEnterSiguiente";

// One filter on the application, so fields added after the window was set up
// also move on with Enter.
class FiltroEnter : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
            (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)))
            return false;
        if (!w->window()->property(Propiedad).toBool())
            return false;
        // A Tab sent to the field moves the focus along the window's tab order.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &tab);
        return true;
    }
};

}  // namespace

void InstalarEnterSiguiente(QWidget* ventana) {
    if (!ventana || !qApp)
        return;
    static FiltroEnter* filtro = nullptr;
    if (!filtro) {
        filtro = new FiltroEnter;
        filtro->setParent(qApp);
        qApp->installEventFilter(filtro);
    }
    ventana->window()->setProperty(Propiedad, true);
}
