/*
 * Wraps the application clipboard so that every call does nothing, or returns an empty value, when
 * there is no clipboard. It also recognises the program's own hand-back records, so that
 * LimpiarSiPropio clears only those.
 */
#include "platform/ui/Portapapeles.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace Portapapeles {

namespace {
QClipboard* cb() { return QGuiApplication::clipboard(); }
}  // namespace

QString Texto() { return cb() ? cb()->text() : QString(); }

void PonerTexto(const QString& texto) {
    if (cb())
        cb()->setText(texto);
}

QImage Imagen() { return cb() ? cb()->image() : QImage(); }

void PonerImagen(const QImage& imagen) {
    if (cb())
        cb()->setImage(imagen);
}

bool TieneImagen() {
    // No clipboard, or no data on it, reads as no image.
    const QMimeData* m = cb() ? cb()->mimeData() : nullptr;
    return m && m->hasImage();
}

void Limpiar() {
    if (cb())
        cb()->clear();
}

bool EsRegistroPropio(const QString& texto, const QStringList& nombresVentanas) {
    if (texto.isEmpty())
        return false;
    // A tag counts anywhere in the text. A window name must equal the whole text, ignoring case,
    // and an empty name is skipped.
    for (const QString& e : Etiquetas())
        if (texto.contains(e))
            return true;
    for (const QString& n : nombresVentanas)
        if (!n.isEmpty() && texto.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool LimpiarSiPropio(const QStringList& nombresVentanas) {
    if (!EsRegistroPropio(Texto(), nombresVentanas))
        return false;
    Limpiar();
    return true;
}

}  // namespace Portapapeles
