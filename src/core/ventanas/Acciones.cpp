#include "core/ventanas/Acciones.h"

#include "platform/ui/EnterSiguiente.h"
#include "platform/ui/SalidaCaja.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace {

// Watches the button's mouse presses: the focus moves on the press, before the
// click, so whether the press kept the focus is known only then.
class Enfoque : public QObject {
public:
    explicit Enfoque(QAbstractButton* b) : QObject(b), boton_(b) { b->installEventFilter(this); }
    bool perdido = false;   // the last press's focus went elsewhere

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress)
            perdido = (boton_->focusPolicy() & Qt::ClickFocus) && boton_->window()->focusWidget() != boton_;
        return false;
    }

private:
    QAbstractButton* boton_;
};

// Runs a step at every focus event of one kind on the control.
class PasoDeFoco : public QObject {
public:
    PasoDeFoco(QWidget* w, QEvent::Type tipo, std::function<void()> paso, bool soloDentro = false)
        : QObject(w), tipo_(tipo), paso_(std::move(paso)), soloDentro_(soloDentro) {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // A window that closes or is being destroyed takes the focus away too:
        // that is no leave step (the window's own members may be gone by then).
        QWidget* ventana = static_cast<QWidget*>(o)->window();
        if (e->type() != tipo_ || !ventana->isVisible() || ventana->isHidden()) return false;
        if (soloDentro_) {
            const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
            if (razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason) return false;
        }
        if (tipo_ == QEvent::FocusOut)
            PasoAlSalir(static_cast<QWidget*>(o), paso_);   // one leave check of the window at a time
        else
            paso_();
        return false;
    }

private:
    QEvent::Type tipo_;
    std::function<void()> paso_;
    bool soloDentro_;
};

// Runs an action for the Return and Enter keys pressed in the control.
class TeclaEnter : public QObject {
public:
    TeclaEnter(QWidget* w, std::function<void()> accion) : QObject(w), accion_(std::move(accion)) {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return false;
        accion_();
        return true;
    }

private:
    std::function<void()> accion_;
};

}  // namespace

void AlPulsarEnter(QWidget* control, std::function<void()> accion) {
    ConservarEnter(control);   // a window where Enter moves on leaves this control's Enter to it
    new TeclaEnter(control, std::move(accion));
}

void AlEntrar(QWidget* control, std::function<void()> paso) {
    new PasoDeFoco(control, QEvent::FocusIn, std::move(paso));
}

void AlSalir(QWidget* control, std::function<void()> paso) {
    new PasoDeFoco(control, QEvent::FocusOut, std::move(paso));
}

void AlEntrarDentro(QWidget* control, std::function<void()> paso) {
    new PasoDeFoco(control, QEvent::FocusIn, std::move(paso), true);
}

void AlSalirDentro(QWidget* control, std::function<void()> paso) {
    new PasoDeFoco(control, QEvent::FocusOut, std::move(paso), true);
}

void AlPulsar(QAbstractButton* boton, std::function<void()> accion) {
    auto* enfoque = new Enfoque(boton);
    QObject::connect(boton, &QAbstractButton::clicked, boton, [boton, enfoque, accion = std::move(accion)] {
        const bool perdido = enfoque->perdido;
        enfoque->perdido = false;
        if (perdido) return;
        if (boton->window()->focusWidget() != boton && (boton->focusPolicy() & Qt::TabFocus)) {
            QPointer<QAbstractButton> b(boton);
            boton->setFocus(Qt::OtherFocusReason);
            if (!b || b->window()->focusWidget() != b || !b->isEnabled()) return;
        }
        accion();
    });
}

