#pragma once
// A line added by hand to a notary return: a stamp class above 4 and its
// amount. Answers 71 characters: the class name padded or cut to 50, the
// amount in cents as 13 digits and the class code as 8 digits; "" when cancelled.
//   FrmP390Add d(this);
//   QString r = d.Activar();
#include <memory>

#include "stamps/DialogoImporteLinea.h"

template <class Fila>
class TablaCampos;
class QComboBox;

// The stamp class chosen for the line, as the list shows it.
struct SelloLinea {
    QString nombre;
    qint64 clase = 0;
};

class FrmP390Add : public DialogoImporteLinea {
    Q_OBJECT
public:
    explicit FrmP390Add(QWidget* padre = nullptr);
    ~FrmP390Add() override;
    QString Activar();

protected:
    bool ValidarAntes() override;
    QString Armar() const override;

private:
    // Held apart, so the field table's header stays out of this header's readers.
    std::unique_ptr<TablaCampos<SelloLinea>> sello_;
    QComboBox* DBCSello_ = nullptr;
};
