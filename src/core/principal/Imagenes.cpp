#include "core/principal/Imagenes.h"

#include <QImage>
#include <QResource>
#include <QSysInfo>

#include <cstring>

static void CargarRecursosPrincipal() { Q_INIT_RESOURCE(principal); }

// The build writes each picture's pixels (resources/imagenes/pixeles.py) and
// stores them uncompressed: the picture is copied out of the program as it
// stands instead of being decoded from its PNG at every start.
QPixmap ImagenPrincipal(const QString& nombre) {
    CargarRecursosPrincipal();
    const QResource r(QStringLiteral(":/principal/") + nombre + QStringLiteral(".pix"));
    constexpr qint64 kCabecera = 16;
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian && r.isValid() &&
        r.compressionAlgorithm() == QResource::NoCompression && r.size() >= kCabecera) {
        const uchar* d = r.data();
        quint32 ancho = 0, alto = 0, formato = 0;
        std::memcpy(&ancho, d + 4, 4);
        std::memcpy(&alto, d + 8, 4);
        std::memcpy(&formato, d + 12, 4);
        const bool valido = std::memcmp(d, "ZRTP", 4) == 0 && ancho > 0 && ancho <= 4096 && alto > 0 &&
                            alto <= 4096 && r.size() == kCabecera + qint64(ancho) * alto * 4 &&
                            (formato == QImage::Format_RGB32 || formato == QImage::Format_ARGB32);
        if (valido) {
            // The image only borrows the stored pixels; the pixmap takes a copy of its own.
            const QImage vista(d + kCabecera, int(ancho), int(alto), int(ancho) * 4, QImage::Format(formato));
            return QPixmap::fromImage(vista);
        }
    }
    return QPixmap(QStringLiteral(":/principal/") + nombre + QStringLiteral(".png"));
}
