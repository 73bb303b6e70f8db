/*
 * Tells whether printing is possible and where a print goes: a folder named under the WIN.INI key
 * turns prints into PDF files there, and otherwise the system's default printer is checked.
 * ArchivoImpresoraPdf builds on CarpetaImpresoraPdf, and an empty folder means paper.
 */
#include "platform/ui/Impresoras.h"

#include "platform/ui/Ini.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>

bool HayImpresoraSistema() {
    return !QPrinterInfo::defaultPrinter().isNull();
}

QString CarpetaImpresoraPdf() {
    return LeerIni(QString::fromLatin1(SeccionImpresoraPdf), QString::fromLatin1(ClaveImpresoraPdf), QString()).trimmed();
}

bool HayImpresoraInstalada() {
    // A configured PDF folder counts as installed even with no system printer.
    return !CarpetaImpresoraPdf().isEmpty() || HayImpresoraSistema();
}

QString ArchivoImpresoraPdf(const QString& nombreBase) {
    const QString carpeta = CarpetaImpresoraPdf();
    if (carpeta.isEmpty())
        return {};
    QDir().mkpath(carpeta);
    QString base = nombreBase.isEmpty() ? QStringLiteral("impresion") : nombreBase;
    // File names must not carry path separators from a caller's text.
    base.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    // The first free number is taken: with "impresion-1.pdf" present, "impresion-2.pdf" is
    // returned.
    for (int n = 1;; ++n) {
        const QString ruta = QDir(carpeta).filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(n));
        if (!QFileInfo::exists(ruta))
            return ruta;
    }
}
