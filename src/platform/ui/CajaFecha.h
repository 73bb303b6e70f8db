#pragma once
// The date box: shows "dd/mmm/yyyy" with Spanish month abbreviations
// ("15/feb/2004"), reads that form and "d/m/yyyy", "d-m-yyyy" or "ddmmyyyy"
// when typed, and may be empty (no date). Up and Down move the date by one day.
// With RechazarIlegible, a text it cannot read is refused on leaving the box:
// the window's date message, the box emptied and the focus back in it.
//   CajaFecha* f = new CajaFecha(this); f->setFecha(QDate(2004, 2, 15));
//   if (!f->esValidaOVacia()) ...; QDate d = f->fecha();   // invalid when empty or wrong
//   f->RechazarIlegible("Debe ingresar una fecha.", TituloAplicacion());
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
    // The message (critical icon) and caption shown when an unreadable text is left.
    void RechazarIlegible(const QString& mensaje, const QString& titulo);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString mensajeIlegible_, tituloIlegible_;
    bool rechazando_ = false;
};

// "ene", "feb", ..., "dic".
const QStringList& MesesAbreviados();
// QDate -> "dd/mmm/yyyy" ("" for an invalid date).
QString FormatearFechaAbreviada(const QDate& fecha);
// "dd/mmm/yyyy" (month abbreviation, any case), "d/m/yyyy", "d-m-yyyy" or
// "ddmmyyyy" -> QDate; invalid otherwise.
QDate LeerFecha(const QString& texto);
