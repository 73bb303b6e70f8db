#pragma once
// The return window's two print buttons over the built-in report Ar390: each
// copy reads the stored lines, builds payload 705 and has the encoder draw it,
// then fills the report with the window's values and prints or previews it.
// The symbol comes from the program's own image clipboard: the desktop
// clipboard is never written, and no row of table PDF either.
//   ImprimirAr390(BD(), Valores(), this);      // "&Imprimir": "P/Agente Retención", then "P/ZRT"
//   VistaPreviaAr390(BD(), Valores(), this);   // "&Vista Previa": the first copy, modal
#include <optional>

#include "stamps/Ar390.h"

class QWidget;

// Steps 1 to 4 of one copy: the stored lines, payload 705 encoded and drawn,
// the barcode, and every control filled for that recipient; nothing when the
// payload or the symbol failed (its box, naming the copy, was shown).
std::optional<InformeBandas> PrepararCopiaAr390(BaseDatos& bd, const ValoresBoleta& valores, const QString& destinatario,
                                                QWidget* ventana);

// Two copies, each its own job on the default printer without a dialog; the
// second runs whatever became of the first. A balance without a payment code
// (1.000.000.000,00 or more) refuses both with one message.
void ImprimirAr390(BaseDatos& bd, const ValoresBoleta& valores, QWidget* ventana);
// The agent's copy in the modal preview; nothing is shown when its symbol fails.
void VistaPreviaAr390(BaseDatos& bd, const ValoresBoleta& valores, QWidget* ventana);
