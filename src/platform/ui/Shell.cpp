/*
 * Holds the program-wide Shell: shell() builds the real one on first use unless another was
 * installed. The real one hands addresses and files to the desktop and starts programs detached.
 */
#include "platform/ui/Shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace {

class ShellReal : public Shell {
public:
    bool AbrirDireccion(const QString& url) override {
        // Tolerant mode accepts loosely written addresses, such as ones with spaces.
        return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
    }
    bool AbrirArchivoTexto(const QString& ruta) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
    }
    bool Ejecutar(const QString& programa, const QStringList& argumentos) override {
        return QProcess::startDetached(programa, argumentos);
    }
};

std::unique_ptr<Shell>& instalado() {
    static std::unique_ptr<Shell> s;
    return s;
}

}  // namespace

Shell& shell() {
    auto& s = instalado();
    if (!s)
        s = std::make_unique<ShellReal>();
    return *s;
}

void instalarShell(std::unique_ptr<Shell> s) {
    instalado() = std::move(s);
}
