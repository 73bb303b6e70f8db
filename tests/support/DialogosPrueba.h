#pragma once
// Scripted message boxes for tests: queue the answers, run the code, then
// assert on `cajas` (every box shown, in order, with its default button). A box with no queued answer
// fails the current test and answers Cancel (or OK for an OK-only box).
//   auto& d = DialogosPrueba::instalar();
//   d.responder(vbRetry).responder(vbCancel);
//   ...; EXPECT_EQ(d.cajas.at(0).texto, "...");
// Header-only: it reports through GoogleTest, which only test programs link.
#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

#include "platform/ui/Dialogos.h"

struct CajaRegistrada {
    QString texto;
    QString titulo;
    Icono icono = Icono::Ninguno;
    Botones botones = Botones::Aceptar;
    QString archivoAyuda;
    int contextoAyuda = 0;
    int respuesta = 0;
    // The button that answers Enter (the first one unless the caller chose another).
    int predeterminado = 0;
};

class DialogosPrueba : public Dialogos {
public:
    // Installs a fresh double as the program's message boxes and returns it;
    // it stays valid until another implementation is installed.
    static DialogosPrueba& instalar() {
        auto p = std::make_unique<DialogosPrueba>();
        DialogosPrueba& r = *p;
        instalarDialogos(std::move(p));
        return r;
    }

    // Queues the answer of the next box.
    DialogosPrueba& responder(int boton) {
        respuestas_.push_back(boton);
        return *this;
    }
    // Answers every box without a queued answer with this button, without failing.
    DialogosPrueba& responderSiempre(int boton) {
        siempre_ = boton;
        return *this;
    }
    int pendientes() const { return static_cast<int>(respuestas_.size()); }
    // Runs once, when the next box is shown and before it is answered (another
    // user releasing a lock while the Retry/Cancel question is up).
    std::function<void()> alMostrar;

    int Mostrar(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                const QString& archivoAyuda, int contextoAyuda, int predeterminado = 0) override {
        if (alMostrar)
            std::exchange(alMostrar, {})();
        CajaRegistrada c{texto, titulo, icono, botones, archivoAyuda, contextoAyuda, 0,
                         BotonPredeterminado(botones, predeterminado)};
        if (predeterminado != 0 && !CodigosBotones(botones).contains(predeterminado))
            ADD_FAILURE() << "Botón predeterminado " << predeterminado << " que la caja no tiene: \""
                          << texto.toStdString() << "\"";
        if (!respuestas_.empty()) {
            c.respuesta = respuestas_.front();
            respuestas_.pop_front();
        } else if (siempre_ != 0) {
            c.respuesta = siempre_;
        } else {
            ADD_FAILURE() << "Caja de mensaje inesperada: \"" << texto.toStdString() << "\" (título \""
                          << titulo.toStdString() << "\")";
            c.respuesta = botones == Botones::Aceptar ? vbOK : vbCancel;
        }
        cajas.append(c);
        return c.respuesta;
    }

    QList<CajaRegistrada> cajas;

private:
    std::deque<int> respuestas_;
    int siempre_ = 0;
};
