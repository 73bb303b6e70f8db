#pragma once
// The general agent's monthly detail listing window, withholdings (frmP350) or
// perceptions (frmP360): the agent and period boxes, the due date of the
// fiscal calendar, the page range, preview and print of the listing
// (DetalleAgente.h) once the month's return was issued.
#include <QDialog>

#include "agents/DetalleAgente.h"
#include "platform/ui/Ventanas.h"

class CabeceraPeriodo;
class CajaFecha;
class ListasVentana;
class MarcoPaginas;
class QPushButton;

// The boxes' month has the return of the kind issued; otherwise (or on a read
// failure) its message, titled `titulo`, and false.
bool DDJJEmitidaOAviso(const RegimenDetalle& r, const CabeceraPeriodo& cabecera, const QString& titulo);

class VentanaDetalleAgente : public QDialog, public Activable {
    Q_OBJECT
public:
    struct Ajustes {
        const char* nombre;   // the form's name
        QString titulo;
        int contextoAyuda;
        bool f1EnAyudaAgentes;   // F1 opens zrt-velta.hlp as "&Ayuda" does; else the program's help file
    };
    VentanaDetalleAgente(TipoDDJJAgente tipo, const Ajustes& ajustes, QWidget* padre);
    void AlActivarse() override;

    bool ValidarDatos();
    void ImprimirDetalle(DestinoInforme destino);
    int PaginaInicial() const;
    int PaginaFinal() const;

private:
    void Emitir(DestinoInforme destino);

    const RegimenDetalle& regimen_;
    CabeceraPeriodo* cabecera_ = nullptr;
    ListasVentana* listas_ = nullptr;
    CajaFecha* fudFechaVencimiento_ = nullptr;
    MarcoPaginas* paginas_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
};
