#pragma once
// "Altas y Bajas de Actividades" (form 2267): for a registered taxpayer, the
// taxes and activities added ("Alta") or removed ("Baja") with their dates,
// the real domicile, the employees, the VAT regime and the stamp-agent kind.
// "Actuali&zar" validates and applies each movement, "Im&primir" prints the
// form with its PDF417 symbol.
#include <QList>

#include "registry/AltasBajas.h"
#include "registry/ImpresionAltasBajas.h"
#include "registry/FormularioRegistro.h"

class CajaFecha;
class QCheckBox;
class QComboBox;
class SelectorActividades;

class frmP110b : public FormularioRegistro {
    Q_OBJECT
public:
    enum Pagina { PaginaDomicilio = 0, PaginaImpuestos = 1, PaginaActividades = 2 };

    explicit frmP110b(QWidget* padre = nullptr);

    bool ValidarFormulario() override;
    SelectorActividades* selector() const { return selector_; }
    int CantidadImpuestos() const { return int(codigos_.size()); }

protected:
    void CargarDatos() override;
    bool GrabarFormulario() override;
    void ImprimirFormulario() override;
    void LimpiarPropio() override;
    void PrimeraActivacion() override;
    QWidget* FocoTrasContribuyente() override { return nullptr; }
    QWidget* FocoTrasLista(QToolButton* boton) override;
    bool ActivacionTerminaSinCuit() const override { return true; }
    void RecibirPropio() override;

private:
    void CargaImpuestos(QWidget* marco);
    void CambioMovimiento(int fila);
    void PonerSinMovimiento(int fila);
    int FilaImpuesto(int codigo) const;
    Movimiento MovimientoDe(int fila) const;
    bool ValidaEmpleados() const;
    QList<MovimientoImpuesto> ImpuestosPantalla() const;
    QList<MovimientoActividad> ActividadesPantalla() const;
    RegistroAltasBajas RegistroPantalla() const;
    // What the print reads from the screen, the movements flag given.
    PantallaAltasBajas Pantalla(bool conMovimientos) const;

    // The form's own fields of its InicioActiv row (the load goes by control name: CargarPorNombre).
    TablaCampos<RegistroAltasBajas> campos_;
    QComboBox* cbonTipoIVA_ = nullptr;
    QList<QCheckBox*> chkImpuesto_;
    QList<QComboBox*> cboAltaBaja_;
    QList<CajaFecha*> fudAltaBaja_;
    QList<int> codigos_;   // each tax row's nImpuesto
    QLabel* lblEmpleados_ = nullptr;
    CajaMascara* msknQEmpl_ = nullptr;
    SelectorActividades* selector_ = nullptr;
    // The employees loaded with the taxpayer, put back by tax 2's "Alta".
    int empleadosRecordados_ = 0;
    // What the last save left in DetTemporal, for the print's query.
    bool conMovimientos_ = false;
};
