/*
 * Loads a table's rows into memory, filtered by an optional condition and ordered by the key
 * columns when there are any, with each row's rowid appended after its columns. The caller finds a
 * row by key with Buscar, reads it with campo, and changes it through a copy. AgregarNuevo or
 * Editar start the copy, Asignar sets values and marks them, Actualizar writes only the marked
 * columns, and CancelarEdicion drops the copy. Updates and deletes must match the row's rowid and
 * every value read, and throw when no row matched. The cache is then refreshed from the file.
 */
#include "platform/db/BaseDatos.h"

#include <cmath>

// Rows are read with their rowid (an extra last column) so that a row can be
// found again even in a table without a key; the write-back also compares every
// column with the values read, so a change by another user is caught (3197).

namespace {
// Alias of the appended rowid column. In every cached row it sits at index campos_.size(), which
// is where CondicionFilaLeida and Actualizar read it.
const QString kRowid = QStringLiteral("zrt_rowid");

// Buscar uses this to compare values. Two nulls match, and a null never matches a value. Numeric
// types compare as doubles, so Int 3 equals Double 3.0. A number against a text matches only when
// both convert, so "3" equals 3 but "abc" equals no number. Any other pair compares as strings.
bool MismoValor(const QVariant& a, const QVariant& b) {
    const bool na = !a.isValid() || a.isNull(), nb = !b.isValid() || b.isNull();
    if (na || nb) return na == nb;
    const auto numerico = [](const QVariant& v) {
        const int t = v.typeId();
        return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double || t == QMetaType::UInt ||
               t == QMetaType::ULongLong || t == QMetaType::Bool;
    };
    if (numerico(a) && numerico(b)) return a.toDouble() == b.toDouble();
    if (numerico(a) != numerico(b)) {
        bool ok1 = false, ok2 = false;
        const double x = a.toDouble(&ok1), y = b.toDouble(&ok2);
        return ok1 && ok2 && x == y;
    }
    return a.toString() == b.toString();
}

// Throws ExcepcionBD with the numbered error and its description.
[[noreturn]] void Lanzar(long numero, const QString& detalle = {}) {
    throw ExcepcionBD(numero, DescripcionErrorBD(numero, detalle));
}

// One row as the file holds it now, with its rowid last.
Registros LeerFila(BaseDatos& bd, const QString& tablaCitada, const QVariant& rowid) {
    return bd.Consultar(QStringLiteral("SELECT *, rowid AS ") + kRowid + QStringLiteral(" FROM ") + tablaCitada +
                            QStringLiteral(" WHERE rowid = ?"),
                        {rowid});
}

// The WHERE of a write-back: the rowid, and every column still holding the value read.
QString CondicionFilaLeida(const QStringList& campos, const QVariantList& original, QVariantList& valores) {
    // The rowid is bound first, then each column's read value in column order, all appended after
    // whatever `valores` already holds. IS, not =, so a null read matches a null stored. COLLATE
    // BINARY makes text compare byte for byte.
    QStringList conds{QStringLiteral("rowid = ?")};
    valores << original.at(campos.size());
    for (int i = 0; i < campos.size(); ++i) {
        conds << CitarIdentificador(campos.at(i)) + QStringLiteral(" IS ? COLLATE BINARY");
        valores << original.at(i);
    }
    return conds.join(QStringLiteral(" AND "));
}
}   // namespace

// The condition is pasted into the SQL as given, with its placeholders bound from params. The rows
// come ordered by the key columns only when a key is given.
RegistrosEditables::RegistrosEditables(BaseDatos& bd, QString tabla, QStringList clave, const QString& condicion,
                                       const QVariantList& params)
    : bd_(bd), tabla_(std::move(tabla)), clave_(std::move(clave)) {
    campos_ = bd_.Campos(tabla_);
    QString sql = QStringLiteral("SELECT *, rowid AS ") + kRowid + QStringLiteral(" FROM ") + CitarIdentificador(tabla_);
    if (!condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + condicion;
    if (!clave_.isEmpty()) {
        QStringList orden;
        for (const auto& c : clave_) orden << CitarIdentificador(c);
        sql += QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "));
    }
    const Registros r = bd_.Consultar(sql, params);
    filas_ = r.filas;
    // Each key column must name one of the table's columns, ignoring case, or ElementoNoEncontrado
    // reports the missing name.
    for (const auto& c : clave_)
        if (!campos_.contains(c, Qt::CaseInsensitive)) Lanzar(ErrBD::ElementoNoEncontrado, c);
}

namespace {
// Position of a column name ignoring case, or -1 when it is absent.
int IndiceCampo(const QStringList& campos, const QString& nombre) {
    for (int i = 0; i < campos.size(); ++i)
        if (campos.at(i).compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}
}   // namespace

// Scans the cache for the first row whose key columns all match valoresClave in order under
// MismoValor. For example, key {"id"} with {7} finds a row whose id holds 7 or 7.0. A count of
// values different from the key's throws, naming that count.
bool RegistrosEditables::Buscar(const QVariantList& valoresClave) {
    if (valoresClave.size() != clave_.size()) Lanzar(ErrBD::ElementoNoEncontrado, QString::number(valoresClave.size()));
    QList<int> idx;
    for (const auto& c : clave_) idx << IndiceCampo(campos_, c);
    for (int f = 0; f < filas_.size(); ++f) {
        bool igual = true;
        for (int k = 0; k < idx.size() && igual; ++k) igual = MismoValor(filas_.at(f).at(idx[k]), valoresClave.at(k));
        if (igual) {
            pos_ = f;
            return true;
        }
    }
    pos_ = filas_.size();   // no current row, as after a failed seek
    return false;
}

// While adding or editing, reads come from the copy, so assigned values show before Actualizar.
// Otherwise they come from the current row, which must exist.
QVariant RegistrosEditables::campo(const QString& nombre) const {
    const int c = IndiceCampo(campos_, nombre);
    if (c < 0) Lanzar(ErrBD::ElementoNoEncontrado, nombre);
    if (estado_ != Estado::Ninguno) return copia_.at(c);
    if (pos_ < 0 || pos_ >= filas_.size()) Lanzar(ErrBD::SinRegistroActual);
    return filas_.at(pos_).at(c);
}

// The copy starts all null with nothing marked. The position is left as it is.
void RegistrosEditables::AgregarNuevo() {
    copia_ = QVariantList();
    for (int i = 0; i < campos_.size(); ++i) copia_ << QVariant();
    asignados_.fill(false, campos_.size());
    estado_ = Estado::Agregando;
}

// The copy leaves out the trailing rowid, so its indices match campos_.
void RegistrosEditables::Editar() {
    if (pos_ < 0 || pos_ >= filas_.size()) Lanzar(ErrBD::SinRegistroActual);
    copia_ = filas_.at(pos_).mid(0, campos_.size());
    asignados_.fill(false, campos_.size());
    estado_ = Estado::Editando;
}

void RegistrosEditables::Asignar(const QString& campo, const QVariant& valor) {
    if (estado_ == Estado::Ninguno) Lanzar(ErrBD::SinAgregarNiEditar);
    const int c = IndiceCampo(campos_, campo);
    if (c < 0) Lanzar(ErrBD::ElementoNoEncontrado, campo);
    // Only marked columns are written, even when the value assigned equals the one already held.
    copia_[c] = valor;
    asignados_[c] = true;
}

// The cached rows are left as they were.
void RegistrosEditables::CancelarEdicion() {
    estado_ = Estado::Ninguno;
    copia_.clear();
}

void RegistrosEditables::Actualizar() {
    if (estado_ == Estado::Ninguno) Lanzar(ErrBD::SinAgregarNiEditar);
    const QString tabla = CitarIdentificador(tabla_);
    if (estado_ == Estado::Agregando) {
        // Only the assigned columns are written, so the others take the table's defaults.
        QStringList nombres, marcas;
        QVariantList valores;
        for (int i = 0; i < campos_.size(); ++i)
            if (asignados_.at(i)) {
                nombres << CitarIdentificador(campos_.at(i));
                marcas << QStringLiteral("?");
                valores << copia_.at(i);
            }
        // With no column assigned, DEFAULT VALUES gives every column its default.
        const QString sql = nombres.isEmpty()
                                ? QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" DEFAULT VALUES")
                                : QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") +
                                      nombres.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                      marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
        bd_.EjecutarActualizacionFila(sql, valores);
        // The new row is read back by its rowid and appended at the end of the cache, with its
        // stored values. The position does not move to it.
        const QVariant id = bd_.ConsultarValor(QStringLiteral("SELECT last_insert_rowid()"));
        const Registros r = LeerFila(bd_, tabla, id);
        if (!r.vacio()) filas_ << r.filas.first();
        estado_ = Estado::Ninguno;
        copia_.clear();
        return;
    }
    // Edit: the row must still hold every value read, or someone else changed it.
    const QVariantList& original = filas_.at(pos_);
    QStringList sets;
    QVariantList valores;
    for (int i = 0; i < campos_.size(); ++i) {
        if (!asignados_.at(i)) continue;
        sets << CitarIdentificador(campos_.at(i)) + QStringLiteral(" = ?");
        valores << copia_.at(i);
    }
    // With nothing assigned, nothing is written and no check is made against the file.
    if (sets.isEmpty()) {
        estado_ = Estado::Ninguno;
        return;
    }
    // The match values go after the SET values, in the same order as the placeholders in the
    // statement.
    const QString condicion = CondicionFilaLeida(campos_, original, valores);
    bd_.EjecutarActualizacionFila(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") +
                                      sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + condicion,
                                  valores);
    // Zero rows changed means the rowid is gone, or a column no longer holds the value read.
    if (bd_.RecordsAffected() == 0) Lanzar(ErrBD::CambiadoPorOtroUsuario);
    // The row as stored (the column's type may have converted a value), so that a
    // second edit of it compares against what the file holds.
    const Registros r = LeerFila(bd_, tabla, original.at(campos_.size()));
    if (!r.vacio()) {
        filas_[pos_] = r.filas.first();
    } else {
        // If the re-read finds nothing, the cache keeps the copy plus the old rowid.
        QVariantList nueva = copia_;
        nueva << original.at(campos_.size());
        filas_[pos_] = nueva;
    }
    estado_ = Estado::Ninguno;
    copia_.clear();
}

// Uses the same full-row match as an edit. On success the row leaves the cache, so pos_ then
// points at the row that followed it, or past the end.
void RegistrosEditables::Borrar() {
    if (pos_ < 0 || pos_ >= filas_.size()) Lanzar(ErrBD::SinRegistroActual);
    const QVariantList& original = filas_.at(pos_);
    QVariantList valores;
    const QString condicion = CondicionFilaLeida(campos_, original, valores);
    bd_.EjecutarActualizacionFila(QStringLiteral("DELETE FROM ") + CitarIdentificador(tabla_) +
                                      QStringLiteral(" WHERE ") + condicion,
                                  valores);
    if (bd_.RecordsAffected() == 0) Lanzar(ErrBD::CambiadoPorOtroUsuario);
    filas_.removeAt(pos_);
    estado_ = Estado::Ninguno;
}
