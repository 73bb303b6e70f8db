#include "platform/ui/CajaMensaje.h"

#include "platform/ui/Ayuda.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CajaMensaje::CajaMensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                         const QString& archivoAyuda, int contextoAyuda, QWidget* padre)
    : QDialog(padre), archivoAyuda_(archivoAyuda), contextoAyuda_(contextoAyuda) {
    setObjectName(QStringLiteral("CajaMensaje"));
    // A box without a title carries the application title, as Windows boxes did.
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("ZRT-Zeroze") : titulo);
    setModal(true);

    auto* principal = new QVBoxLayout(this);
    auto* cuerpo = new QHBoxLayout;
    principal->addLayout(cuerpo);

    QStyle::StandardPixmap sp = QStyle::SP_CustomBase;
    switch (icono) {
    case Icono::Critico: sp = QStyle::SP_MessageBoxCritical; break;
    case Icono::Pregunta: sp = QStyle::SP_MessageBoxQuestion; break;
    case Icono::Exclamacion: sp = QStyle::SP_MessageBoxWarning; break;
    case Icono::Informacion: sp = QStyle::SP_MessageBoxInformation; break;
    case Icono::Ninguno: break;
    }
    if (sp != QStyle::SP_CustomBase) {
        auto* imagen = new QLabel(this);
        imagen->setObjectName(QStringLiteral("imgIcono"));
        imagen->setPixmap(style()->standardIcon(sp).pixmap(32, 32));
        imagen->setAlignment(Qt::AlignTop);
        cuerpo->addWidget(imagen);
    }
    auto* etiqueta = new QLabel(this);
    etiqueta->setObjectName(QStringLiteral("lblTexto"));
    etiqueta->setTextFormat(Qt::PlainText);
    // The boxes' texts separate lines with CR, as Windows did.
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
    etiqueta->setText(t);
    cuerpo->addWidget(etiqueta, 1);

    fila_ = new QHBoxLayout;
    fila_->addStretch(1);
    principal->addLayout(fila_);

    switch (botones) {
    case Botones::Aceptar:
        agregar(vbOK, QStringLiteral("Aceptar"));
        escape_ = vbOK;
        break;
    case Botones::AceptarCancelar:
        agregar(vbOK, QStringLiteral("Aceptar"));
        agregar(vbCancel, QStringLiteral("Cancelar"));
        escape_ = vbCancel;
        break;
    case Botones::SiNo:
        agregar(vbYes, QStringLiteral("&Sí"));
        agregar(vbNo, QStringLiteral("&No"));
        escape_ = vbNo;
        break;
    case Botones::SiNoCancelar:
        agregar(vbYes, QStringLiteral("&Sí"));
        agregar(vbNo, QStringLiteral("&No"));
        agregar(vbCancel, QStringLiteral("Cancelar"));
        escape_ = vbCancel;
        break;
    case Botones::ReintentarCancelar:
        agregar(vbRetry, QStringLiteral("&Reintentar"));
        agregar(vbCancel, QStringLiteral("Cancelar"));
        escape_ = vbCancel;
        break;
    }
    if (!archivoAyuda_.isEmpty()) {
        ayuda_ = new QPushButton(QStringLiteral("Ayuda"), this);
        ayuda_->setObjectName(QStringLiteral("btnAyuda"));
        ayuda_->setAutoDefault(false);
        // Help opens and the box stays: the question is still unanswered.
        connect(ayuda_, &QPushButton::clicked, this, [this] { ayuda().Abrir(archivoAyuda_, contextoAyuda_); });
        fila_->addWidget(ayuda_);
    }
}

void CajaMensaje::agregar(int codigo, const QString& texto) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QStringLiteral("btn%1").arg(codigo));
    if (fila_->count() == 1)
        b->setDefault(true);
    connect(b, &QPushButton::clicked, this, [this, codigo] {
        respuesta_ = codigo;
        done(codigo);
    });
    fila_->addWidget(b);
}

QPushButton* CajaMensaje::boton(int codigo) const {
    return findChild<QPushButton*>(QStringLiteral("btn%1").arg(codigo));
}

void CajaMensaje::reject() {
    respuesta_ = escape_;
    done(escape_);
}
