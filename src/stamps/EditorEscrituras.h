#pragma once
// The deed withholdings editor: one window for deeds on real estate (FrmP470)
// and for other deeds (FrmP471), which differ only by their design: operation
// kind, captions, grant date and place, rate box, help context, messages.
// The agent and period stay after a save or a delete, for the next deed.
#include <QDialog>

#include "core/ventanas/TablaCampos.h"
#include "platform/ui/Ventanas.h"
#include "stamps/CodigosSellos.h"
#include "stamps/RegistrosSellos.h"

class CabeceraAgente;
class CajaFecha;
class CajaMascara;
class ListasVentana;
class OpcionesCalculo;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

struct DisenoEscritura {
    QString nombre, titulo;
    TipoOperacion tipoOper;
    const char* condicionSelector;   // the deed picker's fixed condition
    QString rotuloValor, rotuloVigente;
    bool conOtorgamiento;             // grant date and place
    int largoAlicuota;
    QString alicuotaFija;             // the rate box under "Valor Fijo"
    bool formateaImpuestoAlSalir;
    QString faltaValor, faltaVigente;
    int contextoAyuda;
};

class EditorEscrituras : public QDialog, public Activable {
    Q_OBJECT
public:
    EditorEscrituras(DisenoEscritura diseno, QWidget* padre);
    void AlActivarse() override;

    // The Part's operations, public for the window's own events and its tests.
    bool ValidoClave();
    bool ValidoTodo();
    void RecordToControl();
    void BlankCab(bool todo);
    void BlankDet();
    void CalculoImpuesto();
    void VeoTotal();

private:
    void ElegirNaturaleza();
    void Actualizar();
    void Eliminar();
    void Seleccionar();
    // Shown only after the commit: the success message, then the deed is cleared.
    void Realizado(const QString& mensaje);
    ClaveEscritura Clave() const;
    int Periodo() const;

    DisenoEscritura d_;
    TablaCampos<FilaEscritura> campos_;
    CabeceraAgente* cabecera_ = nullptr;
    ListasVentana* listas_ = nullptr;
    OpcionesCalculo* opciones_ = nullptr;
    CajaMascara* mskAno_ = nullptr;
    CajaMascara* mskMes_ = nullptr;
    QLineEdit* TxtEscritura_ = nullptr;
    QLineEdit* TxtFolio_ = nullptr;
    QLineEdit* TxtDia_ = nullptr;
    QComboBox* DBCNaturaleza_ = nullptr;
    QLineEdit* TxtEncuadre_ = nullptr;
    QLineEdit* TxtObservaciones_ = nullptr;
    CajaFecha* TxtFOtor_ = nullptr;
    QLineEdit* TxtLugar_ = nullptr;
    QLineEdit* TxtValor_ = nullptr;
    QLineEdit* TxtVigente_ = nullptr;
    QLineEdit* TxtImpuesto_ = nullptr;
    QLineEdit* TxtFojas_ = nullptr;
    QLabel* LblTotal_ = nullptr;
    QPushButton* cmdAct_ = nullptr;
    QPushButton* cmdEliminar_ = nullptr;
    QPushButton* CmdSel_ = nullptr;
};

// Deeds on real estate (operation kind 1).
class FrmP470 : public EditorEscrituras {
    Q_OBJECT
public:
    explicit FrmP470(QWidget* padre = nullptr);
};

// Other deeds (operation kind 2), with grant date and place.
class FrmP471 : public EditorEscrituras {
    Q_OBJECT
public:
    explicit FrmP471(QWidget* padre = nullptr);
};
