/*
 * Tests for PDF417 images and reports. GenerarImagenPDF takes the CUIT and a window, draws the
 * most recently encoded PDF417 symbol as a BMP, and stores it in a PDF table of the open database.
 * ImprimirConImagenPDF combines that drawing with printing a TrabajoInforme. The fixture creates
 * and opens a keyed database file in the test folder, redirects TMPDIR there, and installs a
 * recorder for message boxes. Tests decode the stored BMP or the printed PDF and compare the
 * result with the payload's windows-1252 bytes.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QStringEncoder>
#include <QWidget>

#include "LectorBarras.h"
#include "CarpetaPrueba.h"
#include "core/Globales.h"
#include "core/barras/ImagenPDF.h"
#include "platform/db/BaseDatos.h"
#include "platform/pdf417/CodificadorPDF417.h"
#include "DialogosPrueba.h"
#include "platform/report/TrabajoInforme.h"

#include <QFile>
#include <QProcess>

namespace {
// Each test gets a fresh database file and a recorder for message boxes, and TMPDIR is restored
// afterwards.
class ImagenPDFPrueba : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        // Saves the caller's TMPDIR, then points it at the test folder so temporary files made
        // while drawing land there.
        tmpdir_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", dir_.path().toUtf8());
        const QString archivo = ruta(QStringLiteral("ZRT-VELTA.mdb"));
        // The file is created and then opened with the same key; opening with a different key
        // would not match the creation.
        BaseDatos::Crear(archivo, QStringLiteral("clave"));
        BD().Abrir(archivo, QStringLiteral("clave"));
        // Boxes are recorded rather than shown; responder queues the answers they receive.
        cajas_ = &DialogosPrueba::instalar();
    }
    void TearDown() override {
        BD().Cerrar();
        // An empty saved value counts as unset, so TMPDIR is removed instead of being set to an
        // empty string.
        if (tmpdir_.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpdir_);
        CarpetaPrueba::TearDown();
    }
    DialogosPrueba* cajas_ = nullptr;
    QByteArray tmpdir_;
};

// Decodes the row's stored BMP as PDF417 and returns the raw bytes.
QByteArray leerFila(const Registros& r, int fila) {
    QImage img;
    img.loadFromData(r.valor(fila, QStringLiteral("PDFCode")).toByteArray(), "BMP");
    return lector_barras::Leer(img, ZXing::BarcodeFormat::PDF417, 3);
}
}

// Drawing twice leaves one row, holding the second CUIT and payload, and puts a pixmap on the
// PicPDF label.
TEST_F(ImagenPDFPrueba, DosImagenesDejanUnaFilaConLaSegunda) {
    QWidget ventana;
    auto* pic = new QLabel(&ventana);
    pic->setObjectName(QStringLiteral("PicPDF"));
    const QString p1 = QStringLiteral("101Muñoz 20123456786"), p2 = QStringLiteral("103Ñandú Peña 27234567891");
    ASSERT_TRUE(CodificarPDF417(p1));
    ASSERT_TRUE(GenerarImagenPDF(QStringLiteral("20123456786"), &ventana));
    ASSERT_TRUE(CodificarPDF417(p2));
    ASSERT_TRUE(GenerarImagenPDF(QStringLiteral("27234567891"), &ventana));

    const Registros r = BD().Consultar(QStringLiteral("SELECT nCuit, PDFCode FROM PDF"));
    ASSERT_EQ(r.cantidad(), 1);
    EXPECT_EQ(TextoCuit(r.valor(0, QStringLiteral("nCuit"))), QStringLiteral("27234567891"));
    EXPECT_EQ(leerFila(r, 0), QStringEncoder("windows-1252").encode(p2));
    EXPECT_FALSE(pic->pixmap().isNull());
    EXPECT_TRUE(cajas_->cajas.isEmpty());
}

// Characters outside windows-1252 become '?': € becomes 0x80, ó becomes 0xF3, Ł and ź become '?',
// and the emoji becomes one '?'.
TEST_F(ImagenPDFPrueba, CaracterFueraDeLaPaginaDeCodigosSaleComoSigno) {
    struct Caso {
        QString payload;
        QByteArray bytes;
    };
    const Caso casos[] = {
        {QStringLiteral("101 Peña €"), QByteArray("101 Pe\xF1" "a \x80")},
        {QStringLiteral("101 Łódź?"), QByteArray("101 ?\xF3" "d??")},
        {QString::fromUtf8("101 \xF0\x9F\x98\x80 x"), QByteArray("101 ? x")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.payload.toStdString());
        ASSERT_TRUE(CodificarPDF417(c.payload));
        ASSERT_TRUE(GenerarImagenPDF(QStringLiteral("20123456786"), nullptr));
        EXPECT_EQ(leerFila(BD().Consultar(QStringLiteral("SELECT PDFCode FROM PDF")), 0), c.bytes);
    }
    EXPECT_TRUE(cajas_->cajas.isEmpty());
}

// A simulated encoder failure makes both calls return false and shows no box.
TEST_F(ImagenPDFPrueba, SinSimboloDaFalsoSinMensaje) {
    pdf417::SimularFallo(true);
    const bool codificado = CodificarPDF417(QStringLiteral("101"));
    const bool dibujado = GenerarImagenPDF(QStringLiteral("20123456786"), nullptr);
    pdf417::SimularFallo(false);
    EXPECT_FALSE(codificado);
    EXPECT_FALSE(dibujado);
    EXPECT_TRUE(cajas_->cajas.isEmpty());
    EXPECT_TRUE(BD().ExisteTabla(QStringLiteral("PDF")));   // created before the drawing
}

TEST_F(ImagenPDFPrueba, ErrorDeBaseMuestraLaCaja) {
    // A saved query named PDF is no table: the creation fails.
    BD().CrearQuery(QStringLiteral("PDF"), QStringLiteral("SELECT 1 AS nCuit"));
    cajas_->responder(vbOK);
    ASSERT_TRUE(CodificarPDF417(QStringLiteral("101")));
    // Creating the table fails against the saved query, producing one box whose text starts with
    // "Error " and ends with the failing step's name.
    EXPECT_FALSE(GenerarImagenPDF(QStringLiteral("20123456786"), nullptr));
    ASSERT_EQ(cajas_->cajas.size(), 1);
    EXPECT_TRUE(cajas_->cajas[0].texto.startsWith(QStringLiteral("Error ")));
    EXPECT_TRUE(cajas_->cajas[0].texto.endsWith(QStringLiteral("\r=> GenerarImagenPDF")));
    EXPECT_EQ(cajas_->cajas[0].titulo, QStringLiteral("ZRT-Zeroze"));
}

// Printing with the image stores the symbol and produces the report in one transaction, leaving
// none open whether the image succeeds or not.
TEST_F(ImagenPDFPrueba, ImagenEInformeEnUnaTransaccion) {
    BD().Ejecutar(QStringLiteral("CREATE TABLE Muestra (nRenglon INTEGER, nCuit DOUBLE, cRazSoc TEXT, "
                                 "cDetalle TEXT, fFecha TEXT, nImporte DOUBLE)"));
    BD().Ejecutar(QStringLiteral("INSERT INTO Muestra VALUES (1, 27234567891, 'Ñandú', 'x', '2024-01-31', 5)"));
    BD().CrearQuery(QStringLiteral("QMuestra"), QStringLiteral("SELECT * FROM Muestra"));
    ASSERT_TRUE(QFile::copy(CarpetaPrueba::carpetaFuentes() + QStringLiteral("/rpt/crppMuestra.rpt"),
                            ruta(QStringLiteral("crppMuestra.rpt"))));
    TrabajoInforme t;
    t.setBaseDatos(&BD());
    // The template is read from CarpetaPrograma(), where the copy above placed it.
    t.setPlantilla(CarpetaPrograma() + QStringLiteral("crppMuestra.rpt"));
    t.setDestino(DestinoInforme::ArchivoPdf);
    t.setArchivoPdf(ruta(QStringLiteral("f.pdf")));
    const QString payload = QStringLiteral("104Ñandú 27234567891");
    ASSERT_TRUE(CodificarPDF417(payload));
    bool imagen = false;
    // A return of 0 means the report printed, and imagen reports whether the symbol was drawn; the
    // error text is shown if the call fails.
    ASSERT_EQ(ImprimirConImagenPDF(QStringLiteral("27234567891"), nullptr, t, imagen), 0) << t.TextoUltimoError().toStdString();
    EXPECT_TRUE(imagen);
    EXPECT_FALSE(BD().EnTransaccion());
    QProcess p;
    // Renders the PDF at 200 dpi in gray to f.png; -singlefile names the output from the prefix
    // without a page number.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), ruta(QStringLiteral("f.pdf")), ruta(QStringLiteral("f"))});
    p.waitForFinished();
    EXPECT_EQ(lector_barras::Leer(QImage(ruta(QStringLiteral("f.png"))), ZXing::BarcodeFormat::PDF417),
              QStringEncoder("windows-1252").encode(payload));

    // If the symbol fails, the report still prints (0) with imagen false, and the transaction is
    // closed.
    pdf417::SimularFallo(true);
    const int r = ImprimirConImagenPDF(QStringLiteral("27234567891"), nullptr, t, imagen);
    pdf417::SimularFallo(false);
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(imagen);
    EXPECT_FALSE(BD().EnTransaccion());
}
