#pragma once
// The general agent's monthly return window, withholdings (frmP320) or
// perceptions (frmp330): the agent and period boxes, the due date of the
// fiscal calendar, the payment on account, the cheque, original or rectifying,
// preview and print through the one form-print path (DeclaracionAgente.h).
// The two forms are this window with their kind's settings.
#include <QDialog>

#include "agents/DeclaracionAgente.h"
#include "core/ventanas/TablaCampos.h"
#include "platform/ui/Ventanas.h"

class CabeceraPeriodo;
class CajaFecha;
class CajaImporte;
class CajaMascara;
class ListasVentana;
class QPushButton;
class QRadioButton;
class QStatusBar;

class VentanaDDJJAgente : public QDialog, public Activable {
    Q_OBJECT
public:
    struct Ajustes {
        const char* nombre;           // the form's name
        QString titulo;
        int contextoAyuda;
        bool proponePagoACuenta;      // the withholding return proposes it from Campestra.mdb
    };
    VentanaDDJJAgente(TipoDDJJAgente tipo, const Ajustes& ajustes, QWidget* padre);
    void AlActivarse() override;

    // The two buttons' runs (public for the window's tests and callers).
    bool ValidarDatos();
    void EmitirDDJJ(DestinoInforme destino);

protected:
    QString carpetaCampestra_;   // read once at load

private:
    void ProponerPagoACuenta();
    void EntrarPagoACuenta();
    void CambiarPagoACuenta();
    void SalirPagoACuenta();
    void LimpiarCheque();
    Importe PagoACuenta() const;
    void Emitir(DestinoInforme destino);

    const RegimenDDJJ& regimen_;
    Ajustes ajustes_;
    TablaCampos<DatosDDJJ> campos_;
    CabeceraPeriodo* cabecera_ = nullptr;
    ListasVentana* listas_ = nullptr;
    CajaFecha* fudFechaVenc_ = nullptr;
    CajaImporte* txtPagoACuenta_ = nullptr;
    CajaMascara* mskNo_ = nullptr;
    CajaMascara* mskBanco_ = nullptr;
    CajaFecha* fudFecha_ = nullptr;
    CajaMascara* mskLocalidad_ = nullptr;
    QRadioButton* optOriginal_ = nullptr;
    QRadioButton* optRectificativa_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
    QStatusBar* sbrMsg_ = nullptr;
};
