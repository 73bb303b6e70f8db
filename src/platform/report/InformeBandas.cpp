/*
 * Lays out a report built in code through the shared engine and sends its pages to one
 * destination, returning 0 or an error number; each call starts by clearing error_, after making
 * sure the Code128 font and template font substitutions are in place.
 */
#include "platform/report/InformeBandas.h"

#include <QCoreApplication>

int InformeBandas::Maquetar(QList<PaginaInforme>& paginas) {
    error_ = {};
    MotorInforme::AsegurarFuenteCode128(QCoreApplication::applicationDirPath());
    MotorInforme::RegistrarFuentesPlantillas();
    if (!MotorInforme::Maquetar(definicion, datos, antesDeImprimir, paginas, error_))
        return error_.numero;
    return 0;
}

int InformeBandas::emitir(DestinoInforme destino) {
    QList<PaginaInforme> paginas;
    if (Maquetar(paginas) != 0)
        return error_.numero;
    // A copy, so the destination and the default base name never stick to salida.
    OpcionesSalida o = salida;
    o.destino = destino;
    if (o.nombreBase.isEmpty())
        o.nombreBase = definicion.nombre;
    return SalidaInforme::Emitir({paginas}, o, error_);
}

int InformeBandas::Imprimir() { return emitir(DestinoInforme::Impresora); }
int InformeBandas::VistaPrevia() { return emitir(DestinoInforme::VistaPrevia); }
int InformeBandas::ImprimirPdf(const QString& archivo) {
    salida.archivoPdf = archivo;
    return emitir(DestinoInforme::ArchivoPdf);
}
