#pragma once
// The message boxes of a window the benchmark drives: none is shown (a modal
// box would wait for a click nobody gives); each is answered OK and kept, so a
// figure that finds its work undone can say what the window said. What the
// figure checks is the work itself (the file written, the rows stored): a
// box's words are the window's to change.
//   DialogosBanco& cajas = DialogosBanco::Instalar();
//   ...; if (!archivo.exists()) { fprintf(stderr, "%s", qPrintable(cajas.textos.join(" | "))); std::exit(...); }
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
