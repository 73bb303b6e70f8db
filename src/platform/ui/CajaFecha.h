#pragma once
// The date box: shows "dd/mmm/yyyy" with Spanish month abbreviations
// ("15/feb/2004"), accepts that form and "dd/mm/yyyy" when typed, and may be
// empty (no date). Up and Down move the date by one day.
//   CajaFecha* f = new CajaFecha(this); f->setFecha(QDate(2004, 2, 15));
//   if (!f->esValidaOVacia()) ...; QDate d = f->fecha();   // invalid when empty or wrong
#include <QDate>
#include <QLineEdit>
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

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

// "ene", "feb", ..., "dic".
const QStringList& MesesAbreviados();
// QDate -> "dd/mmm/yyyy" ("" for an invalid date).
QString FormatearFechaAbreviada(const QDate& fecha);
// "dd/mmm/yyyy" (month abbreviation, any case) or "dd/mm/yyyy" -> QDate; invalid otherwise.
QDate LeerFecha(const QString& texto);
