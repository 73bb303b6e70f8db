// A PDF417 symbol printed to PDF: it reads back at the resolutions a page is
// viewed and scanned at, its modules keep sharp edges, and the file stays small.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QProcess>

#include "LectorBarras.h"
#include "CarpetaPrueba.h"
#include "platform/pdf417/CodificadorPDF417.h"
#include "platform/report/MotorInforme.h"
#include "platform/report/PlantillaInforme.h"
#include "platform/report/SalidaInforme.h"

namespace {
class SimboloPdf : public CarpetaPrueba {
protected:
    // One page a row, its symbol in a rectangle of the given size at (12, 10) mm of the band.
    QString imprimir(const QList<QByteArray>& cargas, const QSizeF& mm) {
        const QByteArray plantilla = QStringLiteral(R"({ "version": 1, "nombre": "simbolo",
          "papel": { "ancho": 210, "alto": 297, "apaisado": false, "margenes": [10, 10, 10, 10] },
          "secciones": [ { "tipo": "detalle", "alto": 270, "elementos": [
            { "tipo": "campo", "nombre": "FldCuit", "campo": "nCuit", "x": 10, "y": 0, "ancho": 60, "alto": 6 },
            { "tipo": "imagen", "nombre": "Img", "campo": "PDFCode", "x": 12, "y": 10, "ancho": %1, "alto": %2 } ]} ] })")
                                         .arg(mm.width())
                                         .arg(mm.height())
                                         .toUtf8();
        DefinicionInforme def;
        ErrorInforme error;
        EXPECT_TRUE(PlantillaInforme::Interpretar(plantilla, QStringLiteral("simbolo"), def, error)) << error.texto.toStdString();
        DatosInforme datos;
        datos.filas.campos = {QStringLiteral("nCuit"), QStringLiteral("PDFCode")};
        for (const QByteArray& c : cargas) {
            QByteArray bmp;
            QBuffer b(&bmp);
            b.open(QIODevice::WriteOnly);
            PDF417::Simbolo(c).save(&b, "BMP");
            datos.filas.filas.append({QStringLiteral("20-12345678-6"), bmp});
        }
        QList<PaginaInforme> paginas;
        EXPECT_TRUE(MotorInforme::Maquetar(def, datos, {}, paginas, error)) << error.texto.toStdString();
        OpcionesSalida o;
        o.destino = DestinoInforme::ArchivoPdf;
        o.archivoPdf = ruta(QStringLiteral("simbolo.pdf"));
        EXPECT_EQ(SalidaInforme::Emitir({paginas}, o, error), 0) << error.texto.toStdString();
        return o.archivoPdf;
    }
    QImage pagina(const QString& pdf, int dpi) {
        QProcess p;
        const QString base = ruta(QStringLiteral("pag%1").arg(dpi));
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                              QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("1"),
                                              QStringLiteral("-singlefile"), pdf, base});
        p.waitForFinished();
        return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
    }
};

// Share of the pixels of the rectangle that are neither near black nor near white.
double Grises(const QImage& g, const QRectF& mm, int dpi) {
    const QRect r = QRectF(mm.topLeft() * dpi / 25.4, mm.size() * dpi / 25.4).toRect() & g.rect();
    qint64 grises = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar* l = g.constScanLine(y);
        for (int x = r.left(); x <= r.right(); ++x)
            grises += l[x] > 40 && l[x] < 215;
    }
    return double(grises) / double(r.width() * r.height());
}

TEST_F(SimboloPdf, SeLeeNitidoA150Y300PuntosEnUnArchivoChico) {
    struct Caso {
        const char* nombre;
        QSizeF mm;
    };
    // Stretched into a form's box, and at the encoder's own size (0.254 mm modules).
    const Caso casos[] = {{"caja_del_formulario", {90, 45}}, {"tamano_propio", {61.7, 13.2}}};
    const QByteArray carga = QByteArrayLiteral("0719201234567860Pe\xF1" "a y C\xED" "a;202503;1234,56;");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString pdf = imprimir({carga, carga + "2", carga + "3"}, c.mm);
        // About 770 KiB a page once: a batch of returns became hundreds of MiB.
        EXPECT_LT(QFileInfo(pdf).size(), 3 * 20 * 1024);
        for (int dpi : {150, 300}) {
            SCOPED_TRACE(dpi);
            const QImage g = pagina(pdf, dpi);
            ASSERT_FALSE(g.isNull());
            EXPECT_EQ(LectorBarras::Leer(g, ZXing::BarcodeFormat::PDF417), carga);
            // Modules 1.5 dots wide at 150 dpi leave grey edges whatever is done
            // (about a fifth of the symbol); a viewer smoothing the bitmap it
            // enlarges greys a third.
            EXPECT_LT(Grises(g, QRectF(QPointF(12, 20), c.mm), dpi), 0.27);
        }
    }
}
}   // namespace
