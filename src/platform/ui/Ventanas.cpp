/*
 * Keeps a registry of the program's loaded windows, in load order, as guarded pointers that become
 * null when their widget is destroyed. A filter installed at application start-up adds every
 * top-level window or dialog that is shown, except message boxes, file dialogs and widgets named
 * "CajaMensaje". MostrarModal registers a window, runs it modally, then unregisters it and
 * activates the caller again. Dialogs use exec; other widgets use a local event loop that ends on
 * hide, close or destruction. Activation posts Activable::AlActivarse, so the reaction runs after
 * the current handler returns.
 */
#include "platform/ui/Ventanas.h"

#include "platform/ui/TeclaAlt.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace {

// Entries may be null until depurar runs; every reader prunes first, and QuitarVentana drops nulls
// itself.
QList<QPointer<QWidget>>& registro() {
    static QList<QPointer<QWidget>> r;
    return r;
}

void depurar() {
    registro().removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
}

// Ends the local loop of a modal widget that is not a dialog when it hides or closes.
class FinDeModal : public QObject {
public:
    explicit FinDeModal(QEventLoop* loop) : loop_(loop) {}
    // The event is not consumed: the widget still hides or closes as usual.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Close)
            loop_->quit();
        return QObject::eventFilter(o, e);
    }

private:
    QEventLoop* loop_;
};

// Walks from the newest entry back, so the most recently loaded visible window other than excepto
// wins.
QWidget* ultimaCargadaVisible(const QWidget* excepto) {
    depurar();
    for (int i = registro().size() - 1; i >= 0; --i) {
        QWidget* w = registro().at(i);
        if (w != excepto && w->isVisible())
            return w;
    }
    return nullptr;
}

// Every window of the program that is shown counts as loaded, however it was
// shown (the main window's show() included); message boxes and file dialogs are no windows of ours.
class AlMostrar : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            const Qt::WindowType tipo = w->windowType();
            if (w->isWindow() && (tipo == Qt::Window || tipo == Qt::Dialog) && !qobject_cast<QFileDialog*>(w) &&
                !qobject_cast<QMessageBox*>(w) && w->objectName() != QStringLiteral("CajaMensaje"))
                RegistrarVentanaCargada(w);
        }
        return false;
    }
};

void instalarAlMostrar() {
    static AlMostrar* filtro = nullptr;
    if (!filtro && qApp) {
        filtro = new AlMostrar;
        filtro->setParent(qApp);
        qApp->installEventFilter(filtro);
    }
    // The program's windows share the access-key rule as they share this registry.
    InstalarReglaTeclaAlt();
}

}  // namespace

// Runs instalarAlMostrar when the QCoreApplication is constructed, so the filter already sees the
// main window's first show.
Q_COREAPP_STARTUP_FUNCTION(instalarAlMostrar)

void RegistrarVentanaCargada(QWidget* ventana) {
    if (!ventana)
        return;
    depurar();
    // A window already present keeps its first position; showing it again does not move it to the
    // end.
    for (const auto& p : registro())
        if (p == ventana)
            return;
    registro().append(QPointer<QWidget>(ventana));
}

void QuitarVentana(QWidget* ventana) {
    registro().removeIf([ventana](const QPointer<QWidget>& p) { return p.isNull() || p == ventana; });
}

QList<QWidget*> VentanasCargadas() {
    depurar();
    QList<QWidget*> l;
    for (const auto& p : registro())
        l.append(p.data());
    return l;
}

int PosicionVentana(const QWidget* ventana) {
    if (!ventana)
        return 0;
    // Positions are counted after pruning, so a window's number drops by one for each earlier
    // window destroyed.
    const QList<QWidget*> l = VentanasCargadas();
    for (int i = 0; i < l.size(); ++i)
        if (l[i] == ventana)
            return i + 1;
    return 0;
}

int PosicionVentana(const QString& nombre) {
    const QList<QWidget*> l = VentanasCargadas();
    for (int i = 0; i < l.size(); ++i)
        if (l[i]->objectName().compare(nombre, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

void ActivarVentana(QWidget* ventana) {
    if (!ventana)
        return;
    ventana->activateWindow();
    // Posted: the reaction runs after the handler that showed the modal window
    // has returned, as the windows expect (they set their flags after the show).
    QMetaObject::invokeMethod(
        ventana,
        [ventana] {
            // Uses dynamic_cast because Activable is not a QObject; ventana is the call's context,
            // so the call is dropped if ventana is destroyed before it runs.
            if (auto* a = dynamic_cast<Activable*>(ventana))
                a->AlActivarse();
        },
        Qt::QueuedConnection);
}

QWidget* PropietarioCaja() {
    if (QWidget* a = QApplication::activeWindow())
        return a;
    return ultimaCargadaVisible(nullptr);
}

void MostrarVentana(QWidget* ventana) {
    if (!ventana)
        return;
    RegistrarVentanaCargada(ventana);
    ventana->show();
    ActivarVentana(ventana);
}

int MostrarModal(QWidget* ventana, QWidget* llamador) {
    if (!ventana)
        return 0;
    // Taken before the window shows, since the active window then changes; a caller that is the
    // window itself falls back to the last visible loaded window.
    QPointer<QWidget> quien = llamador ? llamador->window() : QApplication::activeWindow();
    if (!quien || quien == ventana)
        quien = ultimaCargadaVisible(ventana);
    // Guarded because the window, or the caller, may be destroyed while the modal loop runs.
    QPointer<QWidget> v(ventana);
    RegistrarVentanaCargada(ventana);

    int resultado = 0;
    if (auto* d = qobject_cast<QDialog*>(ventana)) {
        // Posted because exec does not return until the dialog closes; the queued call runs inside
        // exec's own loop.
        QMetaObject::invokeMethod(d, [d] { ActivarVentana(d); }, Qt::QueuedConnection);
        resultado = d->exec();
    } else {
        QEventLoop loop;
        FinDeModal fin(&loop);
        ventana->installEventFilter(&fin);
        // Ends the loop when the widget is destroyed without a Hide or Close reaching the filter
        // first.
        QObject::connect(ventana, &QObject::destroyed, &loop, &QEventLoop::quit);
        ventana->setWindowModality(Qt::ApplicationModal);
        ventana->show();
        ActivarVentana(ventana);
        loop.exec(QEventLoop::DialogExec);
        if (v)
            v->removeEventFilter(&fin);
    }
    // Unregistered even when it still exists, so a modally shown window counts as loaded only
    // while it is shown.
    if (v)
        QuitarVentana(v);
    if (quien)
        ActivarVentana(quien);
    return resultado;
}
