#include "direct_return/BarraEstadoDirecto.h"

#include <QLabel>

BarraEstadoDirecto::BarraEstadoDirecto(const char* nombre, QWidget* padre) : QStatusBar(padre) {
    setObjectName(QString::fromLatin1(nombre));
    setSizeGripEnabled(false);
    const char* claves[] = {"Msg", "Msg2", "Msg3"};
    for (int i = 0; i < 3; ++i) {
        paneles_[i] = new QLabel(this);
        paneles_[i]->setObjectName(QString::fromLatin1(claves[i]));
        paneles_[i]->setFrameShape(QFrame::Panel);
        paneles_[i]->setFrameShadow(QFrame::Sunken);
        if (i == 0) {
            addWidget(paneles_[i], 1);
        } else {
            // About 2,000 twips.
            paneles_[i]->setMinimumWidth(130);
            addPermanentWidget(paneles_[i]);
        }
    }
}

void BarraEstadoDirecto::MostrarMensaje(const QString& texto, int panel) {
    if (panel >= 1 && panel <= 3)
        paneles_[panel - 1]->setText(texto);
}

QString BarraEstadoDirecto::Texto(int panel) const {
    return panel >= 1 && panel <= 3 ? paneles_[panel - 1]->text() : QString();
}
