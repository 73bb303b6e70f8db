#pragma once
// The deed picker: the agent's deeds of every period; answers CUIT (11),
// period YYYYMM (6), deed number (6), folio (6) and day (2): 31 characters.
//   FrmSellEscr sel(this);
//   QString r = sel.Activar(cuit, "e.nTipoOper=1", lblcRazSoc->text());
#include "stamps/SelectorSellos.h"

class FrmSellEscr : public SelectorFilasAgente {
    Q_OBJECT
public:
    explicit FrmSellEscr(QWidget* padre = nullptr);

protected:
    Registros Consultar(qint64 cuit, const QString& condicion) const override;
    QList<ColumnaGrilla> Columnas() const override;
    QString Respuesta(const Registros& r, int fila) const override;
};
