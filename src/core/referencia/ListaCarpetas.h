#pragma once
// Folder list as the Windows folder list shows it: the chosen folder's
// ancestors from the root down, the folder itself, then its subfolders.
// Activating an entry (double click, Return or the Space bar) asks for that
// folder. The folder a file goes to is the one highlighted (Elegida): the
// opened one until the arrows move off it.
#include <QListWidget>

class ListaCarpetas : public QListWidget {
    Q_OBJECT
public:
    explicit ListaCarpetas(QWidget* padre = nullptr);

    QString Path() const { return path_; }
    // Shows that folder; false (and nothing changes) when it cannot be read.
    bool setPath(const QString& carpeta);
    // The highlighted folder; the opened one when nothing is highlighted.
    QString Elegida() const;

signals:
    void carpetaPedida(const QString& carpeta);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString path_;
};
