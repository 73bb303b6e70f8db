// The one reader of the import files: lines, line ends, a UTF-8 file, and a
// device that ends short of its size.
#include <QBuffer>
#include <QList>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

#include "core/ayudantes/LectorLineas.h"

namespace {

struct Lectura {
    QList<QByteArray> lineas;
    bool fallo = false;
    QString error;
    bool utf8 = false;
};

Lectura Leer(const QByteArray& contenido) {
    QBuffer b;
    b.setData(contenido);
    b.open(QIODevice::ReadOnly);
    LectorLineas lector(b);
    Lectura l;
    for (QByteArray linea; lector.Siguiente(linea);) l.lineas << linea;
    l.fallo = lector.Fallo();
    l.error = lector.Error();
    l.utf8 = lector.EnUtf8();
    return l;
}

// A device that says it holds more bytes than it gives, and then is at its end.
class DispositivoCorto : public QIODevice {
public:
    DispositivoCorto(QByteArray bytes, qint64 dice) : bytes_(std::move(bytes)), dice_(dice) { open(ReadOnly | Unbuffered); }
    qint64 size() const override { return dice_; }
    bool atEnd() const override { return pos() >= bytes_.size(); }

protected:
    qint64 readData(char* datos, qint64 max) override {
        const qint64 n = std::min<qint64>(max, bytes_.size() - pos());
        std::memcpy(datos, bytes_.constData() + pos(), n);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 dice_;
};

}  // namespace

// A line ends where an editor shows it ending, decided line by line: at an
// LF, a CR LF, any run of CRs before an LF, and a CR with no LF after it. No
// mix of line ends fails the file.
TEST(LectorLineas, FinesDeLinea) {
    const QByteArray larga(64 * 1024 - 1, 'x');   // its CR is the last byte of the first piece
    struct Caso {
        const char* nombre;
        QByteArray contenido;
        QList<QByteArray> lineas;
    } casos[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb", {"a", "b"}},
        {"CR solo", "a\rb\rc", {"a", "b", "c"}},
        {"CR solo al final", "a\rb\r", {"a", "b"}},
        {"CR solo y línea vacía", "a\r\rb\r", {"a", "", "b"}},
        {"CR solo y Ctrl+Z final", "a\rb\r\x1A", {"a", "b"}},
        {"un solo CR al final", "a\r", {"a"}},
        {"dos CR al final", "a\r\r", {"a", ""}},
        {"CR CR LF", "a\r\r\nb\r\r\n", {"a", "b"}},
        {"CR CR LF sólo en la primera línea", "a\r\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"CR CR LF sólo en la tercera línea", "a\r\nb\r\nc\r\r\nd\r\n", {"a", "b", "c", "d"}},
        {"tres CR y LF", "a\r\r\r\nb", {"a", "b"}},
        {"CR suelto en un archivo CR LF", "a\r\nb\rc\r\n", {"a", "b", "c"}},
        {"CR LF que termina en CR suelto", "a\r\nb\r", {"a", "b"}},
        {"CR LF y líneas vacías de CR", "a\r\n\r\rb", {"a", "", "", "b"}},
        {"CR y luego LF", "a\rb\nc\r", {"a", "b", "c"}},
        {"LF y luego CR LF", "a\nb\r\nc", {"a", "b", "c"}},
        {"CR LF partido entre dos piezas", larga + "\r\nb\r\n", {larga, "b"}},
        {"CR CR LF partido entre dos piezas", larga + "\r\r\nb", {larga, "b"}},
        {"CR suelto al fin de la primera pieza", larga + "\rb", {larga, "b"}},
        {"sin fin de línea, más larga que tres piezas", larga + larga + larga + "xyz", {larga + larga + larga + "xyz"}},
        {"sin fin de línea y Ctrl+Z final", larga + larga + "\x1A", {larga + larga}},
        {"una línea y la última sin fin de línea, larga", "a\r\n" + larga + larga, {"a", larga + larga}},
        {"UTF-16 con su marca", QByteArray("\xFF\xFEz\0\r\0\n\0y\0", 10), {QByteArray("\xFF\xFEz\0\r\0", 6), QByteArray("\0y\0", 3)}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Lectura l = Leer(c.contenido);
        EXPECT_EQ(l.lineas, c.lineas);
        EXPECT_FALSE(l.fallo) << l.error.toStdString();
    }
}

// A file is UTF-8 when all of it reads as UTF-8, it holds a byte beyond ASCII
// and that reading spells a name: a Windows-1252 file with its "Ñ" is not, nor
// an ASCII one, nor one whose bytes happen to be valid UTF-8 of a character
// the code page lacks ("É" and a no-break space, U+0260).
TEST(LectorLineas, ArchivoEnUtf8) {
    QByteArray partida(64 * 1024 - 1, 'x');   // "Ñ" in UTF-8 across two pieces
    partida += "\xC3\x91\r\n";
    const auto cuatroPartida = [](int antes) {   // an emoji, `antes` of its 4 bytes in the first piece
        return QByteArray(64 * 1024 - antes, 'x') + "\xF0\x9F\x98\x80\r\n";
    };
    const struct {
        const char* nombre;
        QByteArray contenido;
        bool utf8;
    } casos[] = {
        {"ASCII", "PEREZ\r\n", false},
        {"Windows-1252", "PE\xD1" "A\r\n", false},
        {"Windows-1252 que es UTF-8 válido", "JOS\xC9\xA0" "PEREZ\r\nJOS\xC9\xA0" "GOMEZ\r\n", false},
        {"UTF-8", "PE\xC3\x91" "A\r\n", true},
        {"UTF-8 con comilla de tres bytes", "O\xE2\x80\x99" "BRIEN\r\n", true},
        {"UTF-8 con su marca", "\xEF\xBB\xBFPEREZ\r\n", true},
        {"UTF-8 partido entre dos piezas", partida, true},
        {"UTF-8 de cuatro bytes, 1 en la primera pieza", cuatroPartida(1), true},
        {"UTF-8 de cuatro bytes, 2 en la primera pieza", cuatroPartida(2), true},
        {"UTF-8 de cuatro bytes, 3 en la primera pieza", cuatroPartida(3), true},
        {"UTF-8 cortado al final", "PE\xC3", false},
        {"UTF-8 y luego Windows-1252", "PE\xC3\x91" "A\r\nPE\xD1" "A\r\n", false},
        {"UTF-8 y luego una letra que Windows-1252 no tiene", "PE\xC3\x91" "A\r\nJOS\xC9\xA0\r\n", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Leer(c.contenido).utf8, c.utf8);
    }
}

// A device that ends before the size it had: the lines read are not all of it.
TEST(LectorLineas, UnDispositivoQueTerminaAntesDeSuTamanoEsUnFallo) {
    for (const qint64 dice : {qint64(6), qint64(9)}) {
        SCOPED_TRACE(dice);
        DispositivoCorto d("a\r\nb\r\n", dice);
        LectorLineas lector(d);
        QList<QByteArray> lineas;
        for (QByteArray linea; lector.Siguiente(linea);) lineas << linea;
        EXPECT_EQ(lector.Fallo(), dice != 6);
        if (dice != 6) {
            EXPECT_TRUE(lector.Error().contains("cambió mientras se leía")) << lector.Error().toStdString();
        }
    }
}
