/*
 * Checks that a payload given to CodificarPDF417 is drawn by GenerarImagenPDF into a BMP stored in
 * the PDFCode column of the connection's PDF table, and that decoding that image gives the
 * payload's windows-1252 bytes. Every test encodes first and draws second, because the drawing
 * call takes only the CUIT and a window, never the text. The fixture comes from BaseImagenPDF.h.
 * Its cajas_ recorder collects any message boxes, so a test can assert that none appeared, or
 * answer one and inspect its text and title.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QWidget>

#include "LectorBarras.h"
#include "BaseImagenPDF.h"
#include "core/Globales.h"
#include "core/barras/ImagenPDF.h"
#include "platform/db/BaseDatos.h"
#include "platform/pdf417/CodificadorPDF417.h"
#include "DialogosPrueba.h"

#include <QDir>

namespace {
using ImagenPDFPrueba = PruebaImagenPDF;

// Loads the row's PDFCode bytes as a BMP and decodes them as PDF417, returning raw bytes so
// accented letters compare as single windows-1252 bytes.
QByteArray leerFila(const Registros& r, int fila) {
    QImage img;
    img.loadFromData(r.valor(fila, QStringLiteral("PDFCode")).toByteArray(), "BMP");
    return LectorBarras::Leer(img, ZXing::BarcodeFormat::PDF417, 3);
}
}

// A second drawing replaces the first row, so the table holds one row with the later CUIT and
// payload.
TEST_F(ImagenPDFPrueba, DosImagenesDejanUnaFilaConLaSegunda) {
    QWidget ventana;
    auto* pic = new QLabel(&ventana);
    // The image is expected on a label with this object name; the test checks that it received a
    // pixmap.
    pic->setObjectName(QStringLiteral("PicPDF"));
    const QString p1 = QStringLiteral("101Muñoz 20123456786"), p2 = QStringLiteral("103Ñandú Peña 27234567891");
    ASSERT_TRUE(CodificarPDF417(p1));
    ASSERT_TRUE(GenerarImagenPDF(BD(), QStringLiteral("20123456786"), &ventana));
    ASSERT_TRUE(CodificarPDF417(p2));
    ASSERT_TRUE(GenerarImagenPDF(BD(), QStringLiteral("27234567891"), &ventana));

    const Registros r = BD().Consultar(QStringLiteral("SELECT nCuit, PDFCode FROM PDF"));
    ASSERT_EQ(r.cantidad(), 1);
    EXPECT_EQ(TextoCuit(r.valor(0, QStringLiteral("nCuit"))), QStringLiteral("27234567891"));
    EXPECT_EQ(leerFila(r, 0), QStringEncoder("windows-1252").encode(p2));
    EXPECT_FALSE(pic->pixmap().isNull());
    EXPECT_TRUE(cajas_->cajas.isEmpty());
    // Drawing leaves no temporary files behind once it succeeds.
    EXPECT_TRUE(Temporales().isEmpty());
}

// Characters missing from windows-1252 become '?'. For example, € maps to 0x80 and ó to 0xF3,
// while Ł and ź each become '?'. The emoji, a single code point stored as two UTF-16 units,
// becomes one '?'.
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
        // A null window still stores the row; only the on-screen image is skipped.
        ASSERT_TRUE(GenerarImagenPDF(BD(), QStringLiteral("20123456786"), nullptr));
        EXPECT_EQ(leerFila(BD().Consultar(QStringLiteral("SELECT PDFCode FROM PDF")), 0), c.bytes);
    }
    EXPECT_TRUE(cajas_->cajas.isEmpty());
}

// When encoding fails, drawing returns false without showing a box, but the PDF table has already
// been created.
TEST_F(ImagenPDFPrueba, SinSimboloDaFalsoSinMensaje) {
    PDF417::SimularFallo(true);
    const bool codificado = CodificarPDF417(QStringLiteral("101"));
    const bool dibujado = GenerarImagenPDF(BD(), QStringLiteral("20123456786"), nullptr);
    PDF417::SimularFallo(false);
    EXPECT_FALSE(codificado);
    EXPECT_FALSE(dibujado);
    EXPECT_TRUE(cajas_->cajas.isEmpty());
    // The connection's table, created before the drawing.
    EXPECT_EQ(BD().ConsultarValor(QStringLiteral("SELECT type FROM sqlite_temp_master WHERE name = 'PDF'")).toString(),
              QStringLiteral("table"));
}

TEST_F(ImagenPDFPrueba, ErrorDeBaseMuestraLaCaja) {
    // A temporary view named PDF is no table: the row cannot be written.
    BD().Ejecutar(QStringLiteral("CREATE TEMP VIEW PDF AS SELECT 1 AS nCuit"));
    // Queues the OK answer for the error box that the failed write will raise.
    cajas_->responder(vbOK);
    ASSERT_TRUE(CodificarPDF417(QStringLiteral("101")));
    EXPECT_FALSE(GenerarImagenPDF(BD(), QStringLiteral("20123456786"), nullptr));
    ASSERT_EQ(cajas_->cajas.size(), 1);
    EXPECT_TRUE(cajas_->cajas[0].texto.startsWith(QStringLiteral("Error ")));
    // The message ends with a carriage return and the name of the step that failed.
    EXPECT_TRUE(cajas_->cajas[0].texto.endsWith(QStringLiteral("\r=> GenerarImagenPDF")));
    EXPECT_EQ(cajas_->cajas[0].titulo, QStringLiteral("ZRT-Zeroze"));
    // The temporary bitmap goes even when the step fails after making it.
    EXPECT_TRUE(Temporales().isEmpty());
}

// A payload too long for the symbol is refused with the symbol's real capacity
// for its characters, not the byte-mode worst case: a text of digits holds more
// than twice as many, capitals more than bytes. The figure said is true: that
// many characters of the text encode and read back whole, one more is refused.
TEST_F(ImagenPDFPrueba, ElRechazoDiceLaCapacidadRealParaElTexto) {
    struct Caso {
        const char* nombre;
        QString unidad;   // repeated to 3000 characters
        int mas;          // the capacity is above this
    };
    const Caso casos[] = {
        {"solo dígitos", QStringLiteral("2027345678901234567890"), 2 * MaximoBytesPDF417},
        {"mayúsculas y blancos", QStringLiteral("ZRT DIRECTO "), MaximoBytesPDF417},
        {"bytes altos", QString(QChar(0xFF)), MaximoBytesPDF417 - 1},
    };
    const QRegularExpression cifras(
        QStringLiteral("^El texto del código PDF417 tiene 3000 caracteres y el símbolo admite hasta (\\d+)\\.$"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Repeats the unit enough times, then cuts the result to exactly 3000 characters. For
        // example, the 12-character "ZRT DIRECTO " gives 3000/12+1 = 251 copies (3012 characters),
        // which is cut to 3000.
        const QString texto = c.unidad.repeated(3000 / c.unidad.size() + 1).left(3000);
        QString motivo;
        ASSERT_FALSE(CodificarPDF417(texto, &motivo));
        const QRegularExpressionMatch m = cifras.match(motivo);
        ASSERT_TRUE(m.hasMatch()) << motivo.toStdString();
        const int capacidad = m.captured(1).toInt();
        // Digits pack more than twice as densely as bytes, and capitals more densely than bytes.
        // Byte 0xFF is ÿ in windows-1252 and stays a single byte.
        EXPECT_GT(capacidad, c.mas);
        ASSERT_TRUE(CodificarPDF417(texto.left(capacidad)));
        // DibujarSimbolo redraws the symbol just encoded; reading it back shows that the whole
        // text at the stated capacity survived.
        EXPECT_EQ(LectorBarras::Leer(ImagenPDF::DibujarSimbolo(nullptr), ZXing::BarcodeFormat::PDF417, 3),
                  QStringEncoder("windows-1252").encode(texto.left(capacidad)));
        QString otro;
        // One more character is refused, and the message gives that length and the same capacity.
        EXPECT_FALSE(CodificarPDF417(texto.left(capacidad + 1), &otro));
        EXPECT_EQ(otro, QStringLiteral("El texto del código PDF417 tiene %1 caracteres y el símbolo admite hasta %2.")
                            .arg(capacidad + 1)
                            .arg(capacidad));
    }
}
