#include "core/ventanas/SinEscape.h"

#include <QDialog>
#include <QKeyEvent>

namespace {

// On the window itself: it sees the Esc that no control of it took.
class FiltroEscape : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        return e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape;
    }
};

}  // namespace

void SinEscape(QDialog* ventana) {
    if (ventana)
        ventana->installEventFilter(new FiltroEscape(ventana));
}
