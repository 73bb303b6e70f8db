#include "core/ayudantes/Controles.h"

#include "platform/ui/CajaMascara.h"
#include "platform/ui/Reloj.h"
#include "platform/ui/SalidaCaja.h"
#include "platform/ui/Ventanas.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

void GrillaSoloLectura(QAbstractItemView* grilla) {
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grilla->setTabKeyNavigation(false);
}

void SeleccionarTexto(QWidget* control) {
    // A masked box shows its prompts too: the whole shown text is selected.
    if (auto* l = qobject_cast<QLineEdit*>(control))
        l->setSelection(0, l->inputMask().isEmpty() ? l->text().size() : l->displayText().size());
    else if (auto* p = qobject_cast<QPlainTextEdit*>(control))   // a multi-line text box
        p->selectAll();
    else if (auto* t = qobject_cast<QTextEdit*>(control))
        t->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(control); c && c->lineEdit())
        SeleccionarTexto(c->lineEdit());
    else if (auto* n = qobject_cast<QAbstractSpinBox*>(control))
        n->selectAll();
}

namespace {

// A mouse press right after the focus arrives would drop the selection, so
// the selection is made once the focus event has been handled.
class SeleccionAlEntrar : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            QPointer<QWidget> w(qobject_cast<QWidget*>(o));
            QMetaObject::invokeMethod(this, [w] { if (w) SeleccionarTexto(w); }, Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

void SeleccionarAlEntrar(QLineEdit* caja) {
    if (caja)
        caja->installEventFilter(new SeleccionAlEntrar(caja));
}

void AsignarTextoMascara(QLineEdit* caja, const QString& valor) {
    EscribirPasandoMascara(caja, valor);
}

void ResaltarControl(QWidget* control) {
    QPointer<QWidget> c(control);
    if (!c || !c->isVisible() || !c->isEnabled()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    const QPalette propia = c->palette();
    const bool teniaPaleta = c->testAttribute(Qt::WA_SetPalette);
    const bool rellenaba = c->autoFillBackground();   // labels and frames paint no background of their own
    QPalette roja = propia;
    // Boxes paint their background with Base, other controls with Window.
    roja.setColor(QPalette::Base, QColor(255, 0, 0));
    roja.setColor(QPalette::Window, QColor(255, 0, 0));
    auto restaurar = [&] {
        if (!c)
            return;
        if (teniaPaleta)
            c->setPalette(propia);
        else
            c->setPalette(QPalette());
        c->setAutoFillBackground(rellenaba);
    };
    for (int i = 0; i < 2 && c; ++i) {
        c->setPalette(roja);
        c->setAutoFillBackground(true);
        c->repaint();
        reloj().Esperar(100);
        restaurar();
        if (c)
            c->repaint();
        reloj().Esperar(100);
    }
    if (c && c->isVisible() && c->isEnabled())
        c->setFocus(Qt::OtherFocusReason);
}

bool RechazarControl(QWidget* control, const QString& mensaje, const QString& titulo, Icono icono, bool resaltar) {
    return RechazarAlSalir(control, [&] {
        QPointer<QWidget> c(control);
        MsgBox(mensaje, Botones::Aceptar, icono, titulo);
        if (resaltar)
            ResaltarControl(c);
        else if (c && c->isVisible() && c->isEnabled())
            c->setFocus(Qt::OtherFocusReason);
    });
}

namespace {

// Centres the window (its size as it is now) over the zone, then moves it
// wholly onto the available area of the screen under it: a window larger than
// the main window, or one near a screen edge, keeps every control reachable.
void Colocar(QWidget* contenedor, bool sobreContenedor, QWidget* ventana) {
    QRect zona;
    QScreen* pantalla = nullptr;
    if (sobreContenedor && contenedor) {
        // The windows are top-level, so they are placed in screen coordinates
        // over the container's frame.
        zona = contenedor->window()->frameGeometry();
        pantalla = QGuiApplication::screenAt(zona.center());
        if (!pantalla)
            pantalla = contenedor->window()->screen();
    } else {
        pantalla = ventana->screen();
    }
    if (!pantalla)
        pantalla = QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    if (zona.isEmpty())
        zona = pantalla->geometry();
    const QRect disponible = pantalla->availableGeometry();
    const QSize propia = ventana->frameGeometry().size();
    int x = zona.left() + (zona.width() - propia.width()) / 2;
    int y = zona.top() + (zona.height() - propia.height()) / 2;
    // The right and bottom edges first, so a window larger than the area keeps
    // its top-left corner (caption, first fields) on the screen.
    x = std::max(disponible.left(), std::min(x, disponible.left() + disponible.width() - propia.width()));
    y = std::max(disponible.top(), std::min(y, disponible.top() + disponible.height() - propia.height()));
    ventana->move(x, y);
}

// The window's size is only known once its layout has run, which is when it is
// shown: the placement waits for its first show.
class ColocarAlMostrar : public QObject {
public:
    ColocarAlMostrar(QWidget* contenedor, QWidget* ventana)
        : QObject(ventana), contenedor_(contenedor), sobreContenedor_(contenedor != nullptr) {
        setObjectName(QStringLiteral("ColocarAlMostrar"));
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o == parent()) {
            o->removeEventFilter(this);
            Colocar(contenedor_, sobreContenedor_, static_cast<QWidget*>(o));
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> contenedor_;
    bool sobreContenedor_;
};

}  // namespace

void CentrarFormulario(QWidget* contenedor, QWidget* ventana) {
    if (!ventana)
        return;
    if (ventana->isVisible()) {
        Colocar(contenedor, contenedor != nullptr, ventana);
        return;
    }
    // A second call before the show replaces the first.
    const QObjectList hijos = ventana->children();
    for (QObject* hijo : hijos)
        if (hijo->objectName() == QStringLiteral("ColocarAlMostrar") && dynamic_cast<ColocarAlMostrar*>(hijo))
            delete hijo;
    ventana->installEventFilter(new ColocarAlMostrar(contenedor, ventana));
}

int FormularioCargado(const QWidget* ventana) {
    return PosicionVentana(ventana);
}

int FormularioCargado(const QString& nombre) {
    return PosicionVentana(nombre);
}
