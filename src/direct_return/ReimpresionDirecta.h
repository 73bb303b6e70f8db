#pragma once
// What the two print-again windows (the return's and the payment voucher's)
// have in common: the same controls in the same places, the same CUIT check
// on leaving its box, the same period test before a print, and the same
// help, exit and Enter keys. Each window keeps its own loading and printing.
#include <QString>

class CajaMascara;
class QDialog;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolButton;
class QWidget;

struct ControlesReimpresion {
    CajaMascara* MECuit = nullptr;
    QToolButton* cmdSeleccionar = nullptr;
    QLabel* lblRazon = nullptr;
    CajaMascara* mskAno = nullptr;
    CajaMascara* mskMes = nullptr;
    QPushButton* CmdImprimir = nullptr;
    QPushButton* CmdPreView = nullptr;
    QPushButton* CmdAyuda = nullptr;
    QPushButton* CmdSalir = nullptr;
    QStatusBar* sbr310 = nullptr;
};

// Builds and lays out the controls on the window.
ControlesReimpresion ArmarReimpresion(QDialog* ventana);
// Help (context given), "Salir" closing, Enter as Tab, fixed size, centred over
// the parent: called once the window has connected its own events.
void TerminarReimpresion(QDialog* ventana, const ControlesReimpresion& c, int contextoAyuda);
// Leaving the CUIT box: true when its digits are to be looked up. Nothing to do
// when it is empty or the focus went to "Ayuda" or "Salir"; an invalid CUIT is
// said and the box flashed.
bool CuitParaBuscar(ControlesReimpresion& c);
// A refused box: the message (critical, "Error"), then the box flashed and focused.
void Rechazar(QWidget* caja, const QString& mensaje);
// Both the year and the month digits are numbers: a print may run.
bool HayPeriodo(const ControlesReimpresion& c);
