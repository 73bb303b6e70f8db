#pragma once
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStringList>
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

// What the next modal print preview says of itself: its title, and the
// toolbar's page text on opening and after a turn to the last page.
struct VistaPreviaLeida {
    QString titulo;
    QStringList paginas;
    int cantidad = -1;
};
inline void LeerYCerrarVistaPrevia(VistaPreviaLeida& leida) {
    QTimer::singleShot(0, [&leida] {
        auto* vista = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!vista || vista->objectName() != QLatin1String("vistaPrevia"))
            return;
        leida.titulo = vista->windowTitle();
        if (auto* w = vista->findChild<QPrintPreviewWidget*>())
            leida.cantidad = w->pageCount();
        if (auto* l = vista->findChild<QLabel*>(QStringLiteral("paginaActual"))) {
            leida.paginas << l->text();
            if (auto* ultima = vista->findChild<QAction*>(QStringLiteral("ultima")))
                ultima->trigger();
            leida.paginas << l->text();
        }
        vista->reject();
    });
}
