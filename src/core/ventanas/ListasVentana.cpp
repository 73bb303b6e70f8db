#include "core/ventanas/ListasVentana.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>
#include <QWidget>

#include "core/ayudantes/Controles.h"
#include "core/ventanas/Constructores.h"

ListasVentana::ListasVentana(QWidget* ventana) : QObject(ventana), ventana_(ventana) {
    // Key preview: the shortcuts work whatever control of the window has the
    // focus, including controls added after the window was built.
    qApp->installEventFilter(this);
}

void ListasVentana::Agregar(CampoLista campo) {
    const int i = campos_.size();
    if (campo.boton) {
        connect(campo.boton, &QToolButton::pressed, this, [this, i] {
            PasarFoco(campos_[i].boton);
            Abrir(i);
        });
    }
    campos_.append(std::move(campo));
    pendiente_.append(false);
}

void ListasVentana::Abrir(int i) {
    CampoLista& c = campos_[i];
    if (!c.lista.isEmpty() && FormularioCargado(c.lista)) return;
    if (c.disponible && !c.disponible()) return;
    if (c.antes) c.antes();
    if (c.mostrar) c.mostrar(ventana_);
    // The answer arrives through the next activation, after this handler returned.
    if (c.alResponder) pendiente_[i] = true;
}

void ListasVentana::AlActivarse() {
    for (int i = 0; i < campos_.size(); ++i) {
        if (campos_[i].recibir) campos_[i].recibir();
        // The list opened from here is answered, or was closed without an
        // answer (the box is empty then): either way it is done.
        if (pendiente_[i]) {
            pendiente_[i] = false;
            campos_[i].alResponder();
        }
    }
}

int ListasVentana::CampoDeAtajo(int tecla) const {
    for (int i = 0; i < campos_.size(); ++i)
        if (campos_[i].atajo != Qt::Key_unknown && campos_[i].atajo == tecla) return i;
    return -1;
}

bool ListasVentana::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::ShortcutOverride && tipo != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w || w->window() != ventana_) return false;
    auto* k = static_cast<QKeyEvent*>(evento);
    if (k->modifiers() != Qt::ControlModifier) return false;
    const int i = CampoDeAtajo(k->key());
    if (i < 0 || (campos_[i].disponible && !campos_[i].disponible())) return false;
    if (tipo == QEvent::ShortcutOverride) {
        k->accept();   // keeps the box's own copy / select-all from taking it
        return true;
    }
    Abrir(i);
    return true;
}
