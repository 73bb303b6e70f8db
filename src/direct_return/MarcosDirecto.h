#pragma once
// The frames the direct return's and the payment voucher's "Datos" pages share:
// the taxpayer's domicile (display labels filled from its 0719Con and 0719Loca
// rows) and the cheque (number, date, bank and the bank's locality); and the
// frameless taxpayer strip of the voucher and of the two print-again windows.
//   MarcoDomicilio domicilio = ConstruirMarcoDomicilio(pagina);
//   capa->addWidget(domicilio.marco);
//   domicilio.Mostrar(*LeerContribuyenteVolante(BD(), cuit));
//   MarcoCheque cheque = ConstruirMarcoCheque(pagina);
#include <QList>

struct DomicilioVolante;
class CajaFecha;
class CajaMascara;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

struct MarcoDomicilio {
    QGroupBox* marco = nullptr;   // "fraDomicilio"
    // lblnCodCalle, lblcNomCalle, lblNro, lblPiso, lblDpto, lblCodLoca, lblLoca, lblPostal, lblProv
    QList<QLabel*> etiquetas;
    void Mostrar(const DomicilioVolante& d) const;   // a Null column gives an empty label
    void Vaciar() const;
};
MarcoDomicilio ConstruirMarcoDomicilio(QWidget* padre);

struct MarcoCheque {
    QGroupBox* marco = nullptr;                // "fraCheque"
    CajaMascara* mskNroCheque = nullptr;       // ten letters or digits, upper-cased
    CajaFecha* fudFechaCheque = nullptr;
    QLineEdit* txtBanco = nullptr;             // 10 characters
    QLineEdit* txtLocaBanco = nullptr;         // 15 characters
};
MarcoCheque ConstruirMarcoCheque(QWidget* padre);

// The CUIT box, its "..." (Ctrl+C), the name label, and the year and month boxes
// below, in a grid the window puts in its layout; the CUIT box and the label
// take the window's own names.
struct TiraContribuyente {
    QGridLayout* grilla = nullptr;
    CajaMascara* cuit = nullptr;
    QToolButton* cmdSeleccionar = nullptr;
    QLabel* nombre = nullptr;
    CajaMascara* mskAno = nullptr;
    CajaMascara* mskMes = nullptr;
};
TiraContribuyente ConstruirTiraContribuyente(QWidget* ventana, const char* nombreCuit, const char* nombreEtiqueta);

// The prints take what was saved: whenever the save button becomes enabled
// (something was typed, pasted or picked since the last save), the print
// buttons are disabled, and only the window's next committed save enables them.
//   ImprimirSoloLoGrabado(cmdActualizar_, {cmdVistaPrevia_, cmdImprimir_});
void ImprimirSoloLoGrabado(QPushButton* grabar, const QList<QPushButton*>& impresiones);
