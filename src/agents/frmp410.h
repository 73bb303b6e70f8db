#pragma once
// "Retenciones": a general withholding agent records its withholdings one by
// one (agent, branch, certificate number, supplier, concept, base, date,
// payment), adds, changes, annuls them and prints or previews the certificate.
// The numbering, computation and writes are Retenciones.h; the print is
// ImpresionRetencion.h.
#include <QDialog>
#include <optional>

#include "agents/Retenciones.h"
#include "core/impresion/ImpresionFormulario.h"
#include "core/impresion/PreparacionImpresion.h"
#include "core/ventanas/TablaCampos.h"
#include "platform/ui/Ventanas.h"

class CajaFecha;
class CajaImporte;
class CajaMascara;
class ListasVentana;
class ModeloRegistros;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

class frmp410 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit frmp410(QWidget* padre = nullptr);
    void AlActivarse() override;

    bool ValidarTodo();
    bool HayPagos() const;

private:
    void CargarConceptos();
    void CargarAgentes();
    void CargarProductos();
    void CargarGrillaRetenciones();
    void VaciarGrilla();
    void HabilitarDatos();
    void DeshabilitarDatos();
    void LimpiarDatos();
    void DeshabilitarBotones();
    void HabilitarCheque(bool si);

    void SalirCuit();
    void EntrarSucursal();
    void AsignarSiguienteNumero();
    void NumeroIngresado();
    void SalirCuitProveedor();
    void DatosProveedor(const QString& cuit);
    void ElegirConcepto();
    void AplicarConcepto(int codigo);
    void ElegirProducto();
    void EntrarImporte(QLineEdit* caja);
    void CambioMonto();
    void SalirMonto();
    void SalirPagoEfectivo();
    void SalirPagoCheque();
    // The rate box against the month's return and the certificate (the amount per tonne for concept 22).
    std::optional<QString> ExcedeTasa() const;
    void AvisarLimite(QLineEdit* caja);
    // A save refused because a print the row reaches would fail: names the box.
    void AvisarQueNoImprime(const FalloPreparacion& fallo);
    void CalcularRetencion();
    void TotalPago();
    void MostrarRetencion(const DatosRetencion& d);

    bool PagoCoincide();
    DatosRetencion DatosPantalla() const;
    int Concepto() const;
    int Producto() const;
    QString Cuit() const;
    qlonglong NumeroActual() const;
    // The certificate of the withholding shown; true once it reached its destination.
    bool ImprimirComprobante(qlonglong nRet, bool conPago, DestinoInforme destino);

    void Agregar();
    void Modificar();
    void Anular();
    void Imprimir();
    void VistaPrevia();

    TablaCampos<DatosRetencion> campos_;
    CajaMascara* MECuit_ = nullptr;
    QToolButton* cmdSeleccionar_ = nullptr;
    QLabel* LblRazon_ = nullptr;
    CajaMascara* mskSucursal_ = nullptr;
    CajaMascara* MESecuencia_ = nullptr;
    CajaMascara* MECuitP_ = nullptr;
    QToolButton* CmdProv_ = nullptr;
    QLineEdit* TxtRazonP_ = nullptr;
    QLineEdit* TxtDom_ = nullptr;
    QComboBox* ComboCpto_ = nullptr;
    QLabel* lblProducto_ = nullptr;
    QComboBox* cboProducto_ = nullptr;
    QLabel* lblTasa_ = nullptr;
    QLineEdit* METasa_ = nullptr;
    CajaFecha* MEFecRet_ = nullptr;
    QLabel* lblMonto_ = nullptr;
    CajaImporte* MEMonto_ = nullptr;
    QLineEdit* MEImpuesto_ = nullptr;
    QLineEdit* MEAdicional_ = nullptr;
    QLineEdit* TxtTotalR_ = nullptr;
    CajaImporte* MEPagoE_ = nullptr;
    CajaImporte* MEPagoCh_ = nullptr;
    CajaMascara* MEChequeGiro_ = nullptr;
    CajaFecha* MeFecha_ = nullptr;
    QLineEdit* TxtBancoP_ = nullptr;
    QLineEdit* TxtLocaP_ = nullptr;
    QLineEdit* TxtTotalP_ = nullptr;
    QTableView* DBGReten_ = nullptr;
    ModeloRegistros* DataReten_ = nullptr;
    QPushButton* CmdAgregar_ = nullptr;
    QPushButton* CmdModificar_ = nullptr;
    QPushButton* CmdAnular_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* CmdAyuda_ = nullptr;
    QPushButton* CmdSalir_ = nullptr;
    ListasVentana* listas_ = nullptr;

    bool sinAgente_ = false;        // no agent at load: no withholding opens
    bool enNumero_ = false;         // the number step is running (its own focus moves are not a leave)
    qlonglong nRetActual_ = 0;      // the row found by a lookup (Modificar, Anular, Imprimir act on it)
};
