#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>

#include "LectorBarras.h"
#include "CarpetaPrueba.h"
#include "core/barras/CodigoBarras128.h"
#include "platform/db/ErroresBD.h"
#include "platform/ui/Fuentes.h"

#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString cars(std::initializer_list<int> codigos) {
    QString s;
    for (int c : codigos)
        s += QChar(c);
    return s;
}

QString fuenteGenerada() {
    return QDir(QString::fromUtf8(qgetenv("ZRT_CARPETA_BUILD"))).filePath(QStringLiteral("programa/Code128.ttf"));
}

// A payment code drawn in the registered font reads back as its digits.
bool Code128Legible() {
    QString digitos = QStringLiteral("705201234567862024070000001234520240815000001");
    const QString texto = CodigoBarras128(digitos, false);
    QImage img(1800, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        QFont f(QStringLiteral("Code128"));
        f.setPixelSize(55);   // 5 px per module
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPointF(60, 150), texto);
    }
    return LectorBarras::Leer(img, ZXing::BarcodeFormat::Code128) == digitos.toLatin1();
}
}

TEST(CodigoBarras128, TextoDeLaFuente) {
    struct Caso {
        const char* nombre;
        QString entrada;
        bool duplicar;
        QString digitosDespues;
        QString esperado;
    };
    const Caso casos[] = {
        {"impar: se agrega 0 y 12,30,control 74", "123", false, "1230", cars({125, 45, 63, 107, 126})},
        {"par 06 da apostrofe", "06", false, "06", cars({125, 39, 41, 126})},
        {"apostrofe duplicado", "06", true, "06", cars({125, 39, 39, 41, 126})},
        {"par 95 da 166", "95", false, "95", cars({125, 166, 168, 126})},
        {"control 101 da 177", "99", false, "99", cars({125, 170, 177, 126})},
        {"vacio", "", false, "", ""},
        {"letra entre digitos", "12a4", false, "12a4", ""},
        {"letra e impar", "1a3", false, "1a30", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QString digitos = c.entrada;
        EXPECT_EQ(CodigoBarras128(digitos, c.duplicar), c.esperado);
        EXPECT_EQ(digitos, c.digitosDespues);
    }
}

TEST(CodigoBarras128, Desplazamientos) {
    const int casos[][2] = {{0, 33}, {89, 33}, {90, 71}, {99, 71}, {100, 76}, {102, 76}};
    for (const auto& c : casos)
        EXPECT_EQ(DesplazamientoCode128(c[0]), c[1]) << c[0];
}

class FuenteCode128 : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        fonts_ = ruta(QStringLiteral("Fonts"));
        QDir().mkpath(fonts_);
        qputenv("ZRT_CARPETA_FONTS", fonts_.toUtf8());
    }
    void TearDown() override {
        qunsetenv("ZRT_CARPETA_FONTS");
        // The font registered here lives in this test's folder, which goes now:
        // a later print must register its own, not draw from a deleted file.
        QFontDatabase::removeAllApplicationFonts();
        CarpetaPrueba::TearDown();
    }
    QString fonts_;
};

TEST_F(FuenteCode128, SeCopiaCuandoFaltaYElTextoSeLeeComoCode128) {
    ASSERT_TRUE(QFile::copy(fuenteGenerada(), ruta(QStringLiteral("Code128.ttf"))));
    QString aviso = QStringLiteral("x");
    InstalarFuenteCode128(&aviso);
    EXPECT_TRUE(aviso.isEmpty());
    EXPECT_TRUE(QFile::exists(fonts_ + QStringLiteral("/Code128.ttf")));
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Code128")));

    EXPECT_TRUE(Code128Legible());
}

TEST_F(FuenteCode128, YaPresenteNoSeCopiaYSeRegistraOtraVez) {
    QFile::copy(fuenteGenerada(), fonts_ + QStringLiteral("/Code128.ttf"));
    InstalarFuenteCode128();
    EXPECT_FALSE(QFile::exists(ruta(QStringLiteral("Code128.ttf"))));
    EXPECT_GT(AgregarFuente(QStringLiteral("Code128.ttf")), 0);
}

TEST_F(FuenteCode128, CopiaFallidaSeAvisaSiSeRegistraDesdeElPrograma) {
    ASSERT_TRUE(QFile::copy(fuenteGenerada(), ruta(QStringLiteral("Code128.ttf"))));
    qputenv("ZRT_CARPETA_FONTS", ruta(QStringLiteral("Code128.ttf/no")).toUtf8());   // cannot be a folder
    QString aviso;
    InstalarFuenteCode128(&aviso);
    EXPECT_FALSE(aviso.isEmpty());
}

// Two copies of the program making a user's first start at once: the other
// one installs the whole font while this one is still copying its own (the
// program folder's font is a pipe here, which the other copy feeds only once
// it has put its font in place). Neither is told of a failure, and the font
// in the fonts folder is whole, with no partial copy beside it.
TEST_F(FuenteCode128, OtraCopiaQueLaInstalaALaVezNoLaHaceFallar) {
    QFile generada(fuenteGenerada());
    ASSERT_TRUE(generada.open(QIODevice::ReadOnly));
    const QByteArray fuente = generada.readAll();
    const QString tubo = ruta(QStringLiteral("Code128.ttf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(tubo).constData(), 0600), 0);
    std::thread otra([&] {
        // Once this copy has the program folder's font open (the pipe has a reader).
        int fd = -1;
        for (int intento = 0; intento < 10000 && fd < 0; ++intento) {
            fd = ::open(QFile::encodeName(tubo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) ::usleep(1000);
        }
        QFile instalada(fonts_ + QStringLiteral("/Code128.ttf"));
        if (instalada.open(QIODevice::WriteOnly)) instalada.write(fuente);
        instalada.close();
        if (fd < 0) return;
        ::fcntl(fd, F_SETFL, 0);
        for (qsizetype hecho = 0; hecho < fuente.size();) {
            const ssize_t n = ::write(fd, fuente.constData() + hecho, size_t(fuente.size() - hecho));
            if (n <= 0 && errno != EINTR) break;
            if (n > 0) hecho += n;
        }
        ::close(fd);
    });
    QString aviso = QStringLiteral("x");
    try {
        InstalarFuenteCode128(&aviso);
    } catch (const ExcepcionBD& e) {
        ADD_FAILURE() << e.descripcion().toStdString();
    }
    otra.join();
    EXPECT_TRUE(aviso.isEmpty()) << aviso.toStdString();
    QFile instalada(fonts_ + QStringLiteral("/Code128.ttf"));
    ASSERT_TRUE(instalada.open(QIODevice::ReadOnly));
    EXPECT_EQ(instalada.readAll(), fuente);
    EXPECT_EQ(QDir(fonts_).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Code128.ttf")});
}

TEST_F(FuenteCode128, SinArchivoEnElProgramaFalla) {
    try {
        InstalarFuenteCode128();
        FAIL() << "sin excepción";
    } catch (const ExcepcionBD& e) {
        EXPECT_EQ(e.numero(), 53);
    }
}

// Start-up registers the installed font with the font list, on the list's own
// thread, and the installation's registration then adds no second copy; a file
// changed since is registered anew, so a damaged one still fails. In a fresh
// process of this test program: the list is read once per process.
TEST(FuenteCode128DeathTest, LaInstaladaSeRegistraConLaListaYNoOtraVez) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QTemporaryDir dir;
            const QString fonts = dir.filePath(QStringLiteral("Fonts"));
            QDir().mkpath(fonts);
            qputenv("ZRT_CARPETA_FONTS", fonts.toUtf8());
            const QString archivo = FuenteCode128Instalada();
            QFile::copy(fuenteGenerada(), archivo);

            AnticiparFuentes(archivo);
            const int id = FuenteAnticipada(archivo);
            const bool familia = QFontDatabase::families().contains(QStringLiteral("Code128"));
            const short agregadas = AgregarFuente(QStringLiteral("Code128.ttf"));
            const bool otraVez = !QFontDatabase::applicationFontFamilies(id + 1).isEmpty();
            const bool legible = Code128Legible();

            QFile f(archivo);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write("no es una fuente");
            f.close();
            const short daniada = AgregarFuente(QStringLiteral("Code128.ttf"));
            std::fprintf(stderr, "id %d, familia %d, agregadas %d, otra vez %d, legible %d, dañada %d\n", id,
                         familia, agregadas, otraVez, legible, daniada);
            std::_Exit(id >= 0 && familia && agregadas > 0 && !otraVez && legible && daniada == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "otra vez 0, legible 1, dañada 0");
}
