#pragma once
// "Actualizar datos fijos": reloads the reference tables from the transfer
// database "TRANSF.MDB" in a folder the user picks.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class ListaCarpetas;
class ListaUnidades;

class Frmp120 : public QDialog {
    Q_OBJECT
public:
    explicit Frmp120(QWidget* padre = nullptr);

    // True when the chosen folder holds "TRANSF.MDB" (letter case ignored).
    bool ValidoTodo();
    // "&Leer": the whole reload.
    void Leer();

    QString Carpeta() const;
    // Chooses a folder (and its drive) as the user would; false when it cannot be read.
    bool setCarpeta(const QString& carpeta);

protected:
    void showEvent(QShowEvent* e) override;

private:
    ListaUnidades* drvDestino_;
    ListaCarpetas* DirDestino_;
    QProgressBar* Progreso_;
    QLabel* LblMsg_;
    QPushButton* cmdLeer_;
    QPushButton* cmdAyuda_;
    QPushButton* cmdSalir_;
    QString archivo_;   // the transfer file found by ValidoTodo
    bool centrada_ = false;
};
