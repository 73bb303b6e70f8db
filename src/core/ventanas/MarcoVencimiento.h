#pragma once
// The due-date frame of the month windows: "Fecha de Vencimiento:" around a
// caption "Fecha:" and a date box the window fills from the fiscal calendar
// (disabled and locked: the user never types it), empty at first.
//   auto [marco, fecha] = MarcoVencimiento("fraFecha", "fudFechaVencimiento", this);
//   layout->addWidget(marco);
#include <utility>

class CajaFecha;
class QGroupBox;
class QWidget;

std::pair<QGroupBox*, CajaFecha*> MarcoVencimiento(const char* nombreMarco, const char* nombreCaja, QWidget* padre);
