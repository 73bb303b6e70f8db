#include "core/referencia/MarcoCopiando.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QVBoxLayout>

#include "core/ventanas/AvanceBarra.h"

MarcoCopiando::~MarcoCopiando() = default;

MarcoCopiando::MarcoCopiando(QWidget* padre) : QGroupBox(padre) {
    setObjectName(QStringLiteral("fraCopiando"));
    lblCopiando_ = new QLabel(QStringLiteral("Copiando..."), this);
    lblCopiando_->setObjectName(QStringLiteral("lblCopiando"));
    aniCopiando_ = new QLabel(this);
    aniCopiando_->setObjectName(QStringLiteral("aniCopiando"));
    prgCopiando_ = new QProgressBar(this);
    prgCopiando_->setObjectName(QStringLiteral("prgCopiando"));
    avance_ = std::make_unique<AvanceBarra>(prgCopiando_);
    auto* c = new QVBoxLayout(this);
    c->addWidget(lblCopiando_);
    c->addWidget(aniCopiando_);
    c->addWidget(prgCopiando_);
    hide();
}

QString MarcoCopiando::ArchivoAnimacion() { return QStringLiteral("cop.gif"); }

void MarcoCopiando::Iniciar(const QString& carpetaAnimacion, int filas) {
    show();
    prgCopiando_->show();
    // Any failure of the animation is ignored: the file is written all the same.
    if (!animacion_) {
        animacion_ = new QMovie(this);
        aniCopiando_->setMovie(animacion_);
    }
    animacion_->stop();
    animacion_->setFileName(QDir(carpetaAnimacion).filePath(ArchivoAnimacion()));
    ReanudarAnimacion();
    Estado(QStringLiteral("Generando..."));
    avance_->Iniciar(0, filas);
    avance_->Valor(0);
}

void MarcoCopiando::Avance(int fila) { avance_->Valor(fila); }

void MarcoCopiando::Estado(const QString& texto) {
    // The rows' last value shows before the next step's text.
    avance_->Mostrar();
    lblCopiando_->setText(texto);
    lblCopiando_->repaint();
}

void MarcoCopiando::DetenerAnimacion() {
    if (animacion_)
        animacion_->stop();
}

void MarcoCopiando::ReanudarAnimacion() {
    if (animacion_ && animacion_->isValid())
        animacion_->start();
}

void MarcoCopiando::Terminar() {
    avance_->Mostrar();
    DetenerAnimacion();
    prgCopiando_->hide();
    hide();
}

QString MensajeArchivoGenerado(const QString& destino) {
    const QFileInfo f(destino);
    return QStringLiteral("Diskette generado con éxito.\rSe grabó el archivo %1 en la carpeta %2.")
        .arg(f.fileName(), QDir::toNativeSeparators(f.absolutePath()));
}
