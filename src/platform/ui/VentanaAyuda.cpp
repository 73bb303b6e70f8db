#include "platform/ui/VentanaAyuda.h"

#include "platform/ui/Shell.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QVBoxLayout>
#include <QWindow>

namespace {

QPointer<VentanaAyuda>& instancia() {
    static QPointer<VentanaAyuda> v;
    return v;
}

// The window the help is asked from: the modal one in front, else the active one.
QWidget* VentanaDelante() {
    if (QWidget* m = QApplication::activeModalWidget())
        return m;
    return QApplication::activeWindow();
}

}  // namespace

VentanaAyuda::VentanaAyuda() {
    setObjectName(QStringLiteral("VentanaAyuda"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Ayuda"));
    // An open help window does not keep the program running once its main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    txtAyuda_ = new QTextBrowser(this);
    txtAyuda_->setObjectName(QStringLiteral("txtAyuda"));
    txtAyuda_->setAccessibleName(QStringLiteral("Ayuda"));
    txtAyuda_->setOpenExternalLinks(true);
    cmdAtras_ = new QPushButton(QStringLiteral("< A&trás"), this);
    cmdAtras_->setObjectName(QStringLiteral("cmdAtras"));
    cmdAdelante_ = new QPushButton(QStringLiteral("A&delante >"), this);
    cmdAdelante_->setObjectName(QStringLiteral("cmdAdelante"));
    cmdNavegador_ = new QPushButton(QStringLiteral("Abrir en el &navegador"), this);
    cmdNavegador_->setObjectName(QStringLiteral("cmdNavegador"));
    cmdCerrar_ = new QPushButton(QStringLiteral("&Cerrar"), this);
    cmdCerrar_->setObjectName(QStringLiteral("cmdCerrar"));
    cmdAtras_->setEnabled(false);
    cmdAdelante_->setEnabled(false);

    auto* v = new QVBoxLayout(this);
    v->addWidget(txtAyuda_, 1);
    auto* fila = new QHBoxLayout;
    fila->addWidget(cmdAtras_);
    fila->addWidget(cmdAdelante_);
    fila->addStretch(1);
    fila->addWidget(cmdNavegador_);
    fila->addWidget(cmdCerrar_);
    v->addLayout(fila);

    connect(cmdAtras_, &QPushButton::clicked, txtAyuda_, &QTextBrowser::backward);
    connect(cmdAdelante_, &QPushButton::clicked, txtAyuda_, &QTextBrowser::forward);
    connect(txtAyuda_, &QTextBrowser::backwardAvailable, cmdAtras_, &QPushButton::setEnabled);
    connect(txtAyuda_, &QTextBrowser::forwardAvailable, cmdAdelante_, &QPushButton::setEnabled);
    connect(txtAyuda_, &QTextBrowser::sourceChanged, this, [this](const QUrl& u) { AlCambiarPagina(u); });
    connect(cmdNavegador_, &QPushButton::clicked, this, [this] { shell().AbrirDireccion(Direccion().toString()); });
    connect(cmdCerrar_, &QPushButton::clicked, this, &QWidget::close);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);
}

VentanaAyuda& VentanaAyuda::Mostrar(const QString& html, int contexto) {
    QWidget* delante = VentanaDelante();
    QPointer<VentanaAyuda>& v = instancia();
    const bool nueva = !v;
    if (nueva)
        v = new VentanaAyuda;
    // A transient child of the window in front is not blocked by it, though that window is modal.
    v->winId();
    if (delante && delante != v && delante->window()->windowHandle())
        v->windowHandle()->setTransientParent(delante->window()->windowHandle());
    if (nueva) {
        QScreen* pantalla = delante ? delante->screen() : QGuiApplication::primaryScreen();
        const QRect zona = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1024, 768);
        QRect r(0, 0, qMin(720, zona.width() * 9 / 10), qMin(560, zona.height() * 9 / 10));
        r.moveCenter(delante ? delante->window()->frameGeometry().center() : zona.center());
        r.moveLeft(qBound(zona.left(), r.left(), zona.right() - r.width()));
        r.moveTop(qBound(zona.top(), r.top(), zona.bottom() - r.height()));
        v->setGeometry(r);
    }
    v->show();
    v->raise();
    v->activateWindow();
    QUrl url = QUrl::fromLocalFile(html);
    if (contexto != 0)
        url.setFragment(QString::number(contexto));
    v->Ir(url);
    return *v;
}

VentanaAyuda* VentanaAyuda::Abierta() {
    return instancia().data();
}

void VentanaAyuda::Cerrar() {
    delete instancia().data();
}

QUrl VentanaAyuda::Direccion() const {
    return txtAyuda_->source();
}

void VentanaAyuda::Ir(const QUrl& direccion) {
    txtAyuda_->setSource(direccion);
    seccion_ = direccion.fragment();
    AjustarMargenFinal();
    // Asked again for the page already shown, the browser would leave it where the user scrolled.
    if (seccion_.isEmpty())
        txtAyuda_->verticalScrollBar()->setValue(0);
    else
        txtAyuda_->scrollToAnchor(seccion_);
    posicion_ = txtAyuda_->verticalScrollBar()->value();
}

void VentanaAyuda::AlCambiarPagina(const QUrl& direccion) {
    const QString titulo = txtAyuda_->documentTitle();
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Ayuda") : titulo);
    seccion_ = direccion.fragment();
    AjustarMargenFinal();
}

// Room below the last section, as high as the view, so that every section,
// the last ones too, can be scrolled to the top.
void VentanaAyuda::AjustarMargenFinal() {
    QTextFrame* raiz = txtAyuda_->document()->rootFrame();
    QTextFrameFormat f = raiz->frameFormat();
    const int alto = txtAyuda_->viewport()->height();
    if (qRound(f.bottomMargin()) == alto)
        return;
    f.setBottomMargin(alto);
    raiz->setFrameFormat(f);
}

void VentanaAyuda::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A new width lays the text out again: the section asked for stays at the
    // top, unless the user has scrolled away from it.
    const bool enSeccion = !seccion_.isEmpty() && txtAyuda_->verticalScrollBar()->value() == posicion_;
    AjustarMargenFinal();
    if (enSeccion) {
        txtAyuda_->scrollToAnchor(seccion_);
        posicion_ = txtAyuda_->verticalScrollBar()->value();
    }
}
