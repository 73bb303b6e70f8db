#pragma once
// The amount box: digits and one decimal symbol (SimboloDecimal()), through
// FiltrarTeclaNumerica for typed keys and a validator for pasted text, so
// paste cannot bring letters in. Navigation and shortcut keys work as usual.
//   CajaImporte* txtImporte = new CajaImporte(this);
//   auto v = LeerNumero(txtImporte->text());
//   txtImportePer->setSigno(SignoImporte::UnaVez);   // a credit typed as "-150"
#include <QLineEdit>

// The minus sign of an amount box. AlPegar: refused when typed, kept in a
// pasted or loaded text (a loaded negative amount stays editable); Nunca:
// refused both ways (an amount that may not be negative); UnaVez: also
// typed, once, and always put at the front, where the value reads it.
enum class SignoImporte { AlPegar, Nunca, UnaVez };

class CajaImporte : public QLineEdit {
    Q_OBJECT
public:
    explicit CajaImporte(QWidget* padre = nullptr);

    void setSigno(SignoImporte signo) { signo_ = signo; }
    SignoImporte signo() const { return signo_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    SignoImporte signo_ = SignoImporte::AlPegar;
};
