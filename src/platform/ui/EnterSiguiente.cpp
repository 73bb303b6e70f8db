#include "platform/ui/EnterSiguiente.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QMetaMethod>
#include <QPushButton>
#include <QToolButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* Propiedad = "zrtEnterSiguiente";
constexpr const char* PropiedadEnterPropio = "zrtEnterPropio";

bool EsCampo(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

// A list or grid acts on Return when something answers its activation (Qt
// activates the current row on Return, as on a double click). The item
// widgets answer their view's activation themselves, to give their own
// signal: theirs is the one that tells.
bool VistaActiva(const QAbstractItemView* v) {
    struct Acceso : QObject {
        using QObject::isSignalConnected;
    };
    const auto conectada = &Acceso::isSignalConnected;
    const bool deItems = qobject_cast<const QListWidget*>(v) || qobject_cast<const QTableWidget*>(v) ||
                         qobject_cast<const QTreeWidget*>(v);
    const QMetaObject* mo = v->metaObject();
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() != QMetaMethod::Signal)
            continue;
        const QByteArray nombre = m.name();
        const bool activacion =
            deItems ? nombre == "itemActivated" || nombre == "cellActivated" : nombre == "activated";
        if (activacion && (v->*conectada)(m))
            return true;
    }
    return false;
}

bool EsBotonQueSePulsa(const QWidget* w) {
    return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w);
}

// A button pressed by Return as the Space bar presses it: down on the press, clicked on the release.
void Pulsar(QWidget* boton) {
    QKeyEvent abajo(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(boton, &abajo);
    QKeyEvent arriba(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(boton, &arriba);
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
        const std::optional<EnterSiguiente> alcance = AlcanceEnter(w);
        if (!alcance)
            return false;
        if (ActuaConEnter(w)) {
            // The kit's buttons take no default role in a dialog: the press is given here.
            if (EsBotonQueSePulsa(w)) {
                Pulsar(w);
                return true;
            }
            return false;
        }
        if (!EsCampo(w) && *alcance != EnterSiguiente::TodoControl)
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

std::optional<EnterSiguiente> AlcanceEnter(const QWidget* control) {
    const QVariant alcance = control ? control->window()->property(Propiedad) : QVariant();
    if (!alcance.isValid())
        return std::nullopt;
    return static_cast<EnterSiguiente>(alcance.toInt());
}

bool ActuaConEnter(const QWidget* w) {
    // A one-line box always moves on: its Enter is the window's.
    if (!w || EsCampo(w))
        return false;
    if (w->property(PropiedadEnterPropio).toBool())
        return true;
    if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return true;
    if (EsBotonQueSePulsa(w)) {
        // A window that sees every key first moves on from a button too (the
        // Space bar presses it), but for the default button it names.
        const auto* p = qobject_cast<const QPushButton*>(w);
        return AlcanceEnter(w) != EnterSiguiente::TodoControl || (p && p->isDefault());
    }
    if (const auto* v = qobject_cast<const QAbstractItemView*>(w))
        return VistaActiva(v);
    return false;
}
