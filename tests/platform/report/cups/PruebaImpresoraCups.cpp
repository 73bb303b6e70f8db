#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>

#include "CarpetaPrueba.h"
#include "LectorBarras.h"
#include "platform/pdf417/CodificadorPDF417.h"
#include "platform/report/InformeBandas.h"
#include "platform/ui/Impresoras.h"

// One page printed "to the printer" (no WIN.INI PDF printer) goes through the
// program's printer path to the default CUPS queue; the queue of the test run
// (scripts/test.sh starts a CUPS server with a cups-pdf queue) writes a PDF
// that is read back.
class ImpresoraCups : public CarpetaPrueba {};

TEST_F(ImpresoraCups, ImprimeEnLaColaPredeterminadaYSeLeeElPdf) {
    const QByteArray servidor = qgetenv("ZRT_CUPS_SERVIDOR");
    const QString salida = QString::fromLocal8Bit(qgetenv("ZRT_CUPS_SALIDA"));
    if (servidor.isEmpty() || salida.isEmpty()) {
        if (qgetenv("CI") == "true")
            FAIL() << "CI sin la cola CUPS de prueba: scripts/test.sh debió iniciarla.";
        GTEST_SKIP() << "No hay cola CUPS de prueba (scripts/test.sh la inicia cuando corre como root con "
                        "cups-pdf instalado): no se imprime en una impresora real.";
    }
    qputenv("CUPS_SERVER", servidor);
    ASSERT_TRUE(HayImpresoraSistema());
    ASSERT_TRUE(CarpetaImpresoraPdf().isEmpty());

    InformeBandas r;
    r.definicion.nombre = QStringLiteral("PruebaCups");
    auto& s = r.definicion.seccion(TipoSeccion::EncabezadoInforme);
    s.alto = 20;
    s.alto = 60;
    s.agregar(TipoElemento::Etiqueta, QStringLiteral("LblTitulo"), {20, 5, 150, 10},
              QStringLiteral("ZRT prueba de impresora 4875"));
    // The queue's PDF keeps no text layer to read: a PDF417 symbol carries the content.
    s.agregar(TipoElemento::Imagen, QStringLiteral("ImgSimbolo"), {20, 20, 100, 35});
    r.ponerImagen(QStringLiteral("ImgSimbolo"), PDF417::Simbolo(QByteArray("ZRT prueba de impresora 4875")));
    ASSERT_EQ(r.Imprimir(), 0) << r.TextoUltimoError().toStdString();

    // The queue writes its file when the job is done: wait for it (not a speed check).
    QString pdf;
    const QDeadlineTimer limite(120000);
    while (pdf.isEmpty() && !limite.hasExpired()) {
        const QStringList archivos = QDir(salida).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        if (!archivos.isEmpty())
            pdf = QDir(salida).filePath(archivos.first());
        else
            QThread::msleep(200);
    }
    ASSERT_FALSE(pdf.isEmpty()) << "la cola no escribió ningún PDF en " << salida.toStdString();
    QThread::msleep(500);   // the backend may still be closing the file
    QProcess p;
    const QString base = ruta(QStringLiteral("pag"));
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"),
                                          QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    p.waitForFinished();
    const QImage pagina(base + QStringLiteral(".png"));
    ASSERT_FALSE(pagina.isNull());
    EXPECT_EQ(LectorBarras::Leer(pagina, ZXing::BarcodeFormat::PDF417), QByteArray("ZRT prueba de impresora 4875"));
}
