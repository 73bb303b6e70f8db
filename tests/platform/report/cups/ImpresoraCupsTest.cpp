#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>

#include "CarpetaPrueba.h"
#include "LectorBarras.h"
#include "VistaPreviaPrueba.h"
#include "platform/pdf417/CodificadorPDF417.h"
#include "platform/report/InformeBandas.h"
#include "platform/ui/Impresoras.h"

// Pages printed "to the printer" (no WIN.INI PDF printer) go through the
// program's printer path to the default CUPS queue; the queue of the test run
// (scripts/test.sh starts a CUPS server with a cups-pdf queue) writes a PDF
// that is read back.
class ImpresoraCups : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        const QByteArray servidor = qgetenv("ZRT_CUPS_SERVIDOR");
        salida_ = QString::fromLocal8Bit(qgetenv("ZRT_CUPS_SALIDA"));
        if (servidor.isEmpty() || salida_.isEmpty()) {
            if (qgetenv("CI") == "true")
                FAIL() << "CI sin la cola CUPS de prueba: scripts/test.sh debió iniciarla.";
            GTEST_SKIP() << "No hay cola CUPS de prueba (scripts/test.sh la inicia cuando corre como root con "
                            "cups-pdf instalado): no se imprime en una impresora real.";
        }
        qputenv("CUPS_SERVER", servidor);
        ASSERT_TRUE(HayImpresoraSistema());
        ASSERT_TRUE(CarpetaImpresoraPdf().isEmpty());
    }

    // A page whose PDF417 symbol carries `contenido` (the queue's PDF keeps no text layer to read).
    static InformeBandas Pagina(const QByteArray& contenido) {
        InformeBandas r;
        r.definicion.nombre = QStringLiteral("PruebaCups");
        auto& s = r.definicion.seccion(TipoSeccion::EncabezadoInforme);
        s.alto = 60;
        s.agregar(TipoElemento::Etiqueta, QStringLiteral("LblTitulo"), {20, 5, 150, 10}, QString::fromLatin1(contenido));
        s.agregar(TipoElemento::Imagen, QStringLiteral("ImgSimbolo"), {20, 20, 100, 35});
        r.ponerImagen(QStringLiteral("ImgSimbolo"), PDF417::Simbolo(contenido));
        return r;
    }

    // Waits for the queue to write a PDF whose symbol reads `contenido` (the
    // queue writes its file when the job is done; this is no speed check).
    bool Escrito(const QByteArray& contenido) {
        const QDeadlineTimer limite(120000);
        QStringList vistos;
        while (!limite.hasExpired()) {
            for (const QString& archivo : QDir(salida_).entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
                if (vistos.contains(archivo))
                    continue;
                QThread::msleep(500);   // the backend may still be closing the file
                QProcess p;
                const QString base = ruta(QStringLiteral("pag"));
                p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"),
                                                      QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                      QDir(salida_).filePath(archivo), base});
                p.waitForFinished();
                const QImage pagina(base + QStringLiteral(".png"));
                if (pagina.isNull())
                    continue;   // not complete yet: read it again
                vistos << archivo;
                if (LectorBarras::Leer(pagina, ZXing::BarcodeFormat::PDF417) == contenido)
                    return true;
            }
            QThread::msleep(200);
        }
        return false;
    }

    QString salida_;
};

TEST_F(ImpresoraCups, ImprimeEnLaColaPredeterminadaYSeLeeElPdf) {
    const QByteArray contenido("ZRT prueba de impresora 4875");
    InformeBandas r = Pagina(contenido);
    ASSERT_EQ(r.Imprimir(), 0) << r.TextoUltimoError().toStdString();
    EXPECT_TRUE(Escrito(contenido)) << "la cola no escribió el PDF en " << salida_.toStdString();
}

// The preview's print button takes the same road: the default queue, no dialog.
TEST_F(ImpresoraCups, LaVistaPreviaImprimeEnLaColaPredeterminada) {
    const QByteArray contenido("ZRT vista previa impresa 5120");
    InformeBandas r = Pagina(contenido);
    bool pulsado = false;
    ImprimirYCerrarVistaPrevia(pulsado);
    ASSERT_EQ(r.VistaPrevia(), 0) << r.TextoUltimoError().toStdString();
    ASSERT_TRUE(pulsado);
    EXPECT_TRUE(Escrito(contenido)) << "la cola no escribió el PDF en " << salida_.toStdString();
}
