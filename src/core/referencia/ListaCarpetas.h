#pragma once
// Folder list as the Windows folder list shows it: the chosen folder's
// ancestors from the root down, the folder itself, then its subfolders.
// Activating an entry (double click or Enter) asks for that folder.
#include <QListWidget>

class ListaCarpetas : public QListWidget {
    Q_OBJECT
public:
    explicit ListaCarpetas(QWidget* padre = nullptr);

    QString Path() const { return path_; }
    // Shows that folder; false (and nothing changes) when it cannot be read.
    bool setPath(const QString& carpeta);

signals:
    void carpetaPedida(const QString& carpeta);

private:
    QString path_;
};
