#pragma once
// The status bar of the direct return's and the payment voucher's windows:
// three panels keyed "Msg" (the loading and printing texts and the
// late-payment estimate), "Msg2" and "Msg3". The message panel takes the
// width its text needs, the other two give way; each panel's whole text is
// its tooltip and its accessible name.
//   barra_ = new BarraEstadoDirecto("sbr460", this);
//   capa->addWidget(barra_);
//   barra_->MostrarMensaje("Generando vista previa...");   // panel 1
//   barra_->Texto(1);
#include <QStatusBar>

class QLabel;

class BarraEstadoDirecto : public QStatusBar {
    Q_OBJECT
public:
    BarraEstadoDirecto(const char* nombre, QWidget* padre);

    // Panel 1 to 3; any other number is ignored.
    void MostrarMensaje(const QString& texto, int panel = 1);
    QString Texto(int panel) const;

private:
    QLabel* paneles_[3] = {nullptr, nullptr, nullptr};
};
