#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QClipboard>
#include <QStringEncoder>

#include "LectorBarras.h"

#include "platform/pdf417/CodificadorPDF417.h"
#include "platform/pdf417/PortapapelesImagen.h"

namespace {
QByteArray decodificar(const QImage& imagen) {
    return LectorBarras::Leer(imagen, ZXing::BarcodeFormat::PDF417, 3);
}

struct Resultado {
    int codificar = -99;
    int dibujar = -99;
};

Resultado secuencias(const QByteArray& datos, int longitud) {
    Resultado r;
    ObjetoPDF entrada, salida, otro;
    MakeMemoryObject(entrada, PDF_OBJETO_MEMORIA, datos);
    r.codificar = PDFEncode(entrada, longitud);
    int ventana = 0;
    MakeClipboardObject(salida, PDF_OBJETO_PORTAPAPELES, &ventana);
    PDFOutputAsDIB(PDF_SALIDA_DIB, 0);
    r.dibujar = PDFMakeImage(salida, otro);
    return r;
}
}

TEST(CodificadorPDF417, LasDosSecuenciasDejanElSimboloEnElPortapapelesPropio) {
    QGuiApplication::clipboard()->setText(QStringLiteral("[0719Con]\r20123456786\rPérez"));
    PortapapelesImagen::Vaciar();
    const QByteArray datos = QStringEncoder("windows-1252").encode(QStringLiteral("101Año Muñoz ÉÍÓ 20123456786"));
    const Resultado r = secuencias(datos, static_cast<int>(datos.size()));
    EXPECT_EQ(r.codificar, 1);
    EXPECT_EQ(r.dibujar, 0);
    ASSERT_TRUE(PortapapelesImagen::HayImagen());
    EXPECT_EQ(decodificar(PortapapelesImagen::Tomar()), datos);
    // The desktop clipboard still holds what the user put there.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("[0719Con]\r20123456786\rPérez"));
}

TEST(CodificadorPDF417, ImagenEstableParaLosMismosDatos) {
    const QByteArray datos("705201234567862024");
    EXPECT_EQ(PDF417::Simbolo(datos), PDF417::Simbolo(datos));
    EXPECT_NE(PDF417::Simbolo(datos), PDF417::Simbolo("705201234567862025"));
}

TEST(CodificadorPDF417, FallosDevuelvenLosCodigosDeError) {
    struct Caso {
        const char* nombre;
        QByteArray datos;
        bool fallo;
    };
    const Caso casos[] = {{"sin datos", QByteArray(), false}, {"biblioteca ausente", QByteArray("101"), true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PortapapelesImagen::Vaciar();
        PDF417::SimularFallo(c.fallo);
        const Resultado r = secuencias(c.datos, static_cast<int>(c.datos.size()));
        PDF417::SimularFallo(false);
        EXPECT_NE(r.codificar, 1);
        EXPECT_NE(r.dibujar, 0);
        EXPECT_FALSE(PortapapelesImagen::HayImagen());
    }
}

// The barcode library is loaded with the first symbol, not when the program
// starts: in a fresh process of this test program (the death test's own),
// nothing has encoded yet.
TEST(CodificadorPDF417DeathTest, LaBibliotecaSeCargaConElPrimerSimboloYNoAlEmpezar) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool alEmpezar = PDF417::BibliotecaCargada();
            QString error;
            const QByteArray datos("20123456786 0719Con");
            const bool leido = decodificar(PDF417::Simbolo(datos, &error)) == datos;
            const bool despues = PDF417::BibliotecaCargada();
            std::fprintf(stderr, "al empezar %d, leído %d, después %d %s\n", alEmpezar, leido, despues,
                         qPrintable(error));
            std::_Exit(!alEmpezar && leido && despues ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "al empezar 0, leído 1, después 1");
}
