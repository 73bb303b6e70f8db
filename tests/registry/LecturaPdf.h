#pragma once
// What a printed PDF file shows: its text (pdftotext, layout kept) and the
// bytes of its PDF417 symbol (the page rasterised, read by the test-only reader).
#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QString>

#include "LectorBarras.h"

struct PdfLeido {
    QString texto;
    QByteArray simbolo;
};

inline PdfLeido LeerPdf(const QString& pdf) {
    PdfLeido l;
    QProcess texto;
    texto.start("pdftotext", {"-layout", pdf, "-"});
    texto.waitForFinished();
    l.texto = QString::fromUtf8(texto.readAllStandardOutput());
    QProcess png;
    png.start("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", pdf, pdf + ".pagina"});
    png.waitForFinished();
    l.simbolo = LectorBarras::Leer(QImage(pdf + ".pagina.png"), ZXing::BarcodeFormat::PDF417);
    return l;
}
