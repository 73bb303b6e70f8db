#pragma once
// The various-stamps picker: answers CUIT (11), stamp date dd/mm/yyyy (10),
// stamp identification (20) and sequence (3): 44 characters.
#include "stamps/SelectorSellos.h"

class FrmSellVros : public SelectorFilasAgente {
    Q_OBJECT
public:
    explicit FrmSellVros(QWidget* padre = nullptr);

protected:
    Registros Consultar(qint64 cuit, const QString& condicion) const override;
    QList<ColumnaGrilla> Columnas() const override;
    QString Respuesta(const Registros& r, int fila) const override;
};
