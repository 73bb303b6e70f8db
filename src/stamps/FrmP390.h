#pragma once
// The stamp agent's monthly return (form SI 2705): agent, period and, for a
// car registry, the due date (sequence) choose the return; its lines are
// computed from the withholding records while the period is open and read
// back once it is closed; paid on account, cheque and Original/Rectificativa
// complete it. "&Actualizar" stores it with the agent's stamp state, and only
// then are "&Imprimir" and "&Vista Previa" enabled: any change of a value the
// print takes disables them again, so a print always shows the stored return.
#include <QDialog>

#include "core/ventanas/TablaCampos.h"
#include "platform/ui/Ventanas.h"
#include "stamps/DeclaracionSellos.h"

class CabeceraAgente;
class CajaFecha;
class CajaMascara;
class ListasVentana;
class ModeloLineasDeclaracion;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;

// What the window shows of a return: every value its print takes.
struct PantallaDeclaracion {
    QString cuit;          // as the CUIT box shows it, with hyphens
    QString razonSocial;
    int ano = 0, mes = 0, sec = 0;
    QDate vencimiento;
    bool original = false, rectificativa = false;
    QString cheque, banco, localidad;
    QDate fechaCheque;     // null when none
    QList<LineaDeclaracion> lineas;
    Importe total, pagado, saldo;
    bool operator==(const PantallaDeclaracion&) const = default;
};

class FrmP390 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit FrmP390(QWidget* padre = nullptr);
    void AlActivarse() override;

    // The Part's operations, public for the window's own events and its tests.
    void RecordToControl(bool preguntar);
    void BlankCab(bool todo);
    void BlankDet(bool conLineas);
    bool ValidoClave();
    bool ValidoFCalen();
    bool ValidoTodo();
    void VeoTotal();
    void VeoTotales();

    // The return in hand and what the window shows of it.
    int TipoAgente() const { return tipoAgente_; }
    int Secuencia() const { return nSec_; }
    TipoDeclaracion Tipo() const;
    ClaveDeclaracion Clave() const;
    PantallaDeclaracion Pantalla() const;
    const ModeloLineasDeclaracion& Lineas() const { return *modelo_; }

    // The print of the stored return: both copies, or the agent's copy on screen.
    void Imprimir(bool vistaPrevia);

private:
    void AlLeerTipo(int tipo);
    int Periodo() const;
    int VeoSecuencia();
    // The week of a chosen car-registry due date, or -2 when it cannot serve (the user was told).
    int SecuenciaDeVencimiento(const QString& respuesta);
    void CargoGrid(const QList<LineaDeclaracion>& lineas);
    void ElegirVencimiento();
    void Actualizar();
    // Nothing was stored: the refused figure's box named and given the focus.
    void AvisarQueNoImprime(const FalloPreparacion& fallo);
    void Eliminar();
    void Seleccionar();
    void Agregar();
    void Modificar();
    void Borrar();
    void MostrarLineas();
    // A value the print takes changed: print waits for the next save.
    void Cambio();
    void HabilitarImpresion(bool si);
    // "Error Nº: n" CR description CR «operation», titled with the application's title.
    void MostrarFallo(const ExcepcionBD& e, const QString& operacion);
    AnteFalloBD AnteFallo(const QString& operacion);
    // The return's stored header as the boxes hold it, under the window's key.
    CabeceraDeclaracion Cabecera() const;

    TablaCampos<CabeceraDeclaracion> campos_;
    int tipoAgente_ = 0;
    int nSec_ = 0;
    int cierre_ = 0;
    std::optional<PantallaDeclaracion> guardado_;   // as the last save left it

    CabeceraAgente* cabecera_ = nullptr;
    ListasVentana* listas_ = nullptr;
    ModeloLineasDeclaracion* modelo_ = nullptr;
    CajaMascara* mskAno_ = nullptr;
    CajaMascara* mskMes_ = nullptr;
    QGroupBox* Frm4_ = nullptr;
    QRadioButton* OptEsc_ = nullptr;
    QRadioButton* OptAut_ = nullptr;
    CajaFecha* TxtFVen_ = nullptr;
    QToolButton* CmdFVen_ = nullptr;
    QRadioButton* Opt1_ = nullptr;
    QRadioButton* Opt2_ = nullptr;
    QLineEdit* TxtNroCheque_ = nullptr;
    QLineEdit* TxtBanco_ = nullptr;
    CajaFecha* TxtFCheque_ = nullptr;
    QLineEdit* TxtLocalidad_ = nullptr;
    QTableView* Grid_ = nullptr;
    QPushButton* CmdAdd_ = nullptr;
    QPushButton* CmdModi_ = nullptr;
    QPushButton* CmdDelete_ = nullptr;
    QLabel* LblTotalGral_ = nullptr;
    QLineEdit* TxtPagado_ = nullptr;
    QLabel* LblTotal_ = nullptr;
    QPushButton* CmdAct_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
    QPushButton* CmdDel_ = nullptr;
    QPushButton* CmdSel_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
};
