#pragma once
// "Ir a..." dialog: a general-regime window sends the user to taxpayer
// maintenance. "Ir a..." puts the tag (the calling window's name) on the
// clipboard; the main window finds it when it is activated again.
#include <QDialog>

class QLabel;

class frmIrA : public QDialog {
    Q_OBJECT
public:
    // mensaje: lblMsg's text; tag: the caller's window name ("frmP370"); help context 31 by default.
    frmIrA(const QString& mensaje, const QString& tag, QWidget* padre = nullptr, int contextoAyuda = 31);
    QString Tag() const { return tag_; }
    int ContextoAyuda() const { return contexto_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;   // F1: help at the dialog's context

private:
    void Ubicar();
    void AbrirAyuda();
    QString tag_;
    int contexto_;
    QLabel* lblMsg_ = nullptr;
    QLabel* imgExc_ = nullptr;
};
