#pragma once
// The annex import the return window's "&Importar" buttons start with the
// files its open dialog picked: every file and line checked against the
// window's declared period, "Resultados.log" written and shown, and the rows
// stored in 0719ReP only when nothing at all was wrong. Does nothing unless a
// frmp210a is loaded; the window reloads itself from the database afterwards.
//   const QStringList elegidos = dialogosArchivo().Abrir(o);
//   if (!elegidos.isEmpty()) { mod210a::CargarArchivos(elegidos); CargarForma(); }
#include <QStringList>

namespace mod210a {
void CargarArchivos(const QStringList& rutas);
}
