#pragma once
// Where laid-out pages go: a modal preview (first copy only), the printer
// without a dialog (the system's default printer, or the PDF-file printer that
// WIN.INI names), or a PDF file. Every destination paints through
// MotorInforme::Pintar. The preview's own print button prints the pages it
// shows by the printer's rule, never through a print dialog.
//
// The pages reach their destination through the installed receiver: the real
// one shows, prints or writes them; a test installs one that keeps them
// (tests/support/PaginasEmitidasPrueba.h) and reads their texts and images.
#include <QList>
#include <QString>
#include <memory>

#include "platform/report/MotorInforme.h"

class QPrinter;

enum class DestinoInforme { VistaPrevia, Impresora, ArchivoPdf };

struct OpcionesSalida {
    DestinoInforme destino = DestinoInforme::VistaPrevia;
    QString archivoPdf;          // ArchivoPdf destination
    int desde = 0, hasta = 0;    // page range of each copy, 1-based; 0 = from the first / to the last
    QString titulo;              // preview window title; PDF title
    QString nombreBase;          // base of the PDF printer's file names
};

// Takes the pages of one emission (the range applied, the copies one after the
// other; the preview's first copy only) to opciones.destino.
class ReceptorPaginas {
public:
    virtual ~ReceptorPaginas() = default;
    // 0 or an error number, with `error` set.
    virtual int Recibir(const QList<PaginaInforme>& paginas, const OpcionesSalida& opciones, ErrorInforme& error) = 0;
};

namespace SalidaInforme {
// Sends the copies (each a list of pages) to the destination; 0 or an error number.
int Emitir(const QList<QList<PaginaInforme>>& copias, const OpcionesSalida& opciones, ErrorInforme& error);
// The pages of one copy inside the range; false when the range starts past the end.
bool Rango(const QList<PaginaInforme>& paginas, int desde, int hasta, QList<PaginaInforme>& dentro);

// The installed receiver (the real one unless a test installed another);
// null installs the real one again.
ReceptorPaginas& Receptor();
void InstalarReceptor(std::unique_ptr<ReceptorPaginas> receptor);
// What the real receiver does with the pages: the preview, the printer or the file.
int Entregar(const QList<PaginaInforme>& paginas, const OpcionesSalida& opciones, ErrorInforme& error);

// A printer set to the first page's size and orientation, without margins.
void PrepararPagina(QPrinter& impresora, const PaginaInforme& primera);
// The pages painted on the printer, one sheet each; false when it cannot start or finish.
bool PintarPaginas(QPrinter& impresora, const QList<PaginaInforme>& paginas);
}
