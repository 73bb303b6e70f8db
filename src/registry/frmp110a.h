#pragma once
// "Iniciación de Actividades" (form 2263): a registered taxpayer's start of
// activities on four pages: the real domicile; legal form, contract,
// commercial registry, VAT regime, taxes with the employee count and the
// stamp-agent kind; activities with the book-keeping place; up to five
// partners. "Actuali&zar" validates and stores it, "Im&primir" prints what
// was stored with its PDF417 symbol.
#include <QList>

#include "registry/FormularioRegistro.h"
#include "registry/InicioActividades.h"

class CajaFecha;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QRadioButton;
class SelectorActividades;

class frmp110a : public FormularioRegistro {
    Q_OBJECT
public:
    enum Pagina { PaginaDomicilio = 0, PaginaForma = 1, PaginaActividades = 2, PaginaSocios = 3 };

    explicit frmp110a(QWidget* padre = nullptr);

    bool ValidarFormulario() override;
    SelectorActividades* selector() const { return selector_; }
    // "/" before the last digit (insertar), or that character removed.
    static QString FormatearDigito(const QString& texto, bool insertar);

protected:
    void CargarDatos() override;
    bool GrabarFormulario() override;
    void ImprimirFormulario() override;
    void LimpiarPropio() override;
    void PrimeraActivacion() override;
    QWidget* FocoTrasContribuyente() override;
    QWidget* FocoTrasLista(QToolButton* boton) override;
    void RecibirLocalidadElegida() override;
    void AntesListaLocalidad() override { destinoLocalidad_ = DestinoLocalidad::Real; }

private:
    void ConstruirEncabezado();
    void ConstruirForma(QWidget* pagina);
    void ConstruirActividades(QWidget* pagina);
    void ConstruirSocios(QWidget* pagina);
    void CambioFormaJuridica();
    void CambioImpuesto(int fila);
    void MostrarPaginaSocios();
    void SalirNumeroConDigito(QLineEdit* caja, const QString& mensaje);
    void SalirFecha(CajaFecha* f);
    void SalirLocalidadRegistro();
    bool ValidarEmpleados() const;
    bool SinActividades() const;
    int SocioIncompleto() const;
    bool ImpuestoMarcado(int codigo) const;
    QList<int> ImpuestosMarcados() const;
    RegistroInicioActiv RegistroPantalla() const;
    QList<SocioInicio> SociosPantalla() const;
    void LimpiarSocios();

    // The form's own fields of the InicioActiv row (the load goes by control name: CargarPorNombre).
    TablaCampos<RegistroInicioActiv> campos_;
    CajaFecha* fudfInicioAct_ = nullptr;
    QComboBox* cbonTipoDocum_ = nullptr;
    CajaMascara* msknDocum_ = nullptr;
    QLineEdit* txtnCtaCte_ = nullptr;
    QLineEdit* txtnInscripcion_ = nullptr;
    QComboBox* cbonForJuridica_ = nullptr;
    CajaMascara* msknQLocales_ = nullptr;
    QGroupBox* fraContrato_ = nullptr;
    CajaFecha* fudfContSocial_ = nullptr;
    CajaMascara* msknAnoDura_ = nullptr;
    CajaMascara* fudcCierreEjer_ = nullptr;
    QGroupBox* fraRegistro_ = nullptr;
    CajaFecha* fudfInscRegCom_ = nullptr;
    QLineEdit* txtcInscRegCom_ = nullptr;
    CajaMascara* msknLocaRegCom_ = nullptr;
    QToolButton* cmdSeleccionarLocaRegCom_ = nullptr;
    QLabel* lblLocaRegCom_ = nullptr;
    QComboBox* cbonTipoIVA_ = nullptr;
    QListWidget* lstImpuesto_ = nullptr;
    QLabel* lblQEmpl_ = nullptr;
    CajaMascara* msknQEmpl_ = nullptr;
    SelectorActividades* selector_ = nullptr;
    QCheckBox* chkLContab_ = nullptr;
    QLabel* lblLugar_ = nullptr;
    QLineEdit* txtcLugConta_ = nullptr;
    QList<QLineEdit*> txtcAyNSoc_, txtcFuncSoc_, txtcDomiSoc_;
    QList<CajaMascara*> msknCuitSoc_;
    QList<int> impuestosOfrecidos_;
    // Which locality box the locality pick-list answers: none until a list was
    // opened, then the real domicile's or the registry's, whichever opened last.
    enum class DestinoLocalidad { Ninguno, Real, Registro };
    DestinoLocalidad destinoLocalidad_ = DestinoLocalidad::Ninguno;
};
