#pragma once
// "Clientes/Proveedores": the agents' clients and providers (0719Con rows of
// kind 'I'). A CUIT typed or picked from the list is looked up; a new one can
// be added, a stored one changed or deleted. The opener's tag "CP" makes it work.
#include <QDialog>
#include <optional>

#include "agents/ClientesProveedores.h"
#include "core/ventanas/TablaCampos.h"
#include "platform/ui/Ventanas.h"

class CajaMascara;
class ListasVentana;
class ModeloRegistros;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class frmp301 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit frmp301(QWidget* padre = nullptr);

    bool ValidarTodo();
    void AlActivarse() override;

protected:

private:
    void SalirCuit();
    void SalirCalle();
    void SalirLocalidad();
    bool AbreLocalidad(qlonglong codigo);
    void MuestraContribuyente(const DatosClienteProveedor& d);
    void LimpiaCampos();
    // The CUIT too, back to the idle state.
    void LimpiarTodo();
    void HabilitaDomicilio();
    void DeshabilitaDomicilio();
    void EstadoDomicilio(bool habilitado);
    void DeshabilitaBotones();
    void CargarLista();
    void ElegirDeLista();
    void Agregar();
    void Modificar();
    void Eliminar();
    DatosClienteProveedor DatosPantalla() const;
    Reintento AnteFallo(const ExcepcionBD& e, const char* operacion);

    TablaCampos<DatosClienteProveedor> campos_;
    CajaMascara* MECuit_ = nullptr;
    QLineEdit* TxtRazon_ = nullptr;
    CajaMascara* MECodCalle_ = nullptr;
    QLineEdit* lblCalle_ = nullptr;
    CajaMascara* MENro_ = nullptr;
    CajaMascara* MEPiso_ = nullptr;
    CajaMascara* MEDpto_ = nullptr;
    QLineEdit* TxtBarrio_ = nullptr;
    CajaMascara* MELoca_ = nullptr;
    QLabel* LblLoca_ = nullptr;
    QLabel* lblPostal_ = nullptr;
    QLabel* LblProvincia_ = nullptr;
    QTableView* DBGrid1_ = nullptr;
    ModeloRegistros* modelo_ = nullptr;
    QPushButton* CmdAgregar_ = nullptr;
    QPushButton* CmdModificar_ = nullptr;
    QPushButton* CmdEliminar_ = nullptr;
    QPushButton* CmdSalir_ = nullptr;
    QPushButton* CmdAyuda_ = nullptr;
    ListasVentana* listas_ = nullptr;

    bool clientesProveedores_ = false;   // tag "CP" seen
    bool limpiando_ = false;
    bool buscando_ = false;
    // The row as the look-up read it: a change checks it is still the stored one.
    std::optional<DatosClienteProveedor> leido_;
    // The CUIT of the last look-up while its text has not changed: passing
    // through the box again only restores the buttons instead of clearing
    // what the user typed.
    QString cuitBuscado_;
};
