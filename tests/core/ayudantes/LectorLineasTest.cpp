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

// A bare CR ends the lines of a file whose first line end is one (an old
// Macintosh file), never one line of the whole file; an LF then in the file
// is a fault of the file, told. A CR LF or LF file keeps a stray CR in its line.
TEST(LectorLineas, FinesDeLinea) {
    const QByteArray larga(64 * 1024 - 1, 'x');   // its CR is the last byte of the first piece
    struct Caso {
        const char* nombre;
        QByteArray contenido;
        QList<QByteArray> lineas;
        bool fallo;
    } casos[] = {
        {"CR solo", "a\rb\rc", {"a", "b", "c"}, false},
        {"CR solo al final", "a\rb\r", {"a", "b"}, false},
        {"CR solo y línea vacía", "a\r\rb\r", {"a", "", "b"}, false},
        {"CR solo y Ctrl+Z final", "a\rb\r\x1A", {"a", "b"}, false},
        {"un solo CR al final", "a\r", {"a"}, false},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}, false},
        {"LF", "a\nb", {"a", "b"}, false},
        {"CR suelto en un archivo CR LF", "a\r\nb\rc\r\n", {"a", "b\rc"}, false},
        {"CR y luego LF", "a\rb\nc\r", {"a"}, true},
        {"CR y luego CR LF", "a\rb\r\nc\r", {"a", "b"}, true},
        {"CR LF partido entre dos piezas", larga + "\r\nb\r\n", {larga, "b"}, false},
        {"UTF-16 con su marca", QByteArray("\xFF\xFEz\0\r\0\n\0y\0", 10), {QByteArray("\xFF\xFEz\0\r\0", 6), QByteArray("\0y\0", 3)}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Lectura l = Leer(c.contenido);
        EXPECT_EQ(l.lineas, c.lineas);
        EXPECT_EQ(l.fallo, c.fallo);
        if (c.fallo) {
            EXPECT_TRUE(l.error.contains("CR solo y otras con LF")) << l.error.toStdString();
        }
    }
}

// A file is UTF-8 when all of it reads as UTF-8 and it holds a byte beyond
// ASCII; a Windows-1252 file with its "Ñ" is not, nor an ASCII one.
TEST(LectorLineas, ArchivoEnUtf8) {
    QByteArray partida(64 * 1024 - 1, 'x');   // "Ñ" in UTF-8 across two pieces
    partida += "\xC3\x91\r\n";
    const struct {
        const char* nombre;
        QByteArray contenido;
        bool utf8;
    } casos[] = {
        {"ASCII", "PEREZ\r\n", false},
        {"Windows-1252", "PE\xD1" "A\r\n", false},
        {"UTF-8", "PE\xC3\x91" "A\r\n", true},
        {"UTF-8 con su marca", "\xEF\xBB\xBFPEREZ\r\n", true},
        {"UTF-8 partido entre dos piezas", partida, true},
        {"UTF-8 cortado al final", "PE\xC3", false},
        {"UTF-8 y luego Windows-1252", "PE\xC3\x91" "A\r\nPE\xD1" "A\r\n", false},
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
