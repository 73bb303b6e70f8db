#pragma once
// One annex tab of the direct return ("Retenciones" or "Percepciones"): the
// agent's CUIT box, the amount box, "&Importar" and the grid of the period's
// rows in load order. Typing a CUIT searches the grid; leaving the box adds a
// row for that agent (numbered after the greatest order) and leaving the
// amount box writes the amount into that row and goes back for the next
// agent; a double-click or Enter on a row opens its amount for change; the
// Delete key deletes the current row. The window gives the taxpayer and the
// period, the status panels and the totals' computation after each change.
//   retenciones_ = new PestanaAnexo(pagina, TipoAnexo::Retencion, {
//       .cuit = [this] { return Cuit(); }, .periodo = [this] { return Periodo(); },
//       .mensaje = [this](const QString& t, int p) { MostrarMensaje(t, p); },
//       .alCambiar = [this] { CalcularTotales(); }});
//   retenciones_->Cargar();      // the grid of the taxpayer and period of the window
//   retenciones_->Habilitar(true);
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "direct_return/AnexosDeclaracion.h"

class CajaImporte;
class CajaMascara;
class ModeloRegistros;
class QPushButton;
class QTableView;
class QWidget;

class PestanaAnexo : public QObject {
    Q_OBJECT
public:
    struct Entorno {
        std::function<qint64()> cuit;                          // the taxpayer
        std::function<int()> periodo;                          // YYYYMM of the year and month boxes
        std::function<void(const QString&, int)> mensaje;      // status panel 1 to 3
        std::function<void()> alCambiar;                       // after a row was added, changed or deleted
    };

    PestanaAnexo(QWidget* pagina, TipoAnexo tipo, Entorno entorno);

    // The grid bound to the taxpayer's rows of the period (CUIT 0 and period 0:
    // no rows); the row at hand is forgotten. Throws ExcepcionBD.
    void Cargar();
    void Vaciar();
    // The CUIT box, the amount box and the grid.
    void Habilitar(bool si);

    TipoAnexo tipo() const { return tipo_; }
    // "Retenciones" or "Percepciones": the tab's caption.
    QString Titulo() const;
    CajaMascara* cuitAgente() const { return cuit_; }
    CajaImporte* importe() const { return importe_; }
    QPushButton* cmdImportar() const { return importar_; }
    QTableView* grilla() const { return grilla_; }

    // The window's steps, public for its events and its tests.
    void Buscar();                 // a key released in the CUIT box
    void AlSalirCuit();            // adding a row
    // A row refused because the annex would no longer print: says why and what
    // was not stored (the agent being added, or the amount written), the focus on `control`.
    enum class Rechazado { Agente, Importe };
    void AvisarQueNoImprime(const FalloPreparacion& fallo, QWidget* control, Rechazado rechazado);
    // After a change stored: an annex an older version left past its form is
    // reduced change by change, each saying how far it still is from printing.
    void AvisarSiSigueSinCaber();
    void AlSalirImporte();         // writing the amount
    void Editar();                 // double-click, Enter
    void EliminarFilaActual();     // the Delete key: no question
    void EliminarConPregunta();    // the grid's own deletion: asks first

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    AnexoDeclaracion Anexo() const;
    int FilaActual() const;
    qlonglong IdFila(int fila) const;
    void Recargar(std::optional<qlonglong> actual);
    void MostrarUltimoOrden();
    void Eliminar(int fila);

    TipoAnexo tipo_;
    Entorno entorno_;
    CajaMascara* cuit_ = nullptr;
    CajaImporte* importe_ = nullptr;
    QPushButton* importar_ = nullptr;
    QTableView* grilla_ = nullptr;
    ModeloRegistros* modelo_ = nullptr;
    qint64 cuitCargado_ = 0;
    int periodoCargado_ = 0;

    // The row at hand: its agent (found by the search, being edited or just
    // added; "" when none) and the stored row an amount goes into.
    QString cuitFila_;
    std::optional<qlonglong> fila_;
    bool editando_ = false;
};
