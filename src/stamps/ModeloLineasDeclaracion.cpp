/*
 * Keeps the return window's lines in one list and tells attached views about each change: a full
 * replace resets the model, an append or a removal signals just that row, and an amount change
 * signals only the amount cell. The data serves two columns, the concept and the amount's screen
 * text, right-aligned.
 */
#include "stamps/ModeloLineasDeclaracion.h"

ModeloLineasDeclaracion::ModeloLineasDeclaracion(QObject* padre) : QAbstractTableModel(padre) {}

void ModeloLineasDeclaracion::Reemplazar(QList<LineaDeclaracion> lineas) {
    beginResetModel();
    lineas_ = std::move(lineas);
    endResetModel();
}

// Returns the count after the append: with 3 rows, the new line becomes row 3 and 4 is returned.
int ModeloLineasDeclaracion::AgregarFilaArreglo(const QString& concepto, Importe importe, int clase) {
    const int n = static_cast<int>(lineas_.size());
    beginInsertRows({}, n, n);
    lineas_.append({concepto, importe, clase});
    endInsertRows();
    return n + 1;
}

// An index outside the list leaves the rows and the views untouched.
bool ModeloLineasDeclaracion::BorrarFilaArreglo(int fila) {
    if (fila < 0 || fila >= lineas_.size())
        return false;
    beginRemoveRows({}, fila, fila);
    lineas_.removeAt(fila);
    endRemoveRows();
    return true;
}

void ModeloLineasDeclaracion::CambiarImporte(int fila, Importe importe) {
    if (fila < 0 || fila >= lineas_.size())
        return;
    lineas_[fila].importe = importe;
    // Only column 1 is signalled, since the concept does not change.
    emit dataChanged(index(fila, 1), index(fila, 1));
}

bool ModeloLineasDeclaracion::TieneClase(int clase) const {
    for (const LineaDeclaracion& l : lineas_)
        if (l.clase == clase)
            return true;
    return false;
}

int ModeloLineasDeclaracion::rowCount(const QModelIndex& padre) const {
    // A flat table: any valid parent has no children.
    return padre.isValid() ? 0 : static_cast<int>(lineas_.size());
}

int ModeloLineasDeclaracion::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : 2;
}

QVariant ModeloLineasDeclaracion::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid() || indice.row() >= lineas_.size())
        return {};
    const LineaDeclaracion& l = lineas_.at(indice.row());
    if (rol == Qt::DisplayRole)
        return indice.column() == 0 ? l.concepto : l.importe.TextoPantalla();
    if (rol == Qt::TextAlignmentRole && indice.column() == 1)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModeloLineasDeclaracion::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole)
        return {};
    return seccion == 0 ? QStringLiteral("Concepto") : QStringLiteral("Importe");
}
