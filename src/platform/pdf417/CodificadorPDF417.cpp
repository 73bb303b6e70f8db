#include "platform/pdf417/CodificadorPDF417.h"

#include <zint.h>

#include <dlfcn.h>

#include <algorithm>

#include <QString>

#include "platform/pdf417/PortapapelesImagen.h"
#include "zrt_config.h"

namespace {
// The barcode library is loaded with the first symbol, not by the system
// loader when the program starts: most starts print nothing. Its functions
// (ZRT_FUNCIONES_CODIGOS, which start-up's try checks too) are looked up
// together; a library that cannot be loaded makes every symbol fail with its reason.
struct Zint {
#define ZRT_PUNTERO_CODIGOS(nombre) decltype(&::nombre) nombre = nullptr;
    ZRT_FUNCIONES_CODIGOS(ZRT_PUNTERO_CODIGOS)
#undef ZRT_PUNTERO_CODIGOS
    QString error;
};

const Zint& LaZint() {
    static const Zint z = [] {
        Zint r;
        bool completa = false;
        if (void* h = dlopen(ZRT_BIBLIOTECA_CODIGOS, RTLD_NOW | RTLD_LOCAL)) {
            completa = true;
#define ZRT_BUSCAR_CODIGOS(nombre)                                          \
    r.nombre = reinterpret_cast<decltype(r.nombre)>(dlsym(h, #nombre)); \
    completa = completa && r.nombre;
            ZRT_FUNCIONES_CODIGOS(ZRT_BUSCAR_CODIGOS)
#undef ZRT_BUSCAR_CODIGOS
        }
        if (!completa) {
            const char* detalle = dlerror();
            r.ZBarcode_Create = nullptr;   // a half-usable library is not used, nor unloaded under anyone
            r.error = QStringLiteral("No se pudo cargar la biblioteca de códigos de barras %1: %2")
                          .arg(QString::fromLatin1(ZRT_BIBLIOTECA_CODIGOS), QString::fromLocal8Bit(detalle));
        }
        return r;
    }();
    return z;
}

// Marks an object record as made by this library (field 0) with its kind (field 1).
constexpr std::int32_t Marca = 0x50444631;   // "PDF1"

struct Estado {
    QByteArray entrada;      // bytes of the last input object (CP1252)
    QImage simbolo;          // last encoded symbol, kept until the next encoding
    const void* ventana = nullptr;
    bool salidaDib = false;
    bool fallar = false;
};
Estado& estado() {
    static Estado e;
    return e;
}

bool esObjeto(const ObjetoPDF& o, int tipo) {
    return o.campos[0] == Marca && o.campos[1] == tipo;
}
}

namespace PDF417 {
QImage Simbolo(const QByteArray& datos, QString* error) {
    if (datos.isEmpty()) {
        if (error)
            *error = QStringLiteral("No hay datos para codificar.");
        return {};
    }
    const Zint& z = LaZint();
    if (!z.ZBarcode_Create) {
        if (error)
            *error = z.error;
        return {};
    }
    zint_symbol* s = z.ZBarcode_Create();
    if (!s) {
        if (error)
            *error = QStringLiteral("Memoria insuficiente.");
        return {};
    }
    s->symbology = BARCODE_PDF417;
    s->input_mode = DATA_MODE;   // bytes pass unchanged: no transcoding, no ECI
    s->option_1 = NivelSeguridad;
    s->option_2 = Columnas;
    s->whitespace_width = 2;
    s->whitespace_height = 2;
    s->show_hrt = 0;
    s->scale = 0.5f * PixelesModulo;   // raster scale 0.5 is one pixel per module
    const int r = z.ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char*>(datos.constData()),
                              static_cast<int>(datos.size()), 0);
    QImage img;
    if (r >= ZINT_ERROR) {
        if (error)
            *error = QString::fromLatin1(s->errtxt);
    } else {
        img = QImage(s->bitmap_width, s->bitmap_height, QImage::Format_Mono);
        img.setColor(0, qRgb(255, 255, 255));
        img.setColor(1, qRgb(0, 0, 0));
        // Bits straight into the scan lines: setPixel per pixel cost more than the encoding.
        img.fill(0);
        for (int y = 0; y < s->bitmap_height; ++y) {
            uchar* linea = img.scanLine(y);
            const unsigned char* p = s->bitmap + 3 * static_cast<std::size_t>(y) * s->bitmap_width;
            // The library paints in exactly its two colours: the red byte tells them apart.
            for (int x = 0; x < s->bitmap_width; x += 8) {
                uchar b = 0;
                for (int k = 0, n = std::min(8, s->bitmap_width - x); k < n; ++k, p += 3)
                    b |= uchar((p[0] < 128) << (7 - k));
                linea[x >> 3] = b;
            }
        }
        // 1 module = 0.254 mm on screen and paper unless the layout scales it.
        img.setDotsPerMeterX(3937);
        img.setDotsPerMeterY(3937);
    }
    z.ZBarcode_Delete(s);
    return img;
}

int Capacidad(const QByteArray& datos) {
    const Zint& z = LaZint();
    if (!z.ZBarcode_Create)
        return -1;
    // The compaction modes make the capacity depend on the characters and
    // their order, so it is found by encoding: the starts that fit form a
    // prefix of all lengths, and halving the range takes some twelve tries.
    const auto cabe = [&datos](qsizetype n) { return n == 0 || !Simbolo(datos.left(n)).isNull(); };
    if (cabe(datos.size()))
        return static_cast<int>(datos.size());
    qsizetype bien = 0, mal = datos.size();
    while (mal - bien > 1) {
        const qsizetype medio = bien + (mal - bien) / 2;
        (cabe(medio) ? bien : mal) = medio;
    }
    return static_cast<int>(bien);
}

void SimularFallo(bool fallar) { estado().fallar = fallar; }

bool BibliotecaCargada() {
    void* h = dlopen(ZRT_BIBLIOTECA_CODIGOS, RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}
}

int MakeMemoryObject(ObjetoPDF& objeto, int tipo, const QByteArray& datos) {
    objeto = ObjetoPDF{};
    if (estado().fallar || tipo != PDF_OBJETO_MEMORIA)
        return -1;
    objeto.campos[0] = Marca;
    objeto.campos[1] = tipo;
    objeto.campos[2] = static_cast<std::int32_t>(datos.size());
    estado().entrada = datos;
    return 0;
}

int PDFEncode(ObjetoPDF& objeto, int longitud) {
    Estado& e = estado();
    // A failed encoding must never leave the previous symbol to be drawn.
    e.simbolo = QImage();
    if (e.fallar || !esObjeto(objeto, PDF_OBJETO_MEMORIA) || longitud <= 0 || longitud > objeto.campos[2])
        return 0;
    e.simbolo = PDF417::Simbolo(e.entrada.left(longitud));
    return e.simbolo.isNull() ? 0 : 1;
}

int MakeClipboardObject(ObjetoPDF& objeto, int tipo, const void* ventana) {
    objeto = ObjetoPDF{};
    if (estado().fallar || tipo != PDF_OBJETO_PORTAPAPELES)
        return -1;
    objeto.campos[0] = Marca;
    objeto.campos[1] = tipo;
    estado().ventana = ventana;
    return 0;
}

int PDFOutputAsDIB(std::uint32_t formato, int /*opciones*/) {
    estado().salidaDib = (formato == PDF_SALIDA_DIB);
    return estado().salidaDib && !estado().fallar ? 0 : -1;
}

int PDFMakeImage(ObjetoPDF& salida, ObjetoPDF& /*otro*/) {
    Estado& e = estado();
    if (e.fallar)
        return 2;
    if (!esObjeto(salida, PDF_OBJETO_PORTAPAPELES) || !e.salidaDib || e.simbolo.isNull())
        return 1;
    PortapapelesImagen::Poner(e.simbolo, e.ventana);
    return 0;
}
