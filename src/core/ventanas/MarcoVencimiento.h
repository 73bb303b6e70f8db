#pragma once
// The due-date frame of the month windows: "Fecha de Vencimiento:" around a
// caption "Fecha:" and a date box the window fills from the fiscal calendar
// (disabled and locked: the user never types it), empty at first.
//   auto [marco, fecha] = MarcoVencimiento("fraFecha", "fudFechaVencimiento", this);
//   layout->addWidget(marco);
//   const FilaVencimientoPaginas f = ConstruirFilaVencimientoPaginas(this);   // the detail prints
//   fudFechaVencimiento_ = f.fecha; paginas_ = f.paginas; v->addLayout(f.fila);
#include <utility>

class CajaFecha;
class MarcoPaginas;
class QGroupBox;
class QHBoxLayout;
class QWidget;

std::pair<QGroupBox*, CajaFecha*> MarcoVencimiento(const char* nombreMarco, const char* nombreCaja, QWidget* padre);

// The middle row of the detail prints: the due-date frame ("fraFecha" with
// "fudFechaVencimiento") beside the page range (MarcoPaginas).
struct FilaVencimientoPaginas {
    QHBoxLayout* fila = nullptr;
    CajaFecha* fecha = nullptr;
    MarcoPaginas* paginas = nullptr;
};
FilaVencimientoPaginas ConstruirFilaVencimientoPaginas(QWidget* ventana);
