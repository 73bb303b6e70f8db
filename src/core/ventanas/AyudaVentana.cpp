/*
 * F1 and the optional Help button share one lambda that opens the help at the window's context
 * number.
 */
#include "core/ventanas/AyudaVentana.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QWidget>

#include "core/Globales.h"
#include "platform/ui/Ayuda.h"

void InstalarAyuda(QWidget* ventana, int contexto, QAbstractButton* boton, const QString& archivo) {
    auto abrir = [contexto, archivo] { ayuda().Abrir(archivo.isEmpty() ? ArchivoAyuda() : archivo, contexto); };
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), ventana);
    // WindowShortcut lets F1 fire whichever control of the window holds the focus.
    f1->setContext(Qt::WindowShortcut);
    QObject::connect(f1, &QShortcut::activated, ventana, abrir);
    if (boton) QObject::connect(boton, &QAbstractButton::clicked, ventana, abrir);
}
