#pragma once
// The system clipboard, which the pick-lists and the "Ir a..." dialog use as
// their hand-back channel: a tag line ("[0719Con]") then CR-separated values.
//   Portapapeles::PonerTexto("[0719Con]\r20123456789\rPEREZ JUAN");
//   if (Portapapeles::Texto().contains("[0719Con]")) ...; Portapapeles::Limpiar();
// LimpiarSiPropio clears only our own records, never what the user copied elsewhere.
#include <QImage>
#include <QString>
#include <QStringList>

namespace Portapapeles {

// Tags of the hand-back records.
inline const QStringList& Etiquetas() {
    static const QStringList e{QStringLiteral("[0719Con]"), QStringLiteral("[0719Calles]"),
                               QStringLiteral("[0719Localidades]"), QStringLiteral("[0719Proveedor]"),
                               QStringLiteral("[0719Rub]")};
    return e;
}

QString Texto();
void PonerTexto(const QString& texto);
QImage Imagen();
void PonerImagen(const QImage& imagen);
bool TieneImagen();
void Limpiar();

// True when the text is one of our records: it holds a known tag, or it is
// exactly one of the given window names (the "Ir a..." request).
bool EsRegistroPropio(const QString& texto, const QStringList& nombresVentanas = {});
// Clears the clipboard only when it holds one of our records; true when cleared.
bool LimpiarSiPropio(const QStringList& nombresVentanas = {});

}  // namespace Portapapeles
