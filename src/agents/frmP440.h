#pragma once
// "Pagos a Cuenta": an agent's payments on account of car sales, one row of
// 0719PagCta per invoice, with the tax and additional computed from the
// preference rate; the voucher (form 231) is printed or previewed from here.
#include <QDialog>
#include <optional>

#include "agents/ImpresionPagoACuenta.h"
#include "agents/PagosACuenta.h"
#include "core/ventanas/TablaCampos.h"
#include "core/impresion/ImpresionFormulario.h"
#include "platform/ui/Ventanas.h"

class CajaImporte;
class CajaFechaMascara;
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

class frmP440 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit frmP440(QWidget* padre = nullptr);
    ~frmP440() override;
    void AlActivarse() override;

    bool ExisteContribuyente(const QString& cuit);
    void CargaContribuyente();
    // The stored row whose key is on screen (the one printed).
    ClavePagoACuenta ClaveEnPantalla() const;
    QString Modo() const { return tagSalir_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void SeleccionarCUITAgente();
    void ElegirAgente(int fila);
    void CargarGrillaPagosACuenta(const QString& cuit);
    void LimpiarPagoACuenta();
    void HabilitarAlta();
    void HabilitarComprobante();
    void CambiarModoPagoACuenta();
    void SeleccionarComprobante(int fila);
    void Recalcular();
    bool ValidarPagoACuenta();
    bool GrabarPagoACuenta(bool nuevo);
    PagoACuenta PagoEnPantalla() const;
    DatosChequeEnPantalla ChequeEnPantalla() const;
    void CambioCuit();
    void SalirCuit();
    void SalirDocumento();
    void SalirComprobante();
    void SalirFechaFactura();
    void SalirImporte(CajaImporte* caja);
    // The box's refusal when its value is larger than every field it fills can carry.
    std::optional<QString> ExcedeLimite(CajaImporte* caja) const;
    void EntrarDocumento();
    void PintarEntradas(bool disponibles);

    void Agregar();
    void Modificar();
    void Eliminar();
    void VistaPrevia();
    void Imprimir();
    void Salir();
    // Prints the two copies; each one sent switches the mode once.
    void ImprimirPagoACuenta();
    void VistaPreviaPagoACuenta();
    std::optional<FormularioImpreso> Descripcion(const QString& destino);

    TablaCampos<PagoACuenta> campos_;
    TablaCampos<DatosChequeEnPantalla> cheque_;
    QLabel* rotuloCuit_ = nullptr;
    CajaMascara* msknCuit_ = nullptr;
    QToolButton* cmdSeleccionar_ = nullptr;
    QLabel* lblContribuyente_ = nullptr;
    QLineEdit* txtcNombre_ = nullptr;
    QComboBox* cboTipDocum_ = nullptr;
    CajaMascara* msknDocum_ = nullptr;
    QLineEdit* txtcMarca_ = nullptr;
    QLineEdit* txtcModelo_ = nullptr;
    QLineEdit* txtcMotor_ = nullptr;
    QLineEdit* txtcChasis_ = nullptr;
    QComboBox* cbocTipFact_ = nullptr;
    CajaMascara* mskcComp_ = nullptr;
    CajaFechaMascara* mskFecFact_ = nullptr;
    CajaImporte* msknTotFact_ = nullptr;
    CajaImporte* msknMontoImp_ = nullptr;
    QLabel* lblnImpuesto_ = nullptr;
    QLabel* lblnAlicuota_ = nullptr;
    QLabel* lblnAdicional_ = nullptr;
    QLabel* lblnTotalADepositar_ = nullptr;
    CajaMascara* mskChequeNo_ = nullptr;
    CajaMascara* mskChequeBanco_ = nullptr;
    CajaFechaMascara* mskFecha_ = nullptr;
    CajaMascara* mskChequeLocalidad_ = nullptr;
    QTableView* dbgComprobantes_ = nullptr;
    ModeloRegistros* comprobantes_ = nullptr;
    QGroupBox* fraSeleccionarAgente_ = nullptr;
    QTableView* dbgParAgen_ = nullptr;
    ModeloRegistros* agentes_ = nullptr;
    QPushButton* cmdAgregar_ = nullptr;
    QPushButton* cmdModificar_ = nullptr;
    QPushButton* cmdEliminar_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
    ListasVentana* listas_ = nullptr;

    QString tagSalir_ = QStringLiteral("Salir");
    bool activado_ = false;
    bool cargando_ = false;   // the screen is being filled from code: no name-clearing on the CUIT's change
    // The stored row on screen: the one chosen in the grid, or the one last added or saved here.
    std::optional<ClavePagoACuenta> enPantalla_;
};
