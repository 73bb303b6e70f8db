#include "platform/ui/Dialogos.h"

#include "platform/ui/CajaMensaje.h"
#include "platform/ui/Ventanas.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace {

// A box open over a window that is deleted later (closed with
// WA_DeleteOnClose, or deleteLater) would go with it, as its child: the
// window, or the window above it, lets the box go first, and the box stays
// open on its own until it is answered.
class SoltarAlBorrar : public QObject {
public:
    explicit SoltarAlBorrar(QWidget* caja) : caja_(caja) {
        for (QWidget* w = caja->parentWidget(); w; w = w->parentWidget())
            w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::DeferredDelete && caja_ && caja_->parentWidget()) {
            for (QWidget* w = caja_->parentWidget(); w; w = w->parentWidget())
                w->removeEventFilter(this);
            const bool visible = caja_->isVisible();
            caja_->setParent(nullptr, caja_->windowFlags());
            if (visible)
                caja_->show();
        }
        return QObject::eventFilter(o, e);
    }

private:
    QPointer<QWidget> caja_;
};

// The answer of a box that went without one: its Escape answer.
int RespuestaEscape(Botones botones) {
    const QList<int> codigos = CodigosBotones(botones);
    if (codigos.contains(vbCancel)) return vbCancel;
    if (codigos.contains(vbNo)) return vbNo;
    return vbOK;
}

class DialogosReales : public Dialogos {
public:
    int Mostrar(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                const QString& archivoAyuda, int contextoAyuda, int predeterminado) override {
        // Owned by the window it speaks for, which gets the keyboard back when it
        // closes, as a Windows message box hands activation back to its owner.
        // On the heap, never on the stack: the owner's deletion can reach it.
        QPointer<QWidget> propietario = PropietarioCaja();
        QPointer<CajaMensaje> caja =
            new CajaMensaje(texto, botones, icono, titulo, archivoAyuda, contextoAyuda, predeterminado, propietario);
        const SoltarAlBorrar soltar(caja);
        caja->exec();
        if (propietario && propietario->isVisible())
            propietario->activateWindow();
        const int respuesta = caja ? caja->respuesta() : RespuestaEscape(botones);
        delete caja.data();
        return respuesta;
    }
};

std::unique_ptr<Dialogos>& instalado() {
    static std::unique_ptr<Dialogos> d;
    return d;
}

}  // namespace

Dialogos& dialogos() {
    auto& d = instalado();
    if (!d)
        d = std::make_unique<DialogosReales>();
    return *d;
}

void instalarDialogos(std::unique_ptr<Dialogos> d) {
    instalado() = std::move(d);
}

QList<int> CodigosBotones(Botones botones) {
    switch (botones) {
    case Botones::Aceptar: return {vbOK};
    case Botones::AceptarCancelar: return {vbOK, vbCancel};
    case Botones::SiNo: return {vbYes, vbNo};
    case Botones::SiNoCancelar: return {vbYes, vbNo, vbCancel};
    case Botones::ReintentarCancelar: return {vbRetry, vbCancel};
    }
    return {vbOK};
}

int BotonPredeterminado(Botones botones, int predeterminado) {
    const QList<int> codigos = CodigosBotones(botones);
    return codigos.contains(predeterminado) ? predeterminado : codigos.first();
}

int MsgBox(const QString& texto, Botones botones, Icono icono, const QString& titulo,
           const QString& archivoAyuda, int contextoAyuda, int predeterminado) {
    return dialogos().Mostrar(texto, botones, icono, titulo, archivoAyuda, contextoAyuda, predeterminado);
}

int MsgBoxPredeterminado(const QString& texto, Botones botones, int predeterminado, Icono icono,
                         const QString& titulo) {
    return dialogos().Mostrar(texto, botones, icono, titulo, {}, 0, predeterminado);
}
