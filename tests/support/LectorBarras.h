#pragma once
// Test-only reader of printed barcodes (ZXing), independent of the encoder.
#include <QByteArray>
#include <QImage>

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

namespace LectorBarras {
// Decodes the first symbol of the format in the image; empty when none is found.
// `ampliar` enlarges without smoothing first (bitmaps with one-pixel modules).
inline QByteArray Leer(const QImage& imagen, ZXing::BarcodeFormat formato, int ampliar = 1) {
    QImage g = ampliar > 1 ? imagen.scaled(imagen.width() * ampliar, imagen.height() * ampliar) : imagen;
    g = g.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints h;
    h.setFormats(formato);
    h.setTryHarder(true);
    const auto r = ZXing::ReadBarcode(
        {g.constBits(), g.width(), g.height(), ZXing::ImageFormat::Lum, static_cast<int>(g.bytesPerLine())}, h);
    if (!r.isValid())
        return {};
    return QByteArray(reinterpret_cast<const char*>(r.bytes().data()), static_cast<qsizetype>(r.bytes().size()));
}
}
