#pragma once
// The date boxes. Every date box refuses, when the user leaves it for another
// control of its window, a text it cannot read: "Fecha inválida." and the
// box's caption (its accessible name), critical icon, the window's caption as
// title; the text stays, selected, and the focus comes back for the
// correction. Whether an empty or a readable date is acceptable is the
// window's rule (its leave step or its save), which looks only at a date the
// box reads:
//   if (caja->esValidaOVacia() && caja->fecha() > reloj().Hoy()) ...
//
// CajaFecha shows "dd/mmm/yyyy" with Spanish month abbreviations
// ("15/feb/2004"), reads that form and "d/m/yyyy", "d-m-yyyy" or "ddmmyyyy"
// when typed, and may be empty (no date). Up and Down move the date by one day.
//   CajaFecha* f = new CajaFecha(this); f->setFecha(QDate(2004, 2, 15));
//   if (!f->esValidaOVacia()) ...; QDate d = f->fecha();   // invalid when empty or wrong
//   f->SinRechazoHacia(cmdSalir_);   // leaving towards the exit button is no leave to check
// CajaFechaMascara is the masked date box "##/##/####": its text is
// "15/02/2004" (the digits typed fill the mask), digitos() "15022004".
#include <QDate>
#include <QLineEdit>
#include <QList>
#include <QString>

#include "platform/ui/CajaMascara.h"

class QFocusEvent;

// What every date box is, whatever form it shows its date in: what it reads,
// and its refusal of a text it cannot read when the user leaves it.
class FechaDeCaja {
public:
    virtual ~FechaDeCaja() = default;

    virtual QDate fecha() const = 0;   // invalid when empty or not a date
    virtual bool estaVacia() const = 0;
    bool esValidaOVacia() const { return estaVacia() || fecha().isValid(); }
    // The focus moving to destino (a window's exit button) refuses nothing.
    void SinRechazoHacia(QWidget* destino);
    // The message shown for an unreadable text: "Fecha inválida." CR caption.
    QString MensajeIlegible() const;

protected:
    explicit FechaDeCaja(QLineEdit* caja) : caja_(caja) {}
    // Called by the box's focusOutEvent, after the line edit's own.
    void RechazarIlegibleAlSalir(QFocusEvent* e);

private:
    QLineEdit* caja_;
    QList<QWidget*> sinRechazo_;
};

class CajaFecha : public QLineEdit, public FechaDeCaja {
    Q_OBJECT
public:
    explicit CajaFecha(QWidget* padre = nullptr);

    QDate fecha() const override;
    void setFecha(const QDate& fecha);   // an invalid date empties the box
    void vaciar() { setFecha(QDate()); }
    bool estaVacia() const override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

class CajaFechaMascara : public CajaMascara, public FechaDeCaja {
    Q_OBJECT
public:
    explicit CajaFechaMascara(QWidget* padre = nullptr);

    QDate fecha() const override;
    void setFecha(const QDate& fecha);   // an invalid date empties the box
    bool estaVacia() const override { return vacia(); }

protected:
    void focusOutEvent(QFocusEvent* e) override;
};

// "ene", "feb", ..., "dic".
const QStringList& MesesAbreviados();
// QDate -> "dd/mmm/yyyy" ("" for an invalid date).
QString FormatearFechaAbreviada(const QDate& fecha);
// "dd/mmm/yyyy" (month abbreviation, any case), "d/m/yyyy", "d-m-yyyy" or
// "ddmmyyyy" -> QDate; invalid otherwise.
QDate LeerFecha(const QString& texto);
