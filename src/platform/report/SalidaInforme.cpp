/*
 * Sends laid-out report pages to a preview, a printer or a PDF file. Emitir cuts each copy to the
 * page range, joins the copies and hands the result to the installed ReceptorPaginas. The default
 * receiver calls Entregar, which either opens the preview or builds a QPrinter and paints through
 * PrepararPagina and PintarPaginas. The receiver lives in a function-local static that
 * InstalarReceptor replaces.
 */
#include "platform/report/SalidaInforme.h"

#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/report/VistaPreviaInforme.h"
#include "platform/ui/Impresoras.h"
#include "platform/ui/Ventanas.h"

namespace {
// The default receiver; it only forwards to Entregar.
class ReceptorReal : public ReceptorPaginas {
public:
    int Recibir(const QList<PaginaInforme>& paginas, const OpcionesSalida& o, ErrorInforme& error) override {
        return SalidaInforme::Entregar(paginas, o, error);
    }
};

// Returns the slot by reference so InstalarReceptor can swap its content; the default is created
// on first use.
std::unique_ptr<ReceptorPaginas>& Instalado() {
    static std::unique_ptr<ReceptorPaginas> receptor = std::make_unique<ReceptorReal>();
    return receptor;
}
}  // namespace

namespace SalidaInforme {
// Only the first page decides the size. A 297 × 210 mm page is wider than tall, so it is set as
// 210 × 297 with Landscape orientation; full-page mode and zero margins keep page millimetres
// equal to paper millimetres.
void PrepararPagina(QPrinter& impresora, const PaginaInforme& primera) {
    impresora.setFullPage(true);
    const QSizeF t = primera.tamano;
    const bool apaisada = t.width() > t.height();
    impresora.setPageLayout(QPageLayout(QPageSize(apaisada ? t.transposed() : t, QPageSize::Millimeter),
                                        apaisada ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
}

bool PintarPaginas(QPrinter& impresora, const QList<PaginaInforme>& paginas) {
    QPainter p;
    if (!p.begin(&impresora))
        return false;
    // Device dots per millimetre: at 1200 dpi k is about 47.24.
    const double k = impresora.resolution() / 25.4;
    for (int i = 0; i < paginas.size(); ++i) {
        // newPage only between pages, so no blank sheet comes before the first or after the last.
        if (i > 0)
            impresora.newPage();
        MotorInforme::Pintar(p, paginas[i], k);
    }
    return p.end();
}

// Example with 5 pages: 2..9 gives pages 2 to 5; 0..0 gives all; 7..0 and 3..1 return false.
// Negative bounds count as 0.
bool Rango(const QList<PaginaInforme>& paginas, int desde, int hasta, QList<PaginaInforme>& dentro) {
    const int primera = desde > 0 ? desde : 1;
    const int ultima = hasta > 0 ? std::min<int>(hasta, paginas.size()) : paginas.size();
    if (primera > paginas.size() || primera > ultima)
        return false;
    dentro = paginas.mid(primera - 1, ultima - primera + 1);
    return true;
}

ReceptorPaginas& Receptor() { return *Instalado(); }

void InstalarReceptor(std::unique_ptr<ReceptorPaginas> receptor) {
    // A null argument restores the default receiver.
    Instalado() = receptor ? std::move(receptor) : std::make_unique<ReceptorReal>();
}

int Emitir(const QList<QList<PaginaInforme>>& copias, const OpcionesSalida& o, ErrorInforme& error) {
    QList<PaginaInforme> paginas;
    for (int c = 0; c < copias.size(); ++c) {
        QList<PaginaInforme> dentro;
        // The range applies to each copy; one copy outside it fails the whole emission before
        // anything is sent.
        if (!Rango(copias[c], o.desde, o.hasta, dentro)) {
            error = {ErrInforme::RangoInvalido, QStringLiteral("El rango de páginas %1 a %2 está fuera del informe.")
                                                    .arg(o.desde).arg(o.hasta)};
            return error.numero;
        }
        paginas += dentro;
        if (o.destino == DestinoInforme::VistaPrevia)
            break;   // the preview shows the first copy only
    }
    // Reached only with no copies at all, since an empty copy already fails Rango.
    if (paginas.isEmpty())
        return 0;
    return Receptor().Recibir(paginas, o, error);
}

int Entregar(const QList<PaginaInforme>& paginas, const OpcionesSalida& o, ErrorInforme& error) {
    if (paginas.isEmpty())
        return 0;
    if (o.destino == DestinoInforme::VistaPrevia) {
        // The window the preview was opened from gets the keyboard back when it
        // closes, as after a message box: without it no window is active and
        // the keys of a user without a mouse go nowhere.
        const QPointer<QWidget> propietario = PropietarioCaja();
        VistaPreviaInforme vista(paginas, o);
        vista.exec();
        if (propietario && propietario->isVisible())
            propietario->activateWindow();
        return 0;
    }

    // For ArchivoPdf this is the caller's file. For Impresora, a non-empty name from
    // ArchivoImpresoraPdf means a PDF is written there instead of using a system printer.
    QString archivo = o.archivoPdf;
    std::unique_ptr<QPrinter> impresora;
    if (o.destino == DestinoInforme::Impresora) {
        archivo = ArchivoImpresoraPdf(o.nombreBase.isEmpty() ? QStringLiteral("informe") : o.nombreBase);
        if (archivo.isEmpty()) {
            const QPrinterInfo info = QPrinterInfo::defaultPrinter();
            if (info.isNull()) {
                error = {ErrInforme::SinImpresora, QStringLiteral("No hay ninguna impresora instalada.")};
                return error.numero;
            }
            impresora = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        }
    }
    // Both PDF routes, the file destination and the PDF-file printer, end here.
    if (!impresora) {
        impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
        impresora->setOutputFormat(QPrinter::PdfFormat);
        impresora->setOutputFileName(archivo);
    }
    impresora->setDocName(o.titulo);
    PrepararPagina(*impresora, paginas.first());
    if (!PintarPaginas(*impresora, paginas)) {
        // An empty file name means a system printer was in use, so the message speaks of the
        // printer.
        error = archivo.isEmpty() ? ErrorInforme{ErrInforme::SinImpresora, QStringLiteral("No se pudo imprimir en la impresora.")}
                                  : ErrorInforme{ErrInforme::ErrorArchivoPdf, QStringLiteral("No se pudo escribir el archivo ") + archivo};
        return error.numero;
    }
    return 0;
}
}  // namespace SalidaInforme
