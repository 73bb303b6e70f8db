#pragma once
// Read-only grid model over a snapshot (Registros): fixed columns, each with
// its caption, the field it shows and how the value is written. Cargar reads
// the rows forward-only and keeps only the values the grid (and its caller)
// use, so a wide table listed in full costs a few values a row, not all of them;
// it keeps them by column, whole numbers in one array and texts in one UTF-8 buffer,
// so a long pick-list costs about its bare values (a QVariant is built only
// when a row is painted, searched or answered).
#include <QAbstractTableModel>
#include <QList>
#include <functional>

#include "core/listas/Bloques.h"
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
    // The rows as a snapshot; after Cargar it is built on the first call.
    const Registros& registros() const;
    void setTitulo(int columna, const QString& titulo);

    // Stored value of a row under a grid column.
    QVariant valor(int fila, int columna) const;
    QString texto(int fila, int columna) const;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

private:
    // One kept field of a Cargar. Whole numbers and texts (with Nulls among
    // them) stay packed; a field with any other kind of value, or mixed kinds,
    // falls back to one QVariant a row.
    class ColumnaCompacta {
    public:
        void Agregar(const QVariant& v);
        void AgregarCrudo(const FilaCruda& fila, int columna);
        QVariant Valor(qsizetype fila) const;
        void Ajustar();

    private:
        enum class Tipo { Vacia, Entero, Texto, Variante };
        void PasarAVariantes();
        bool EsNula(qsizetype fila) const;

        Tipo tipo_ = Tipo::Vacia;
        qsizetype cantidad_ = 0;
        Bloques<qint64, 13> enteros_;
        Bloques<char, 16> letras_;      // every text of the field in UTF-8, one after another
        Bloques<quint32, 14> finales_;  // end of each row's text in letras_
        QList<quint32> nulas_;    // rows holding Null, ascending
        QVariantList variantes_;
    };

    void Reiniciar(Registros r, bool compacta);

    QList<ColumnaGrilla> columnas_;
    QList<int> indices_;   // column of the snapshot for each grid column, -1 when missing
    mutable Registros registros_;
    // After Cargar: the fields by column; registros_ is built from them on demand.
    bool compacta_ = false;
    mutable bool armados_ = false;
    int filas_ = 0;
    QList<ColumnaCompacta> compactas_;
};
