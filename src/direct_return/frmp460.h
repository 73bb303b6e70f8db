#pragma once
// "Volante de Pago" (form SI2301): a registered taxpayer's payment voucher for
// one period: up to eleven typed amounts (the 10 % additional is computed),
// their total, the due date proposed from the fiscal calendar, the cheque and
// the payment date. "Actuali&zar" stores it as the taxpayer's one row of
// 0719Pagos; "Im&primir" and "&Vista Previa" print the stored voucher with the
// total, code and symbol of what the window shows. The voucher print window
// frmP380 drives a hidden instance through the public operations below.
#include <QDialog>
#include <array>
#include <optional>

#include "core/ventanas/TablaCampos.h"
#include "direct_return/ImpresionVolante.h"
#include "direct_return/MarcosDirecto.h"
#include "direct_return/VolantePago.h"
#include "platform/ui/Ventanas.h"

class BarraEstadoDirecto;
class CajaFecha;
class CajaImporte;
class CajaMascara;
class ListasVentana;
class Pestanas;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmp460 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit frmp460(QWidget* padre = nullptr);
    void AlActivarse() override;

    // The CUIT the other operations work on (11 digits).
    QString nCuit() const { return nCuit_; }
    void setNCuit(const QString& cuit) { nCuit_ = cuit; }
    CajaMascara* mskCuit() const { return mskCuit_; }

    bool ExisteContribuyente(const QString& cuit);
    bool ExisteBoleta();
    void IniciaFormulario();
    void IniciaForma(bool blnCuit);
    bool AsignarVencimiento();
    // The print-again path: the stored voucher's own due and payment dates back
    // in their boxes, whatever AsignarVencimiento made of them, so the codes and
    // the form print the same dates.
    void FechasDelVolanteGuardado();
    void CompruebaParaAcerarTotales();
    void SumaTodos();

    // Every print is the stored voucher of nCuit, every value from its row. The
    // window's own (VistaPrevia, Imprimir, ImprimirBoleta) refuse, printing
    // nothing, when the screen differs from the stored voucher; the print
    // window's (DesdeAfuera) have no screen of their own to compare.
    void VistaPrevia(const QString& strNombreReporte);
    void Imprimir(const QString& strNombreReporte);
    void ImprimirBoleta(const QString& strNombreReporte, const QString& strAquien);
    bool VistaPreviaDesdeAfuera(const QString& strNombreReporte);
    bool ImprimirDesdeAfuera(const QString& strNombreReporte);

    // What the window shows, as the forms would carry it.
    PantallaVolante Pantalla() const;
    // The voucher a save would store.
    VolantePago VolanteDePantalla() const;

private:
    enum class FinImpresion { Impreso, SinVolante, Rechazado, Error };
    FinImpresion ImprimirVolante(const QString& plantilla, DestinoInforme destino, const QStringList& destinatarios,
                                 bool conPantalla);
    FinImpresion ImprimirVolanteGuardado(const QString& plantilla, DestinoInforme destino,
                                         const QStringList& destinatarios, bool conPantalla);
    FinImpresion ultimaImpresion_ = FinImpresion::Impreso;
    // A value the voucher's forms cannot carry is refused at the save, naming its box.
    bool CabeEnLosFormularios();

    void CargarContribuyente();
    void SalirCuit();
    void CambioCuit();
    void AcerarTotales();
    void Activa();
    void Desactiva();
    void Actualizar();
    bool ValidarVolante();
    bool AdmitirPagina(int pagina);
    void AlCambiarPagina(int pagina);
    void EntrarImporte(CajaImporte* caja);
    void SalirImporte(int indice);
    void CambioImporte(int indice);
    void CambioTotal();
    void CambioFecha(bool vencimiento);
    void CalcularInteres();
    void SalirPeriodo();
    bool PeriodoValido();
    bool HayIngresosBrutos() const;
    std::optional<Importe> ValorDe(const QLineEdit* caja) const;
    void MostrarImporte(QLineEdit* caja, Importe valor);
    void MostrarError(const QString& texto);

    QString nCuit_;
    std::optional<DomicilioVolante> rstContribuyente_;
    bool rstPagosAbierto_ = false;
    std::optional<VolantePago> rstPagos_;
    bool blnExisteContribuyente_ = false;
    bool blnExisteBoleta_ = false;
    bool blnCambioIngBrutos_ = false;
    bool blnCambioPeriodo_ = false;
    // The period (YYYYMM) the amounts on screen belong to: the stored voucher's
    // once shown, the typed one once compared; nullopt after clearing.
    std::optional<int> periodoEnPantalla_;

    // The voucher's fields; the CUIT and the period (its key) are the taxpayer strip's.
    TablaCampos<VolantePago> campos_;
    CajaMascara* mskCuit_ = nullptr;
    QToolButton* cmdSeleccionar_ = nullptr;
    QLabel* lblContribuyente_ = nullptr;
    CajaMascara* mskAno_ = nullptr;
    CajaMascara* mskMes_ = nullptr;
    Pestanas* pestanas_ = nullptr;
    MarcoDomicilio domicilio_;
    CajaMascara* mskNroCheque_ = nullptr;
    CajaFecha* fudFechaCheque_ = nullptr;
    QLineEdit* txtBanco_ = nullptr;
    QLineEdit* txtLocaBanco_ = nullptr;
    std::array<CajaImporte*, CantidadImportesVolante> importes_{};
    CajaImporte* MskTotalAPagar_ = nullptr;
    CajaFecha* fudVencimiento_ = nullptr;
    CajaFecha* fudPago_ = nullptr;
    QPushButton* cmdActualizar_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
    QPushButton* cmdAnterior_ = nullptr;
    QPushButton* cmdSiguiente_ = nullptr;
    BarraEstadoDirecto* barra_ = nullptr;
    QLabel* picPDF_ = nullptr;
    ListasVentana* listas_ = nullptr;
};
