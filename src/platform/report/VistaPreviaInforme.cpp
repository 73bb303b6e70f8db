#include "platform/report/VistaPreviaInforme.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/report/SalidaInforme.h"
#include "platform/ui/Dialogos.h"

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

    auto* barra = new QToolBar(this);
    auto accion = [&](const char* nombre, const QString& texto, QStyle::StandardPixmap icono, auto&& hacer) {
        QAction* a = barra->addAction(style()->standardIcon(icono), texto);
        a->setObjectName(QLatin1String(nombre));
        a->setToolTip(texto);
        connect(a, &QAction::triggered, this, hacer);
        return a;
    };
    accion("imprimir", QStringLiteral("Imprimir"), QStyle::SP_DialogSaveButton, [this] { Imprimir(); });
    barra->addSeparator();
    accion("primera", QStringLiteral("Primera página"), QStyle::SP_MediaSkipBackward, [this] { vista_->setCurrentPage(1); });
    accion("anterior", QStringLiteral("Página anterior"), QStyle::SP_MediaSeekBackward,
           [this] { vista_->setCurrentPage(vista_->currentPage() - 1); });
    accion("siguiente", QStringLiteral("Página siguiente"), QStyle::SP_MediaSeekForward,
           [this] { vista_->setCurrentPage(vista_->currentPage() + 1); });
    accion("ultima", QStringLiteral("Última página"), QStyle::SP_MediaSkipForward,
           [this] { vista_->setCurrentPage(vista_->pageCount()); });
    barra->addSeparator();
    accion("ampliar", QStringLiteral("Ampliar"), QStyle::SP_ArrowUp, [this] { vista_->zoomIn(); });
    accion("reducir", QStringLiteral("Reducir"), QStyle::SP_ArrowDown, [this] { vista_->zoomOut(); });
    accion("anchoPagina", QStringLiteral("Ancho de página"), QStyle::SP_TitleBarMaxButton, [this] { vista_->fitToWidth(); });
    accion("paginaEntera", QStringLiteral("Página entera"), QStyle::SP_TitleBarNormalButton, [this] { vista_->fitInView(); });
    barra->addSeparator();
    accion("cerrar", QStringLiteral("Cerrar"), QStyle::SP_DialogCloseButton, [this] { reject(); });

    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);
    capas->addWidget(barra);
    capas->addWidget(vista_, 1);
    resize(800, 900);
}

VistaPreviaInforme::~VistaPreviaInforme() = default;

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
