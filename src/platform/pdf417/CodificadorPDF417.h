#pragma once
// The PDF417 encoder library the print windows call: five routines in two fixed
// sequences, encoding (MakeMemoryObject, PDFEncode) and drawing
// (MakeClipboardObject, PDFOutputAsDIB, PDFMakeImage). The symbol encoded
// last stays inside the library until it is drawn. Drawing delivers the
// bitmap to the program's own image clipboard (PortapapelesImagen.h), never
// to the desktop clipboard, so a print does not wipe what the user copied.
#include <QByteArray>
#include <QImage>
#include <cstdint>

// The object record the caller reserves and passes by reference: nine 32-bit
// fields the library fills in and reads back; the caller never reads them.
struct ObjetoPDF {
    std::int32_t campos[9] = {};
};

// Object kinds.
constexpr int PDF_OBJETO_MEMORIA = 1;
constexpr int PDF_OBJETO_PORTAPAPELES = 2;
// The bitmap-output selection, always passed with options 0.
constexpr std::uint32_t PDF_SALIDA_DIB = 0x00640001u;

// Encoding: an input object over the payload (CP1252 bytes), then the encoding
// of `longitud` bytes of it. PDFEncode gives 1 when the symbol was encoded.
int MakeMemoryObject(ObjetoPDF& objeto, int tipo, const QByteArray& datos);
int PDFEncode(ObjetoPDF& objeto, int longitud);

// Drawing: an output object for the window that owns the image (any pointer
// identifying it; not dereferenced), the output selection, and the image.
// PDFMakeImage gives 0 when the bitmap of the last encoded symbol stands on
// the image clipboard.
int MakeClipboardObject(ObjetoPDF& objeto, int tipo, const void* ventana);
int PDFOutputAsDIB(std::uint32_t formato, int opciones);
int PDFMakeImage(ObjetoPDF& salida, ObjetoPDF& otro);

namespace PDF417 {
// Fixed symbol settings, so images are stable: error-correction level and data columns.
constexpr int NivelSeguridad = 4;
constexpr int Columnas = 10;
// Pixels per module in the bitmap; rows are three modules high.
constexpr int PixelesModulo = 1;

// Encodes bytes into the symbol's bitmap directly (black modules on white,
// two-module quiet zone). Null image on failure, with the reason in `error`.
QImage Simbolo(const QByteArray& datos, QString* error = nullptr);

// The longest start of `datos` one symbol of the settings above holds: its
// real capacity for characters like these (digits pack closer than letters,
// letters closer than other bytes), so a refusal can say what would fit,
// never the byte-mode figure.
// `datos.size()` when it all fits; -1 when the library cannot be loaded.
int Capacidad(const QByteArray& datos);

// Makes the library fail every call, as when it cannot be loaded (tests).
void SimularFallo(bool fallar);

// True once the barcode library is loaded: the first symbol loads it.
bool BibliotecaCargada();
}
