#pragma once
// The date box: shows "dd/mmm/yyyy" with Spanish month abbreviations
// ("15/feb/2004"), reads that form and "d/m/yyyy", "d-m-yyyy" or "ddmmyyyy"
// when typed, and may be empty (no date). Up and Down move the date by one day.
// Every date box refuses, when the user leaves it, a text it cannot read:
// "Fecha inválida." and the box's caption (its accessible name), critical icon,
// the window's caption as title; the text stays, selected, and the focus comes
// back for the correction. Whether an empty or a readable date is acceptable
// is the window's rule (its leave step or its save).
//   CajaFecha* f = new CajaFecha(this); f->setFecha(QDate(2004, 2, 15));
//   if (!f->esValidaOVacia()) ...; QDate d = f->fecha();   // invalid when empty or wrong
//   f->SinRechazoHacia(cmdSalir_);   // leaving towards the exit button is no leave to check
#include <QDate>
#include <QLineEdit>
#include <QList>
#include <QString>

class CajaFecha : public QLineEdit {
    Q_OBJECT
public:
    explicit CajaFecha(QWidget* padre = nullptr);

    QDate fecha() const;                 // invalid when empty or not a date
    void setFecha(const QDate& fecha);   // an invalid date empties the box
    void vaciar() { setFecha(QDate()); }
    bool estaVacia() const;
    bool esValidaOVacia() const;
    // The focus moving to destino (a window's exit button) refuses nothing.
    void SinRechazoHacia(QWidget* destino);
    // The message shown for an unreadable text: "Fecha inválida." CR caption.
    QString MensajeIlegible() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QList<QWidget*> sinRechazo_;
};

// "ene", "feb", ..., "dic".
const QStringList& MesesAbreviados();
// QDate -> "dd/mmm/yyyy" ("" for an invalid date).
QString FormatearFechaAbreviada(const QDate& fecha);
// "dd/mmm/yyyy" (month abbreviation, any case), "d/m/yyyy", "d-m-yyyy" or
// "ddmmyyyy" -> QDate; invalid otherwise.
QDate LeerFecha(const QString& texto);
