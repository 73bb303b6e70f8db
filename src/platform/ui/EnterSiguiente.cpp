#include "platform/ui/EnterSiguiente.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* Propiedad = "zrtEnterSiguiente";
constexpr const char* PropiedadEnterPropio = "zrtEnterPropio";

bool EsCampo(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w);
}

// Under TodoControl every control moves on but those that use Enter themselves.
bool MueveDesdeCualquierControl(QWidget* w) {
    if (w->property(PropiedadEnterPropio).toBool())
        return false;
    if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return false;
    return true;
}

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
        // Only where the key was typed, not as it climbs to the parents of a control that let it through.
        if (!w || w != w->window()->focusWidget())
            return false;
        const QVariant alcance = w->window()->property(Propiedad);
        if (!alcance.isValid())
            return false;
        const bool campo = EsCampo(w);
        if (!campo && (alcance.toInt() != static_cast<int>(EnterSiguiente::TodoControl) || !MueveDesdeCualquierControl(w)))
            return false;
        // A Tab sent to the field moves the focus along the window's tab order.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &tab);
        return true;
    }
};

}  // namespace

void InstalarEnterSiguiente(QWidget* ventana, EnterSiguiente alcance) {
    if (!ventana || !qApp)
        return;
    static FiltroEnter* filtro = nullptr;
    if (!filtro) {
        filtro = new FiltroEnter;
        filtro->setParent(qApp);
        qApp->installEventFilter(filtro);
    }
    ventana->window()->setProperty(Propiedad, static_cast<int>(alcance));
}

void ConservarEnter(QWidget* control) {
    if (control)
        control->setProperty(PropiedadEnterPropio, true);
}
