#pragma once
// The amount box: digits and one decimal symbol (SimboloDecimal()), through
// FiltrarTeclaNumerica for typed keys and a validator for pasted text, so
// paste cannot bring letters in. Navigation and shortcut keys work as usual.
//   CajaImporte* txtImporte = new CajaImporte(this);
//   auto v = LeerNumero(txtImporte->text());
#include <QLineEdit>

class CajaImporte : public QLineEdit {
    Q_OBJECT
public:
    explicit CajaImporte(QWidget* padre = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
