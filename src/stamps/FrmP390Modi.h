#pragma once
// A new amount for a line added by hand: shows the concept and starts with
// the amount. Answers the amount in cents as 13 digits; "" when cancelled.
//   FrmP390Modi d(this);
//   QString r = d.Activar(linea.concepto, linea.importe);
#include "stamps/DialogoImporteLinea.h"

class QLabel;

class FrmP390Modi : public DialogoImporteLinea {
    Q_OBJECT
public:
    explicit FrmP390Modi(QWidget* padre = nullptr);
    QString Activar(const QString& concepto, const Importe& importe);
    // Fills the dialog without showing it (Activar does it before showing).
    void Cargar(const QString& concepto, const Importe& importe);

protected:
    QString Armar() const override { return Centavos13(); }

private:
    QLabel* LblDesc_ = nullptr;
};
