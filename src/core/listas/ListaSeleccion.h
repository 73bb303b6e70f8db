#pragma once
// Shared base of the pick-lists: a search box over a read-only grid, previous
// and next match, and the answer written to the clipboard as a tagged record.
#include <QDialog>

#include "core/listas/ModeloRegistros.h"

class QLineEdit;
class QTableView;
class QPushButton;

// The statement that lists a pick-list's rows; its values bound, never spliced.
struct ConsultaLista {
    QString sql;
    QVariantList params;
};

class ListaSeleccion : public QDialog {
    Q_OBJECT
public:
    enum class SinCoincidencia { UltimaFila, PrimeraFila };

    // Current row of the grid, -1 when the list is empty.
    int FilaActual() const;
    int CantidadFilas() const;
    const ModeloRegistros& Modelo() const { return *modelo_; }

    // Loads the rows (the first show does it); true when the query ran.
    bool Cargar();

    // Writes the current row's record and closes the list.
    void Responder();

protected:
    struct Definicion {
        QString nombre;          // objectName of the window
        QString titulo;          // caption
        QList<ColumnaGrilla> columnas;
        QString campoBusqueda;
        SinCoincidencia sinCoincidencia = SinCoincidencia::UltimaFila;
        QString etiqueta;        // clipboard tag
        QString mensajeVacio;    // shown when there are no rows; empty: nothing special
        bool conAceptar = false; // taxpayer list: "Aceptar" as the default button
        QStringList otrosCampos; // fields the answer reads besides the grid's
    };

    ListaSeleccion(Definicion def, QWidget* padre);

    // The rows to list: read forward-only, keeping the grid's fields and otrosCampos.
    virtual ConsultaLista ConsultaFilas() const = 0;
    // The record's fields for a row.
    virtual QStringList CamposRespuesta(int fila) const = 0;

    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Buscar();
    void MoverCoincidencia(int paso);
    bool Coincide(int fila, const QString& buscado) const;
    void IrAFila(int fila);

    Definicion def_;
    ModeloRegistros* modelo_;
    QLineEdit* txtBuscar_;
    QTableView* grilla_;
    QPushButton* cmdAnterior_;
    QPushButton* cmdSiguiente_;
    QPushButton* cmdCancelar_;
    QPushButton* cmdAceptar_ = nullptr;
    int columnaBusqueda_ = -1;
    bool cargada_ = false;
};

// Text compared by the incremental search: case and accents ignored (ñ kept apart from n).
QString TextoComparable(const QString& s);
