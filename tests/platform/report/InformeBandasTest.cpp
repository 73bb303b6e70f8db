/*
 * Tests the banded report engine on in-memory rows, without a database. A helper builds a
 * three-section report whose detail amount is written only by the before-print callback. Each test
 * then either lays pages out with Maquetar and inspects the texts and sums, or prints a PDF and
 * reads it back through the pdftotext and pdftoppm commands and a barcode reader. The last test
 * opens the modal preview, after arming a helper that counts the pages shown and closes it.
 */
#include "VistaPreviaPrueba.h"
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include "LectorBarras.h"
#include "CarpetaPrueba.h"
#include "platform/pdf417/CodificadorPDF417.h"
#include "platform/pdf417/PortapapelesImagen.h"
#include "platform/report/InformeBandas.h"

#include <sys/resource.h>

namespace {
// A return-like report: header with code-set values, one detail band per row
// whose amount is written by the event, and a report footer with the total.
InformeBandas informe(int filas) {
    // Builds a report with `filas` rows; every test that calls it gets the same sections and
    // callback, so the page count depends only on the row count.
    InformeBandas r;
    r.definicion.nombre = QStringLiteral("Ar390");
    auto& ph = r.definicion.seccion(TipoSeccion::EncabezadoPagina);
    ph.alto = 20;
    ph.agregar(TipoElemento::Etiqueta, QStringLiteral("LblDestino"), {150, 2, 50, 6});
    ph.agregar(TipoElemento::NumeroPagina, QStringLiteral("LblPagina"), {10, 2, 50, 6});
    auto& det = r.definicion.seccion(TipoSeccion::Detalle);
    det.alto = 6.3;   // 40 rows per page
    // Field1 takes its text from the row's cDesClas column; FldImporte below names no column, so
    // its text exists only because the callback at the end fills it.
    det.agregar(TipoElemento::Campo, QStringLiteral("Field1"), {30, 0, 100, 6}).campo = QStringLiteral("cDesClas");
    det.agregar(TipoElemento::Campo, QStringLiteral("FldImporte"), {150, 0, 40, 6});
    auto& rf = r.definicion.seccion(TipoSeccion::PieInforme);
    rf.alto = 4;
    // The report-footer sum reads nImporte straight from the rows, not FldImporte's text: 3 rows
    // of 10.5 give 31,50.
    auto& suma = rf.agregar(TipoElemento::Suma, QStringLiteral("LblTg"), {150, 0, 40, 6});
    suma.campo = QStringLiteral("nImporte");
    suma.formato = QStringLiteral("#,###,##0.00");
    Registros datos;
    datos.campos = {QStringLiteral("cDesClas"), QStringLiteral("nImporte"), QStringLiteral("nClasSell")};
    for (int i = 0; i < filas; ++i)
        datos.filas.append({QStringLiteral("Clase %1").arg(i), 10.5, i});
    r.setFilas(datos);
    r.ponerTexto(QStringLiteral("LblDestino"), QStringLiteral("P/ZRT"));
    // Runs for every band, so the section type is checked first; the row's nImporte is read
    // through the band's row index and formatted, 10.5 becoming "10,50".
    r.antesDeImprimir = [](ContextoBanda& b) {
        if (b.seccion.tipo == TipoSeccion::Detalle)
            b.textos[QStringLiteral("FldImporte")] =
                MotorInforme::Formatear(b.filas.valor(b.fila, QStringLiteral("nImporte")), QStringLiteral("###,###,##0.00"));
    };
    return r;
}
}

TEST(InformeBandas, EventosTextosYSuma) {
    InformeBandas r = informe(3);
    QList<PaginaInforme> paginas;
    // Maquetar returns 0 on success and fills `paginas` with the laid-out pages.
    ASSERT_EQ(r.Maquetar(paginas), 0);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(paginas[0].textos(),
              (QStringList{"P/ZRT", "1", "Clase 0", "10,50", "Clase 1", "10,50", "Clase 2", "10,50", "31,50"}));
}

// Sums add exact decimals of the printed rows only: 0,10 x 3 + 1,15 is 1,45
// (so "0.0" shows 1,5, the half rounded away from zero), the row the event skips
// is not counted, and a page footer's sum covers its own page.
TEST(InformeBandas, SumasExactasDeLasBandasImpresasPorPaginaYTotal) {
    InformeBandas r;
    // 70 mm high paper with 15 mm detail bands leaves room for two detail rows a page.
    r.definicion.papel = QSizeF(210, 70);
    auto& det = r.definicion.seccion(TipoSeccion::Detalle);
    det.alto = 15;   // two rows a page
    det.agregar(TipoElemento::Campo, QStringLiteral("FldImporte"), {150, 0, 40, 6}).campo = QStringLiteral("nImporte");
    auto& pf = r.definicion.seccion(TipoSeccion::PiePagina);
    pf.alto = 8;
    auto& pagina = pf.agregar(TipoElemento::Suma, QStringLiteral("LblPagina"), {150, 0, 40, 6});
    pagina.campo = QStringLiteral("nImporte");
    pagina.formato = QStringLiteral("#,##0.00");
    // porPagina makes this sum start again on each page, while LblTotal below runs over the whole
    // report.
    pagina.porPagina = true;
    auto& rf = r.definicion.seccion(TipoSeccion::PieInforme);
    rf.alto = 6;
    auto& total = rf.agregar(TipoElemento::Suma, QStringLiteral("LblTotal"), {150, 0, 40, 6});
    total.campo = QStringLiteral("nImporte");
    total.formato = QStringLiteral("#,##0.00");
    auto& redondo = rf.agregar(TipoElemento::Suma, QStringLiteral("LblRedondo"), {100, 0, 40, 6});
    redondo.campo = QStringLiteral("nImporte");
    redondo.formato = QStringLiteral("0.0");
    Registros datos;
    datos.campos = {QStringLiteral("nImporte")};
    // Five rows, the third skipped by the callback: page 1 prints rows 0 and 1 (0,20) and page 2
    // rows 3 and 4 (1,25). That this takes only two pages shows a skipped row takes no room.
    for (double v : {0.10, 0.10, 5.00, 0.10, 1.15})
        datos.filas.append(QVariantList{v});
    r.setFilas(datos);
    // Setting `imprimir` to false on row index 2 drops that band and keeps its 5,00 out of every
    // sum.
    r.antesDeImprimir = [](ContextoBanda& b) {
        if (b.seccion.tipo == TipoSeccion::Detalle && b.fila == 2)
            b.imprimir = false;
    };
    QList<PaginaInforme> paginas;
    ASSERT_EQ(r.Maquetar(paginas), 0) << r.TextoUltimoError().toStdString();
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_EQ(paginas[0].buscar(QStringLiteral("LblPagina"))->texto, QStringLiteral("0,20"));
    EXPECT_EQ(paginas[1].buscar(QStringLiteral("LblPagina"))->texto, QStringLiteral("1,25"));
    EXPECT_EQ(paginas[1].buscar(QStringLiteral("LblTotal"))->texto, QStringLiteral("1,45"));
    // Summed as doubles, 0.1 + 0.1 + 0.1 + 1.15 can land just below 1.45 and "0.0" would show 1,4;
    // the expected 1,5 needs exact decimal sums.
    EXPECT_EQ(paginas[1].buscar(QStringLiteral("LblRedondo"))->texto, QStringLiteral("1,5"));
}

// Fixture whose ruta() gives paths for the files each test writes.
class InformeBandasPdf : public CarpetaPrueba {};

TEST_F(InformeBandasPdf, CincuentaPaginasADosMilRenglones) {
    // 2000 rows at 40 per page make the 50 pages checked below.
    InformeBandas r = informe(2000);
    QElapsedTimer reloj;
    reloj.start();
    ASSERT_EQ(r.ImprimirPdf(ruta(QStringLiteral("bandas.pdf"))), 0) << r.TextoUltimoError().toStdString();
    const qint64 ms = reloj.elapsed();
    rusage uso{};
    // Peak resident memory comes from getrusage and is only printed, like the elapsed time;
    // neither is asserted.
    getrusage(RUSAGE_SELF, &uso);
    std::printf("[ medida  ] 2000 renglones, PDF en %lld ms, memoria máxima %ld KiB\n", static_cast<long long>(ms),
                uso.ru_maxrss);
    QList<PaginaInforme> paginas;
    // The same report object is laid out again after printing, so ImprimirPdf leaves it reusable.
    ASSERT_EQ(r.Maquetar(paginas), 0);
    EXPECT_EQ(paginas.size(), 50);
    EXPECT_GT(QFile(ruta(QStringLiteral("bandas.pdf"))).size(), 0);
}

namespace {
// Renders one page of `pdf` as a 200 dpi grayscale PNG; -singlefile makes the output exactly base
// + ".png". Exit status is not checked, so a failed render shows up as a null image.
QImage paginaPdf(const QString& pdf, int numero, const QString& base) {
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"),
                                          QStringLiteral("-png"), QStringLiteral("-f"), QString::number(numero),
                                          QStringLiteral("-singlefile"), pdf, base});
    p.waitForFinished();
    return QImage(base + QStringLiteral(".png"));
}
// Extracts the PDF's text to standard output ("-"), keeping the layout so labels on one line stay
// together.
QString textoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}
}

// The stamp return's way: the symbol drawn by the encoder library onto the
// program's image clipboard goes into the report's picture control, the
// Code 128 text into a label in the barcode font, and every copy is the same
// report with another recipient label.
TEST_F(InformeBandasPdf, ImagenDelPortapapelesYCode128SeLeenEnCadaCopia) {
    // Registers the barcode font for the Code128 label; addApplicationFont returns -1 when the
    // file cannot be loaded.
    ASSERT_GE(QFontDatabase::addApplicationFont(carpetaBuild() + QStringLiteral("/programa/Code128.ttf")), 0);
    const QByteArray payload("705Pe\xF1" "a y C\xED" "a 20123456786");   // Windows-1252 bytes
    ObjetoPDF entrada, salida, otro;
    // The encoder calls run in order: a memory object with the payload, encoding (which reports
    // success as 1, unlike the 0 of its neighbours), a clipboard output object, DIB output, then
    // the image that PortapapelesImagen::Tomar takes below.
    ASSERT_EQ(MakeMemoryObject(entrada, PDF_OBJETO_MEMORIA, payload), 0);
    ASSERT_EQ(PDFEncode(entrada, static_cast<int>(payload.size())), 1);
    int ventana = 0;
    ASSERT_EQ(MakeClipboardObject(salida, PDF_OBJETO_PORTAPAPELES, &ventana), 0);
    PDFOutputAsDIB(PDF_SALIDA_DIB, 0);
    ASSERT_EQ(PDFMakeImage(salida, otro), 0);

    // At 40 rows a page, 60 rows end on page 2, so the enlarged report footer with both barcodes
    // lands there.
    InformeBandas r = informe(60);   // two pages
    auto& rf = r.definicion.seccion(TipoSeccion::PieInforme);
    rf.alto = 60;
    rf.agregar(TipoElemento::Code128, QStringLiteral("LblFont"), {20, 8, 120, 12});
    rf.agregar(TipoElemento::Imagen, QStringLiteral("Img"), {20, 24, 70, 32});
    // Must follow PDFMakeImage, since the image is taken from the clipboard at this call.
    r.ponerImagen(QStringLiteral("Img"), PortapapelesImagen::Tomar());
    r.ponerTexto(QStringLiteral("LblFont"), QStringLiteral("}-?k~"));   // digits "1230"

    for (const QString& destino : {QStringLiteral("P/Agente Retención"), QStringLiteral("P/ZRT")}) {
        SCOPED_TRACE(destino.toStdString());
        r.ponerTexto(QStringLiteral("LblDestino"), destino);
        // mid(2, 3) drops the "P/" prefix and keeps three characters, so the two copies write
        // different files.
        const QString pdf = ruta(destino.mid(2, 3) + QStringLiteral(".pdf"));
        ASSERT_EQ(r.ImprimirPdf(pdf), 0) << r.TextoUltimoError().toStdString();
        EXPECT_TRUE(textoPdf(pdf).contains(destino));
        // Page 2 is the one carrying the report footer and so both symbols.
        const QImage ultima = paginaPdf(pdf, 2, ruta(destino.mid(2, 3)));
        ASSERT_FALSE(ultima.isNull());
        // The PDF417 symbol must decode back to the exact payload bytes handed to the encoder.
        EXPECT_EQ(LectorBarras::Leer(ultima, ZXing::BarcodeFormat::PDF417), payload);
        EXPECT_EQ(LectorBarras::Leer(ultima, ZXing::BarcodeFormat::Code128), QByteArray("1230"));
    }

    // Page range and orientation of the built-in report.
    r.salida.desde = 2;
    r.salida.hasta = 2;
    ASSERT_EQ(r.ImprimirPdf(ruta(QStringLiteral("rango.pdf"))), 0);
    const QString texto = textoPdf(ruta(QStringLiteral("rango.pdf")));
    EXPECT_TRUE(texto.contains(QStringLiteral("630,00")));   // the second page ends the report
    EXPECT_TRUE(texto.contains(QStringLiteral("Clase 59")));
    EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("\\bClase 0\\b"))));
    // Clears the range before the landscape print so the next file is printed from the start.
    r.salida.desde = r.salida.hasta = 0;
    r.definicion.apaisado = true;
    ASSERT_EQ(r.ImprimirPdf(ruta(QStringLiteral("apaisado.pdf"))), 0);
    const QImage apaisada = paginaPdf(ruta(QStringLiteral("apaisado.pdf")), 1, ruta(QStringLiteral("apaisado")));
    // A landscape page renders wider than it is high.
    EXPECT_GT(apaisada.width(), apaisada.height());
}

TEST_F(InformeBandasPdf, VistaPreviaModal) {
    InformeBandas r = informe(60);
    int paginasVistas = -1;
    // Armed before VistaPrevia, because the preview is modal and only returns once the helper has
    // counted its pages and closed it; 60 rows give 2 pages.
    ContarYCerrarVistaPrevia(paginasVistas);
    ASSERT_EQ(r.VistaPrevia(), 0);
    EXPECT_EQ(paginasVistas, 2);
}
