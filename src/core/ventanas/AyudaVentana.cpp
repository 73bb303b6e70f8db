#include "core/ventanas/AyudaVentana.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QWidget>

#include "core/Globales.h"
#include "platform/ui/Ayuda.h"

void InstalarAyuda(QWidget* ventana, int contexto, QAbstractButton* boton) {
    auto abrir = [contexto] { ayuda().Abrir(ArchivoAyuda(), contexto); };
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), ventana);
    f1->setContext(Qt::WindowShortcut);
    QObject::connect(f1, &QShortcut::activated, ventana, abrir);
    if (boton) QObject::connect(boton, &QAbstractButton::clicked, ventana, abrir);
}
