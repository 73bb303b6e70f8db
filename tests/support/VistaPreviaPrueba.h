#pragma once
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPrintPreviewWidget>
#include <QTimer>

// Answers the next modal print preview: stores how many pages it shows in
// `paginas` and closes it, so the test goes on past the modal loop.
inline void ContarYCerrarVistaPrevia(int& paginas) {
    QTimer::singleShot(0, [&paginas] {
        auto* vista = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!vista || vista->objectName() != QLatin1String("vistaPrevia"))
            return;
        if (auto* w = vista->findChild<QPrintPreviewWidget*>())
            paginas = w->pageCount();
        vista->reject();
    });
}

// Answers the next modal print preview with its print button, then closes it;
// `pulsado` tells whether a preview with that button was found.
inline void ImprimirYCerrarVistaPrevia(bool& pulsado) {
    QTimer::singleShot(0, [&pulsado] {
        auto* vista = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!vista || vista->objectName() != QLatin1String("vistaPrevia"))
            return;
        if (auto* imprimir = vista->findChild<QAction*>(QStringLiteral("imprimir"))) {
            pulsado = true;
            imprimir->trigger();
        }
        vista->reject();
    });
}
