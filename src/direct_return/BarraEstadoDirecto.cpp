#include "direct_return/BarraEstadoDirecto.h"

#include <QLabel>
#include <algorithm>

namespace {

// Panels 2 and 3: about 2,000 twips when the message leaves room, narrower
// (down to nothing) when it needs that room.
class PanelCedible : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override {
        const QSize s = QLabel::sizeHint();
        return {std::max(s.width(), 130), s.height()};
    }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
};

}  // namespace

BarraEstadoDirecto::BarraEstadoDirecto(const char* nombre, QWidget* padre) : QStatusBar(padre) {
    setObjectName(QString::fromLatin1(nombre));
    setSizeGripEnabled(false);
    const char* claves[] = {"Msg", "Msg2", "Msg3"};
    for (int i = 0; i < 3; ++i) {
        paneles_[i] = i == 0 ? new QLabel(this) : new PanelCedible(this);
        paneles_[i]->setObjectName(QString::fromLatin1(claves[i]));
        paneles_[i]->setFrameShape(QFrame::Panel);
        paneles_[i]->setFrameShadow(QFrame::Sunken);
        if (i == 0)
            addWidget(paneles_[i], 1);   // never narrower than its text (a plain label's least width)
        else
            addPermanentWidget(paneles_[i]);
    }
}

void BarraEstadoDirecto::MostrarMensaje(const QString& texto, int panel) {
    if (panel < 1 || panel > 3)
        return;
    QLabel* l = paneles_[panel - 1];
    l->setText(texto);
    // Whatever the width left to it, the whole text is read by the pointer and by a screen reader.
    l->setToolTip(texto);
    l->setAccessibleName(texto);
}

QString BarraEstadoDirecto::Texto(int panel) const {
    return panel >= 1 && panel <= 3 ? paneles_[panel - 1]->text() : QString();
}
