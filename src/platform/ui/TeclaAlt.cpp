#include "platform/ui/TeclaAlt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

bool TeclaAltSinAtajo(const QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers();
    if (!(m & Qt::AltModifier) || (m & (Qt::ControlModifier | Qt::GroupSwitchModifier)))
        return false;
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

namespace {

class ReglaTeclaAlt : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !TeclaAltSinAtajo(static_cast<QKeyEvent*>(e)))
            return false;
        // An open menu takes its items' letters with Alt held down too.
        if (qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o))
            return false;
        // Taken where it reaches a control, not at the window it arrives in
        // (a menu's own window passes it on to the menu).
        return o->isWidgetType();
    }
};

}  // namespace

void InstalarReglaTeclaAlt() {
    static ReglaTeclaAlt* regla = nullptr;
    if (regla || !qApp)
        return;
    regla = new ReglaTeclaAlt(qApp);
    qApp->installEventFilter(regla);
}
