#pragma once
// "Formulario SI2201": a direct taxpayer's monthly return. The taxpayer and the
// period load the last saved return with the lines it declared (or, for a new
// return, the proposed payments on account and the taxpayer's activities; for
// one stored before its lines were kept, the activities proposed beside the
// additional it stored, and a save that changes that additional asks first);
// every change of a base, rate or amount computes the totals and the
// late-payment estimate again; "Actuali&zar" stores the return, its lines,
// the activity amounts and the annex period in one transaction, and only once
// it committed are "&Vista Previa" and "Im&primir" enabled. The return print
// window drives a hidden instance through LimpiarForma and CargarForma after
// writing the CUIT, year and month into its boxes.
#include <QDialog>
#include <array>

#include "direct_return/DeclaracionDirecta.h"
#include "direct_return/ImpresionDeclaracion.h"
#include "core/ventanas/TablaCampos.h"
#include "direct_return/MarcosDirecto.h"
#include "platform/ui/Ventanas.h"

class BarraEstadoDirecto;
class CabeceraPeriodo;
class CajaFecha;
class CajaImporte;
class CajaMascara;
class ListasVentana;
class PestanaAnexo;
class Pestanas;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

class frmp210a : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit frmp210a(QWidget* padre = nullptr);
    void AlActivarse() override;

    // Public for the print window and the window's own events.
    void LimpiarForma();
    void CargarForma();
    void CalcularTotales();
    void CalcularInteres();
    void MostrarMensaje(const QString& texto, int panel);
    // The stored return of the CUIT and period shown, every value from the
    // stored rows: 0 to the screen, 1 to the printer (two copies). Refused, with
    // nothing printed, when the screen differs from the stored return or the
    // annexes changed since it was saved. True when the first copy reached the report engine.
    bool Imprimir(int intDestino);
    // One annex of the stored return, "R" withholdings or "P" perceptions, with
    // the same refusals: 0 to the screen, 1 to the printer (two copies). A
    // period without rows of the kind prints nothing and says nothing.
    void ImprimirAnexoReP(int intDestino, const QString& strTipReg);
    // "Im&primir": the return and then both annexes to the printer, whatever
    // the return's print gave, once the refusals passed.
    void ImprimirConAnexos();
    // The print window's reprint of the stored return of the boxes' CUIT and
    // period, through the same print: nothing on screen is compared (nothing
    // was typed there); annexes changed since the save refuse it with
    // `mensajeAnexos`, titled `titulo`, and so does a return stored before its
    // lines were kept, saying whether the taxpayer's activities still give it.
    void Reimprimir(int intDestino, bool conAnexos, const QString& titulo, const QString& mensajeAnexos);

    CajaMascara* mskCuit() const { return mskCuit_; }
    CajaMascara* mskAno() const { return mskAno_; }
    CajaMascara* mskMes() const { return mskMes_; }
    // The return loaded by the last CargarForma that ran to its end.
    bool Cargada() const { return cargada_; }

private:
    struct Renglon {
        QLabel* codigo = nullptr;     // lblnCodRubro
        QLabel* nombre = nullptr;     // lblcNomRubro
        CajaImporte* monto = nullptr;       // txtMonto
        CajaImporte* alicuota = nullptr;    // txtAlicuota
        QLabel* impuesto = nullptr;   // lblImpuesto
    };

    void BuscarContribuyente();
    void LlenarDomicilio();
    void AlSalirPeriodo();
    void BloquearPeriodo();
    void CargarBoleta();
    bool CargarRubros();
    void AlCambiarCuit();
    void EntrarImporte(CajaImporte* caja);
    void CambioImporte(CajaImporte* caja);
    void SalirImporte(CajaImporte* caja);
    void CambioRenglon(int i);
    void SalirAlicuota(int i);
    void CambioFecha();
    // "&Importar" of an annex tab: the agents' annex files of the taxpayer and period, then the return loaded again.
    void ImportarAnexo(PestanaAnexo* anexo);
    bool AdmitirPestana(int i);
    void AlCambiarPestana(int i);
    void Actualizar();
    bool ValidarGrabacion();
    BoletaDirecta BoletaDePantalla() const;
    QList<ImportesActividad> ActividadesDePantalla() const;
    // The return as a save would store it, with the annex sums shown.
    DeclaracionDirectaGuardada DeclaracionDePantalla() const;
    // A value the return's forms cannot carry is refused at the save, naming its box.
    bool CabeEnLosFormularios();
    // The stored return to print, or nullopt once the refusal was shown:
    // none stored, annexes changed since the save, (conPantalla) the screen
    // not equal to the stored return, or one stored without its lines that
    // no print may pass off as its own lines (GuardadaSinRenglones).
    std::optional<DeclaracionDirectaGuardada> DeclaracionParaImprimir(bool conPantalla, const QString& titulo,
                                                                const QString& mensajeAnexos);
    bool ImprimirDeclaracion(int intDestino, bool conPantalla, bool conAnexos, const QString& titulo,
                             const QString& mensajeAnexos);
    ResultadoImpresion ImprimirGuardada(const DeclaracionDirectaGuardada& d, int intDestino);
    void ImprimirAnexoGuardado(const DeclaracionDirectaGuardada& d, int intDestino, TipoAnexo tipo);
    // The refusal of a print: the save enabled and focused, since saving is what mends it.
    void RechazarImpresion(const QString& mensaje, const QString& titulo, bool conPantalla);
    // Where the annexes of withholdings and perceptions suffered enter the
    // computation: the sums of the taxpayer's 0719ReP rows of the period.
    std::pair<Importe, Importe> SumasAnexos() const;
    void MostrarImporte(QWidget* control, Importe valor);
    qint64 Cuit() const;
    int Periodo() const;
    bool HayCuit() const;

    bool silencio_ = false;     // clearing or loading: the change handlers do nothing
    bool encontrado_ = false;   // the CUIT check found a registered taxpayer
    bool cargada_ = false;
    // The additional of the loaded period's return stored without its lines; nullopt for any other.
    std::optional<Importe> adicionalGrabado_;
    QString carpetaCampestra_;

    // The return's fields; the CUIT and the period (its key) are the taxpayer strip's, the activity rows a grid.
    TablaCampos<BoletaDirecta> campos_;
    CabeceraPeriodo* cabecera_ = nullptr;
    ListasVentana* listas_ = nullptr;
    Pestanas* pestanas_ = nullptr;
    CajaMascara* mskCuit_ = nullptr;
    QToolButton* cmdSeleccionar_ = nullptr;
    QLabel* lblContribuyente_ = nullptr;
    CajaMascara* mskAno_ = nullptr;
    CajaMascara* mskMes_ = nullptr;
    std::array<QLabel*, 3> lblCabecera_{};   // lbl(0) to lbl(2)
    MarcoDomicilio domicilio_;
    QRadioButton* optOriginal_ = nullptr;
    QRadioButton* optRectificativa_ = nullptr;
    CajaMascara* mskNroCheque_ = nullptr;
    CajaFecha* fudFechaCheque_ = nullptr;
    QLineEdit* txtBanco_ = nullptr;
    QLineEdit* txtLocaBanco_ = nullptr;
    CajaFecha* fudVencimiento_ = nullptr;
    CajaFecha* fudPago_ = nullptr;
    QWidget* picRubros_ = nullptr;
    QLabel* lblSinRenglones_ = nullptr;
    std::array<Renglon, kRenglonesActividad> renglones_{};
    QLabel* lblIngresos_ = nullptr;
    QLabel* lblAdicional_ = nullptr;
    CajaImporte* txtPagoACuenta_ = nullptr;
    CajaImporte* txtSaldoAnterior_ = nullptr;
    QLabel* lblRetenciones_ = nullptr;
    QLabel* lblPercepciones_ = nullptr;
    QLabel* lblRotuloSaldo_ = nullptr;   // lbl(23)
    QLabel* lblSaldo_ = nullptr;
    CajaImporte* txtFSP_ = nullptr;
    QLabel* lblFondoSP_ = nullptr;
    CajaImporte* txtnAporteSolidario_ = nullptr;
    QLabel* lblTotal_ = nullptr;
    std::array<PestanaAnexo*, 2> anexos_{};   // withholdings, perceptions
    QList<QLabel*> valores_;   // the labels that clearing empties
    QPushButton* cmdAnterior_ = nullptr;
    QPushButton* cmdSiguiente_ = nullptr;
    QPushButton* cmdActualizar_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
    BarraEstadoDirecto* barra_ = nullptr;
};
