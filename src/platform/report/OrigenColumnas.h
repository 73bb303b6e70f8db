#pragma once
// Which table or alias each column of a saved query comes from, so a report
// field written "Loc.cNomLoc" finds exactly its column when the query joins a
// table twice. Read from the query's own SELECT: its FROM sources (table and
// alias) and its select list ("*", "A.*", "A.col", "expr AS name", "col").
//   QList<QStringList> q = origen_columnas::Calificadores(bd, "QConsulta", filas.campos);
//   // q[i]: the names that qualify column i ({"LocR", "Localidades"}); empty when not known
#include <QList>
#include <QString>
#include <QStringList>

class BaseDatos;

namespace origen_columnas {
// For a table: its name for every column. For a view: the alias and table of
// every column, in the order the query gives them; all lists empty when the
// query is beyond this reading (a compound SELECT, a subquery in FROM) or its
// columns do not match `campos`.
QList<QStringList> Calificadores(BaseDatos& bd, const QString& consulta, const QStringList& campos);
}
