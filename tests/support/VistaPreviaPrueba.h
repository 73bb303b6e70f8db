#pragma once
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>

// Answers the next modal print preview: stores how many pages it shows in
// `paginas` and closes it, so the test goes on past the modal loop.
inline void ContarYCerrarVistaPrevia(int& paginas) {
    QTimer::singleShot(0, [&paginas] {
        auto* vista = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!vista)
            return;
        if (auto* w = vista->findChild<QPrintPreviewWidget*>())
            paginas = w->pageCount();
        vista->reject();
    });
}
