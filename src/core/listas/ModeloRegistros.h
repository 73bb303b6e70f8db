#pragma once
// Read-only grid model over a snapshot (Registros): fixed columns, each with
// its caption, the field it shows and how the value is written. Cargar reads
// the rows forward-only and keeps only the values the grid (and its caller)
// use, so a wide table listed in full costs a few values a row, not all of them.
#include <QAbstractTableModel>
#include <QList>
#include <functional>

#include "platform/db/BaseDatos.h"

struct ColumnaGrilla {
    QString titulo;
    QString campo;
    // Text shown for a value; empty: the value's plain text (Null shows "").
    std::function<QString(const QVariant&)> formato = {};
};

class ModeloRegistros : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloRegistros(QList<ColumnaGrilla> columnas, QObject* padre = nullptr);

    void setRegistros(Registros r);
    // Streams the statement's rows into the model, keeping the grid's fields
    // and `otrosCampos` (names ignoring case; a field the statement lacks is
    // left out). Throws ExcepcionBD; the model is left as it was on failure.
    void Cargar(BaseDatos& bd, const QString& sql, const QVariantList& params = {},
                const QStringList& otrosCampos = {});
    void limpiar();
    const Registros& registros() const { return registros_; }
    void setTitulo(int columna, const QString& titulo);

    // Stored value of a row under a grid column.
    QVariant valor(int fila, int columna) const;
    QString texto(int fila, int columna) const;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

private:
    QList<ColumnaGrilla> columnas_;
    QList<int> indices_;   // column of the snapshot for each grid column, -1 when missing
    Registros registros_;
};
