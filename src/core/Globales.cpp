#include "core/Globales.h"

#include <QCoreApplication>
#include <QDir>

#include "platform/db/BaseDatos.h"
#include "platform/ui/SimbolosNumericos.h"

BaseDatos& BD() {
    static BaseDatos bd;
    return bd;
}

QString CarpetaPrograma() {
    QString c = QString::fromUtf8(qgetenv("ZRT_CARPETA_PROGRAMA"));
    if (c.isEmpty())
        c = QCoreApplication::applicationDirPath();
    c = QDir::cleanPath(c);
    if (!c.endsWith('/'))
        c += '/';
    return c;
}

QString& SimboloDecimal() {
    return SimboloDecimalNumerico();   // one symbol for the screens and the reports
}

int& TipoSelloFiltro() {
    static int t = 0;
    return t;
}

QString ArchivoAyuda() {
    return CarpetaPrograma() + QStringLiteral("ZRT-ZEROZE.hlp");
}

QString TituloAplicacion() {
    return QStringLiteral("ZRT-Zeroze");
}
