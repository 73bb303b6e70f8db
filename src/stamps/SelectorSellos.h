#pragma once
// The frame shared by the stamp pickers: a modal window centred on the screen
// with a read-only grid, "&Seleccionar" and "&Cancelar". Activar shows it and
// answers the fixed-width text of the chosen row, or "" when nothing was
// chosen (cancelled, closed, or the query failed: its error is shown).
// Each picker gives its query, grid columns and answer.
#include <QDialog>
#include <QList>

#include "core/listas/ModeloRegistros.h"

class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

class SelectorSellos : public QDialog {
    Q_OBJECT
public:
    // The answer of the last activation ("" until a row is chosen).
    QString respuesta() const { return respuesta_; }
    QTableView* grilla() const { return grilla_; }

protected:
    SelectorSellos(const QString& nombre, const QString& titulo, QWidget* padre);
    // Replaces the grid's columns and rows.
    void MostrarRegistros(const QList<ColumnaGrilla>& columnas, Registros r);
    // Runs the query; a database error is shown and gives no rows. Empties the answer.
    Registros ConsultarFilas(const std::function<Registros()>& consulta);
    // Shows the window modally and returns the answer.
    QString MostrarYResponder();
    virtual QString Respuesta(const Registros& r, int fila) const = 0;
    // The answer of "&Cancelar" (and of closing): "" unless the picker says otherwise.
    virtual QString RespuestaAlCancelar(const Registros&) const { return {}; }
    void reject() override;
    QVBoxLayout* disposicion_ = nullptr;
    QString mensajeSinFila_ = QStringLiteral("Debe seleccionar un sello.");

private:
    void Seleccionar();
    QTableView* grilla_ = nullptr;
    ModeloRegistros* modelo_ = nullptr;
    QString respuesta_;
};

// The row pickers' header: "C.U.I.T. : " with the CUIT as 00-00000000-0, and the agent's name.
class SelectorFilasAgente : public SelectorSellos {
    Q_OBJECT
public:
    // condicion is a fixed condition over the table's alias e, chosen in code ("e.nTipoOper=1"), never user text.
    QString Activar(qint64 cuit, const char* condicion, const QString& nombreAgente);
    // Loads the rows without showing the window (Activar does it before showing).
    void Cargar(qint64 cuit, const char* condicion, const QString& nombreAgente);

protected:
    SelectorFilasAgente(const QString& nombre, const QString& titulo, QWidget* padre);
    virtual Registros Consultar(qint64 cuit, const QString& condicion) const = 0;
    virtual QList<ColumnaGrilla> Columnas() const = 0;
    qint64 cuit_ = 0;

private:
    QLabel* lblCuit_ = nullptr;
    QLabel* lblRazSoc_ = nullptr;
};

// Grid formats of the stamp pickers: amounts as on the stamp screens ("1825,50"),
// rates in the regional symbols ("1,15") or the text 'Exento', dates "dd/mm/yyyy".
QString FormatoImporteSello(const QVariant& v);
QString FormatoAlicuotaSello(const QVariant& v);
QString FormatoFechaSello(const QVariant& v);
// A number zero-padded on the left to at least `ancho` digits.
QString NumeroRelleno(const QVariant& v, int ancho);
