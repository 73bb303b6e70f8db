#pragma once
// The message boxes of a window the benchmark drives: none is shown (a modal
// box would wait for a click nobody gives); each is answered OK and kept, so a
// figure can tell a run that ended in a box from one that did its work.
//   DialogosBanco& cajas = DialogosBanco::Instalar();
//   ...; if (cajas.textos != QStringList{"Diskette generado con éxito."}) std::exit(...);
#include <QStringList>
#include <memory>

#include "platform/ui/Dialogos.h"

class DialogosBanco : public Dialogos {
public:
    static DialogosBanco& Instalar() {
        auto d = std::make_unique<DialogosBanco>();
        DialogosBanco& r = *d;
        instalarDialogos(std::move(d));
        return r;
    }
    int Mostrar(const QString& texto, Botones, Icono, const QString&, const QString&, int, int) override {
        textos << texto;
        return vbOK;
    }
    QStringList textos;
};
