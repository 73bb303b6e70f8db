/*
 * Keeps the installed help handler and the application's help file in function-local statics.
 * ayuda() creates the default handler on first use unless one was installed before. The default
 * handler shows the HTML file found by ArchivoHtmlDeAyuda, or tells the user which file is
 * missing.
 */
#include "platform/ui/Ayuda.h"

#include "platform/ui/Dialogos.h"
#include "platform/ui/Sistema.h"
#include "platform/ui/VentanaAyuda.h"

#include <QFileInfo>

namespace {

class AyudaReal : public Ayuda {
public:
    void Abrir(const QString& archivo, int contexto) override {
        const QString html = ArchivoHtmlDeAyuda(archivo);
        if (html.isEmpty()) {
            MsgBox(QStringLiteral("No se encontró el archivo de ayuda ") + QFileInfo(archivo).fileName(),
                   Botones::Aceptar, Icono::Exclamacion);
            return;
        }
        VentanaAyuda::Mostrar(html, contexto);
    }
};

std::unique_ptr<Ayuda>& instalada() {
    static std::unique_ptr<Ayuda> a;
    return a;
}

QString& archivoAplicacion() {
    static QString a;
    return a;
}

}  // namespace

Ayuda& ayuda() {
    auto& a = instalada();
    if (!a)
        a = std::make_unique<AyudaReal>();
    return *a;
}

void instalarAyuda(std::unique_ptr<Ayuda> a) {
    // The previous handler is destroyed here. Installing a null handler makes the next ayuda()
    // call create the default handler again.
    instalada() = std::move(a);
}

void EstablecerArchivoAyuda(const QString& archivo) {
    archivoAplicacion() = archivo;
}

QString ArchivoAyudaAplicacion() {
    return archivoAplicacion();
}

QString ArchivoHtmlDeAyuda(const QString& archivoAyuda) {
    if (archivoAyuda.isEmpty())
        return {};
    QFileInfo fi(archivoAyuda);
    // completeBaseName drops only the last suffix, so "x/a.b.hlp" becomes "x/a.b.html".
    const QString html = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".html");
    const QString real = RutaSinMayusculas(html);
    return QFileInfo(real).isFile() ? real : QString();
}
