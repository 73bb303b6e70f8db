/*
 * Holds a grid's rows in one of two stores: a Registros snapshot handed to setRegistros, or, after
 * Cargar, one ColumnaCompacta per kept field, filled row by row from the engine's raw rows. Each
 * ColumnaCompacta starts empty, and its first non-Null value picks packed whole numbers, packed
 * UTF-8 texts or plain QVariants. A later value that does not fit turns the whole column into
 * QVariants through PasarAVariantes, which rebuilds the earlier rows with Valor. indices_ maps
 * each grid column to a field position in whichever store is active, and valor, texto and data all
 * read through it. registros() builds the snapshot from the columns once, on demand.
 */
#include "core/listas/ModeloRegistros.h"

#include "core/listas/SeleccionPortapapeles.h"

#include <algorithm>
#include <climits>

ModeloRegistros::ModeloRegistros(QList<ColumnaGrilla> columnas, QObject* padre)
    : QAbstractTableModel(padre), columnas_(std::move(columnas)) {}

// ---------------------------------------------------------------- packed field

void ModeloRegistros::ColumnaCompacta::Agregar(const QVariant& v) {
    // fila is the index this value takes; cantidad_ is raised only at the end, so PasarAVariantes
    // and Valor see just the earlier rows.
    const qsizetype fila = cantidad_;
    const bool nula = !v.isValid();
    const bool entero = v.typeId() == QMetaType::LongLong;
    // A null QString (not a Null value) is kept as it came: in the QVariants.
    const bool texto = v.typeId() == QMetaType::QString && !v.toString().isNull();
    // Until a non-Null arrives, every row is only an entry in nulas_, so resizing gives each
    // earlier row a zero slot. For example, Null, Null, 5 gives enteros_ {0,0} here, then 5 at
    // index 2.
    if (tipo_ == Tipo::Vacia && !nula) {
        // The first value decides; the Nulls before it become empty entries.
        if (entero) {
            tipo_ = Tipo::Entero;
            enteros_.resize(fila);
        } else if (texto) {
            tipo_ = Tipo::Texto;
            finales_.resize(fila);
        } else {
            // Any other first kind, such as a double or a null QString, goes to QVariants; the
            // earlier Nulls come back from Valor as invalid QVariants.
            PasarAVariantes();
        }
    }
    switch (tipo_) {
    case Tipo::Vacia:
        // Reached only with a Null, since any other value has already moved tipo_ away from Vacia.
        nulas_.append(quint32(fila));
        break;
    case Tipo::Entero:
        if (nula) {
            nulas_.append(quint32(fila));
            // The placeholder 0 keeps enteros_ indexed by row; nulas_ tells it apart from a stored
            // 0.
            enteros_.append(0);
        } else if (entero) {
            enteros_.append(v.toLongLong());
        } else {
            // A value of another kind: the rows so far are converted under the old kind first,
            // then this value is kept as it came.
            PasarAVariantes();
            variantes_.append(v);
        }
        break;
    case Tipo::Texto:
        if (nula) {
            nulas_.append(quint32(fila));
            // A Null repeats the previous end, so its span is empty; EsNula, checked first in
            // Valor, keeps it apart from an empty text.
            finales_.append(finales_.isEmpty() ? 0 : finales_.last());
        } else if (texto && letras_.size() + 3 * v.toString().size() <= qsizetype(UINT32_MAX)) {
            const QByteArray utf8 = v.toString().toUtf8();
            letras_.append(utf8.constData(), utf8.size());
            finales_.append(quint32(letras_.size()));
        } else {
            PasarAVariantes();
            variantes_.append(v);
        }
        break;
    case Tipo::Variante:
        variantes_.append(v);
        break;
    }
    cantidad_ = fila + 1;
}

// Takes the fast path only when the column is already of the raw value's kind; Agregar raises
// cantidad_ itself on the other paths.
void ModeloRegistros::ColumnaCompacta::AgregarCrudo(const FilaCruda& fila, int columna) {
    // The field's own kind goes in straight from the engine's bytes; anything
    // else (the first value, a Null, another kind) as the value Agregar takes.
    switch (fila.ClaseDe(columna)) {
    case FilaCruda::Clase::Entero:
        if (tipo_ == Tipo::Entero) {
            enteros_.append(fila.Entero(columna));
            ++cantidad_;
            return;
        }
        break;
    case FilaCruda::Clase::Texto:
        if (tipo_ == Tipo::Texto) {
            const QByteArrayView t = fila.Texto(columna);
            // An empty text, or one that would carry letras_ past UINT32_MAX, falls through to the
            // general path with fila.Valor.
            if (!t.isEmpty() && letras_.size() + t.size() <= qsizetype(UINT32_MAX)) {
                letras_.append(t.data(), t.size());
                finales_.append(quint32(letras_.size()));
                ++cantidad_;
                return;
            }
        }
        break;
    default:
        break;
    }
    Agregar(fila.Valor(columna));
}

void ModeloRegistros::ColumnaCompacta::PasarAVariantes() {
    QVariantList v;
    // The extra slot is for the value the caller appends right after the switch.
    v.reserve(cantidad_ + 1);
    // This must run while tipo_ still holds the old kind, because Valor reads the packed arrays
    // under it.
    for (qsizetype f = 0; f < cantidad_; ++f)
        v.append(Valor(f));
    tipo_ = Tipo::Variante;
    variantes_ = std::move(v);
    enteros_.clear();
    letras_.clear();
    finales_.clear();
    // Nulls now live in variantes_ as invalid QVariants, so the row list is dropped.
    nulas_ = {};
}

bool ModeloRegistros::ColumnaCompacta::EsNula(qsizetype fila) const {
    // The binary search relies on nulas_ being ascending, which holds because rows are appended in
    // order.
    return !nulas_.isEmpty() && std::binary_search(nulas_.cbegin(), nulas_.cend(), quint32(fila));
}

QVariant ModeloRegistros::ColumnaCompacta::Valor(qsizetype fila) const {
    switch (tipo_) {
    case Tipo::Vacia:
        return {};
    case Tipo::Entero:
        return EsNula(fila) ? QVariant() : QVariant(qlonglong(enteros_.at(fila)));
    case Tipo::Texto: {
        if (EsNula(fila))
            return {};
        // Row f's text spans letras_ from finales_[f-1] to finales_[f]. For example, "ab", "",
        // "xyz" give finales_ {2,2,5}, so row 2 starts at 2 with length 3.
        const quint32 inicio = fila > 0 ? finales_.at(fila - 1) : 0;
        const qsizetype largo = qsizetype(finales_.at(fila) - inicio);
        if (largo == 0)
            return QVariant(QString::fromUtf8("", 0));   // empty, not null: as it was read
        // When contiguos gives no pointer, the bytes are copied out with copiar below.
        if (const char* p = letras_.contiguos(inicio, largo))
            return QVariant(QString::fromUtf8(p, largo));
        QByteArray utf8(largo, Qt::Uninitialized);   // a text that crosses into the next block
        letras_.copiar(inicio, largo, utf8.data());
        return QVariant(QString::fromUtf8(utf8));
    }
    case Tipo::Variante:
        return variantes_.at(fila);
    }
    return {};
}

// Called once the load ends; it trims spare capacity in the two QLists only.
void ModeloRegistros::ColumnaCompacta::Ajustar() {
    nulas_.squeeze();
    variantes_.squeeze();
}

// ---------------------------------------------------------------- model

void ModeloRegistros::setRegistros(Registros r) {
    // Returns to snapshot mode; indices_ is resolved by field name against the new snapshot.
    beginResetModel();
    registros_ = std::move(r);
    compacta_ = false;
    armados_ = false;
    filas_ = 0;
    compactas_.clear();
    indices_.clear();
    for (const ColumnaGrilla& c : columnas_)
        indices_ << registros_.indice(c.campo);
    endResetModel();
}

// Grid fields are wanted first, then otrosCampos. Each is matched case-insensitively to the first
// statement column with its name, and origen skips a column already taken, so a name listed twice
// is kept once.
void ModeloRegistros::Cargar(BaseDatos& bd, const QString& sql, const QVariantList& params,
                             const QStringList& otrosCampos) {
    QStringList buscados;
    for (const ColumnaGrilla& c : columnas_)
        buscados << c.campo;
    buscados << otrosCampos;
    QStringList nombres;
    QList<ColumnaCompacta> columnas;
    QList<int> origen;   // column of the statement for each kept field
    int filas = 0;
    bool primera = true;
    bd.RecorrerCrudo(sql, params, [&](const QStringList& campos, const FilaCruda& fila) {
        // The kept columns are fixed on the first row. With no rows, nombres stays empty and every
        // grid column's index becomes -1.
        if (primera) {
            primera = false;
            for (const QString& b : buscados)
                for (int i = 0; i < campos.size(); ++i)
                    if (campos.at(i).compare(b, Qt::CaseInsensitive) == 0) {
                        if (!origen.contains(i)) {
                            origen << i;
                            nombres << campos.at(i);
                        }
                        break;
                    }
            columnas.resize(origen.size());
        }
        for (qsizetype k = 0; k < origen.size(); ++k)
            columnas[k].AgregarCrudo(fila, origen.at(k));
        ++filas;
        return true;
    });
    for (ColumnaCompacta& c : columnas)
        c.Ajustar();
    // The model is touched only after the read finishes, so an exception from RecorrerCrudo leaves
    // the previous rows shown.
    beginResetModel();
    registros_ = Registros{};
    registros_.campos = nombres;
    compacta_ = true;
    armados_ = false;
    filas_ = filas;
    compactas_ = std::move(columnas);
    indices_.clear();
    for (const ColumnaGrilla& c : columnas_)
        indices_ << registros_.indice(c.campo);
    endResetModel();
}

const Registros& ModeloRegistros::registros() const {
    // Built once per Cargar; armados_ is reset by the next Cargar or setRegistros.
    if (compacta_ && !armados_) {
        registros_.filas.clear();
        registros_.filas.reserve(filas_);
        for (int f = 0; f < filas_; ++f) {
            QVariantList valores;
            valores.reserve(compactas_.size());
            for (const ColumnaCompacta& c : compactas_)
                valores << c.Valor(f);
            registros_.filas.append(std::move(valores));
        }
        armados_ = true;
    }
    return registros_;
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
    // A grid column whose field was not found (index -1) reads as an empty QVariant.
    if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= indices_.size()
        || indices_[columna] < 0)
        return {};
    if (compacta_)
        return compactas_.at(indices_[columna]).Valor(fila);
    return registros_.valor(fila, indices_[columna]);
}

QString ModeloRegistros::texto(int fila, int columna) const {
    const QVariant v = valor(fila, columna);
    const auto& f = columnas_.at(columna).formato;
    // A column's own formato wins; otherwise TextoCampo, so Null shows as "".
    return f ? f(v) : SeleccionPortapapeles::TextoCampo(v);
}

int ModeloRegistros::rowCount(const QModelIndex& padre) const {
    if (padre.isValid())
        return 0;
    // rowCount comes from the active store, so in compact mode it never forces the snapshot to be
    // built.
    return compacta_ ? filas_ : registros_.cantidad();
}

int ModeloRegistros::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : columnas_.size();
}

QVariant ModeloRegistros::data(const QModelIndex& indice, int rol) const {
    // Only the display role is answered; every other role gets an empty QVariant.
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
