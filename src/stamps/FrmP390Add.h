#pragma once
// A line added by hand to a notary return: a stamp class above 4 and its
// amount. Answers 71 characters: the class name padded or cut to 50, the
// amount in cents as 13 digits and the class code as 8 digits; "" when cancelled.
//   FrmP390Add d(this);
//   QString r = d.Activar();
#include "stamps/DialogoImporteLinea.h"

class QComboBox;

class FrmP390Add : public DialogoImporteLinea {
    Q_OBJECT
public:
    explicit FrmP390Add(QWidget* padre = nullptr);
    QString Activar();

protected:
    bool ValidarAntes() override;
    QString Armar() const override;

private:
    QComboBox* DBCSello_ = nullptr;
};
