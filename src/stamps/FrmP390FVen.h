#pragma once
// The return's due-date picker: the period's stamp due dates of the concept
// of the return, earliest first. Answers the date "dd/mm/yyyy" and its week
// (CalUltDig) in one digit: 11 characters. "&Cancelar" answers the first due
// date for a car-registry return (which cannot go without one), "" otherwise.
//   FrmP390FVen d(this);
//   QString r = d.Activar(nSellTipo, OptEsc->isChecked() ? 1 : 2, ano, mes);
#include "stamps/SelectorSellos.h"

class FrmP390FVen : public SelectorSellos {
    Q_OBJECT
public:
    explicit FrmP390FVen(QWidget* padre = nullptr);
    // subTipo: 1 notary, 2 car registry (an agent of kind 4 has both).
    QString Activar(int tipoAgente, int subTipo, int ano, int mes);
    // Loads the rows without showing the window (Activar does it before showing).
    void Cargar(int tipoAgente, int subTipo, int ano, int mes);

protected:
    QString Respuesta(const Registros& r, int fila) const override;
    QString RespuestaAlCancelar(const Registros& r) const override;

private:
    bool automotor_ = false;
};
