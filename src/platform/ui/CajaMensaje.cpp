#include "platform/ui/CajaMensaje.h"

#include "platform/ui/Ayuda.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString TextoBoton(int codigo) {
    switch (codigo) {
    case vbYes: return QStringLiteral("&Sí");
    case vbNo: return QStringLiteral("&No");
    case vbCancel: return QStringLiteral("Cancelar");
    case vbRetry: return QStringLiteral("&Reintentar");
    default: return QStringLiteral("Aceptar");
    }
}

}  // namespace

CajaMensaje::CajaMensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                         const QString& archivoAyuda, int contextoAyuda, int predeterminado, QWidget* padre)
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

    // Escape answers Cancel where the box offers it, No in a Yes/No box, else OK.
    const QList<int> codigos = CodigosBotones(botones);
    for (int codigo : codigos) {
        QPushButton* b = agregar(codigo, TextoBoton(codigo));
        if (codigo == BotonPredeterminado(botones, predeterminado))
            predeterminado_ = b;
    }
    escape_ = codigos.contains(vbCancel) ? vbCancel : codigos.contains(vbNo) ? vbNo : vbOK;
    // Enter answers the chosen button and the focus starts on it, as in a Windows box
    // (a focused button would otherwise take Enter for itself).
    predeterminado_->setDefault(true);
    predeterminado_->setFocus();
    if (!archivoAyuda_.isEmpty()) {
        ayuda_ = new QPushButton(QStringLiteral("Ayuda"), this);
        ayuda_->setObjectName(QStringLiteral("btnAyuda"));
        ayuda_->setAutoDefault(false);
        // Help opens and the box stays: the question is still unanswered.
        connect(ayuda_, &QPushButton::clicked, this, [this] { ayuda().Abrir(archivoAyuda_, contextoAyuda_); });
        fila_->addWidget(ayuda_);
    }
}

QPushButton* CajaMensaje::agregar(int codigo, const QString& texto) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QStringLiteral("btn%1").arg(codigo));
    connect(b, &QPushButton::clicked, this, [this, codigo] {
        respuesta_ = codigo;
        done(codigo);
    });
    fila_->addWidget(b);
    return b;
}

QPushButton* CajaMensaje::boton(int codigo) const {
    return findChild<QPushButton*>(QStringLiteral("btn%1").arg(codigo));
}

void CajaMensaje::reject() {
    respuesta_ = escape_;
    done(escape_);
}
