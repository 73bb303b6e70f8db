#pragma once
// The real message box behind Dialogos: icon, text, Spanish buttons and an
// optional "Ayuda" button that opens the help and leaves the box open (as the
// Windows box did). Use it through MsgBox(); it is public so tests can drive it.
#include <QDialog>
#include <QString>

#include "platform/ui/Dialogos.h"

class QPushButton;

class CajaMensaje : public QDialog {
    Q_OBJECT
public:
    CajaMensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                const QString& archivoAyuda, int contextoAyuda, int predeterminado = 0, QWidget* padre = nullptr);
    // Windows code of the button pressed (Escape: Cancel/No where offered, else OK).
    int respuesta() const { return respuesta_; }
    // The button with that Windows code; objectName "btn" + code ("btn4" Retry). Help is "btnAyuda".
    QPushButton* boton(int codigo) const;
    QPushButton* botonAyuda() const { return ayuda_; }
    // The button that has the focus when the box opens and answers Enter.
    QPushButton* botonPredeterminado() const { return predeterminado_; }

protected:
    void reject() override;

private:
    QPushButton* agregar(int codigo, const QString& texto);
    int respuesta_ = 0;
    int escape_ = vbOK;
    QPushButton* ayuda_ = nullptr;
    QPushButton* predeterminado_ = nullptr;
    QString archivoAyuda_;
    int contextoAyuda_ = 0;
    class QHBoxLayout* fila_ = nullptr;
};
