#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QProcess>

#include "LectorBarras.h"
#include "CarpetaPrueba.h"
#include "core/barras/CodigoBarras128.h"
#include "platform/report/InformeBandas.h"

namespace {
constexpr double MmPorTwip = 25.4 / 1440.0;

class Code128Impreso : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        QFontDatabase::addApplicationFont(
            QDir(carpetaBuild()).filePath(QStringLiteral("programa/Code128.ttf")));
    }
    // A page with one Code 128 element of that size holding the digits' font text.
    InformeBandas informe(const QString& texto, double ancho, double alto) {
        InformeBandas r;
        r.definicion.papel = QSizeF(210, 100);
        auto& det = r.definicion.seccion(TipoSeccion::EncabezadoInforme);
        det.alto = alto + 10;
        det.agregar(TipoElemento::Code128, QStringLiteral("LblCodigo"), {20, 5, ancho, alto});
        r.ponerTexto(QStringLiteral("LblCodigo"), texto);
        return r;
    }
    QImage pagina(const QString& pdf) {
        const QString base = ruta(QStringLiteral("pag"));
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                              QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
        p.waitForFinished();
        return QImage(base + QStringLiteral(".png"));
    }
};
}

// Printed to PDF and read back, each code fits its element with both quiet
// zones: the stamp return's label (4875 x 840 twips, 45 digits), and the glyphs
// of the pair values 90-99 and of the check values 100, 101 and 102.
TEST_F(Code128Impreso, CabeEnSuRecuadroYSeLee) {
    struct Caso {
        const char* nombre;
        QString digitos;
        double ancho, alto;   // mm
    };
    const Caso casos[] = {
        {"etiqueta de la declaración, 45 dígitos", QStringLiteral("705201234567862024070000001234520240815000001"),
         4875 * MmPorTwip, 840 * MmPorTwip},
        {"pares 90 a 99, control 100", QStringLiteral("9091929394959697989972"), 60, 10},
        {"control 101", QStringLiteral("9091929394959697989944"), 60, 10},
        {"control 102", QStringLiteral("9091929394959697989916"), 60, 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QString digitos = c.digitos;
        InformeBandas r = informe(CodigoBarras128(digitos, false), c.ancho, c.alto);
        QList<PaginaInforme> paginas;
        ASSERT_EQ(r.Maquetar(paginas), 0) << r.TextoUltimoError().toStdString();
        const OperacionDibujo* o = paginas.first().buscar(QStringLiteral("LblCodigo"));
        ASSERT_NE(o, nullptr);
        EXPECT_GE(o->rect.left() - 10 * o->modulo, 20 - 1e-9);
        EXPECT_LE(o->rect.right() + 10 * o->modulo, 20 + c.ancho + 1e-9);

        const QString pdf = ruta(QStringLiteral("codigo.pdf"));
        ASSERT_EQ(r.ImprimirPdf(pdf), 0) << r.TextoUltimoError().toStdString();
        const QImage imagen = pagina(pdf);
        ASSERT_FALSE(imagen.isNull());
        EXPECT_EQ(LectorBarras::Leer(imagen, ZXing::BarcodeFormat::Code128), digitos.toLatin1());
    }
}

// A code that fits only with modules narrower than a scanner reads is a print
// error naming the element, and no file is written.
TEST_F(Code128Impreso, QueNoCabeEsErrorDeImpresion) {
    QString digitos = QStringLiteral("705201234567862024070000001234520240815000001");
    InformeBandas r = informe(CodigoBarras128(digitos, false), 40, 840 * MmPorTwip);
    const QString pdf = ruta(QStringLiteral("codigo.pdf"));
    EXPECT_EQ(r.ImprimirPdf(pdf), ErrInforme::CodigoNoCabe);
    EXPECT_TRUE(r.TextoUltimoError().contains(QStringLiteral("LblCodigo"))) << r.TextoUltimoError().toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}
