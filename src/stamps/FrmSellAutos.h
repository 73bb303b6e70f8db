#pragma once
// The car-receipt picker: receipts that are not annulled; answers CUIT (11)
// and the receipt with at least 8 digits (characters 12 to the end), so an
// imported receipt of 9 or 10 digits is answered whole.
#include "stamps/SelectorSellos.h"

class FrmSellAutos : public SelectorFilasAgente {
    Q_OBJECT
public:
    explicit FrmSellAutos(QWidget* padre = nullptr);

protected:
    Registros Consultar(qint64 cuit, const QString& condicion) const override;
    QList<ColumnaGrilla> Columnas() const override;
    QString Respuesta(const Registros& r, int fila) const override;
};
