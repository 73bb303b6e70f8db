#pragma once
// The frame of the two line dialogs of the stamp return (FrmP390Add,
// FrmP390Modi): a caption row of the dialog's own, the amount box "Importe : "
// (9 integer and 2 decimal digits, formatted on leaving), "&Aceptar" and
// "&Cancelar". "&Aceptar" refuses an amount of 0 with "Debe ingresar un
// importe."; the answer ("" when cancelled) is the dialog's own text.
#include <QDialog>
#include <memory>

#include "core/ayudantes/Importe.h"

template <class Fila>
class TablaCampos;
class QGridLayout;
class QLineEdit;
class QPushButton;

// The dialog's values: the amount the answer carries.
struct LineaImporte {
    Importe importe;
};

class DialogoImporteLinea : public QDialog {
    Q_OBJECT
public:
    ~DialogoImporteLinea() override;

protected:
    DialogoImporteLinea(const QString& nombre, const QString& titulo, QWidget* padre);
    // Shows the dialog modally and returns its answer.
    QString MostrarYResponder();
    // The dialog's own checks before the amount's; false when one refused (it showed its message).
    virtual bool ValidarAntes() { return true; }
    virtual QString Armar() const = 0;
    // The amount in whole cents, zero-padded to 13 digits.
    QString Centavos13() const;

    // Held apart, so the field table's header stays out of the line dialogs' headers.
    std::unique_ptr<TablaCampos<LineaImporte>> campos_;
    QGridLayout* rejilla_ = nullptr;   // row 0 is the dialog's own
    QLineEdit* TxtImporte_ = nullptr;

private:
    void Aceptar();
    QString respuesta_;
};
