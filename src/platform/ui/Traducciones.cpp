/*
 * Holds at most one installed Spanish Qt translator in a function-local static that owns it;
 * removing it detaches it from the application before destroying it.
 */
#include "platform/ui/Traducciones.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {
std::unique_ptr<QTranslator>& instalada() {
    static std::unique_ptr<QTranslator> t;
    return t;
}
}  // namespace

QString CarpetaTraduccionesQt() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool InstalarTraduccionesQt(const QString& carpeta) {
    auto t = std::make_unique<QTranslator>();
    if (!t->load(QStringLiteral("qtbase_es"), carpeta))
        return false;
    // Reached only after a successful load, so a failed call keeps the previous translator.
    QuitarTraduccionesQt();
    QCoreApplication::installTranslator(t.get());
    instalada() = std::move(t);
    return true;
}

void QuitarTraduccionesQt() {
    if (auto& t = instalada()) {
        QCoreApplication::removeTranslator(t.get());
        t.reset();
    }
}
