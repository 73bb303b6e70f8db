#include "platform/ui/Dialogos.h"

#include "platform/ui/CajaMensaje.h"

#include <QApplication>

namespace {

class DialogosReales : public Dialogos {
public:
    int Mostrar(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                const QString& archivoAyuda, int contextoAyuda) override {
        CajaMensaje caja(texto, botones, icono, titulo, archivoAyuda, contextoAyuda,
                         QApplication::activeWindow());
        caja.exec();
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
