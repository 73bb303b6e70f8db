#pragma once
// The general agent's own rows, as every agent window reads them.
//   lblcRazSoc->setText(RazonSocialAgente(BD(), cuit));
#include <QString>

class BaseDatos;

// cRazSoc of the registered taxpayer ('D' in 0719Con) with that CUIT; "" when
// there is none. Throws ExcepcionBD.
QString RazonSocialAgente(BaseDatos& bd, qint64 cuit);
