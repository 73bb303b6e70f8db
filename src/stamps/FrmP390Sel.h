#pragma once
// The agent's stored returns, by period and sequence. Answers the CUIT in 11
// digits and the period YYYYMM: 17 characters.
//   FrmP390Sel d(this);
//   QString r = d.Activar(cuit, lblcRazSoc->text());
#include "stamps/SelectorSellos.h"

class QLabel;

class FrmP390Sel : public SelectorSellos {
    Q_OBJECT
public:
    explicit FrmP390Sel(QWidget* padre = nullptr);
    QString Activar(qint64 cuit, const QString& nombre);
    // Loads the rows without showing the window (Activar does it before showing).
    void Cargar(qint64 cuit, const QString& nombre);

protected:
    QString Respuesta(const Registros& r, int fila) const override;

private:
    qint64 cuit_ = 0;
    QLabel* LblCuit_ = nullptr;
    QLabel* LblNombre_ = nullptr;
};
