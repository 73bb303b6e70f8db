#include "core/referencia/ListaCarpetas.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

ListaCarpetas::ListaCarpetas(QWidget* padre) : QListWidget(padre) {
    setAccessibleName(QStringLiteral("Carpetas"));
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* i) {
        if (i)
            emit carpetaPedida(i->data(Qt::UserRole).toString());
    });
}

QString ListaCarpetas::Elegida() const {
    const QListWidgetItem* i = currentItem();
    return i ? i->data(Qt::UserRole).toString() : path_;
}

void ListaCarpetas::keyPressEvent(QKeyEvent* e) {
    // The Space bar opens the highlighted folder, as Return does.
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier && currentItem()) {
        emit itemActivated(currentItem());
        return;
    }
    QListWidget::keyPressEvent(e);
}

bool ListaCarpetas::setPath(const QString& carpeta) {
    const QFileInfo fi(carpeta);
    QDir dir(fi.absoluteFilePath());
    if (!fi.isDir() || !fi.isReadable() || !dir.isReadable())
        return false;
    const QString nuevo = QDir::cleanPath(fi.absoluteFilePath());
    const QStringList hijos = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);

    clear();
    path_ = nuevo;
    QStringList cadena;
    for (QDir d(nuevo);; ) {
        cadena.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    int nivel = 0;
    for (const QString& c : cadena) {
        const QString nombre = QDir(c).isRoot() ? c : QDir(c).dirName();
        auto* item = new QListWidgetItem(QString(nivel * 2, u' ') + nombre, this);
        item->setData(Qt::UserRole, c);
        ++nivel;
    }
    setCurrentRow(count() - 1);
    for (const QString& h : hijos) {
        auto* item = new QListWidgetItem(QString(nivel * 2, u' ') + h, this);
        item->setData(Qt::UserRole, QDir(nuevo).filePath(h));
    }
    return true;
}
