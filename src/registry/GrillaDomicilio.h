#pragma once
// The domicile block as the taxpayer window and the registration forms lay it
// out: street code, "..." and name; number and floor; neighbourhood and flat;
// post office and telephone; locality code, "..." and name; postcode and
// province. Each window makes its own controls (names, masks and lengths are
// its own) and gives them with their captions.
//   DisponerDomicilio(new QGridLayout(marco), {msknCodCalleR_, cmdSeleccionarCalle_, txtcNomCalleR_, ...},
//                     {"Calle", "Nº", "Piso", "Barrio", "Dpto", "Est. Postal", "Te", "Localidad:", "C.P.:", "Provincia:"});
#include <QString>

class QAbstractButton;
class QGridLayout;
class QWidget;

struct ControlesDomicilio {
    QWidget* codCalle;
    QAbstractButton* botonCalle;
    QWidget* nombreCalle;
    QWidget* numero;
    QWidget* piso;
    QWidget* dpto;
    QWidget* barrio;
    QWidget* estPostal;
    QWidget* telefono;
    QWidget* codLocalidad;
    QAbstractButton* botonLocalidad;
    QWidget* nombreLocalidad;
    QWidget* codPostal;
    QWidget* provincia;
};

struct RotulosDomicilio {
    QString calle, numero, piso, barrio, dpto, estPostal, telefono, localidad, codPostal, provincia;
};

// Places the controls, each caption tied to its box, on the grid.
void DisponerDomicilio(QGridLayout* g, const ControlesDomicilio& c, const RotulosDomicilio& r);
