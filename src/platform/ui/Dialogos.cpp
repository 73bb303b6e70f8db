#include "platform/ui/Dialogos.h"

#include "platform/ui/CajaMensaje.h"
#include "platform/ui/Ventanas.h"

#include <QApplication>
#include <QPointer>

namespace {

class DialogosReales : public Dialogos {
public:
    int Mostrar(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                const QString& archivoAyuda, int contextoAyuda) override {
        // Owned by the window it speaks for, which gets the keyboard back when it
        // closes, as a Windows message box hands activation back to its owner.
        QPointer<QWidget> propietario = PropietarioCaja();
        CajaMensaje caja(texto, botones, icono, titulo, archivoAyuda, contextoAyuda, propietario);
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

int MsgBox(const QString& texto, Botones botones, Icono icono, const QString& titulo,
           const QString& archivoAyuda, int contextoAyuda) {
    return dialogos().Mostrar(texto, botones, icono, titulo, archivoAyuda, contextoAyuda);
}
