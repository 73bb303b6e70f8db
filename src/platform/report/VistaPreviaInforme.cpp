#include "platform/report/VistaPreviaInforme.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QGraphicsView>
#include <QKeySequence>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/report/SalidaInforme.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TamanoVentana.h"

namespace {
// A key as the keyboard's caps read it, for the tooltips.
QString NombreTecla(const QKeySequence& tecla) {
    QString t = tecla.toString(QKeySequence::PortableText);
    for (const auto& [qt, propio] : {std::pair{"PgUp", "Re Pág"}, std::pair{"PgDown", "Av Pág"},
                                     std::pair{"Home", "Inicio"}, std::pair{"End", "Fin"}})
        t.replace(QLatin1String(qt), QString::fromUtf8(propio));
    return t;
}
}  // namespace

VistaPreviaInforme::VistaPreviaInforme(const QList<PaginaInforme>& paginas, const OpcionesSalida& opciones,
                                       QWidget* padre)
    : QDialog(padre ? padre : QApplication::activeWindow()), paginas_(paginas), opciones_(opciones),
      impresora_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("vistaPrevia"));
    setWindowTitle(opciones.titulo);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    if (!paginas_.isEmpty())
        SalidaInforme::PrepararPagina(*impresora_, paginas_.first());
    vista_ = new QPrintPreviewWidget(impresora_.get(), this);
    vista_->setObjectName(QStringLiteral("paginas"));
    connect(vista_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* p) { SalidaInforme::PintarPaginas(*p, paginas_); });

    // Opens with the whole page in sight: the foot of a form, where its symbol is, included.
    vista_->setZoomMode(QPrintPreviewWidget::FitInView);
    QWidget* pagina = vista_->findChild<QGraphicsView*>();
    if (!pagina)
        pagina = vista_;
    pagina->setAccessibleName(QStringLiteral("Páginas"));
    if (auto* area = qobject_cast<QAbstractScrollArea*>(pagina))
        area->viewport()->setAccessibleName(QStringLiteral("Páginas"));

    // Every action has its key, said in its tooltip, and its button takes the
    // focus from Tab: a clerk without the mouse prints and pages from here.
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barraVistaPrevia"));
    QWidget* anterior = pagina;
    auto accion = [&](const char* nombre, const QString& texto, QStyle::StandardPixmap icono,
                      const QList<QKeySequence>& teclas, auto&& hacer) {
        QAction* a = barra->addAction(style()->standardIcon(icono), texto);
        a->setObjectName(QLatin1String(nombre));
        a->setShortcuts(teclas);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setToolTip(teclas.isEmpty() ? texto : texto + QStringLiteral(" (") + NombreTecla(teclas.first()) + u')');
        connect(a, &QAction::triggered, this, hacer);
        QWidget* boton = barra->widgetForAction(a);
        boton->setObjectName(QLatin1String(nombre));
        boton->setFocusPolicy(Qt::TabFocus);
        setTabOrder(anterior, boton);
        anterior = boton;
        return a;
    };
    accion("imprimir", QStringLiteral("Imprimir"), QStyle::SP_DialogSaveButton, {QKeySequence(Qt::CTRL | Qt::Key_P)},
           [this] { Imprimir(); });
    barra->addSeparator();
    accion("primera", QStringLiteral("Primera página"), QStyle::SP_MediaSkipBackward, {QKeySequence(Qt::Key_Home)},
           [this] { IrAPagina(1); });
    accion("anterior", QStringLiteral("Página anterior"), QStyle::SP_MediaSeekBackward, {QKeySequence(Qt::Key_PageUp)},
           [this] { IrAPagina(vista_->currentPage() - 1); });
    accion("siguiente", QStringLiteral("Página siguiente"), QStyle::SP_MediaSeekForward,
           {QKeySequence(Qt::Key_PageDown)}, [this] { IrAPagina(vista_->currentPage() + 1); });
    accion("ultima", QStringLiteral("Última página"), QStyle::SP_MediaSkipForward, {QKeySequence(Qt::Key_End)},
           [this] { IrAPagina(vista_->pageCount()); });
    barra->addSeparator();
    // Ctrl+= too: the "+" of some keyboards is a shifted "=".
    accion("ampliar", QStringLiteral("Ampliar"), QStyle::SP_ArrowUp,
           {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, [this] { vista_->zoomIn(); });
    accion("reducir", QStringLiteral("Reducir"), QStyle::SP_ArrowDown, {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
           [this] { vista_->zoomOut(); });
    accion("anchoPagina", QStringLiteral("Ancho de página"), QStyle::SP_TitleBarMaxButton, {},
           [this] { vista_->fitToWidth(); });
    accion("paginaEntera", QStringLiteral("Página entera"), QStyle::SP_TitleBarNormalButton, {},
           [this] { vista_->fitInView(); });
    barra->addSeparator();
    // Where the reader is: "Página n de m", kept as the pages are turned or scrolled.
    paginaActual_ = new QLabel(barra);
    paginaActual_->setObjectName(QStringLiteral("paginaActual"));
    paginaActual_->setContentsMargins(6, 0, 6, 0);
    barra->addWidget(paginaActual_);
    connect(vista_, &QPrintPreviewWidget::previewChanged, this, &VistaPreviaInforme::MostrarPagina);
    MostrarPagina();
    barra->addSeparator();
    accion("cerrar", QStringLiteral("Cerrar"), QStyle::SP_DialogCloseButton, {QKeySequence(Qt::Key_Escape)},
           [this] { reject(); });

    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);
    capas->addWidget(barra);
    capas->addWidget(vista_, 1);
    // As large as the screen the window is shown on leaves, within the bound of
    // every window; the dialog's own placement keeps it over its caller and on that screen.
    resize(TamanoMaximoVentana(parentWidget()));
    pagina->setFocus();
}

VistaPreviaInforme::~VistaPreviaInforme() = default;

void VistaPreviaInforme::IrAPagina(int pagina) {
    vista_->setCurrentPage(pagina);
    // The widget says nothing when the page is set from here, only when it is scrolled to.
    MostrarPagina();
}

void VistaPreviaInforme::MostrarPagina() {
    paginaActual_->setText(QStringLiteral("Página %1 de %2").arg(vista_->currentPage()).arg(vista_->pageCount()));
}

int VistaPreviaInforme::Imprimir() {
    OpcionesSalida o = opciones_;
    o.destino = DestinoInforme::Impresora;
    ErrorInforme error;
    const int r = SalidaInforme::Receptor().Recibir(paginas_, o, error);
    if (r != 0)
        MsgBox(QStringLiteral("Error de impresión.\rError Número: %1\r%2").arg(r).arg(error.texto), Botones::Aceptar,
               Icono::Critico, opciones_.titulo);
    return r;
}
