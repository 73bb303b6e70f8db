#include <gtest/gtest.h>

#include <algorithm>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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

    // Waits for the queue to write a PDF whose symbol reads `contenido`. The
    // backend writes its file in place, as slowly as the machine lets it: a
    // file is read again each time its size or time has changed and then held
    // still for one look, and is done with only once its symbol reads (this
    // job's or another's) or it is whole (its last "%%EOF" written) and still
    // reads nothing. The only limit is the one bound; this is no speed check.
    bool Escrito(const QByteArray& contenido) {
        struct Visto {
            qint64 tamano = -1;
            QDateTime hora;
            bool leido = false;      // read at this size and time
            bool terminado = false;  // nothing more to read in it
        };
        QHash<QString, Visto> vistos;
        const QDeadlineTimer limite(120000);
        while (!limite.hasExpired()) {
            for (const QFileInfo& info : QDir(salida_).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
                Visto& v = vistos[info.fileName()];
                if (v.terminado)
                    continue;
                const QDateTime hora = info.fileTime(QFileDevice::FileModificationTime);
                if (info.size() != v.tamano || hora != v.hora) {
                    v = Visto{info.size(), hora};
                    continue;   // still being written, or just seen: look again
                }
                if (v.leido || v.tamano == 0)
                    continue;   // read as it is now: wait for it to change
                v.leido = true;
                const QByteArray leido = Simbolo(info.absoluteFilePath(), limite);
                if (leido == contenido)
                    return true;
                v.terminado = !leido.isEmpty() || Entero(info.absoluteFilePath());
            }
            QThread::msleep(200);
        }
        return false;
    }

    // The PDF417 symbol of the file's first page; empty when it renders no
    // page or its symbol does not read (a file the backend is still writing).
    // A render that fails writes no picture: the one of the file read before
    // is removed first, or it would be read as this file's.
    QByteArray Simbolo(const QString& pdf, const QDeadlineTimer& limite) {
        const QString base = ruta(QStringLiteral("pag"));
        QFile::remove(base + QStringLiteral(".png"));
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"),
                                              QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
        p.waitForFinished(int(std::max<qint64>(1, limite.remainingTime())));
        const QImage pagina(base + QStringLiteral(".png"));
        return pagina.isNull() ? QByteArray() : LectorBarras::Leer(pagina, ZXing::BarcodeFormat::PDF417);
    }

    // The file ends as a whole PDF does, with its last end-of-file marker.
    static bool Entero(const QString& pdf) {
        QFile f(pdf);
        if (!f.open(QIODevice::ReadOnly) || f.size() < 6)
            return false;
        f.seek(std::max<qint64>(0, f.size() - 32));
        return f.readAll().trimmed().endsWith("%%EOF");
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
