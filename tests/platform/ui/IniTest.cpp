#include "CarpetaPrueba.h"
#include "platform/ui/Ini.h"

#include <QDir>
#include <QFile>

class Ini : public CarpetaPrueba {};

TEST_F(Ini, RutaDesdeLaVariable) {
    EXPECT_EQ(RutaWinIni(), ruta("WIN.INI"));
}

TEST_F(Ini, IdaYVueltaConComaYApostrofe) {
    const QString carpeta = QStringLiteral("/datos/Pérez, O'Brien/zrt");
    ASSERT_TRUE(EscribirIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Path"), carpeta));
    EXPECT_EQ(LeerIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Path"), QStringLiteral("x")), carpeta);
    // Sections and keys ignore letter case.
    EXPECT_EQ(LeerIni(QStringLiteral("zrt-zeroze"), QStringLiteral("path"), QStringLiteral("x")), carpeta);
}

TEST_F(Ini, PredeterminadoSoloSiFalta) {
    QFile f(ruta("WIN.INI"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[windows]\r\nload=\r\n\r\n[ZRT-VELTA]\r\n; comentario\r\nPathCampestra = C:\\Campestra \r\nVacia=\r\n"
            "Comillas=\"C:\\Program Files\\ZRT\"\r\nApostrofes='x'\r\nMedia=\"abc\r\nDentro=O'Brien, \"x\"\r\n");
    f.close();
    struct Caso {
        const char *seccion, *clave, *predeterminado, *esperado;
    } casos[] = {
        {"ZRT-VELTA", "PathCampestra", "", "C:\\Campestra"},
        {"ZRT-VELTA", "Vacia", "pred", ""},
        {"ZRT-VELTA", "Falta", "pred", "pred"},
        {"ZRT-VELTA", "Falta", "", ""},
        {"Otra", "Vacia", "pred", "pred"},
        {"windows", "PathCampestra", "pred", "pred"},
        {"ZRT-VELTA", "Comillas", "", "C:\\Program Files\\ZRT"},
        {"ZRT-VELTA", "Apostrofes", "", "x"},
        {"ZRT-VELTA", "Media", "", "\"abc"},
        {"ZRT-VELTA", "Dentro", "", "O'Brien, \"x\""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(LeerIni(QString::fromUtf8(c.seccion), QString::fromUtf8(c.clave), QString::fromUtf8(c.predeterminado)),
                  QString::fromUtf8(c.esperado))
            << c.seccion << "/" << c.clave;
}

TEST_F(Ini, ArchivoDeWindowsEnAnsi) {
    QFile f(ruta("WIN.INI"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[ZRT-ZEROZE]\r\nPath=C:\\Informaci\xf3n\r\n");   // CP1252 bytes
    f.close();
    EXPECT_EQ(LeerIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Path"), {}), QStringLiteral("C:\\Información"));
}

TEST_F(Ini, EscribirConservaLoDemas) {
    ASSERT_TRUE(EscribirIni(QStringLiteral("A"), QStringLiteral("uno"), QStringLiteral("1")));
    ASSERT_TRUE(EscribirIni(QStringLiteral("B"), QStringLiteral("dos"), QStringLiteral("2")));
    ASSERT_TRUE(EscribirIni(QStringLiteral("a"), QStringLiteral("tres"), QStringLiteral("3")));
    ASSERT_TRUE(EscribirIni(QStringLiteral("A"), QStringLiteral("UNO"), QStringLiteral("uno nuevo")));
    EXPECT_EQ(LeerIni(QStringLiteral("A"), QStringLiteral("uno"), {}), QStringLiteral("uno nuevo"));
    EXPECT_EQ(LeerIni(QStringLiteral("A"), QStringLiteral("tres"), {}), QStringLiteral("3"));
    EXPECT_EQ(LeerIni(QStringLiteral("B"), QStringLiteral("dos"), {}), QStringLiteral("2"));
    QFile f(ruta("WIN.INI"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[A]\r\nuno=uno nuevo\r\ntres=3\r\n\r\n[B]\r\ndos=2\r\n"));
}

TEST_F(Ini, ValoresLargosYFallos) {
    ASSERT_TRUE(EscribirIni(QStringLiteral("S"), QStringLiteral("k"), QString(300, QLatin1Char('x'))));
    EXPECT_EQ(LeerIni(QStringLiteral("S"), QStringLiteral("k"), {}).size(), 259);
    EXPECT_FALSE(EscribirIni(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("a\nb")));
    qputenv("ZRT_WININI", ruta("carpeta").toUtf8());
    ASSERT_TRUE(QDir().mkpath(ruta("carpeta")));   // a folder where the file should be
    EXPECT_FALSE(EscribirIni(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
}
