#pragma once
// Where laid-out pages go: a modal preview (first copy only), the printer
// without a dialog (the system's default printer, or the PDF-file printer that
// WIN.INI names), or a PDF file. Every destination paints through
// motor_informe::Pintar.
#include <QList>
#include <QString>

#include "platform/report/MotorInforme.h"

enum class DestinoInforme { VistaPrevia, Impresora, ArchivoPdf };

struct OpcionesSalida {
    DestinoInforme destino = DestinoInforme::VistaPrevia;
    QString archivoPdf;          // ArchivoPdf destination
    int desde = 0, hasta = 0;    // page range of each copy, 1-based; 0 = from the first / to the last
    QString titulo;              // preview window title; PDF title
    QString nombreBase;          // base of the PDF printer's file names
};

namespace salida_informe {
// Sends the copies (each a list of pages) to the destination; 0 or an error number.
int Emitir(const QList<QList<PaginaInforme>>& copias, const OpcionesSalida& opciones, ErrorInforme& error);
// The pages of one copy inside the range; false when the range starts past the end.
bool Rango(const QList<PaginaInforme>& paginas, int desde, int hasta, QList<PaginaInforme>& dentro);
}
