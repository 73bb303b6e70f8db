#pragma once
// "Contribuyentes": the registry's own taxpayers and agents. A CUIT typed or
// picked is looked up (kind 'D'); a new one can be added, a registered one
// changed or deleted. Tab 1 holds the legal domicile, tab 2 the activities.
#include <QDialog>

#include "platform/ui/Ventanas.h"
#include "core/ventanas/TablaCampos.h"
#include "registry/Contribuyentes.h"
#include "registry/SelectorActividades.h"

class CajaMascara;
class ListasVentana;
class Pestanas;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;

class frmp110 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit frmp110(QWidget* padre = nullptr);

    bool ValidarTodo();
    void AlActivarse() override;

    SelectorActividades* selector() const { return selector_; }

private:
    enum class Busqueda { Hallada, Ausente, Fallida };

    void ConstruirDomicilio(QWidget* pagina);
    void LimpiarCampos(bool todo);
    void MostrarContribuyente(const DatosContribuyente& d);
    Busqueda MostrarLocalidad(const QString& codigo);
    void ParAgen_Forma(const QString& cuit);
    void HabilitarDomicilio();
    void DeshabilitarDomicilio();
    void DeshabilitarBotones();
    bool HayActividades() const;
    void BuscarCuit();
    void SalirCalle();
    void SalirLocalidad();
    void Agregar();
    void Modificar();
    void Eliminar();
    Reintento AnteFallo(const ExcepcionBD& e);
    DatosContribuyente DatosPantalla() const;

    // The name above the pages (its refusal a notice) and the legal domicile's fields.
    TablaCampos<DatosContribuyente> cabecera_;
    TablaCampos<DatosContribuyente> campos_;
    CajaMascara* MECuit_ = nullptr;
    QToolButton* cmdSeleccionar_ = nullptr;
    QLineEdit* TxtRazon_ = nullptr;
    Pestanas* pestanas_ = nullptr;
    ListasVentana* listas_ = nullptr;
    CajaMascara* MECodCalle_ = nullptr;
    QToolButton* cmdSeleccionarCalle_ = nullptr;
    QLineEdit* lblCalle_ = nullptr;
    CajaMascara* MENro_ = nullptr;
    CajaMascara* MEPiso_ = nullptr;
    CajaMascara* MEDpto_ = nullptr;
    QLineEdit* TxtBarrio_ = nullptr;
    QLineEdit* txtcEstPostalR_ = nullptr;
    QLineEdit* txtcTelR_ = nullptr;
    CajaMascara* MELoca_ = nullptr;
    QToolButton* cmdSeleccionarLocalidad_ = nullptr;
    QLabel* LblLoca_ = nullptr;
    QLabel* lblPostal_ = nullptr;
    QLabel* LblProvincia_ = nullptr;
    SelectorActividades* selector_ = nullptr;
    QPushButton* CmdAgregar_ = nullptr;
    QPushButton* CmdEliminar_ = nullptr;
    QPushButton* CmdModificar_ = nullptr;
    QPushButton* CmdAyuda_ = nullptr;
    QPushButton* CmdSalir_ = nullptr;
    QStatusBar* sbr110_ = nullptr;
    QProgressBar* prgActividades_ = nullptr;

    bool arbolCargado_ = false;
    bool limpiando_ = false;
    bool buscando_ = false;
    // The taxpayer's row as the look-up read it: a save checks it is still the stored one.
    std::optional<DatosContribuyente> leido_;
    // The CUIT of the last look-up while its text has not changed since, and
    // whether it was registered: passing through the box again (the focus
    // moved by a message or a disabled page) does not look it up anew, which
    // would clear what the user typed.
    QString cuitBuscado_;
    bool registrado_ = false;
};
