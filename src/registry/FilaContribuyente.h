#pragma once
// The taxpayer row every registration form opens with: the CUIT box (its
// digits are the taxpayer), the "..." of the taxpayer pick-list and the name
// label, laid out as one row at the end of `capa`.
//   const FilaContribuyente fila = ConstruirFilaContribuyente(this, capa);
//   mskCuit_ = fila.mskCuit;
class CajaMascara;
class QBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

struct FilaContribuyente {
    CajaMascara* mskCuit;
    QToolButton* cmdSeleccionar;
    QLabel* lblContribuyente;
};

FilaContribuyente ConstruirFilaContribuyente(QWidget* ventana, QBoxLayout* capa);
