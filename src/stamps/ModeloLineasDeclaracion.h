#pragma once
// The line table of the stamp return window and the grid's model over it:
// an ordered list of lines (concept, amount, class code) shown as the columns
// "Concepto" and "Importe" ("0,00"); the class code is not shown. Rows are
// appended at the end and removed one at a time (later rows move up); the
// grid's own edit and delete are not offered, so lines change only through
// the window's buttons and their class test.
//   modelo_ = new ModeloLineasDeclaracion(this);
//   grilla->setModel(modelo_);
//   modelo_->Reemplazar(LineasDeGrilla(...));
//   modelo_->AgregarFilaArreglo("Clase cinco", importe, 5);
#include <QAbstractTableModel>
#include <QList>

#include "stamps/DeclaracionSellos.h"

class ModeloLineasDeclaracion : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloLineasDeclaracion(QObject* padre = nullptr);

    const QList<LineaDeclaracion>& Lineas() const { return lineas_; }
    const LineaDeclaracion& Linea(int fila) const { return lineas_.at(fila); }
    void Reemplazar(QList<LineaDeclaracion> lineas);
    void Vaciar() { Reemplazar({}); }
    // Appends a line at the end; returns the new row count.
    int AgregarFilaArreglo(const QString& concepto, Importe importe, int clase);
    // Removes the row; false (nothing changed) when there is no such row.
    bool BorrarFilaArreglo(int fila);
    void CambiarImporte(int fila, Importe importe);
    // Whether a line of that class is in the table.
    bool TieneClase(int clase) const;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

private:
    QList<LineaDeclaracion> lineas_;
};
