#pragma once
// "Impresión Detalle DDJJ Retenciones Zeroze": prints or previews, for an agent
// and the period of its last saved stamp return, the detail form of its kind
// (Ar391SI701 to Ar391SI704, Ar391Detalle.h). The window closes after each
// print or preview.
#include <QDialog>
#include <QList>

#include "platform/ui/Ventanas.h"

class CabeceraPeriodo;
class MarcoPaginas;
class CajaFecha;
class CajaMascara;
class ListasVentana;
class QLabel;
class QPushButton;
class QRadioButton;

class frmP391 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit frmP391(QWidget* padre = nullptr);
    void AlActivarse() override;

    bool ValidoDatos();

private:
    void EsAgenteSellos();
    void HabilitarOpciones(const QList<int>& habilitadas, int elegida);
    void LlenarVencimiento();
    void Emitir(bool imprimir);
    int OpcionElegida() const;

    CabeceraPeriodo* cabecera_ = nullptr;
    ListasVentana* listas_ = nullptr;
    QList<QRadioButton*> optDetalle_;
    CajaFecha* fudFechaVencimiento_ = nullptr;
    MarcoPaginas* paginas_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
    int tipoAgente_ = 0;   // nSellTipo as the checks last read it
};
