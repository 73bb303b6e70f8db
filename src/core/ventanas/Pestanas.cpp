#include "core/ventanas/Pestanas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "core/ayudantes/TamanoVentana.h"

Pestanas::Pestanas(QWidget* ventana, const char* nombreBarra, const QStringList& titulos, const char* nombrePaginas)
    : QObject(ventana) {
    barra_ = new QTabBar(ventana);
    barra_->setObjectName(nombreBarra);
    // The keyboard moves between fields, not onto the strip.
    barra_->setFocusPolicy(Qt::NoFocus);
    pila_ = new QStackedWidget(ventana);
    for (int i = 0; i < titulos.size(); ++i) {
        barra_->addTab(titulos[i]);
        auto* p = new QFrame(pila_);
        p->setObjectName(nombrePaginas);
        p->setProperty("Index", i);
        p->setEnabled(false);
        pila_->addWidget(p);
        paginas_.append(p);
    }
    connect(barra_, &QTabBar::currentChanged, this, [this](int i) { Mostrar(i); });
    // The keys of every tabbed window; the strip itself never takes the focus.
    const std::pair<QKeyCombination, int> teclas[] = {
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
    };
    for (const auto& [tecla, paso] : teclas) {
        auto* atajo = new QShortcut(QKeySequence(tecla), ventana);
        atajo->setContext(Qt::WindowShortcut);
        connect(atajo, &QShortcut::activated, this, [this, paso] { Avanzar(paso); });
    }
    Mostrar(barra_->currentIndex());
}

bool Pestanas::CambioPermitido() const { return barra_->isEnabled(); }

int Pestanas::actual() const { return barra_->currentIndex(); }

void Pestanas::EnlazarBotones(QAbstractButton* anterior, QAbstractButton* siguiente) {
    anterior_ = anterior;
    siguiente_ = siguiente;
    connect(anterior, &QAbstractButton::clicked, this, [this] { Seleccionar(actual() - 1); });
    connect(siguiente, &QAbstractButton::clicked, this, [this] { Seleccionar(actual() + 1); });
    Mostrar(actual());
}

void Pestanas::Seleccionar(int indice) {
    if (indice < 0 || indice >= paginas_.size()) return;
    if (barra_->currentIndex() != indice) barra_->setCurrentIndex(indice);   // comes back through currentChanged
    else Mostrar(indice);
}

void Pestanas::Avanzar(int paso) {
    const int n = paginas_.size();
    // A strip the window turned off changes no page, by key either.
    if (n < 2 || !CambioPermitido()) return;
    int i = actual();
    for (int k = 0; k < n - 1; ++k) {
        i = ((i + paso) % n + n) % n;
        if (barra_->isTabEnabled(i)) {
            // The way a click on that tab goes: the strip says so, then the page changes.
            emit barra_->tabBarClicked(i);
            Seleccionar(i);
            return;
        }
    }
}

namespace {

// A page's scrolled panel: it asks for what the page needs (a plain scrolled
// panel asks for a fixed share of the screen): the page's own width, and the
// least height its controls take (a box or a button never gives way; a grid
// or a tree that scrolls its own rows does, and a list that must show every
// row says so by its size policy). The window, as high as the page that needs
// most, leaves no page with room to spare it does not need; a panel given less
// than its page needs scrolls.
class PanelPagina : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        const int marco = 2 * frameWidth();
        if (!widget())
            return QSize(marco, marco);
        return QSize(widget()->sizeHint().width(), widget()->minimumSizeHint().height()) + QSize(marco, marco);
    }
};

}  // namespace

void Pestanas::PaginasDesplazables() {
    const int enFrente = pila_->currentIndex();
    for (QWidget* p : std::as_const(paginas_)) {
        const int i = pila_->indexOf(p);
        if (i < 0) continue;   // already in its panel
        pila_->removeWidget(p);
        auto* panel = new PanelPagina(pila_);
        panel->setObjectName(p->objectName() + QStringLiteral("Desplazable"));
        panel->setFrameShape(QFrame::NoFrame);
        panel->setWidgetResizable(true);
        // A container: Tab goes from the control before it straight into the page.
        panel->setFocusPolicy(Qt::NoFocus);
        panel->setWidget(p);
        pila_->insertWidget(i, panel);
        // A frame of the page shown or hidden asks for another size.
        p->installEventFilter(this);
    }
    pila_->setCurrentIndex(std::max(0, enFrente));
}

bool Pestanas::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::LayoutRequest && !reajustePendiente_ && paginas_.contains(objeto)) {
        reajustePendiente_ = true;
        QTimer::singleShot(0, this, [this] { Reajustar(); });
    }
    return QObject::eventFilter(objeto, evento);
}

void Pestanas::Reajustar() {
    reajustePendiente_ = false;
    auto* ventana = qobject_cast<QWidget*>(parent());
    if (!ventana || !ventana->isVisible()) return;
    // The window's own size is the least it keeps; it grows for a page that
    // needs more, within the screen's limit, and gives that room back after.
    if (!tamanoPropio_.isValid()) tamanoPropio_ = ventana->size();
    for (int i = 0; i < pila_->count(); ++i) pila_->widget(i)->updateGeometry();
    if (pila_->layout()) pila_->layout()->invalidate();
    pila_->updateGeometry();
    if (ventana->layout()) ventana->layout()->invalidate();
    const QSize tamano = tamanoPropio_.expandedTo(ventana->sizeHint()).boundedTo(TamanoMaximoVentana());
    if (tamano == ventana->size()) return;
    if (ventana->minimumSize() == ventana->maximumSize()) ventana->setFixedSize(tamano);
    else ventana->resize(tamano);
    // Grown past the screen's foot or right side, it moves back onto it.
    if (QScreen* pantalla = ventana->screen()) {
        const QRect libre = pantalla->availableGeometry();
        QRect marco = ventana->frameGeometry();
        if (marco.bottom() > libre.bottom()) marco.moveBottom(libre.bottom());
        if (marco.right() > libre.right()) marco.moveRight(libre.right());
        if (marco.top() < libre.top()) marco.moveTop(libre.top());
        if (marco.left() < libre.left()) marco.moveLeft(libre.left());
        if (marco.topLeft() != ventana->frameGeometry().topLeft()) ventana->move(marco.topLeft());
    }
}

void Pestanas::Mostrar(int indice) {
    if (indice < 0) return;
    const bool cambio = enFrente_ >= 0 && indice != enFrente_;
    if (cambio && (!CambioPermitido() || (admitir && !admitir(indice)))) {
        // Refused: the strip shows the page that stays in front.
        const QSignalBlocker bloqueo(barra_);
        barra_->setCurrentIndex(enFrente_);
        return;
    }
    // The focus inside the page put away (the keys above change the page from
    // any box) goes to the first control of the page brought to the front.
    QWidget* foco = QApplication::focusWidget();
    const bool focoEnPagina = cambio && foco && paginas_[enFrente_]->isAncestorOf(foco);
    enFrente_ = indice;
    for (int i = 0; i < paginas_.size(); ++i) paginas_[i]->setEnabled(i == indice);
    pila_->setCurrentIndex(indice);
    if (focoEnPagina) {
        QWidget* pagina = paginas_[indice];
        for (QWidget* w = pagina->nextInFocusChain(); w && w != pagina; w = w->nextInFocusChain()) {
            if (pagina->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
                w->isVisibleTo(pagina->window())) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    if (anterior_) anterior_->setEnabled(indice > 0);
    if (siguiente_) siguiente_->setEnabled(indice < paginas_.size() - 1);
    if (cambio && alCambiar) alCambiar(indice);
}
