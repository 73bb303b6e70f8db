#pragma once
// "Percepciones": the perceptions an agent charged on its vouchers, one row per
// voucher in 0719Percep. The agent is chosen first; then vouchers are added,
// or a grid row is shown to be changed or deleted.
#include <QDialog>
#include <optional>

#include "agents/Percepciones.h"
#include "core/ventanas/TablaCampos.h"
#include "platform/ui/Ventanas.h"

class CajaFecha;
class CajaImporte;
class CajaMascara;
class ListasVentana;
class ModeloRegistros;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

class frmP430 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit frmP430(QWidget* padre = nullptr);

    bool ValidarPercepcion();
    // The amount's refusal when it is larger than every field it fills can carry.
    std::optional<QString> ExcedeLimite() const;
    std::optional<QString> ExcedeTasa() const;
    void AlActivarse() override;

public slots:
    void reject() override;

protected:

private:
    void CargarTiposComprobante();
    void CargarConceptos();
    void SalirCuitAgente();
    void CargarGrillaPercepciones(const QString& cuit);
    void HabilitarControles();
    void CambioCuitCliente();
    void SalirCuitCliente();
    void SalirComprobante();
    void SalirFecha();
    void CambioConcepto();
    void CalcularPercepcion();
    void GrabarPercepcion(bool agregar);
    // A save refused because a month's return would not print: names the box.
    void AvisarQueNoImprime(const FalloPreparacion& fallo, bool delMesQueDeja);
    void MostrarPercepcion();
    void LimpiarPercepcion();
    void CambiarModoPercepcion(const QString& texto);
    void EliminarPercepcion();
    void cmdSalir_Click();
    Percepcion DatosPantalla() const;

    TablaCampos<Percepcion> campos_;
    CajaMascara* msknCuit_ = nullptr;
    QToolButton* cmdSeleccionarContribuyente_ = nullptr;
    QLabel* lblcRazSocial_ = nullptr;
    CajaMascara* msknCuit3_ = nullptr;
    QToolButton* cmdSeleccionarCliente_ = nullptr;
    QLineEdit* txtcRazSoc_ = nullptr;
    QComboBox* cbonTipDocum_ = nullptr;
    CajaMascara* mskNoDocum_ = nullptr;
    QComboBox* cbocTipComp_ = nullptr;
    CajaMascara* mskcComp_ = nullptr;
    CajaFecha* fudFecPer_ = nullptr;
    QComboBox* dbcnCodConcepto_ = nullptr;
    QLabel* lblTasa_ = nullptr;
    CajaImporte* mskMontoImp_ = nullptr;
    QLabel* lblImpuesto_ = nullptr;
    QLabel* lblAdicional_ = nullptr;
    QLabel* lblTotal_ = nullptr;
    QPushButton* cmdAgregar_ = nullptr;
    QPushButton* cmdModificar_ = nullptr;
    QPushButton* cmdEliminar_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
    QGroupBox* fraGrilla_ = nullptr;
    QTableView* dbgComprobantes_ = nullptr;
    ModeloRegistros* modelo_ = nullptr;
    ListasVentana* listas_ = nullptr;

    bool buscarCliente_ = true;   // the client look-up switch
    QString cuitAgente_;          // the agent whose rows the grid holds
    // The row shown in edit mode, as read: a change checks it is still the stored one.
    std::optional<Percepcion> leido_;
};
