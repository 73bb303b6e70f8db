#pragma once
// The leave step of a CUIT box shared by the windows that look a taxpayer up:
// an empty box does nothing; a CUIT that fails ValidarCuit shows "C.U.I.T.
// inválido." (critical icon, the window's caption as title) and flashes the box.
//   const QString cuit = CuitAlSalir(msknCuit_, windowTitle());
//   if (!cuit.isEmpty()) lblcRazSoc_->setText(RazonSocialAgente(BD(), cuit.toLongLong()));
#include <QString>

class CajaMascara;

// The 11 digits of a valid CUIT; "" when the box is empty or the CUIT was refused.
QString CuitAlSalir(CajaMascara* caja, const QString& titulo);
