#pragma once
// What every window with a domicile needs: the street and locality look-ups by
// code, the code typed in a box, and the blank that stands for an empty text
// column. Plain SQL on the caller's database; failures reach the caller as ExcepcionBD.
//   if (const auto l = BuscarLocalidad(bd, LeerCodigo(MELoca->text()).value_or(0))) LblLoca->setText(l->nombre);
#include <QString>
#include <optional>

class BaseDatos;

struct Localidad {
    QString nombre;      // cNomLoc
    QString codPostal;   // nCodPost as text
    QString provincia;   // cNomProv
};

// cNomCalle of a street code; nullopt when not in 0719Call.
std::optional<QString> BuscarCalle(BaseDatos& bd, qlonglong codCalle);
std::optional<Localidad> BuscarLocalidad(BaseDatos& bd, qlonglong codLoc);

// Empty floor, flat and neighbourhood are stored as a single blank.
QString TextoOBlanco(const QString& texto);
// A code typed in a box (street, locality, activity), blanks around it allowed;
// nullopt when the box is empty or does not hold a whole number.
std::optional<qlonglong> LeerCodigo(const QString& texto);
