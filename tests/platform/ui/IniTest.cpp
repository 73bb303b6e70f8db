/*
 * Tests the WIN.INI reader and writer, LeerIni and EscribirIni, against a file in each test's own
 * folder. Most tests first write raw bytes with QFile, then call the functions. Where bytes
 * matter, they compare the whole file as a hex dump, so a failure shows the exact byte where the
 * encoding or a line end changed. The cases cover section and key names in any letter case, the
 * default only for a missing key, quote stripping, a length cap and refused values. They also
 * cover files in UTF-16, in UTF-8, in the Windows code page or in a mix of these, with CR LF, LF
 * or lone CR line ends. Every write must leave the bytes of all other lines as they were.
 */
#include "CarpetaPrueba.h"
#include "platform/ui/Ini.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

class Ini : public CarpetaPrueba {};

TEST_F(Ini, RutaDesdeLaVariable) {
    // The other tests reach the same file through ruta("WIN.INI"), so this equality is what lets
    // them set up and inspect what LeerIni and EscribirIni use.
    EXPECT_EQ(RutaWinIni(), ruta("WIN.INI"));
}

TEST_F(Ini, IdaYVueltaConComaYApostrofe) {
    // The comma, apostrophe and accented letter must come back unchanged after the round trip.
    const QString carpeta = QStringLiteral("/datos/Pérez, O'Brien/zrt");
    ASSERT_TRUE(EscribirIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Path"), carpeta));
    EXPECT_EQ(LeerIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Path"), QStringLiteral("x")), carpeta);
    // Sections and keys ignore letter case.
    EXPECT_EQ(LeerIni(QStringLiteral("zrt-zeroze"), QStringLiteral("path"), QStringLiteral("x")), carpeta);
}

TEST_F(Ini, PredeterminadoSoloSiFalta) {
    QFile f(ruta("WIN.INI"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each key sets up one edge case: a comment line, a space after a value, an empty value,
    // double quotes around the whole value, apostrophes around it, a lone opening quote, and
    // quotes in the middle.
    f.write("[windows]\r\nload=\r\n\r\n[ZRT-VELTA]\r\n; comentario\r\nPathCampestra = C:\\Campestra \r\nVacia=\r\n"
            "Comillas=\"C:\\Program Files\\ZRT\"\r\nApostrofes='x'\r\nMedia=\"abc\r\nDentro=O'Brien, \"x\"\r\n");
    f.close();
    // For example, Vacia exists but is empty, so it reads as "" and not "pred". [windows] has no
    // PathCampestra, so it gets the default even though another section has that key. Outer quotes
    // are stripped only in pairs: Media keeps its lone quote and Dentro its inner ones.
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
    // The byte 0xF3 is not valid UTF-8 on its own, so the reader must fall back to the code page
    // to read the line.
    f.write("[ZRT-ZEROZE]\r\nPath=C:\\Informaci\xf3n\r\n");   // CP1252 bytes
    f.close();
    EXPECT_EQ(LeerIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Path"), {}), QStringLiteral("C:\\Información"));
}

TEST_F(Ini, EscribirConservaLoDemas) {
    ASSERT_TRUE(EscribirIni(QStringLiteral("A"), QStringLiteral("uno"), QStringLiteral("1")));
    ASSERT_TRUE(EscribirIni(QStringLiteral("B"), QStringLiteral("dos"), QStringLiteral("2")));
    // "a" names the existing section [A] and "UNO" the existing key uno. The expected bytes below
    // show a single [A] that keeps the original spelling "uno", with tres added after it and
    // sections separated by an empty line.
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
    // The write keeps all 300 characters, but the read returns only 259 of them.
    ASSERT_TRUE(EscribirIni(QStringLiteral("S"), QStringLiteral("k"), QString(300, QLatin1Char('x'))));
    EXPECT_EQ(LeerIni(QStringLiteral("S"), QStringLiteral("k"), {}).size(), 259);
    // A value holding a line feed is refused, since it would split its line in two.
    EXPECT_FALSE(EscribirIni(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("a\nb")));
    // The variable now names a directory, so the write must report failure instead of returning
    // true.
    qputenv("ZRT_WININI", ruta("carpeta").toUtf8());
    ASSERT_TRUE(QDir().mkpath(ruta("carpeta")));   // a folder where the file should be
    EXPECT_FALSE(EscribirIni(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
}

// A WIN.INI from Windows or an editor keeps its encoding and line ends when a
// key is written: only the key's line changes.
TEST_F(Ini, EscribirConservaCodificacionYFinesDeLinea) {
    const QString antes = QStringLiteral("[windows]\r\nload=Información\r\n\r\n[ZRT-ZEROZE]\r\nPath=C:\\viejo\r\n");
    const QString despues = QStringLiteral("[windows]\r\nload=Información\r\n\r\n[ZRT-ZEROZE]\r\nPath=C:\\Año\r\n");
    // The lambda puts the byte order mark (FF FE for little endian, FE FF for big endian) before
    // the encoded text.
    const auto utf16 = [](const QString& t, bool le) {
        return QByteArray(le ? "\xff\xfe" : "\xfe\xff", 2) +
               QStringEncoder(le ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE).encode(t);
    };
    const auto ansi = [](const QString& t) { return QByteArray(QStringEncoder("windows-1252").encode(t)); };
    const auto soloLF = [](QString t) { return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); };
    struct Caso {
        const char* nombre;
        QByteArray original, esperado;
    } casos[] = {
        {"UTF-16 LE con su marca", utf16(antes, true), utf16(despues, true)},
        {"UTF-16 BE con su marca", utf16(antes, false), utf16(despues, false)},
        {"UTF-16 LE sin marca", utf16(antes, true).mid(2), utf16(despues, true)},
        {"UTF-8 con marca", "\xef\xbb\xbf" + antes.toUtf8(), "\xef\xbb\xbf" + despues.toUtf8()},
        {"UTF-8 con LF solo", soloLF(antes).toUtf8(), soloLF(despues).toUtf8()},
        {"ANSI de Windows con CR LF", ansi(antes), ansi(despues)},
        {"ANSI de Windows con LF solo", ansi(soloLF(antes)), ansi(soloLF(despues))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        {
            QFile f(ruta("WIN.INI"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.original);
        }
        // These reads, done before the write, show that the file's encoding was detected
        // correctly.
        EXPECT_EQ(LeerIni(QStringLiteral("windows"), QStringLiteral("load"), {}), QStringLiteral("Información"));
        EXPECT_EQ(LeerIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Path"), {}), QStringLiteral("C:\\viejo"));
        ASSERT_TRUE(EscribirIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Path"), QStringLiteral("C:\\Año")));
        QFile f(ruta("WIN.INI"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Hex with spaces makes a failure message point at the first byte that differs.
        EXPECT_EQ(f.readAll().toHex(' ').toStdString(), QByteArray(c.esperado).toHex(' ').toStdString());
        EXPECT_EQ(LeerIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Path"), {}), QStringLiteral("C:\\Año"));
    }
}

// A WIN.INI of ours (UTF-8) with a line a Windows program appended in its code
// page, and the other way round: each line reads in its own encoding, and a
// write changes the bytes of the written line only.
TEST_F(Ini, LineasEnDosCodificaciones) {
    struct Caso {
        const char* nombre;
        QByteArray original, esperado;
    } casos[] = {
        {"UTF-8 con una línea ANSI al final",
         "[ZRT-ZEROZE]\r\nPath=C:\\A\xc3\xb1o\\Datos\r\nAviso=viejo\r\n[windows]\r\nload=Informaci\xf3n\r\n",
         "[ZRT-ZEROZE]\r\nPath=C:\\A\xc3\xb1o\\Datos\r\nAviso=Se\xc3\xb1" "al\r\n[windows]\r\nload=Informaci\xf3n\r\n"},
        {"ANSI con una línea UTF-8 al final",
         "[windows]\r\nload=Informaci\xf3n\r\n[ZRT-ZEROZE]\r\nAviso=viejo\r\nPath=C:\\A\xc3\xb1o\\Datos\r\n",
         "[windows]\r\nload=Informaci\xf3n\r\n[ZRT-ZEROZE]\r\nAviso=Se\xc3\xb1" "al\r\nPath=C:\\A\xc3\xb1o\\Datos\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        {
            QFile f(ruta("WIN.INI"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.original);
        }
        EXPECT_EQ(LeerIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Path"), {}), QStringLiteral("C:\\Año\\Datos"));
        EXPECT_EQ(LeerIni(QStringLiteral("windows"), QStringLiteral("load"), {}), QStringLiteral("Información"));
        ASSERT_TRUE(EscribirIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Aviso"), QStringLiteral("Señal")));
        QFile f(ruta("WIN.INI"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().toHex(' ').toStdString(), c.esperado.toHex(' ').toStdString());
        EXPECT_EQ(LeerIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Path"), {}), QStringLiteral("C:\\Año\\Datos"));
        EXPECT_EQ(LeerIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Aviso"), {}), QStringLiteral("Señal"));
    }
}

// A value the ANSI code page cannot hold is not lost: its line is written in UTF-8.
TEST_F(Ini, ValorFueraDeLaPaginaDeCodigosNoSePierde) {
    {
        QFile f(ruta("WIN.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[ZRT-ZEROZE]\r\nAviso=Informaci\xf3n\r\n");
    }
    // Ł and ź have no Windows-1252 byte, yet Path must read back whole. The Aviso line already in
    // the file must still read in the code page.
    ASSERT_TRUE(EscribirIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Path"), QStringLiteral("C:\\Łódź")));
    EXPECT_EQ(LeerIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Path"), {}), QStringLiteral("C:\\Łódź"));
    EXPECT_EQ(LeerIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Aviso"), {}), QStringLiteral("Información"));
}

// A path of the Windows code page with its accented letter at the end of the
// line ("José"), in the middle or alone is read as that letter, never cut: a
// line is UTF-8 only when all of it decodes as UTF-8 with nothing left over.
// Line ends of every kind, CR alone too, end a line.
TEST_F(Ini, AcentosDeLaPaginaDeCodigosYFinesDeLinea) {
    struct Caso {
        const char* nombre;
        QByteArray archivo;
        const char* path;   // UTF-8
    } casos[] = {
        {"acento al final de la línea", "[ZRT-ZEROZE]\r\nPath=C:\\Usuarios\\Jos\xe9\r\n", "C:\\Usuarios\\José"},
        {"acento al final del archivo, sin fin de línea", "[ZRT-ZEROZE]\r\nPath=C:\\Jos\xe9", "C:\\José"},
        {"acento en el medio", "[ZRT-ZEROZE]\r\nPath=C:\\Jos\xe9\\Datos\r\n", "C:\\José\\Datos"},
        {"acento solo", "[ZRT-ZEROZE]\r\nPath=\xe9\r\n", "é"},
        {"primer byte de una secuencia de tres al final", "[ZRT-ZEROZE]\r\nPath=C:\\Ma\xef\r\n", "C:\\Maï"},
        {"UTF-8 válido al final sigue siendo UTF-8", "[ZRT-ZEROZE]\r\nPath=C:\\Jos\xc3\xa9\r\n", "C:\\José"},
        {"acento al final con LF solo", "[ZRT-ZEROZE]\nPath=C:\\Jos\xe9\n", "C:\\José"},
        {"acento al final con CR solo", "[ZRT-ZEROZE]\rPath=C:\\Jos\xe9\rOtra=1\r", "C:\\José"},
        {"acento al final en un archivo con marca UTF-8", "\xef\xbb\xbf[ZRT-ZEROZE]\r\nPath=C:\\Jos\xe9\r\n",
         "C:\\José"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        {
            QFile f(ruta("WIN.INI"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.archivo);
        }
        EXPECT_EQ(LeerIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Path"), {}), QString::fromUtf8(c.path));
    }
}

// A write changes the written line's bytes only: a line in the code page
// inside a UTF-8 file with its mark, and a file whose lines end in CR alone,
// keep their bytes and their line ends.
TEST_F(Ini, EscribirConservaLineasAjenasYFinesDeLineaCR) {
    struct Caso {
        const char* nombre;
        QByteArray original, esperado;
        // Cases that do not name a value for load check it against José.
        const char* load = "José";   // UTF-8
    } casos[] = {
        {"línea ANSI en un archivo UTF-8 con marca",
         "\xef\xbb\xbf[windows]\r\nload=A\xf1o\r\n[ZRT-ZEROZE]\r\nAviso=viejo\r\n",
         "\xef\xbb\xbf[windows]\r\nload=A\xf1o\r\n[ZRT-ZEROZE]\r\nAviso=Se\xc3\xb1" "al\r\n", "Año"},
        {"línea ANSI con acento al final en un archivo UTF-8 con marca",
         "\xef\xbb\xbf[windows]\r\nload=Jos\xe9\r\n[ZRT-ZEROZE]\r\nAviso=viejo\r\n",
         "\xef\xbb\xbf[windows]\r\nload=Jos\xe9\r\n[ZRT-ZEROZE]\r\nAviso=Se\xc3\xb1" "al\r\n"},
        {"ANSI con CR solo", "[windows]\rload=Jos\xe9\r[ZRT-ZEROZE]\rAviso=viejo\r",
         "[windows]\rload=Jos\xe9\r[ZRT-ZEROZE]\rAviso=Se\xf1" "al\r"},
        {"UTF-8 con marca y CR solo", "\xef\xbb\xbf[windows]\rload=Jos\xc3\xa9\r[ZRT-ZEROZE]\rAviso=viejo\r",
         "\xef\xbb\xbf[windows]\rload=Jos\xc3\xa9\r[ZRT-ZEROZE]\rAviso=Se\xc3\xb1" "al\r"},
        {"UTF-16 con CR solo",
         QByteArray("\xff\xfe", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(
             QStringLiteral("[windows]\rload=José\r[ZRT-ZEROZE]\rAviso=viejo\r")),
         QByteArray("\xff\xfe", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(
             QStringLiteral("[windows]\rload=José\r[ZRT-ZEROZE]\rAviso=Señal\r"))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        {
            QFile f(ruta("WIN.INI"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.original);
        }
        ASSERT_TRUE(EscribirIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Aviso"), QStringLiteral("Señal")));
        QFile f(ruta("WIN.INI"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().toHex(' ').toStdString(), c.esperado.toHex(' ').toStdString());
        EXPECT_EQ(LeerIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("Aviso"), {}), QStringLiteral("Señal"));
        // Reading load after the write shows that the untouched line still decodes in its own
        // encoding.
        EXPECT_EQ(LeerIni(QStringLiteral("windows"), QStringLiteral("load"), {}), QString::fromUtf8(c.load));
    }
}
