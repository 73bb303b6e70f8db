#pragma once
// The frames the direct return's and the payment voucher's "Datos" pages share:
// the taxpayer's domicile (display labels filled from its 0719Con and 0719Loca
// rows) and the cheque (number, date, bank and the bank's locality), whose four
// fields go in the window's own table over its row's members; and the
// frameless taxpayer strip of the voucher and of the two print-again windows.
//   MarcoDomicilio domicilio = ConstruirMarcoDomicilio(pagina);
//   capa->addWidget(domicilio.marco);
//   domicilio.Mostrar(*LeerContribuyenteVolante(BD(), cuit));
//   MarcoCheque cheque = CamposCheque(campos_, pagina, numero, &VolantePago::fechaCheque,
//                                     &VolantePago::banco, &VolantePago::localidadBanco,
//                                     {DeColumna("0719Pagos.cBanco"), DeColumna("0719Pagos.cLocaBco")});
#include <QDate>
#include <QList>
#include <QString>
#include <utility>

#include "core/ventanas/TablaCampos.h"
#include "direct_return/VolantePago.h"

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
    // lblnCodCalle, lblcNomCalle, lblNro, lblPiso, lblDpto, lblCodLoca, lblLoca, lblPostal, lblProv: shown only
    TablaCampos<DomicilioVolante> campos{CamposVentana::HacerRegla{}};
    void Mostrar(const DomicilioVolante& d) const { campos.Mostrar(d); }   // a Null column gives an empty label
    void Vaciar() { campos.Limpiar(); }
};
MarcoDomicilio ConstruirMarcoDomicilio(QWidget* padre);

struct MarcoCheque {
    QGroupBox* marco = nullptr;                // "fraCheque"
    CajaMascara* mskNroCheque = nullptr;       // ten letters or digits, upper-cased
    CajaFecha* fudFechaCheque = nullptr;
    QLineEdit* txtBanco = nullptr;
    QLineEdit* txtLocaBanco = nullptr;
};
// The columns the bank and its locality fill (the return's or the voucher's).
struct ColumnasCheque {
    LargoCaja banco, localidad;
};
// The "Cheque" frame, empty: CamposCheque fills it.
QGroupBox* MarcoDeCheque(QWidget* padre);
// The cheque number as typed, without the mask's blanks.
QString NumeroChequeDe(const QWidget* caja);
// The frame with its four fields in the window's table: the number through the
// window's own binding (the return keeps an empty one as Null), the date, the
// bank and its locality as the row's members.
template <class Fila>
MarcoCheque CamposCheque(TablaCampos<Fila>& t, QWidget* padre, Enlace<Fila> numero, QDate Fila::*fecha,
                         QString Fila::*banco, QString Fila::*localidad, ColumnasCheque columnas) {
    MarcoCheque m;
    m.marco = MarcoDeCheque(padre);
    m.mskNroCheque = t.Mascara(m.marco, Campo("mskNroCheque", QStringLiteral("Nº:"), 0, 0), QStringLiteral(">AAAAAAAAAA"),
                               std::move(numero));
    m.fudFechaCheque = t.Fecha(m.marco, Campo("fudFechaCheque", QStringLiteral("Fecha:"), 0, 2), Miembro(fecha));
    m.txtBanco = t.Texto(m.marco, Campo("txtBanco", QStringLiteral("Banco:"), 1, 0), columnas.banco, Miembro(banco));
    m.txtLocaBanco = t.Texto(m.marco, Campo("txtLocaBanco", QStringLiteral("Localidad:"), 1, 2), columnas.localidad,
                             Miembro(localidad));
    return m;
}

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
