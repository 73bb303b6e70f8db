#include "core/listas/ModeloRegistros.h"

#include "core/listas/SeleccionPortapapeles.h"

ModeloRegistros::ModeloRegistros(QList<ColumnaGrilla> columnas, QObject* padre)
    : QAbstractTableModel(padre), columnas_(std::move(columnas)) {}

void ModeloRegistros::setRegistros(Registros r) {
    beginResetModel();
    registros_ = std::move(r);
    indices_.clear();
    for (const ColumnaGrilla& c : columnas_)
        indices_ << registros_.indice(c.campo);
    endResetModel();
}

void ModeloRegistros::Cargar(BaseDatos& bd, const QString& sql, const QVariantList& params,
                             const QStringList& otrosCampos) {
    QStringList buscados;
    for (const ColumnaGrilla& c : columnas_)
        buscados << c.campo;
    buscados << otrosCampos;
    Registros r;
    QList<int> origen;   // column of the statement for each kept field
    bool primera = true;
    bd.Recorrer(sql, params, [&](const QStringList& campos, const QVariantList& fila) {
        if (primera) {
            primera = false;
            for (const QString& b : buscados)
                for (int i = 0; i < campos.size(); ++i)
                    if (campos.at(i).compare(b, Qt::CaseInsensitive) == 0) {
                        if (!origen.contains(i)) {
                            origen << i;
                            r.campos << campos.at(i);
                        }
                        break;
                    }
        }
        QVariantList valores;
        valores.reserve(origen.size());
        for (const int i : origen)
            valores << fila.at(i);
        r.filas.append(std::move(valores));
        return true;
    });
    setRegistros(std::move(r));
}

void ModeloRegistros::limpiar() {
    setRegistros(Registros{});
}

void ModeloRegistros::setTitulo(int columna, const QString& titulo) {
    if (columna < 0 || columna >= columnas_.size())
        return;
    columnas_[columna].titulo = titulo;
    emit headerDataChanged(Qt::Horizontal, columna, columna);
}

QVariant ModeloRegistros::valor(int fila, int columna) const {
    if (fila < 0 || fila >= registros_.cantidad() || columna < 0 || columna >= indices_.size()
        || indices_[columna] < 0)
        return {};
    return registros_.valor(fila, indices_[columna]);
}

QString ModeloRegistros::texto(int fila, int columna) const {
    const QVariant v = valor(fila, columna);
    const auto& f = columnas_.at(columna).formato;
    return f ? f(v) : SeleccionPortapapeles::TextoCampo(v);
}

int ModeloRegistros::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : registros_.cantidad();
}

int ModeloRegistros::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : columnas_.size();
}

QVariant ModeloRegistros::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid() || rol != Qt::DisplayRole)
        return {};
    return texto(indice.row(), indice.column());
}

QVariant ModeloRegistros::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (rol != Qt::DisplayRole)
        return {};
    if (orientacion == Qt::Horizontal)
        return seccion >= 0 && seccion < columnas_.size() ? QVariant(columnas_[seccion].titulo) : QVariant();
    return {};
}
