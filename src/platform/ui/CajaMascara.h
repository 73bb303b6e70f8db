#pragma once
// The masked box: a QLineEdit whose mask is written in the masked-edit
// control's letters and translated explicitly to Qt's:
//   #  required digit      -> 9        9  optional digit   -> 0
//   A  alphanumeric req.   -> N        a  alphanumeric opt. -> n
//   &  any character req.  -> X        C  any character opt.-> x
//   ?  letter              -> A        > <  upper / lower case
//   \c literal c; every other character is a literal (Qt meta characters escaped).
// text() keeps the separators ("20-12-" for a partial CUIT); digitos() gives
// the digits only, textoSinLiterales() every typed character without literals.
// Writes from code (setText, asignarTexto) fire textChanged like typing:
// windows react to textChanged, never textEdited.
//   CajaMascara* m = new CajaMascara("##-########-#", this);
//   m->asignarTexto("20123456789");   // shows 20-12345678-9
// A click into an empty box (only the mask shows), with the focus or bringing
// it, puts the cursor on its first position, so the digits typed next land in
// order; a click that enters a box holding a value selects the whole text.
// The focus given by Tab or by the program (setFocus) enters by the same rule,
// which a value the program writes before the user acts keeps.
#include <QLineEdit>
#include <QString>

class CajaMascara : public QLineEdit {
    Q_OBJECT
public:
    explicit CajaMascara(QWidget* padre = nullptr);
    explicit CajaMascara(const QString& mascara, QWidget* padre = nullptr);

    void setMascara(const QString& mascara);   // in the control's letters; "" removes it
    QString mascara() const { return mascara_; }

    // The value written past the mask: the mask is taken off, the text set and
    // the mask put back, so the value shows through it; "" empties the box.
    void asignarTexto(const QString& valor);

    QString digitos() const;             // ASCII digits of text(), in order
    QString textoSinLiterales() const;   // text() without the mask's literal characters

    // Translation of a mask ("##-########-#" -> "99\-99999999\-9;_"): prompt '_'.
    static QString MascaraQt(const QString& mascara);

    // Nothing typed: text() is only the mask's literals.
    bool vacia() const;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    // Entering: the empty box's cursor on its first position, a value all selected.
    void prepararEntrada();

    QString mascara_;
    QString textoVacio_;          // text() of the empty box ("--" for a CUIT)
    bool entradaConClic_ = false;   // the focus came with the mouse press being handled
    bool entradaPendiente_ = false;   // entered by key or program; the user has not acted since
};

// Writes a value into any line edit past its input mask (see asignarTexto).
void EscribirPasandoMascara(QLineEdit* caja, const QString& valor);
