#include "platform/ui/Dialogos.h"

#include "platform/ui/CajaMensaje.h"
#include "platform/ui/Ventanas.h"

#include <QApplication>
#include <QPointer>

namespace {

class DialogosReales : public Dialogos {
public:
    int Mostrar(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                const QString& archivoAyuda, int contextoAyuda, int predeterminado) override {
        // Owned by the window it speaks for, which gets the keyboard back when it
        // closes, as a Windows message box hands activation back to its owner.
        QPointer<QWidget> propietario = PropietarioCaja();
        CajaMensaje caja(texto, botones, icono, titulo, archivoAyuda, contextoAyuda, predeterminado, propietario);
        caja.exec();
        if (propietario && propietario->isVisible())
            propietario->activateWindow();
        return caja.respuesta();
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
