#pragma once
// The pick-lists' answer on the clipboard: the tag, then every field preceded
// by one CR (no line feed, nothing after the last field). The caller's reader
// takes it back when the caller is activated again.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace SeleccionPortapapeles {
inline const QString EtiquetaContribuyente = QStringLiteral("[0719Con]");
inline const QString EtiquetaCalle = QStringLiteral("[0719Calles]");
inline const QString EtiquetaLocalidad = QStringLiteral("[0719Localidades]");
inline const QString EtiquetaProveedor = QStringLiteral("[0719Proveedor]");
inline const QString EtiquetaRubro = QStringLiteral("[0719Rub]");

// The record's text: tag + (CR + field) for every field.
QString Armar(const QString& etiqueta, const QStringList& campos);

// The fields of a record with that tag found anywhere in the text, split in
// exactly `cantidad` fields (the last one runs to the end of the text);
// nothing when the tag is absent or fields are missing.
std::optional<QStringList> Separar(const QString& texto, const QString& etiqueta, int cantidad);

// A stored value as a record field: Null gives "", whole numbers plain digits
// (never "2.0123456789e+10" nor "20123456789.0"), texts as stored.
QString TextoCampo(const QVariant& v);
}
